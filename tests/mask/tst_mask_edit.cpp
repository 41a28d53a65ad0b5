// The masked field as a widget, driven by real key and mouse events through
// the window (so the window's own keyboard handling takes part): entering by
// Tab, click and the program's set focus; typing, clipboard, clearing; tab stop
// and automatic drag mode; the regional date separator.
#include "Application.h"
#include "Forms.h"
#include "MaskEdit.h"
#include "Masks.h"

#include <QClipboard>
#include <QCursor>
#include <QInputMethodEvent>
#include <QMenu>
#include <QtTest>

#include <limits>

namespace {

// A window of fields in one column, in tab order from the top.
class TMaskForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;

    TMaskEdit* emNome = nullptr;     // plain
    TMaskEdit* emData = nullptr;     // date
    TMaskEdit* emRG = nullptr;       // RG, tab stop off
    TMaskEdit* emTel = nullptr;      // telephone
    TMaskEdit* emCPF = nullptr;      // CPF, drag mode automatic
    TMaskEdit* emCodigo = nullptr;   // plain, tab stop off and drag mode automatic

protected:
    void LoadDescription() override
    {
        setObjectName(QStringLiteral("frmMascaras"));
        setWindowTitle(QStringLiteral("Campos"));
        setProperty("BorderStyle", QStringLiteral("bsSingle"));
        setProperty("BorderIcons", QStringLiteral("biSystemMenu,biMinimize"));
        setProperty("ClientWidth", 260);
        setProperty("ClientHeight", 220);
        emNome = Field("emNome", 0, {}, QStringLiteral("emNome"), true, false);
        emData = Field("emData", 1, kDate, QStringLiteral("  /  /    "), true, false);
        emRG = Field("emRG", 2, kRG, QStringLiteral(" .   .   "), false, false);
        emTel = Field("emTel", 3, kPhone, QStringLiteral("(   )     -     "), true, false);
        emCPF = Field("emCPF", 4, kCPF, QString(14, u' '), true, true);
        emCodigo = Field("emCodigo", 5, {}, QStringLiteral("emCodigo"), false, true);
    }

private:
    TMaskEdit* Field(const char* name, int tabOrder, const QString& mask, const QString& text, bool tabStop,
                     bool automatic)
    {
        auto* e = new TMaskEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(10, 8 + 34 * tabOrder, 200, 21);
        e->setProperty("TabOrder", tabOrder);
        // As a window description sets them, in this order.
        e->setProperty("EditMask", mask);
        e->setProperty("MaxLength", mask.isEmpty() ? 0 : 3);
        e->setProperty("Text", text);
        e->setProperty("TabStop", tabStop);
        e->setProperty("DragMode", automatic ? QStringLiteral("dmAutomatic") : QStringLiteral("dmManual"));
        return e;
    }
};

// The point in the middle of character `index` of a field, in the field's
// coordinates, from where the line edit puts the caret before and after it.
QPoint CharCentre(QLineEdit* field, int index)
{
    const int keep = field->cursorPosition();
    field->setCursorPosition(index);
    const double left = field->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x();
    field->setCursorPosition(index + 1);
    const double right = field->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x();
    field->setCursorPosition(keep);
    return QPoint(qRound((left + right) / 2), field->height() / 2);
}

// Names and words, as a text pasted by mistake might be, cut to `size`.
QString Words(qsizetype size)
{
    const QString unit = QStringLiteral("Maria da Silva, Rua das Flores 12; ");
    QString s;
    s.reserve(size + unit.size());
    while (s.size() < size)
        s += unit;
    s.truncate(size);
    return s;
}

} // namespace

class TestMaskEdit : public QObject {
    Q_OBJECT

private:
    TMaskForm* form = nullptr;
    QWindow* win = nullptr;
    int beeps = 0;

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(win, Qt::Key(key), mods);
    }
    void Type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(win, c.toLatin1());
    }
    QPoint InWindow(QWidget* field, const QPoint& p) const { return field->mapTo(form, p); }
    void Click(QWidget* field, const QPoint& p) { QTest::mouseClick(win, Qt::LeftButton, {}, InWindow(field, p)); }
    void ClickChar(TMaskEdit* field, int index) { Click(field, CharCentre(field, index)); }
    static QString Selected(const QLineEdit* field) { return field->selectedText(); }

