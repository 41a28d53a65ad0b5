// Random input against the masked field, for a bounded time: the mask logic
// alone, then the widget under real key, mouse, clipboard and input-method
// events. After every step the display keeps the pattern's shape, the value
// matches it and the caret stays inside the text.
//
// LOJA_FUZZ_SECONDS sets each part's time (default 2); LOJA_FUZZ_SEED replays a
// run that failed (its seed is printed).
#include "MaskRules.h"
#include "MaskEdit.h"
#include "MaskInvariants.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QStringList kMasks = {
    QStringLiteral("99/99/9999;1;_"),
    QStringLiteral("9.999.999;1;_"),
    QStringLiteral("999 999 999 99;1;_"),
    QStringLiteral("(999) 999 - 9999;1;_"),
    QStringLiteral("99/99;0;_"),
    QStringLiteral("9;9999;1;*"),
    QStringLiteral("--99--"),
    QStringLiteral("9"),
    QStringLiteral("()"),
};

// Characters a user or a clipboard may bring: digits, the literals, letters,
// other scripts' digits, control characters and half a surrogate pair.
const QString kAlphabet = QStringLiteral("0123456789./ ()-;_*aZç\u0663\n\t") + QChar(0) + QChar(0xD800);

double BudgetSeconds()
{
    bool ok = false;
    const double s = qEnvironmentVariable("LOJA_FUZZ_SECONDS").toDouble(&ok);
    return ok && s > 0 ? s : 2.0;
}

quint64 FirstSeed()
{
    bool ok = false;
    const quint64 s = qEnvironmentVariable("LOJA_FUZZ_SEED").toULongLong(&ok);
    return ok ? s : QRandomGenerator::global()->generate64();
}

QString RandomText(QRandomGenerator& rng, int maxLength)
{
    const int length = rng.bounded(maxLength + 1);
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i)
        s += kAlphabet.at(rng.bounded(static_cast<int>(kAlphabet.size())));
    return s;
}

QString Printable(const QString& s)
{
    QString out;
    for (const QChar c : s.left(40))
        out += c.isPrint() ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    if (s.size() > 40)
        out += QStringLiteral("...(%1 chars)").arg(s.size());
    return out;
}

} // namespace

class TestMaskRandom : public QObject {
    Q_OBJECT
private slots:
    void logic();
    void widget();
};

