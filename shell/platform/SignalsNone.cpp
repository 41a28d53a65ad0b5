// Platforms without POSIX signals: the end of the session reaches the program
// through the toolkit's own quit event.
#include "Platform.h"

namespace Platform {

void QuitSignals::Catch() {}

std::unique_ptr<QuitSignals> QuitSignals::Watch(Program&)
{
    return std::unique_ptr<QuitSignals>(new QuitSignals);
}

void QuitSignals::EndWithin(int) {}

} // namespace Platform
