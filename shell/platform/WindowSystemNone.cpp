// Window systems to which the program adds nothing (offscreen, Wayland, and
// any other the toolkit runs on): the toolkit-level defaults only.
#include "Platform.h"

namespace Platform {

void ChooseToolkitPlatform() {}

QString StartFailureText()
{
    return ToolkitStartFailureText();
}

std::unique_ptr<WindowSystem> WindowSystem::Create(Program&)
{
    return std::unique_ptr<WindowSystem>(new WindowSystem);
}

} // namespace Platform