void TestMaskRandom::logic()
{
    using K = TMaskRules::Key;
    const K keys[] = {K::Left, K::Right, K::Home, K::End, K::Up, K::Down, K::Backspace, K::Delete, K::Escape, K::Enter};
    const QChar separators[] = {u'/', u'-', u'.', u' '};

    const quint64 first = FirstSeed();
    const double budget = BudgetSeconds();
    QElapsedTimer clock;
    clock.start();
    quint64 runs = 0;
    for (quint64 seed = first; clock.elapsed() < budget * 1000; ++seed, ++runs) {
        QRandomGenerator rng(seed);
        TMaskRules m(kMasks.at(rng.bounded(static_cast<int>(kMasks.size()))), separators[rng.bounded(4)]);
        QString literals = m.Display();
        QString log;
        for (int step = 0; step < 200; ++step) {
            QString op;
            TMaskRules::Result r;
            switch (rng.bounded(13)) {
            case 0:
            case 1:
            case 2: {
                const QChar c = kAlphabet.at(rng.bounded(static_cast<int>(kAlphabet.size())));
                op = QStringLiteral("type %1").arg(Printable(QString(c)));
                r = m.Type(c);
                break;
            }
            case 3:
            case 4: {
                const int k = rng.bounded(10);
                const bool shift = rng.bounded(2);
                op = QStringLiteral("key %1%2").arg(shift ? "shift+" : "").arg(k);
                r = m.Press(keys[k], shift);
                break;
            }
            case 5: {
                const QString text = RandomText(rng, rng.bounded(20) == 0 ? 5000 : 24);
                op = QStringLiteral("paste %1").arg(Printable(text));
                r = m.Paste(text);
                break;
            }
            case 6: {
                QString copied;
                op = QStringLiteral("cut");
                r = m.Cut(&copied);
                break;
            }
            case 7: {
                const int at = rng.bounded(-3, m.Length() + 4);
                op = QStringLiteral("click %1").arg(at);
                m.HighlightAt(at);
                break;
            }
            case 8: {
                const int at = rng.bounded(-3, m.Length() + 4);
                op = QStringLiteral("drag %1").arg(at);
                m.ExtendTo(at);
                break;
            }
            case 9:
                op = QStringLiteral("enter by Tab");
                m.Enter();
                m.SelectAll();
                break;
            case 10: {
                const QString text = rng.bounded(3) == 0 ? QString() : RandomText(rng, m.Length() + 3);
                op = QStringLiteral("set text %1").arg(Printable(text));
                r = m.SetText(text);
                if (r.changed)
                    literals = m.EmptyDisplay();
                break;
            }
            case 11: {
                const QChar sep = separators[rng.bounded(4)];
                op = QStringLiteral("separator %1").arg(sep);
                m.SetDateSeparator(sep);
                break;
            }
            case 12: {
                // An input method's replacement, now and then with numbers
                // far beyond the pattern.
                const bool wild = rng.bounded(10) == 0;
                const int start = wild ? static_cast<int>(rng.generate()) : rng.bounded(-6, 4);
                const int length = wild ? static_cast<int>(rng.generate()) : rng.bounded(-1, 5);
                const QString text = RandomText(rng, 4);
                op = QStringLiteral("input method %1,%2 %3").arg(start).arg(length).arg(Printable(text));
                r = m.InputMethod(text, start, length);
                break;
            }
            }
            log += QStringLiteral("  %1 -> \"%2\" sel %3+%4\n").arg(op, m.Display()).arg(m.SelStart()).arg(m.SelLength());
            const QString broken = CheckMaskInvariants(m, literals);
            if (!broken.isEmpty()) {
                const QString message = QStringLiteral("seed %1 (LOJA_FUZZ_SEED=%1), mask \"%2\", step %3: %4\n%5")
                                            .arg(seed).arg(m.Parts().pattern).arg(step).arg(broken, log.right(3000));
                QFAIL(qPrintable(message));
            }
        }
    }
    qInfo("%llu random runs from seed %llu", runs, first);
}

