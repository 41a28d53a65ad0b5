// POSIX termination signals (SIGTERM, SIGHUP, SIGINT) end the program in order.
// The handler only writes a byte into a socket that the main thread watches.
#include "Platform.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {
namespace {

int g_fds[2] = {-1, -1};

class PosixQuitSignals : public QuitSignals {
public:
    explicit PosixQuitSignals(Program& program)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0)
            return;
        m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read);
        QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [&program] {
            char c;
            if (::read(g_fds[1], &c, 1) > 0)
                program.QuitRequested();
        });
        struct sigaction sa = {};
        sa.sa_handler = [](int) {
            const char c = 1;
            [[maybe_unused]] const auto n = ::write(g_fds[0], &c, 1);
        };
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGHUP, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
    }
    ~PosixQuitSignals() override
    {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        if (m_notifier) {
            delete m_notifier;
            ::close(g_fds[0]);
            ::close(g_fds[1]);
        }
    }

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace

std::unique_ptr<QuitSignals> QuitSignals::Watch(Program& program)
{
    return std::make_unique<PosixQuitSignals>(program);
}

} // namespace Platform