private slots:
    void initTestCase()
    {
        TMaskEdit::SetBeepHook([this] { ++beeps; });
    }
    void cleanupTestCase()
    {
        TMaskEdit::SetBeepHook({});
    }
    void init()
    {
        beeps = 0;
        TMaskEdit::SetLocaleSource({});
        form = new TMaskForm;
        form->CreateFromDescription();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
        win = form->windowHandle();
        form->emNome->SetFocus();
        QTRY_VERIFY(form->emNome->hasFocus());
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
        QGuiApplication::clipboard()->clear();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void builtFromDescription()
    {
        QCOMPARE(form->emData->text(), QStringLiteral("__/__/____"));
        QCOMPARE(form->emRG->text(), QStringLiteral("_.___.___"));
        QCOMPARE(form->emCPF->text(), QStringLiteral("___ ___ ___ __"));
        QCOMPARE(form->emTel->text(), QStringLiteral("(___) ___ - ____"));
        QCOMPARE(form->emTel->property("Text").toString(), QStringLiteral("(   )     -     "));
        QCOMPARE(form->emNome->text(), QStringLiteral("emNome"));
        // A masked field's maximum is its pattern's, whatever was configured;
        // a plain one has none.
        QCOMPARE(form->emData->property("MaxLength").toInt(), 10);
        QCOMPARE(form->emNome->maxLength(), std::numeric_limits<int>::max());
        QVERIFY(!form->emData->acceptDrops());
        QVERIFY(!form->emNome->acceptDrops());
        QCOMPARE(form->emData->inputMask(), QString());
    }

    void tabEntryHighlightsWholeText()
    {
        form->emData->SetText(QStringLiteral("25/12/1990"));
        Key(Qt::Key_Tab);
        QVERIFY(form->emData->hasFocus());
        QCOMPARE(Selected(form->emData), QStringLiteral("25/12/1990"));
        // The first character typed clears every position.
        Type(QStringLiteral("7"));
        QCOMPARE(form->emData->text(), QStringLiteral("7_/__/____"));

        // Shift+Tab back into the plain field highlights all of it too.
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(form->emNome->hasFocus());
        QCOMPARE(Selected(form->emNome), QStringLiteral("emNome"));
        // Insert mode: typing replaces the highlight, then inserts.
        Type(QStringLiteral("ab"));
        Key(Qt::Key_Left);
        Type(QStringLiteral("X"));
        QCOMPARE(form->emNome->text(), QStringLiteral("aXb"));
    }

    void tabCycleSkipsTabStopOff()
    {
        Key(Qt::Key_Tab);
        QVERIFY(form->emData->hasFocus());
        Key(Qt::Key_Tab);
        QVERIFY(form->emTel->hasFocus());  // emRG's tab stop is off
        Key(Qt::Key_Tab);
        QVERIFY(form->emCPF->hasFocus());  // automatic drag mode, still reached by Tab
        QCOMPARE(Selected(form->emCPF), form->emCPF->text());
        Key(Qt::Key_Tab);
        QVERIFY(form->emNome->hasFocus());  // never emCodigo
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(form->emCPF->hasFocus());
        QCOMPARE(form->TabCycle().first(), static_cast<QWidget*>(form->emNome));
        QVERIFY(!form->TabCycle().contains(form->emRG));
        QVERIFY(!form->TabCycle().contains(form->emCodigo));
    }

    void clickHighlightsCharacterUnderPointer_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("index");
        for (int i = 0; i < 16; ++i)
            QTest::addRow("telephone %d", i) << "emTel" << 0 << i;
        for (int i = 0; i < 9; ++i)
            QTest::addRow("RG %d (tab stop off)", i) << "emRG" << 0 << i;
        // As narrow as on the person windows: the text is scrolled.
        for (int i = 0; i < 9; ++i)
            QTest::addRow("narrow RG %d", i) << "emRG" << 40 << i;
    }
    void clickHighlightsCharacterUnderPointer()
    {
        QFETCH(QString, field);
        QFETCH(int, width);
        QFETCH(int, index);
        auto* f = form->findChild<TMaskEdit*>(field);
        if (width > 0)
            f->resize(width, f->height());
        f->SetText(QStringLiteral("(119) 555 - 1234"));
        f->SetFocus();
        QTest::qWait(1);
        const QPoint centre = CharCentre(f, index);
        if (centre.x() < 3 || centre.x() > f->width() - 3)
            QSKIP("scrolled out of sight");
        Click(f, centre);
        QVERIFY(f->hasFocus());
        QCOMPARE(f->selectionStart(), index);
        QCOMPARE(Selected(f), f->text().mid(index, 1));
    }

    void clickNearCharacterEdges()
    {
        TMaskEdit* f = form->emData;
        const QPoint a = CharCentre(f, 3);
        const QPoint b = CharCentre(f, 4);
        const int half = (b.x() - a.x()) / 2;
        // Just inside the right edge of character 3 is still character 3.
        Click(f, QPoint(a.x() + half - 1, a.y()));
        QCOMPARE(f->selectionStart(), 3);
        // Just inside the left edge of character 4.
        Click(f, QPoint(b.x() - half + 1, b.y()));
        QCOMPARE(f->selectionStart(), 4);
        // Past the text there is no character: the caret goes to the end.
        Click(f, QPoint(f->width() - 4, f->height() / 2));
        QVERIFY(!f->hasSelectedText());
        QCOMPARE(f->cursorPosition(), 10);
    }

    void clickInPlainFieldPlacesCaret()
    {
        TMaskEdit* f = form->emNome;
        Key(Qt::Key_Tab);
        QVERIFY(!f->hasFocus());
        Click(f, CharCentre(f, 2) + QPoint(1, 0));
        QVERIFY(f->hasFocus());
        QVERIFY(!f->hasSelectedText());
        QCOMPARE(f->cursorPosition(), 3);
    }

    void dragAndDoubleClickInMaskedField()
    {
        TMaskEdit* f = form->emTel;
        // Measured first: measuring moves the line edit's caret.
        const QPoint c2 = InWindow(f, CharCentre(f, 2));
        const QPoint c7 = InWindow(f, CharCentre(f, 7));
        const QPoint c8 = InWindow(f, CharCentre(f, 8));
        QTest::mousePress(win, Qt::LeftButton, {}, c2);
        QTest::mouseMove(win, c7);
        QTest::mouseRelease(win, Qt::LeftButton, {}, c7);
        QCOMPARE(f->selectionStart(), 2);
        QCOMPARE(Selected(f).size(), 6);
        // A double click highlights the one character, as a click does.
        QTest::mouseDClick(win, Qt::LeftButton, {}, c8);
        QCOMPARE(f->selectionStart(), 8);
        QCOMPARE(Selected(f).size(), 1);
        QCOMPARE(f->text(), QStringLiteral("(___) ___ - ____"));
    }

    void setFocusHighlightsWholeText()
    {
        form->emTel->SetText(QStringLiteral("(119) 555 - 1234"));
        form->emTel->SetFocus();
        QVERIFY(form->emTel->hasFocus());
        QCOMPARE(Selected(form->emTel), QStringLiteral("(119) 555 - 1234"));
        form->emNome->SetFocus();
        QCOMPARE(Selected(form->emNome), QStringLiteral("emNome"));
    }

    void setFocusBeforeTheWindowIsActive()
    {
        // As on a window's first showing: the focus is set while the window is
        // hidden, and the focus-in event comes with the activation.
        TMaskForm other;
        other.CreateFromDescription();
        other.emData->SetText(QStringLiteral("25/12/1990"));
        other.emData->SetFocus();
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&other));
        QTRY_VERIFY(other.emData->hasFocus());
        QCOMPARE(Selected(other.emData), QStringLiteral("25/12/1990"));
        QTest::keyClick(other.windowHandle(), '3');
        QCOMPARE(other.emData->text(), QStringLiteral("3_/__/____"));
    }

    void reactivationKeepsHighlight()
    {
        TMaskEdit* f = form->emData;
        ClickChar(f, 3);
        QCOMPARE(f->selectionStart(), 3);
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
        QTRY_VERIFY(f->hasFocus());
        QCOMPARE(f->selectionStart(), 3);
        QCOMPARE(Selected(f).size(), 1);
    }

    void typingRulesThroughKeys()
    {
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        QVERIFY(form->emCPF->hasFocus());
        Type(QStringLiteral("a"));
        QCOMPARE(beeps, 1);
        QCOMPARE(form->emCPF->text(), QStringLiteral("___ ___ ___ __"));
        Type(QStringLiteral("12 456"));
        QCOMPARE(form->emCPF->text(), QStringLiteral("12_ 456 ___ __"));
        QCOMPARE(beeps, 1);

        // Telephone: Home highlights "(", "5" is dropped there.
        form->emTel->SetFocus();
        Key(Qt::Key_Home);
        QCOMPARE(Selected(form->emTel), QStringLiteral("("));
        Type(QStringLiteral("5"));
        QCOMPARE(form->emTel->text(), QStringLiteral("(___) ___ - ____"));
        QCOMPARE(form->emTel->selectionStart(), 1);
        Type(QStringLiteral("-"));
        QCOMPARE(beeps, 2);
        Type(QStringLiteral("11)"));
        QCOMPARE(Selected(form->emTel), QStringLiteral(" "));

        // Backspace, Shift+Left, Delete.
        Key(Qt::Key_Backspace);
        QCOMPARE(form->emTel->text(), QStringLiteral("(11_) ___ - ____"));
        QCOMPARE(form->emTel->selectionStart(), 3);
        Key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(Selected(form->emTel), QStringLiteral("1_"));
        Key(Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(Selected(form->emTel), QStringLiteral("(11_"));
        Key(Qt::Key_Delete);
        QCOMPARE(form->emTel->text(), QStringLiteral("(___) ___ - ____"));
        // Up, Down, Insert, Ctrl+Z and Ctrl+Backspace change nothing.
        Type(QStringLiteral("42"));
        const QString before = form->emTel->text();
        Key(Qt::Key_Up);
        Key(Qt::Key_Down);
        Key(Qt::Key_Insert);
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(form->emTel->text(), before);
        QCOMPARE(form->emTel->selectionStart(), 3);
    }

    void characterOutsideBmpTypedAsOne()
    {
        // With the whole text highlighted an emoji blanks the highlight and is
        // refused with one beep, as any other letter.
        const QString emoji = QString::fromUtf8("\U0001F600");
        form->emData->SetText(QStringLiteral("25/12/1990"));
        Key(Qt::Key_Tab);
        QTest::sendKeyEvent(QTest::Click, win, Qt::Key_unknown, emoji, Qt::NoModifier);
        QCOMPARE(form->emData->text(), QStringLiteral("__/__/____"));
        QCOMPARE(beeps, 1);
        QCOMPARE(form->emData->selectionStart(), 0);
        QCOMPARE(Selected(form->emData), QStringLiteral("_"));
        // Committed by an input method: one refusal, then the digits go on.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("1") + emoji + QStringLiteral("2"));
        QApplication::sendEvent(form->emData, &commit);
        QCOMPARE(form->emData->text(), QStringLiteral("12/__/____"));
        QCOMPARE(beeps, 2);
    }

    void escapeAndEnter()
    {
        form->emData->SetText(QStringLiteral("25/12/1990"));
        Key(Qt::Key_Tab);
        Type(QStringLiteral("1"));
        Key(Qt::Key_Return);
        QVERIFY(form->emData->hasFocus());
        QCOMPARE(form->emData->text(), QStringLiteral("1_/__/____"));
        Key(Qt::Key_Escape);
        QCOMPARE(form->emData->text(), QStringLiteral("25/12/1990"));
        QVERIFY(form->isVisible());
        // The highlight stayed on the second digit.
        Type(QStringLiteral("1"));
        QCOMPARE(form->emData->text(), QStringLiteral("21/12/1990"));
        // Leaving keeps the text as it is.
        Key(Qt::Key_Tab);
        QVERIFY(form->emTel->hasFocus());
        QCOMPARE(form->emData->text(), QStringLiteral("21/12/1990"));
        // Re-entering remembers the new text for Escape.
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        Key(Qt::Key_Delete);
        QCOMPARE(form->emData->text(), QStringLiteral("__/__/____"));
        Key(Qt::Key_Escape);
        QCOMPARE(form->emData->text(), QStringLiteral("21/12/1990"));
    }

    void clipboard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("display");
        QTest::newRow("Ctrl+V digits") << "25121990" << int(Qt::Key_V) << int(Qt::ControlModifier) << "25/12/1990";
        QTest::newRow("Shift+Insert date") << "25/12/1990" << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "25/12/1990";
        QTest::newRow("letters blank") << "2x/1" << int(Qt::Key_V) << int(Qt::ControlModifier) << "2_/1_/____";
        // A character outside the Basic Multilingual Plane is one character.
        QTest::newRow("emoji first") << QString::fromUtf8("\U0001F600" "25121990") << int(Qt::Key_V)
                                     << int(Qt::ControlModifier) << "_2/51/2199";
    }
    void clipboard()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, mods);
        QGuiApplication::clipboard()->setText(text);
        Key(Qt::Key_Tab);
        Key(key, Qt::KeyboardModifiers(mods));
        QTEST(form->emData->text(), "display");
    }

    void cutAndCopyAsDisplayed()
    {
        form->emData->SetText(QStringLiteral("25/12/1990"));
        Key(Qt::Key_Tab);
        Key(Qt::Key_Home);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("25/1"));
        QCOMPARE(form->emData->text(), QStringLiteral("25/12/1990"));
        Key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("25/1"));
        QCOMPARE(form->emData->text(), QStringLiteral("__/_2/1990"));
        // Shift+Delete cuts one highlighted character; Ctrl+Insert copies.
        Key(Qt::Key_End);
        Key(Qt::Key_Left);
        Key(Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0"));
        Key(Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(form->emData->text(), QStringLiteral("__/_2/199_"));
        // Pasting it back.
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->emData->text(), QStringLiteral("__/_2/1990"));
        QVERIFY(!form->emData->hasSelectedText());
    }

    // A plain field keeps the whole text however long it is; its line edit
    // shows only the stretch around the caret.
    void plainFieldTakesHugePaste()
    {
        TMaskEdit* f = form->emNome;
        const QString big = Words(1024 * 1024);
        QGuiApplication::clipboard()->setText(big);
        f->SetFocus();
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f->Text().size(), big.size());
        QVERIFY(f->Text() == big);
        QCOMPARE(f->Plain().Caret(), big.size());
        QVERIFY(f->text().size() <= TMaskEdit::kShownWhole + 1);
        QVERIFY(big.endsWith(f->text()));
        QCOMPARE(f->cursorPosition(), f->text().size());
        // Entering by Tab highlights all of it, and copying takes all of it.
        Key(Qt::Key_Tab);
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(f->hasFocus());
        QCOMPARE(f->Plain().SelectedText().size(), big.size());
        QGuiApplication::clipboard()->clear();
        Key(Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text() == big);
        f->SetText(big + big);
        QCOMPARE(f->property("Text").toString().size(), 2 * big.size());
        f->SetText(QString());
        QCOMPARE(f->text(), QString());
    }

    void typingAtBothEndsOfHugeText()
    {
        TMaskEdit* f = form->emNome;
        const QString big = Words(300000);
        f->SetText(big);
        f->SetFocus();
        Key(Qt::Key_End);
        Type(QStringLiteral("ab"));
        Key(Qt::Key_Home);
        Type(QStringLiteral("xy"));
        QVERIFY(f->Text() == QStringLiteral("xy") + big + QStringLiteral("ab"));
        // The stretch shown follows the caret when the field is painted.
        f->grab();
        QVERIFY(f->text().startsWith(QStringLiteral("xyMaria")));
        QCOMPARE(f->cursorPosition(), 2);
        Key(Qt::Key_Backspace);
        Key(Qt::Key_End);
        Key(Qt::Key_Delete);
        Key(Qt::Key_Backspace);
        QVERIFY(f->Text() == QStringLiteral("x") + big + QStringLiteral("a"));
        f->grab();
        QVERIFY(f->text().endsWith(QStringLiteral("a")));
        QCOMPARE(f->cursorPosition(), f->text().size());
    }

    // A highlight that reaches beyond the stretch shown is still one
    // highlight: it is copied, cut and undone whole.
    void selectionAcrossShownStretch()
    {
        TMaskEdit* f = form->emNome;
        const QString big = Words(20000);
        f->SetText(big);
        f->SetFocus();
        Key(Qt::Key_Home);
        for (int i = 0; i < 700; ++i)
            Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        for (int i = 0; i < 3; ++i)
            Key(Qt::Key_Right, Qt::ShiftModifier);
        const qsizetype caret = f->Plain().Caret();
        QVERIFY(caret > TMaskEdit::kShownWhole);
        QCOMPARE(f->Plain().SelectedText(), big.left(caret));
        f->grab();
        QVERIFY(f->ShownFrom() > 0);
        // The line edit highlights what it shows of it, up to the caret.
        QCOMPARE(f->selectionStart(), 0);
        QCOMPARE(f->ShownFrom() + f->selectedText().size(), caret);
        Key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), big.left(caret));
        QCOMPARE(f->Text(), big.mid(caret));
        f->grab();
        QCOMPARE(f->ShownFrom(), 0);
        // Word by word back across it, then the cut undone.
        Key(Qt::Key_End);
        Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f->Plain().SelectedText(), QStringLiteral("Silva,"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->Text(), big);
    }

    // A click and a double click deep into a huge text land where the
    // pointer is, in the whole text.
    void mouseInShownStretch()
    {
        TMaskEdit* f = form->emNome;
        const QString big = Words(20000);
        f->SetText(big);
        f->SetFocus();
        Key(Qt::Key_End);
        f->grab();
        const qsizetype from = f->ShownFrom();
        QVERIFY(from > 0);
        // The text ends «Maria da Silva,»: the «l».
        const int index = int(f->text().size()) - 4;
        const QPoint at = CharCentre(f, index);
        Click(f, at + QPoint(1, 0));
        QCOMPARE(f->Plain().Caret(), from + index + 1);
        QVERIFY(!f->Plain().HasSelection());
        QTest::mouseDClick(win, Qt::LeftButton, {}, InWindow(f, at));
        const QString word = f->Plain().SelectedText();
        QCOMPARE(word, QStringLiteral("Silva"));
        QCOMPARE(big.mid(f->Plain().SelStart(), word.size()), word);
    }

    // Repeated pastes over the whole text do not pile up: the undo history is
    // bounded, and clearing gives it all back. Undo still works.
    void pasteHistoryIsBounded()
    {
        TMaskEdit* f = form->emNome;
        f->SetText(QString());
        f->SetFocus();
        const QString a = Words(1024 * 1024);
        const QString b = QStringLiteral("outro ") + a;
        for (int i = 0; i < 40; ++i) {
            QGuiApplication::clipboard()->setText(i % 2 ? a : b);
            Key(Qt::Key_A, Qt::ControlModifier);
            Key(Qt::Key_V, Qt::ControlModifier);
            QVERIFY(f->Plain().HistorySize() <= TPlainText::kHistoryLimit);
        }
        QCOMPARE(f->Text(), a);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->Text(), b);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f->Text(), a);
        // The oldest steps are forgotten first, each whole: the first paste
        // cannot be undone any more, only the newest ones.
        for (int i = 0; i < 40; ++i)
            Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f->Text() == a || f->Text() == b);
        QVERIFY(!f->Plain().IsUndoAvailable());
        // A step bigger than the whole history is not kept, nor anything
        // before it.
        Type(QStringLiteral("x"));
        QGuiApplication::clipboard()->setText(Words(TPlainText::kHistoryLimit + 1));
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f->Plain().HistorySize(), 0);
        QVERIFY(!f->Plain().IsUndoAvailable());
        f->SetText(QString());
        QCOMPARE(f->Plain().HistorySize(), 0);
        QVERIFY(!f->Plain().IsUndoAvailable());
        // Typing is undone by the context menu's "Desfazer".
        Type(QStringLiteral("abc"));
        std::unique_ptr<QMenu> menu(f->CreateContextMenu());
        QAction* undo = menu->actions().value(0);
        QVERIFY(undo && undo->text() == TMaskEdit::EditMenuText("&Undo", QKeySequence::Undo) && undo->isEnabled());
        undo->trigger();
        QCOMPARE(f->Text(), QString());
    }

    // Keys in a plain field do what they do in Qt's own line edit.
    void plainKeysAsLineEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        const QString t = QStringLiteral("Maria da-Silva,  rua (12)  fim");
        QTest::newRow("words forward") << t << "Home C-Right C-Right C-Right C-Right C-Right";
        QTest::newRow("words back, highlighting") << t << "End CS-Left CS-Left CS-Left";
        QTest::newRow("words forward, highlighting") << t << "Home Right CS-Right CS-Right";
        QTest::newRow("word deleted back") << t << "End C-Bksp C-Bksp Left C-Bksp";
        QTest::newRow("word deleted forward") << t << "Home C-Del C-Del Right C-Del";
        QTest::newRow("highlight dropped moving left") << t << "Home Right S-Right S-Right Left";
        QTest::newRow("highlight dropped moving right") << t << "End Left S-Left S-Left Right";
        QTest::newRow("typing over a highlight") << t << "Home Right S-End x y";
        QTest::newRow("highlight to the start") << t << "End Left S-Home Del";
        QTest::newRow("select all, backspace") << t << "C-a Bksp z";
        QTest::newRow("delete to the end") << t << "Home Right Right C-k";
        QTest::newRow("surrogate pair") << QStringLiteral("a\U0001F600b") << "Home Right Right S-Left Bksp";
        QTest::newRow("surrogate pair deleted") << QStringLiteral("a\U0001F600b") << "Home Right Del";
        QTest::newRow("combining mark") << QStringLiteral("e\u0301a") << "Home Right S-Right";
        QTest::newRow("combining mark, backspace") << QStringLiteral("e\u0301a") << "End Left Bksp";
        QTest::newRow("combining mark, delete") << QStringLiteral("e\u0301a") << "Home Del";
        QTest::newRow("spaces only") << QStringLiteral("   ") << "Home C-Right C-Left S-End";
    }

    void plainKeysAsLineEdit()
    {
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QLineEdit reference;
        reference.setText(text);
        TMaskEdit* f = form->emNome;
        f->SetText(text);
        f->SetFocus();
        for (const QString& k : keys.split(u' ')) {
            const qsizetype dash = k.indexOf(u'-');
            Qt::KeyboardModifiers mods;
            if (dash > 0) {
                if (k.left(dash).contains(u'C'))
                    mods |= Qt::ControlModifier;
                if (k.left(dash).contains(u'S'))
                    mods |= Qt::ShiftModifier;
            }
            const QString name = k.mid(dash + 1);
            static const QHash<QString, Qt::Key> named{
                {QStringLiteral("Home"), Qt::Key_Home}, {QStringLiteral("End"), Qt::Key_End},
                {QStringLiteral("Left"), Qt::Key_Left}, {QStringLiteral("Right"), Qt::Key_Right},
                {QStringLiteral("Bksp"), Qt::Key_Backspace}, {QStringLiteral("Del"), Qt::Key_Delete}};
            if (named.contains(name)) {
                QTest::keyClick(&reference, named[name], mods);
                Key(named[name], mods);
            } else {
                QTest::keyClick(&reference, name.at(0).toLatin1(), mods);
                QTest::keyClick(win, name.at(0).toLatin1(), mods);
            }
            QCOMPARE(f->Text(), reference.text());
            QCOMPARE(f->Plain().Caret(), reference.cursorPosition());
            QCOMPARE(f->Plain().SelectedText(), reference.selectedText());
            // What the line edit shows agrees.
            QCOMPARE(f->text(), reference.text());
            QCOMPARE(f->cursorPosition(), reference.cursorPosition());
        }
    }

    void contextMenuGoesThroughMask()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("1195551234"));
        form->emTel->SetFocus();
        std::unique_ptr<QMenu> menu(form->emTel->CreateContextMenu());
        QAction* paste = nullptr;
        for (QAction* a : menu->actions()) {
            QVERIFY(a->text() != TMaskEdit::EditMenuText("&Undo", QKeySequence::Undo));
            if (a->text() == TMaskEdit::EditMenuText("&Paste", QKeySequence::Paste))
                paste = a;
        }
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        QCOMPARE(form->emTel->text(), QStringLiteral("(119) 555 - 1234"));
        // Now at the end: nothing highlighted, nothing to cut or paste into.
        menu.reset(form->emTel->CreateContextMenu());
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->text() != TMaskEdit::EditMenuText("Select All", QKeySequence::SelectAll))
                QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    }

    void inputMethodCommitIsTyped()
    {
        Key(Qt::Key_Tab);
        QInputMethodEvent composing(QStringLiteral("25"), {});
        QApplication::sendEvent(form->emData, &composing);
        QCOMPARE(form->emData->text(), QStringLiteral("__/__/____"));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("25a12"));
        QApplication::sendEvent(form->emData, &commit);
        QCOMPARE(form->emData->text(), QStringLiteral("25/12/____"));
        QCOMPARE(beeps, 1);
        // A replacement of the digit before the caret (the rules' own table
        // has the other cases): the "2" typed last becomes a "7".
        QInputMethodEvent replace;
        replace.setCommitString(QStringLiteral("7"), -1, 1);
        QApplication::sendEvent(form->emData, &replace);
        QCOMPARE(form->emData->text(), QStringLiteral("25/17/____"));
        // Deleting around the caret with nothing committed blanks there.
        QInputMethodEvent remove;
        remove.setCommitString(QString(), -2, 2);
        QApplication::sendEvent(form->emData, &remove);
        QCOMPARE(form->emData->text(), QStringLiteral("25/__/____"));
        QCOMPARE(form->emData->Mask().Caret(), 3);
        QCOMPARE(beeps, 1);
    }

    void clearing()
    {
        TMaskEdit* f = form->emData;
        f->SetText(QStringLiteral("25/12/1990"));
        f->setProperty("Text", QString());
        QCOMPARE(f->text(), QStringLiteral("__/__/____"));
        QCOMPARE(f->Text(), QStringLiteral("  /  /    "));
        form->emNome->SetText({});
        QCOMPARE(form->emNome->text(), QString());

        // The cleared text is what Escape returns to.
        f->SetText(QStringLiteral("25/12/1990"));
        Key(Qt::Key_Tab);
        f->SetText({});
        Type(QStringLiteral("11"));
        Key(Qt::Key_Escape);
        QCOMPARE(f->text(), QStringLiteral("__/__/____"));

        // Showing the empty pattern already: not touched, highlight kept.
        f->SetFocus();
        f->SetText({});
        QCOMPARE(Selected(f), QStringLiteral("__/__/____"));
    }

    void tabStopOffTakesClickAndProgramFocus()
    {
        TMaskEdit* f = form->emRG;
        QCOMPARE(f->focusPolicy(), Qt::ClickFocus);
        ClickChar(f, 2);
        QVERIFY(f->hasFocus());
        form->emNome->SetFocus();
        f->SetFocus();
        QVERIFY(f->hasFocus());
        QCOMPARE(Selected(f), QStringLiteral("_.___.___"));
    }

    void automaticDragDoesNotReachField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("masked, press") << "emCPF" << false;
        QTest::newRow("masked, double click") << "emCPF" << true;
        QTest::newRow("plain, tab stop off, press") << "emCodigo" << false;
        QTest::newRow("plain, tab stop off, double click") << "emCodigo" << true;
    }
    void automaticDragDoesNotReachField()
    {
        QFETCH(QString, field);
        QFETCH(bool, doubleClick);
        auto* f = form->findChild<TMaskEdit*>(field);
        form->emData->SetFocus();
        const QString text = f->text();
        const int caret = f->cursorPosition();
        const QPoint at = InWindow(f, QPoint(20, 10));

        if (doubleClick) {
            QTest::mouseDClick(win, Qt::LeftButton, {}, at);
            QTest::mousePress(win, Qt::LeftButton, {}, at);
        } else {
            QTest::mousePress(win, Qt::LeftButton, {}, at);
        }
        QVERIFY(form->emData->hasFocus());
        QVERIFY(f->Dragging());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
        QCOMPARE(QWidget::mouseGrabber(), static_cast<QWidget*>(f));
        // Released over another field: nothing happens but the pointer's return.
        QTest::mouseMove(win, InWindow(form->emTel, QPoint(10, 10)));
        QTest::mouseRelease(win, Qt::LeftButton, {}, InWindow(form->emTel, QPoint(10, 10)));
        QVERIFY(!f->Dragging());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!QWidget::mouseGrabber());
        QVERIFY(form->emData->hasFocus());
        QCOMPARE(f->text(), text);
        QCOMPARE(f->cursorPosition(), caret);
        QVERIFY(!f->hasSelectedText());
    }

    void automaticDragCancelledFromOutside()
    {
        TMaskEdit* f = form->emCPF;
        const QPoint at = InWindow(f, QPoint(20, 10));
        QTest::mousePress(win, Qt::LeftButton, {}, at);
        QVERIFY(f->Dragging());
        // What a modal showing does to a drag in progress.
        QWidget::mouseGrabber()->releaseMouse();
        QApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
        // The release that ends up here later takes nothing else down.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QTest::mouseRelease(win, Qt::LeftButton, {}, at);
        QVERIFY(!f->Dragging());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QGuiApplication::restoreOverrideCursor();

        // A release that never comes: the next press starts afresh, with one
        // pointer only.
        QTest::mousePress(win, Qt::LeftButton, {}, at);
        QWidget::mouseGrabber()->releaseMouse();
        QApplication::restoreOverrideCursor();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 10), f->mapToGlobal(QPointF(20, 10)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &press);
        QVERIFY(f->Dragging());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
        // A move with no button held shows the release went elsewhere.
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), f->mapToGlobal(QPointF(20, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f, &move);
        QVERIFY(!f->Dragging());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!QWidget::mouseGrabber());

        // Hiding the window in the middle of a drag ends it too.
        QApplication::sendEvent(f, &press);
        QVERIFY(f->Dragging());
        form->hide();
        QVERIFY(!f->Dragging());
        QVERIFY(!QGuiApplication::overrideCursor());
        QTest::mouseRelease(win, Qt::LeftButton, {}, at);
    }

    void automaticFieldWithTabStopOffCannotBeEntered()
    {
        TMaskEdit* f = form->emCodigo;
        Click(f, QPoint(10, 10));
        QVERIFY(!f->hasFocus());
        for (int i = 0; i < 8; ++i) {
            Key(Qt::Key_Tab);
            QVERIFY(!f->hasFocus());
        }
        // The program can still put the focus there.
        f->SetFocus();
        QVERIFY(f->hasFocus());
    }

    void dateSeparatorFromRegionalSettings()
    {
        TMaskEdit::SetLocaleSource([] { return QLocale(QStringLiteral("nl_NL")); });
        TMaskEdit fresh;
        fresh.SetEditMask(kDate);
        QCOMPARE(fresh.text(), QStringLiteral("__-__-____"));
        QCOMPARE(fresh.Text(), QStringLiteral("  -  -    "));
        fresh.SetText(QStringLiteral("25-12-1990"));
        QCOMPARE(fresh.text(), QStringLiteral("25-12-1990"));

        // A change of the settings reaches fields already built; what they show
        // stays until they are cleared.
        TMaskEdit::SetLocaleSource([] { return QLocale(QStringLiteral("de_DE")); });
        form->emData->SetText(QStringLiteral("12/__/____"));
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(form->emData, &change);
        QCOMPARE(form->emData->text(), QStringLiteral("12/__/____"));
        form->emData->SetText({});
        QCOMPARE(form->emData->text(), QStringLiteral("__.__.____"));
        form->emData->SetFocus();
        Type(QStringLiteral("1.2"));
        QCOMPARE(form->emData->text(), QStringLiteral("1_.2_.____"));
        TMaskEdit::SetLocaleSource({});
    }

    void textSetBehindTheMasksBack()
    {
        // Qt's own line-edit calls keep the field's shape.
        TMaskEdit* f = form->emTel;
        f->setText(QStringLiteral("(119) 555 - 1234"));
        QCOMPARE(f->Text(), QStringLiteral("(119) 555 - 1234"));
        f->clear();
        QCOMPARE(f->text(), QStringLiteral("(___) ___ - ____"));
        f->SetFocus();
        f->insert(QStringLiteral("99999"));
        QCOMPARE(f->text().size(), 16);
        QCOMPARE(f->text().at(0), QChar(u'('));
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestMaskEdit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mask_edit.moc"
