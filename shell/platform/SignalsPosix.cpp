// POSIX termination signals (SIGTERM, SIGHUP, SIGINT) end the program in order,
// with exit code 0, however many arrive and whenever they arrive.
//
// The handler is installed before the toolkit starts and stays installed until
// the process is gone, so that no signal ever meets the default action. It only
// records the signal: one byte sent, without blocking, into a socket that the
// main thread watches. When the socket is full a byte is already waiting, and
// the signal is dropped: one is enough to end the program.
#include "Platform.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {
namespace {

// [0] is written by the handler, [1] read by the main thread.
int g_fds[2] = {-1, -1};

extern "C" void RecordSignal(int)
{
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const auto n = ::send(g_fds[0], &c, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    errno = saved;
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
    // recorded and changes nothing.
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
    sa.sa_handler = RecordSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &sa, nullptr);
}

std::unique_ptr<QuitSignals> QuitSignals::Watch(Program& program)
{
    Catch();
    return std::make_unique<PosixQuitSignals>(program);
}

} // namespace Platform