void TestMaskRandom::widget()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new TMaskEdit(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(field);
    layout->addWidget(other);
    int beeps = 0;
    TMaskEdit::SetBeepHook([&beeps] { ++beeps; });
    layout->setContentsMargins(40, 20, 40, 20);
    window.resize(300, 120);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QWindow* win = window.windowHandle();

    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Up,
                            Qt::Key_Down, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Return,
                            Qt::Key_Insert, Qt::Key_Tab, Qt::Key_V, Qt::Key_X, Qt::Key_C,
                            Qt::Key_A, Qt::Key_Z, Qt::Key_Y, Qt::Key_K, Qt::Key_F4};
    const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier, Qt::AltModifier};

    const quint64 first = FirstSeed();
    const double budget = BudgetSeconds();
    QElapsedTimer clock;
    clock.start();
    quint64 runs = 0;
    for (quint64 seed = first; clock.elapsed() < budget * 1000; ++seed, ++runs) {
        QRandomGenerator rng(seed);
        field->SetEditMask(QString());
        field->SetText(QString());
        field->SetEditMask(kMasks.at(rng.bounded(4)));
        field->SetFocus();
        const QString literals = field->Mask().Display();
        QString log;
        for (int step = 0; step < 60; ++step) {
            QString op;
            switch (rng.bounded(9)) {
            case 0:
            case 1: {
                const QChar c = kAlphabet.at(rng.bounded(static_cast<int>(kAlphabet.size())));
                op = QStringLiteral("char %1").arg(Printable(QString(c)));
                if (c.isPrint() && c.unicode() < 128)
                    QTest::keyClick(win, c.toLatin1());
                break;
            }
            case 2:
            case 3: {
                const Qt::Key key = keys[rng.bounded(static_cast<int>(std::size(keys)))];
                const Qt::KeyboardModifiers mod = mods[rng.bounded(static_cast<int>(std::size(mods)))];
                op = QStringLiteral("key %1 mods %2").arg(key).arg(mod.toInt());
                QTest::keyClick(win, key, mod);
                break;
            }
            case 4: {
                const QString text = RandomText(rng, rng.bounded(10) == 0 ? 100000 : 20);
                op = QStringLiteral("clipboard %1").arg(Printable(text));
                QGuiApplication::clipboard()->setText(text);
                break;
            }
            case 5: {
                const QPoint at(rng.bounded(-5, field->width() + 5), rng.bounded(-3, field->height() + 3));
                const QPoint inWindow = field->mapTo(&window, at);
                const int kind = rng.bounded(3);
                op = QStringLiteral("mouse %1 at %2,%3").arg(kind).arg(at.x()).arg(at.y());
                if (kind == 0) {
                    QTest::mouseClick(win, Qt::LeftButton, {}, inWindow);
                } else if (kind == 1) {
                    QTest::mouseDClick(win, Qt::LeftButton, {}, inWindow);
                } else {
                    QTest::mousePress(win, Qt::LeftButton, {}, inWindow);
                    const QPoint to(rng.bounded(-30, field->width() + 30), at.y());
                    QTest::mouseMove(win, field->mapTo(&window, to));
                    QTest::mouseRelease(win, Qt::LeftButton, {}, field->mapTo(&window, to));
                }
                break;
            }
            case 6: {
                const QString text = RandomText(rng, 12);
                op = QStringLiteral("input method %1").arg(Printable(text));
                QInputMethodEvent ev(QStringLiteral("x"), {});
                ev.setCommitString(text);
                QApplication::sendEvent(field, &ev);
                break;
            }
            case 7: {
                const bool clear = rng.bounded(2);
                const QString text = clear ? QString() : RandomText(rng, 20);
                op = QStringLiteral("set text %1").arg(Printable(text));
                field->SetText(text);
                break;
            }
            case 8:
                op = QStringLiteral("focus by %1").arg(rng.bounded(2) ? "Tab" : "set focus");
                if (op.endsWith(QLatin1String("Tab"))) {
                    other->setFocus();
                    field->setFocus(Qt::TabFocusReason);
                } else {
                    field->SetFocus();
                }
                break;
            }
            const TMaskRules& m = field->Mask();
            log += QStringLiteral("  %1 -> \"%2\" sel %3+%4\n").arg(op, m.Display()).arg(m.SelStart()).arg(m.SelLength());
            QString broken = CheckMaskInvariants(m, literals);
            if (broken.isEmpty() && field->text() != m.Display())
                broken = QStringLiteral("line edit shows \"%1\"").arg(field->text());
            if (broken.isEmpty() && field->hasFocus()) {
                const bool same = m.SelLength() == 0
                                      ? !field->hasSelectedText() && field->cursorPosition() == m.Caret()
                                      : field->selectionStart() == m.SelStart() &&
                                            field->selectedText().size() == m.SelLength();
                if (!same)
                    broken = QStringLiteral("line edit highlight %1+%2, mask %3+%4")
                                 .arg(field->selectionStart()).arg(field->selectedText().size())
                                 .arg(m.SelStart()).arg(m.SelLength());
            }
            if (broken.isEmpty() && field->Dragging())
                broken = QStringLiteral("a manual-mode field is dragging");
            if (!broken.isEmpty()) {
                const QString message = QStringLiteral("seed %1 (LOJA_FUZZ_SEED=%1), mask \"%2\", step %3: %4\n%5")
                                            .arg(seed).arg(m.Parts().pattern).arg(step).arg(broken, log.right(3000));
                QFAIL(qPrintable(message));
            }
        }
    }
    TMaskEdit::SetBeepHook({});
    qInfo("%llu random widget runs from seed %llu, %d beeps", runs, first, beeps);
}

QTEST_MAIN(TestMaskRandom)
#include "tst_mask_random.moc"
