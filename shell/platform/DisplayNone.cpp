// Window systems where the toolkit alone speaks to the display: nothing to
// check before it starts, nothing to guard while it runs.
#include "Platform.h"

#include <QObject>

namespace Platform {

QString PrepareDisplay()
{
    return {};
}

std::unique_ptr<QObject> GuardDisplay()
{
    return nullptr;
}

} // namespace Platform
