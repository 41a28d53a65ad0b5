// Huge text in a plain (unmasked) field, as the user gets it there: by Ctrl+V.
//
//   idle    1 MB pasted into the focused field of a shown window, then the event
//           loop runs for 3 s with nothing to do: CPU time per second.
//   key     one character typed with 1 MB or 10 MB in the field, at its end and
//           at its start, until the field has been repainted: median of 15.
//   memory  40 times Ctrl+A, Ctrl+V of 1 MB, then the field is cleared as the
//           program clears it: resident memory at the end against the start,
//           and the peak.
//   paste   Ctrl+V of 50 MB into the empty field, repaint included.
//   short   one character typed into a field of 100 characters (and taken
//           out again, untimed), until the field has been repainted: median
//           of 4,000; the program's field and Qt's in turn, seven processes
//           each.
//
// The fields compared (each measurement runs in a process of its own):
//   loja        the program's TMaskEdit without a mask
//   qt          QLineEdit with no length limit (maxLength INT_MAX)
//   qt-noblink  the same with the caret's blinking turned off for the program
//   qt-noundo   the same, pasting by setText, which keeps no undo record
//
// Run: bench_plain [--qt-variants] [--with-qt-50mb]   (offscreen unless
//      QT_QPA_PLATFORM is set); by default only loja and qt are compared.
//      bench_plain --child FIELD MEASURE [MB] [latin|he]
// Qt's line edit takes tens of seconds and gigabytes for 50 MB: that row runs
// only when asked for.
#include "../common/Figures.h"

#include "MaskEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr qsizetype kMB = 1024 * 1024;

bool g_hebrew = false;

// Names and words with spaces, as a text pasted by mistake might be; in
// Hebrew, right to left, when asked for.
QString MakeText(qsizetype size)
{
    const QString unit = g_hebrew ? QStringLiteral("\u05de\u05e8\u05d9\u05d4 \u05db\u05d4\u05df, \u05e8\u05d7\u05d5\u05d1 \u05d4\u05e4\u05e8\u05d7\u05d9\u05dd 123; ")
                                  : QStringLiteral("Maria da Silva Souza, Rua das Flores 123; ");
    QString s;
    s.reserve(size);
    while (s.size() < size)
        s += unit;
    s.truncate(size);
    return s;
}

