// One modal open-and-close cycle: the program's TForm::ShowModal() on a real
// window (frmCadastroProduto, after the twelve windows are created and the main
// window is shown) against a bare QDialog with the same title and size shown by
// exec() over a plain main window. Each is closed from inside its own loop by a
// zero timer calling close(), started either before the call (closed at once,
// before the window has drawn itself) or at the window's first paint event
// (closed once drawn). A cycle is timed from the call until it has returned and
// the events it left behind are processed.
//
// The two run in separate processes (the program needs its own application
// object), which this executable starts alternately, several rounds each. A third
// process shows the plain dialog and then activates its main window again, as
// the program does on closing a window and as a window manager does on a real
// display (the offscreen platform leaves no window active).
//
// Run: bench_modal [rounds] [cycles per round]   (offscreen unless QT_QPA_PLATFORM is set)
#include "../common/Figures.h"

#include "Application.h"
#include "Registry.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int kWarmup = 50;

// Closes the window from inside its own modal loop: by a zero timer started
// just before the showing ("at once", before the window could draw itself), or
// by a zero timer started when the window has received its first paint event
// ("once drawn", the cycle a user sees). Counts the paint events.
class Closer : public QObject {
public:
    Closer(QWidget* w, bool whenDrawn) : m_window(w), m_whenDrawn(whenDrawn) { w->installEventFilter(this); }
    void Arm()
    {
        m_armed = true;
        if (!m_whenDrawn)
            Close();
    }
    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            if (m_armed)
                Close();
        }
        return false;
    }

private:
    void Close()
    {
        m_armed = false;
        QTimer::singleShot(0, m_window, [w = m_window] { w->close(); });
    }
    QWidget* m_window;
    bool m_whenDrawn;
    bool m_armed = false;
};

void Print(const char* key, const std::vector<double>& v)
{
    std::printf("%s", key);
    for (double d : v)
        std::printf(" %.0f", d);
    std::printf("\n");
}

// The CPU time this process has used, user and system, in nanoseconds: on a
// real display it leaves out the time spent waiting for the X server and the
// window manager.
double CpuNanoseconds()
{
    rusage ru = {};
    getrusage(RUSAGE_SELF, &ru);
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e9 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e3;
}

