// The process on a POSIX system, before the toolkit starts.
//
// - File descriptors: the toolkit needs some dozens (the display, the session
//   bus, its event loop's wake-up, fonts) and dies of an assertion of GLib
//   where one cannot be had. A soft limit lower than that is raised as far as
//   the hard limit allows; where even that is too low, the program does not
//   start, and says so in one line.
// - The runtime folder: while it starts, the toolkit looks into the user's
//   runtime folder (XDG_RUNTIME_DIR) for a sign that it runs in a sandbox, and
//   where that variable is not set it warns and creates /tmp/runtime-<user>.
//   The program stores nothing and creates no folder: where the variable is
//   not set, it names the folder that a login would have given
//   (/run/user/<uid>) or, where there is none, the user's cache folder (as
//   GLib does) or home folder; each only if it exists and is private to the
//   user, as the toolkit requires. Only where none is does the toolkit still
//   warn and create its folder.
#include "Platform.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

// What the program needs at most, with room to spare, and what it asks for.
constexpr rlim_t kNeededDescriptors = 64;
constexpr rlim_t kWantedDescriptors = 1024;

QString EnsureDescriptors()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kNeededDescriptors)
        return {};
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? kWantedDescriptors : std::min(limit.rlim_max, kWantedDescriptors);
    if (raised.rlim_cur >= kNeededDescriptors && ::setrlimit(RLIMIT_NOFILE, &raised) == 0)
        return {};
    return QStringLiteral("o limite de arquivos abertos (%1) é pequeno demais: o programa precisa de %2")
        .arg(qulonglong(limit.rlim_max))
        .arg(qulonglong(kNeededDescriptors));
}

// A folder that the toolkit takes as the runtime folder without a word: a
// real folder (not a link), the user's own, readable, writable and searchable
// by the user alone.
bool PrivateFolder(const QByteArray& path)
{
    struct stat st = {};
    return !path.isEmpty() && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

void NameRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray home = qgetenv("HOME");
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (cache.isEmpty() && !home.isEmpty())
        cache = home + "/.cache";
    for (const QByteArray& folder : {"/run/user/" + QByteArray::number(::geteuid()), cache, home}) {
        if (PrivateFolder(folder)) {
            qputenv("XDG_RUNTIME_DIR", folder);
            return;
        }
    }
}

} // namespace

QString PrepareProcess()
{
    const QString failure = EnsureDescriptors();
    if (!failure.isEmpty())
        return failure;
    NameRuntimeFolder();
    return {};
}

} // namespace Platform
