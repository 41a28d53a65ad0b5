// One digit key typed into a masked date field: the program's TMaskEdit with
// EditMask "99/99/9999;1;_" against Qt's QLineEdit with the input mask
// "99/99/9999;_". Both fields sit in windows of their own in one process and get
// the same key events through QCoreApplication::sendEvent, as typing would: a
// date of eight digits, then the field is cleared (not timed) and typed again.
// The two fields take turns in blocks. Each key is timed from its press until
// its release has been handled, and again once the repaint it asked for is done.
//
// Run: bench_keys [rounds] [dates per block] [program|qt]   (offscreen unless
// QT_QPA_PLATFORM is set). With a third argument only that field is typed into
// and nothing is printed: for counting instructions with callgrind.
#include "../common/Figures.h"

#include "MaskEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

#include <cstdio>
#include <cstring>

namespace {

const QString kDigits = QStringLiteral("25121990");

void Send(QWidget* w, QEvent::Type type, int key, const QString& text)
{
    QKeyEvent e(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
}

void Click(QWidget* w, int key, const QString& text = {})
{
    Send(w, QEvent::KeyPress, key, text);
    Send(w, QEvent::KeyRelease, key, text);
}

void Focus(QWidget* field)
{
    field->window()->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    QElapsedTimer t;
    t.start();
    while (QApplication::focusWidget() != field && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
}

QString DigitsOf(const QString& s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

struct Side {
    QLineEdit* field;
    std::function<void()> clear;
    std::vector<double> handle, whole;
};

// Types `dates` dates into the field, clearing it before each. Kept out of line
// so that callgrind can count its instructions alone (--toggle-collect='*TypeBlock*').
[[gnu::noinline]] bool TypeBlock(Side& s, int dates, bool record)
{
    Focus(s.field);
    for (int d = 0; d < dates; ++d) {
        s.clear();
        Click(s.field, Qt::Key_Home);
        QCoreApplication::processEvents();
        for (QChar c : kDigits) {
            const int key = Qt::Key_0 + (c.unicode() - u'0');
            QElapsedTimer t;
            t.start();
            Send(s.field, QEvent::KeyPress, key, QString(c));
            Send(s.field, QEvent::KeyRelease, key, QString(c));
            const qint64 a = t.nsecsElapsed();
            QCoreApplication::processEvents();
            const qint64 b = t.nsecsElapsed();
            if (record) {
                s.handle.push_back(double(a));
                s.whole.push_back(double(b));
            }
        }
        if (DigitsOf(s.field->text()) != kDigits) {
            std::fprintf(stderr, "%s holds \"%s\" after typing %s\n", s.field->metaObject()->className(),
                         qPrintable(s.field->text()), qPrintable(kDigits));
            return false;
        }
    }
    return true;
}

QWidget* Window(QLineEdit* field, const QString& title, int x)
{
    auto* w = new QWidget;
    w->setWindowTitle(title);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(field);
    w->setGeometry(x, 100, 200, 60);
    w->show();
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int dates = argc > 2 ? std::atoi(argv[2]) : 250;

    auto* masked = new TMaskEdit;
    masked->SetEditMask(QStringLiteral("99/99/9999;1;_"));
    auto* plain = new QLineEdit;
    plain->setInputMask(QStringLiteral("99/99/9999;_"));
    std::unique_ptr<QWidget> w1(Window(masked, QStringLiteral("TMaskEdit"), 10));
    std::unique_ptr<QWidget> w2(Window(plain, QStringLiteral("QLineEdit"), 300));
    QCoreApplication::processEvents();

    Side program{masked, [masked] { masked->SetText(QString()); }, {}, {}};
    Side qt{plain, [plain] { plain->clear(); }, {}, {}};

    if (argc > 3) {
        Side& only = std::strcmp(argv[3], "program") == 0 ? program : qt;
        for (int r = 0; r < rounds; ++r)
            if (!TypeBlock(only, dates, false))
                return 1;
        return 0;
    }

    // A warm-up block each, then the blocks alternate, swapping which goes first.
    if (!TypeBlock(program, 50, false) || !TypeBlock(qt, 50, false))
        return 1;
    for (int r = 0; r < rounds; ++r) {
        Side& first = (r & 1) ? qt : program;
        Side& second = (r & 1) ? program : qt;
        if (!TypeBlock(first, dates, true) || !TypeBlock(second, dates, true))
            return 1;
    }

    auto us = [](std::vector<double> v) {
        for (double& d : v)
            d /= 1000.0;
        return v;
    };
    const auto ph = bench::Summarise(us(program.handle)), qh = bench::Summarise(us(qt.handle));
    const auto pw = bench::Summarise(us(program.whole)), qw = bench::Summarise(us(qt.whole));
    std::printf("One digit key in a masked date field (%s), %d rounds × %d dates × 8 keys per field:\n",
                qgetenv("QT_QPA_PLATFORM").constData(), rounds, dates);
    std::printf("  %-38s %-44s %s\n", "", "key press + release handled", "and the repaint it asked for");
    std::printf("  %-38s %-44s %s\n", "TMaskEdit \"99/99/9999;1;_\"", bench::Describe(ph, "µs", 2).c_str(),
                bench::Describe(pw, "µs", 2).c_str());
    std::printf("  %-38s %-44s %s\n", "QLineEdit inputMask \"99/99/9999;_\"", bench::Describe(qh, "µs", 2).c_str(),
                bench::Describe(qw, "µs", 2).c_str());
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    char m[64], b[64];
    std::snprintf(m, sizeof m, "%.2f µs", pw.median);
    std::snprintf(b, sizeof b, "%.2f µs", qw.median);
    bench::TableRow("One digit key in a masked date field, with repaint (" + platform.toStdString() + ")", m, b,
                    pw.median / qw.median, 1.0);
    std::snprintf(m, sizeof m, "%.2f µs", ph.median);
    std::snprintf(b, sizeof b, "%.2f µs", qh.median);
    bench::TableRow("One digit key in a masked date field, key handling only (" + platform.toStdString() + ")", m, b,
                    ph.median / qh.median, 1.0);
    return 0;
}
