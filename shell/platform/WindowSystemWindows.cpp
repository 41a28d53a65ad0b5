// Windows: the launch request's show state. Everything else the toolkit does.
#include "Platform.h"

#include <windows.h>

namespace Platform {
namespace {

class WindowsWindowSystem : public WindowSystem {
public:
    LaunchShow LaunchShowState() const override
    {
        STARTUPINFOW info = {};
        info.cb = sizeof(info);
        GetStartupInfoW(&info);
        if (!(info.dwFlags & STARTF_USESHOWWINDOW))
            return LaunchShow::Normal;
        if (info.wShowWindow == SW_SHOWMAXIMIZED)
            return LaunchShow::Maximized;
        // Only "show minimised without activating" starts the program as a
        // minimised task-bar button; every other request shows it normally.
        if (info.wShowWindow == SW_SHOWMINNOACTIVE)
            return LaunchShow::MinimizedWithoutActivating;
        return LaunchShow::Normal;
    }
};

} // namespace

void ChooseToolkitPlatform() {}

QString StartFailureText()
{
    return ToolkitStartFailureText();
}

std::unique_ptr<WindowSystem> WindowSystem::Create(Program&)
{
    return std::make_unique<WindowsWindowSystem>();
}

} // namespace Platform
