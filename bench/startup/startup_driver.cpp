// Start-up benchmark driver: launches each program given on the command line
// many times, alternating them, on the X display in DISPLAY (with a window
// manager running). For each launch it waits until the program's window is
// mapped, asks the window manager to close it (_NET_CLOSE_WINDOW, as a click on
// the close box does) and waits for the process to end. It reports the time from
// launch to the end, the time from launch to the window's mapping, the CPU time
// and the peak memory (max RSS) of the process.
//
// Run: bench_startup_driver [--runs N] [--warmup N] LABEL=PATH LABEL=PATH
// The first program is the measured one, the second the plain-Qt reference.
#include "../common/Figures.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string label, path;
    std::vector<double> wall, map, cpu, rss;
};

struct X {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t clientList = 0, wmPid = 0, closeWindow = 0;

    xcb_atom_t Atom(const char* name)
    {
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }

    std::vector<xcb_window_t> ClientList()
    {
        std::vector<xcb_window_t> v;
        auto* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (r) {
            const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
            v.assign(w, w + xcb_get_property_value_length(r) / 4);
            std::free(r);
        }
        return v;
    }

    long PidOf(xcb_window_t w)
    {
        long pid = -1;
        auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (r && xcb_get_property_value_length(r) == 4)
            pid = *static_cast<const uint32_t*>(xcb_get_property_value(r));
        std::free(r);
        return pid;
    }

    bool Viewable(xcb_window_t w)
    {
        auto* r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(r);
        return v;
    }

    void Close(xcb_window_t w)
    {
        xcb_client_message_event_t ev = {};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = closeWindow;
        ev.data.data32[0] = XCB_CURRENT_TIME;
        ev.data.data32[1] = 2;  // a request from a pager or task bar: carried out as asked
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c);
    }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One launch: returns false when the program did not behave (no window, early end).
