// POSIX termination signals (SIGTERM, SIGHUP, SIGINT) end the program with exit
// code 0, however many arrive and whenever they arrive: in order when the main
// thread runs the event loop, and within 0.3 s in any case.
//
// The handler is installed before the toolkit starts and stays installed until
// the process is gone, so that no signal ever meets the default action. It
// records the signal: one byte sent, without blocking, into a socket that the
// main thread watches (when the socket is full a byte is already waiting, and
// one is enough). And it sets a deadline: a timer whose expiry ends the process
// at once with _exit(0), for a main thread that waits for something that never
// comes (an X server that does not answer or was stopped, a clipboard owner
// that does not answer, a session bus). The program stores nothing, so nothing
// is lost by such an end. Only async-signal-safe calls are made in the handlers.
//
// A signal that the program was started with ignored (nohup, a shell's
// background job) stays ignored.
#include "Platform.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {
namespace {

// How long an ordered end may take after a termination signal.
constexpr long kSignalGraceMs = 300;

// [0] is written by the handler, [1] read by the main thread.
int g_fds[2] = {-1, -1};

// The deadline: a timer that raises SIGALRM; alarm() where none could be made.
timer_t g_deadline;
bool g_hasDeadlineTimer = false;

// Arms the deadline `ms` from now, unless it is already armed to expire sooner.
// Async-signal-safe: timer_gettime, timer_settime and alarm are.
void ArmDeadline(long ms)
{
    if (!g_hasDeadlineTimer) {
        const unsigned seconds = unsigned((ms + 999) / 1000);
        const unsigned left = ::alarm(seconds);
        if (left != 0 && left < seconds)
            ::alarm(left);
        return;
    }
    itimerspec now = {};
    if (::timer_gettime(g_deadline, &now) == 0 && (now.it_value.tv_sec != 0 || now.it_value.tv_nsec != 0) &&
        now.it_value.tv_sec * 1000 + now.it_value.tv_nsec / 1000000 <= ms)
        return;
    itimerspec when = {};
    when.it_value.tv_sec = ms / 1000;
    when.it_value.tv_nsec = (ms % 1000) * 1000000;
    ::timer_settime(g_deadline, 0, &when, nullptr);
}

extern "C" void RecordSignal(int)
{
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const auto n = ::send(g_fds[0], &c, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    ArmDeadline(kSignalGraceMs);
    errno = saved;
}

extern "C" void DeadlinePassed(int)
{
    ::_exit(0);
}

class PosixQuitSignals : public QuitSignals {
public:
    explicit PosixQuitSignals(Program& program)
    {
        if (g_fds[1] < 0)
            return;
        m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read);
        QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [&program] {
            // Every signal recorded so far asks the same thing.
            char buffer[256];
            bool any = false;
            while (::read(g_fds[1], buffer, sizeof buffer) > 0)
                any = true;
            if (any)
                program.QuitRequested();
        });
    }
    // The handler stays: a signal that arrives while the program ends is
    // recorded and changes nothing but the deadline.
    ~PosixQuitSignals() override { delete m_notifier; }

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace

void QuitSignals::Catch()
{
    if (g_fds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_fds) != 0) {
        g_fds[0] = g_fds[1] = -1;
        return;
    }
    struct sigaction sa = {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = DeadlinePassed;
    ::sigaction(SIGALRM, &sa, nullptr);
    sigevent expiry = {};
    expiry.sigev_notify = SIGEV_SIGNAL;
    expiry.sigev_signo = SIGALRM;
    g_hasDeadlineTimer = ::timer_create(CLOCK_MONOTONIC, &expiry, &g_deadline) == 0;

    sa.sa_handler = RecordSignal;
    sa.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &sa, nullptr);
    }
}

std::unique_ptr<QuitSignals> QuitSignals::Watch(Program& program)
{
    Catch();
    return std::make_unique<PosixQuitSignals>(program);
}

void QuitSignals::EndWithin(int milliseconds)
{
    if (g_fds[0] >= 0)
        ArmDeadline(milliseconds);
}

} // namespace Platform
