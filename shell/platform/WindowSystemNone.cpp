// Window systems to which the program adds nothing (offscreen, Wayland, and
// any other the toolkit runs on): the toolkit-level defaults only.
#include "Platform.h"

namespace Platform {

void ChooseToolkitPlatform() {}

QString StartFailureText()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return platform.isEmpty() ? QStringLiteral("não foi possível iniciar a interface gráfica")
                              : QStringLiteral("não foi possível iniciar a plataforma gráfica \"%1\"").arg(platform);
}

std::unique_ptr<WindowSystem> WindowSystem::Create(Program&)
{
    return std::unique_ptr<WindowSystem>(new WindowSystem);
}

} // namespace Platform