bool RunOnce(X& x, Program& p, bool record)
{
    // Drop whatever events are left from the previous launch.
    while (auto* e = xcb_poll_for_event(x.c))
        std::free(e);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string path = p.path;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const auto t0 = Clock::now();
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        return false;
    }
    posix_spawn_file_actions_destroy(&actions);

    xcb_window_t window = 0;
    Clock::time_point tMap;
    const int fd = xcb_get_file_descriptor(x.c);
    const auto deadline = t0 + std::chrono::seconds(20);
    bool mapped = false;
    while (!mapped) {
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "%s: no window mapped after 20 s (window %s)\n", p.label.c_str(),
                         window ? "found, not viewable" : "not in the window manager's list");
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return false;
        }
        if (!window) {
            for (xcb_window_t w : x.ClientList()) {
                // Only the process id tells: a new client may get the window id
                // that the previous one had, before the window manager has
                // dropped the old one from its list.
                if (x.PidOf(w) == pid) {
                    window = w;
                    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(x.c, w, XCB_CW_EVENT_MASK, &mask);
                    break;
                }
            }
        }
        if (window && x.Viewable(window)) {
            tMap = Clock::now();
            mapped = true;
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s: ended before showing its window (status %d)\n", p.label.c_str(), status);
            return false;
        }
        // Sleep until the X server reports something (a property of the root
        // window, a window mapped), or 2 ms at most to notice an early end.
        xcb_generic_event_t* e = xcb_poll_for_event(x.c);
        if (!e) {
            pollfd pf{fd, POLLIN, 0};
            ::poll(&pf, 1, 2);
            e = xcb_poll_for_event(x.c);
        }
        while (e) {
            std::free(e);
            e = xcb_poll_for_event(x.c);
        }
    }

    x.Close(window);
    int status = 0;
    rusage ru = {};
    if (wait4(pid, &status, 0, &ru) != pid) {
        std::perror("wait4");
        return false;
    }
    const auto tEnd = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: ended with status %d\n", p.label.c_str(), status);
        return false;
    }
    if (record) {
        p.wall.push_back(Ms(tEnd - t0));
        p.map.push_back(Ms(tMap - t0));
        p.cpu.push_back(ru.ru_utime.tv_sec * 1e3 + ru.ru_utime.tv_usec / 1e3 + ru.ru_stime.tv_sec * 1e3 +
                        ru.ru_stime.tv_usec / 1e3);
        p.rss.push_back(ru.ru_maxrss / 1024.0);  // KiB to MiB
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 30, warmup = 3;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--warmup" && i + 1 < argc)
            warmup = std::atoi(argv[++i]);
        else if (const auto eq = a.find('='); eq != std::string::npos)
            programs.push_back({a.substr(0, eq), a.substr(eq + 1), {}, {}, {}, {}});
    }
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: %s [--runs N] [--warmup N] LABEL=PATH LABEL=PATH\n", argv[0]);
        return 2;
    }

    X x;
    x.c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x.c)) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    x.root = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data->root;
    x.clientList = x.Atom("_NET_CLIENT_LIST");
    x.wmPid = x.Atom("_NET_WM_PID");
    x.closeWindow = x.Atom("_NET_CLOSE_WINDOW");
    const uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.c, x.root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(x.c);

    // Alternate the two, swapping which goes first every round (ABBA...), so a
    // slow spell of the machine falls on both alike.
    for (int round = -warmup; round < runs; ++round) {
        const bool swap = (round & 1) != 0;
        for (int k = 0; k < 2; ++k) {
            Program& p = programs[swap ? 1 - k : k];
            if (!RunOnce(x, p, round >= 0))
                return 1;
        }
    }

    std::printf("Start-up to end, %d launches of each, alternating (after %d warm-up launches each):\n", runs, warmup);
    std::printf("  %-10s %-42s %-42s %-42s %s\n", "program", "launch to end (wall)", "launch to window mapped",
                "CPU (user+sys)", "peak memory (max RSS)");
    for (auto& p : programs)
        std::printf("  %-10s %-42s %-42s %-42s %s\n", p.label.c_str(),
                    bench::Describe(bench::Summarise(p.wall), "ms", 1).c_str(),
                    bench::Describe(bench::Summarise(p.map), "ms", 1).c_str(),
                    bench::Describe(bench::Summarise(p.cpu), "ms", 1).c_str(),
                    bench::Describe(bench::Summarise(p.rss), "MiB", 1).c_str());

    const auto& m = programs[0];
    const auto& b = programs[1];
    char mw[64], bw[64], mr[64], br[64], mm[64], bm[64];
    std::snprintf(mw, sizeof mw, "%.1f ms", bench::Median(m.wall));
    std::snprintf(bw, sizeof bw, "%.1f ms", bench::Median(b.wall));
    std::snprintf(mr, sizeof mr, "%.1f MiB", bench::Median(m.rss));
    std::snprintf(br, sizeof br, "%.1f MiB", bench::Median(b.rss));
    std::snprintf(mm, sizeof mm, "%.1f ms", bench::Median(m.map));
    std::snprintf(bm, sizeof bm, "%.1f ms", bench::Median(b.map));
    bench::TableRow("Start-up, launch to end (median wall)", mw, bw, bench::Median(m.wall) / bench::Median(b.wall),
                    1.15);
    bench::TableRow("Start-up, peak memory (median max RSS)", mr, br, bench::Median(m.rss) / bench::Median(b.rss),
                    1.10);
    // Each round's two launches ran back to back: the ratio within a round is
    // less touched by the machine's load drifting than the ratio of medians.
    std::vector<double> paired;
    for (size_t i = 0; i < m.wall.size() && i < b.wall.size(); ++i)
        paired.push_back(m.wall[i] / b.wall[i]);
    std::printf("  launch to end, ratio within each round: median %.3f (IQR %.3f–%.3f)\n", bench::Median(paired),
                bench::Quantile(paired, 0.25), bench::Quantile(paired, 0.75));
    std::printf("INFO|Start-up, launch to end, median of the per-round ratios|||%.3f ×\n", bench::Median(paired));
    std::printf("INFO|Start-up, launch to window mapped (median)|%s|%s|%.3f ×\n", mm, bm,
                bench::Median(m.map) / bench::Median(b.map));
    std::printf("INFO|Start-up, CPU user+sys (median)|%.1f ms|%.1f ms|%.3f ×\n", bench::Median(m.cpu),
                bench::Median(b.cpu), bench::Median(m.cpu) / bench::Median(b.cpu));
    xcb_disconnect(x.c);
    return 0;
}