// Qt's line edit pasting by setText: no undo record is kept.
class NoUndoLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->matches(QKeySequence::Paste)) {
            const QString pasted = QGuiApplication::clipboard()->text();
            QString t = text();
            const int start = hasSelectedText() ? selectionStart() : cursorPosition();
            const int length = hasSelectedText() ? int(selectedText().size()) : 0;
            t.replace(start, length, pasted);
            setText(t);
            setCursorPosition(int(start + pasted.size()));
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

QLineEdit* MakeField(const std::string& kind, QWidget* parent)
{
    if (kind == "loja")
        return new TMaskEdit(parent);
    QLineEdit* e = kind == "qt-noundo" ? new NoUndoLineEdit(parent) : new QLineEdit(parent);
    e->setMaxLength(std::numeric_limits<int>::max());
    if (kind == "qt-noblink")
        QApplication::setCursorFlashTime(0);
    return e;
}

// Sets the field's text as the program sets it (or clears it, empty).
void SetText(QLineEdit* field, const QString& text)
{
    if (auto* f = qobject_cast<TMaskEdit*>(field))
        f->SetText(text);
    else
        field->setText(text);
}

void Key(QLineEdit* field, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(field, &release);
}

void Paste(QLineEdit* field) { Key(field, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")); }
void SelectAll(QLineEdit* field) { Key(field, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")); }

// One character typed into the field and taken out again, `count` times:
// how long each typed one took until the field was repainted. (Its own
// function, for counting its instructions: scripts/bench.sh.)
Q_NEVER_INLINE std::vector<double> TypeShort(QLineEdit* field, int count)
{
    std::vector<double> ms;
    ms.reserve(count);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        Key(field, Qt::Key_X, {}, QStringLiteral("x"));
        field->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
        Key(field, Qt::Key_Backspace, {}, QStringLiteral("\b"));
    }
    return ms;
}

double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Resident and peak resident memory, in MiB.
double StatusMiB(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::strlen(key))) / 1024.0;
    return NAN;
}

void Run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int Child(const std::string& kind, const std::string& measure, int mb)
{
    QWidget window;
    QLineEdit* field = MakeField(kind, &window);
    field->setGeometry(10, 10, 300, 21);
    window.resize(320, 40);
    window.show();
    window.activateWindow();
    field->setFocus(Qt::TabFocusReason);
    Run(100);
    QClipboard* clipboard = QGuiApplication::clipboard();

    if (measure == "idle") {
        clipboard->setText(MakeText(mb * kMB));
        Paste(field);
        Run(500);
        const double cpu = CpuMs();
        QElapsedTimer t;
        t.start();
        Run(3000);
        std::printf("RESULT %.2f\n", (CpuMs() - cpu) / (t.nsecsElapsed() / 1e9));
    } else if (measure == "key") {
        clipboard->setText(MakeText(mb * kMB));
        Paste(field);
        Run(100);
        std::string line = "RESULT";
        for (const int where : {Qt::Key_End, Qt::Key_Home}) {
            Key(field, where);
            std::vector<double> ms;
            // Qt's line edit takes seconds a key with 10 MB: fewer keys then.
            for (int i = 0; i < (mb >= 10 && kind != "loja" ? 5 : 15); ++i) {
                QElapsedTimer t;
                t.start();
                Key(field, Qt::Key_X, {}, QStringLiteral("x"));
                field->repaint();
                ms.push_back(t.nsecsElapsed() / 1e6);
            }
            line += " " + std::to_string(bench::Median(ms));
        }
        std::printf("%s\n", line.c_str());
    } else if (measure == "memory") {
        clipboard->setText(MakeText(kMB));
        Run(100);
        const double start = StatusMiB("VmRSS:");
        for (int i = 0; i < 40; ++i) {
            SelectAll(field);
            Paste(field);
            field->repaint();
        }
        SetText(field, QString());
        Run(100);
        std::printf("RESULT %.1f %.1f %.1f\n", StatusMiB("VmRSS:") - start, StatusMiB("VmHWM:") - start, start);
    } else if (measure == "short") {
        SetText(field, MakeText(100));
        Run(100);
        const std::vector<double> ms = TypeShort(field, 4000);
        std::printf("RESULT %.5f\n", bench::Median(ms));
    } else if (measure == "paste") {
        clipboard->setText(MakeText(mb * kMB));
        Run(100);
        const double start = StatusMiB("VmRSS:");
        QElapsedTimer t;
        t.start();
        Paste(field);
        field->repaint();
        const double ms = t.nsecsElapsed() / 1e6;
        std::printf("RESULT %.1f %.1f\n", ms, StatusMiB("VmHWM:") - start);
    }
    std::fflush(stdout);
    return 0;
}

std::vector<double> Measure(const std::string& kind, const std::string& measure, int mb, const char* text = "latin")
{
    const std::string out = bench::RunSelf({"--child", kind, measure, std::to_string(mb), text});
    std::vector<double> v = bench::ReadSamples(out, "RESULT");
    if (v.empty()) {
        std::fprintf(stderr, "%s %s gave nothing\n", kind.c_str(), measure.c_str());
        std::exit(2);
    }
    return v;
}

// One row of the summary table: the program's figure against Qt's, and the goal.
void Row(const char* what, double loja, double qt, const char* unit, double goal)
{
    std::printf("GOAL|%s|%.1f %s|%.1f %s|≤ %g %s|%s\n", what, loja, unit, qt, unit, goal, unit,
                loja <= goal ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        g_hebrew = argc > 5 && std::strcmp(argv[5], "he") == 0;
        QApplication app(argc, argv);
        return Child(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 1);
    }
    bool qt50 = false, variants = false;
    for (int i = 1; i < argc; ++i) {
        qt50 = qt50 || std::strcmp(argv[i], "--with-qt-50mb") == 0;
        variants = variants || std::strcmp(argv[i], "--qt-variants") == 0;
    }
    std::vector<const char*> kinds{"loja", "qt"};
    if (variants)
        kinds.insert(kinds.end(), {"qt-noblink", "qt-noundo"});

    // A key in a short field, against Qt's line edit: each measured in a
    // process of its own, in turn, seven times; the median of each.
    std::vector<double> shortLojas, shortQts;
    for (int round = 0; round < 7; ++round) {
        shortLojas.push_back(Measure("loja", "short", 0)[0]);
        shortQts.push_back(Measure("qt", "short", 0)[0]);
    }
    const double shortLoja = bench::Median(shortLojas), shortQt = bench::Median(shortQts);
    std::printf("One key in a field of 100 characters, repaint included: loja %.1f us, Qt's line edit %.1f us, ratio %.3f\n",
                shortLoja * 1e3, shortQt * 1e3, shortLoja / shortQt);
    char loja[32], qt[32];
    std::snprintf(loja, sizeof loja, "%.1f us", shortLoja * 1e3);
    std::snprintf(qt, sizeof qt, "%.1f us", shortQt * 1e3);
    bench::TableRow("One key typed into a plain field of 100 characters, repaint included (against QLineEdit)", loja, qt,
                    shortLoja / shortQt, 1.1);

    // The cost of a caret blinking over an empty field, and over Hebrew text.
    std::printf("loja, idle with an empty field: %.2f %% of a core\n", Measure("loja", "idle", 0)[0] / 10.0);
    const auto he = Measure("loja", "key", 1, "he");
    std::printf("loja, 1 MB of Hebrew: idle %.2f %% of a core; one key %.2f ms at the end, %.2f ms at the start\n",
                Measure("loja", "idle", 1, "he")[0] / 10.0, he[0], he[1]);

    std::printf("%-11s %18s %16s %16s %16s %16s %14s %16s\n", "field", "idle 1 MB (%core)", "key 1 MB end/st",
                "key 10 MB end/st", "40 pastes +MiB", "peak +MiB", "50 MB paste ms", "50 MB peak +MiB");
    std::vector<double> first[4];
    for (const char* kind : kinds) {
        const double idle = Measure(kind, "idle", 1)[0] / 10.0;  // ms per s -> % of a core
        const auto k1 = Measure(kind, "key", 1);
        const auto k10 = Measure(kind, "key", 10);
        const auto mem = Measure(kind, "memory", 1);
        std::vector<double> p{NAN, NAN};
        if (std::strcmp(kind, "loja") == 0 || qt50)
            p = Measure(kind, "paste", 50);
        std::printf("%-11s %18.1f %7.2f/%-8.2f %7.1f/%-8.1f %16.1f %16.1f %14.0f %16.0f\n", kind, idle, k1[0], k1[1],
                    k10[0], k10[1], mem[0], mem[1], p[0], p[1]);
        std::fflush(stdout);
        if (std::strcmp(kind, "loja") == 0)
            first[0] = {idle, std::max(k1[0], k1[1]), std::max(k10[0], k10[1]), mem[0], p[0]};
        else if (std::strcmp(kind, "qt") == 0)
            first[1] = {idle, std::max(k1[0], k1[1]), std::max(k10[0], k10[1]), mem[0], p[0]};
    }
    Row("Plain field with 1 MB, focused and idle: CPU (% of a core; an empty field's is above)", first[0][0], first[1][0], "%", 0.5);
    Row("One key with 1 MB in a plain field, repaint included (worse of end and start)", first[0][1], first[1][1],
        "ms", 16);
    Row("One key with 10 MB in a plain field, repaint included (worse of end and start)", first[0][2], first[1][2],
        "ms", 100);
    Row("40 pastes of 1 MB over the whole text, then clearing: resident memory growth", first[0][3], first[1][3],
        "MiB", 20);
    Row("Paste of 50 MB, repaint included", first[0][4], first[1][4], "ms", 2000);
    return 0;
}
