// Systems without POSIX resource limits or XDG folders: nothing to prepare.
#include "Platform.h"

namespace Platform {

QString PrepareProcess()
{
    return {};
}

} // namespace Platform