// Shows the window, lets the window system settle, and returns.
void Settle(QWidget* w)
{
    w->show();
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Kept out of line so that callgrind can count its instructions alone
// (--toggle-collect='*MeasureCycles*').
template <class Show>
[[gnu::noinline]] void MeasureCycles(QWidget* window, bool whenDrawn, int cycles, Show show)
{
    Closer closer(window, whenDrawn);
    std::vector<double> call, whole;
    double cpuStart = 0;
    for (int i = -kWarmup; i < cycles; ++i) {
        QElapsedTimer t;
        t.start();
        closer.Arm();
        show();
        const qint64 a = t.nsecsElapsed();
        QCoreApplication::processEvents();
        const qint64 b = t.nsecsElapsed();
        if (i == -1)
            cpuStart = CpuNanoseconds();
        if (i >= 0) {
            call.push_back(double(a));
            whole.push_back(double(b));
        }
    }
    std::printf("cpu %.0f\n", (CpuNanoseconds() - cpuStart) / cycles);
    std::printf("paints %.3f\n", double(closer.paints) / (cycles + kWarmup));
    std::printf("widgets %lld\n", static_cast<long long>(QApplication::allWidgets().size()));
    Print("call", call);
    Print("cycle", whole);
}

int ChildProgram(int argc, char** argv, bool whenDrawn, int cycles)
{
    TApplication app(argc, argv);
    Application->Initialize();
    CreateForms();
    Settle(frmPrincipal);
    TForm* form = frmCadastroProduto;
    MeasureCycles(form, whenDrawn, cycles, [form] { form->ShowModal(); });
    if (form->isVisible() || QApplication::activeModalWidget())
        return 3;
    return 0;
}

int ChildPlain(int argc, char** argv, bool whenDrawn, bool reactivate, int cycles)
{
    QApplication app(argc, argv);
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Menu Principal"));
    main.menuBar()->addMenu(QStringLiteral("&Produtos"));
    main.menuBar()->addMenu(QStringLiteral("&Funcionários"));
    main.menuBar()->addMenu(QStringLiteral("Clientes"));
    main.menuBar()->addAction(QStringLiteral("&Sair"));
    main.resize(334, 18 + main.menuBar()->sizeHint().height());
    Settle(&main);
    QDialog dialog(&main);
    dialog.setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    dialog.setFixedSize(472, 289);
    // With `reactivate`, the main window is activated again once the dialog has
    // closed, as the program does and as a window manager does for a plain
    // dialog; the offscreen platform does not.
    MeasureCycles(&dialog, whenDrawn, cycles, [&dialog, &main, reactivate] {
        dialog.exec();
        if (reactivate)
            main.activateWindow();
    });
    if (dialog.isVisible() || QApplication::activeModalWidget())
        return 3;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
        const bool whenDrawn = std::strcmp(argv[3], "drawn") == 0;
        const int cycles = std::atoi(argv[4]);
        int n = 1;
        if (std::strcmp(argv[2], "program") == 0)
            return ChildProgram(n, argv, whenDrawn, cycles);
        return ChildPlain(n, argv, whenDrawn, std::strcmp(argv[2], "plain-reactivating") == 0, cycles);
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 8;
    const int cycles = argc > 2 ? std::atoi(argv[2]) : 300;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");

    struct Side {
        std::vector<double> call, cycle, roundMedians, paints, widgets, cpu;
    };
    // [mode][side]: mode 0 closes at once, 1 once drawn; side 0 the program, 1
    // plain Qt, 2 plain Qt with the main window activated again after the dialog.
    constexpr int kSides = 3;
    const char* sideArg[kSides] = {"program", "plain", "plain-reactivating"};
    Side sides[2][kSides];
    for (int r = 0; r < rounds; ++r) {
        for (int mode = 0; mode < 2; ++mode) {
            for (int k = 0; k < kSides; ++k) {
                const int side = (k + r) % kSides;
                const std::string out = bench::RunSelf({"--child", sideArg[side],
                                                        mode == 0 ? "at-once" : "drawn", std::to_string(cycles)});
                Side& s = sides[mode][side];
                auto call = bench::ReadSamples(out, "call");
                auto cycle = bench::ReadSamples(out, "cycle");
                s.call.insert(s.call.end(), call.begin(), call.end());
                s.cycle.insert(s.cycle.end(), cycle.begin(), cycle.end());
                s.roundMedians.push_back(bench::Median(cycle) / 1000.0);
                const auto paints = bench::ReadSamples(out, "paints");
                s.paints.push_back(paints.empty() ? 0 : paints[0]);
                const auto cpu = bench::ReadSamples(out, "cpu");
                s.cpu.push_back(cpu.empty() ? 0 : cpu[0] / 1000.0);
                const auto widgets = bench::ReadSamples(out, "widgets");
                s.widgets.push_back(widgets.empty() ? 0 : widgets[0]);
            }
        }
    }
    auto us = [](std::vector<double> v) {
        for (double& d : v)
            d /= 1000.0;
        return v;
    };
    std::printf("Modal open-and-close cycle (%s), %d rounds × %d cycles per side and way of closing, alternating "
                "processes:\n",
                platform.constData(), rounds, cycles);
    std::printf("  %-58s %-40s %-40s %-14s %s\n", "", "call until it returns", "cycle (call + events it left)",
                "CPU/cycle", "paints/cycle");
    const char* modeName[2] = {"closed at once", "closed once drawn"};
    const char* sideName[kSides] = {"TForm::ShowModal (frmCadastroProduto)", "QDialog::exec (plain)",
                                    "QDialog::exec + main re-activated"};
    for (int mode = 0; mode < 2; ++mode) {
        for (int side = 0; side < kSides; ++side) {
            const Side& s = sides[mode][side];
            std::printf("  %-58s %-40s %-40s %6.1f µs      %.2f\n",
                        (std::string(sideName[side]) + ", " + modeName[mode]).c_str(),
                        bench::Describe(bench::Summarise(us(s.call)), "µs", 1).c_str(),
                        bench::Describe(bench::Summarise(us(s.cycle)), "µs", 1).c_str(), bench::Median(s.cpu),
                        bench::Median(s.paints));
        }
        std::printf("  %-58s program %.1f–%.1f µs, plain %.1f–%.1f µs, re-activating %.1f–%.1f µs\n",
                    "  per-round medians of the cycle:", bench::Quantile(sides[mode][0].roundMedians, 0),
                    bench::Quantile(sides[mode][0].roundMedians, 1), bench::Quantile(sides[mode][1].roundMedians, 0),
                    bench::Quantile(sides[mode][1].roundMedians, 1), bench::Quantile(sides[mode][2].roundMedians, 0),
                    bench::Quantile(sides[mode][2].roundMedians, 1));
    }
    std::printf("  widgets in the application: program %.0f, plain %.0f\n", bench::Median(sides[0][0].widgets),
                bench::Median(sides[0][1].widgets));
    for (int mode = 1; mode >= 0; --mode) {
        const double pm = bench::Median(us(sides[mode][0].cycle)), bm = bench::Median(us(sides[mode][1].cycle));
        char m[64], b[64], what[128];
        std::snprintf(m, sizeof m, "%.1f µs", pm);
        std::snprintf(b, sizeof b, "%.1f µs", bm);
        std::snprintf(what, sizeof what, "Modal open-and-close cycle, %s (%s)", modeName[mode], platform.constData());
        bench::TableRow(what, m, b, pm / bm, 1.2);
    }
    for (int mode = 1; mode >= 0; --mode) {
        const double pc = bench::Median(sides[mode][0].cpu), bc = bench::Median(sides[mode][1].cpu);
        std::printf("INFO|Modal cycle, %s (%s), CPU time of the process per cycle (median of %d processes)|%.1f µs|%.1f "
                    "µs|%.3f ×\n",
                    modeName[mode], platform.constData(), rounds, pc, bc, pc / bc);
    }
    {
        const double pm = bench::Median(us(sides[1][0].cycle)), rm = bench::Median(us(sides[1][2].cycle));
        std::printf("INFO|Modal cycle, closed once drawn (%s), against a QDialog whose main window is activated "
                    "again after it|%.1f µs|%.1f µs|%.3f ×\n",
                    platform.constData(), pm, rm, pm / rm);
    }
    return 0;
}
