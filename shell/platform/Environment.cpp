// The toolkit's settings that the environment gives (QT_QPA_PLATFORM,
// QT_SCALE_FACTOR, QT_FONT_DPI), looked at before the toolkit starts:
//
// - Only platform plugins that show the windows on this machine are taken. A
//   plugin that serves them over the network (vnc, which listens on every
//   interface without any authentication) is refused: the program does not
//   start.
// - A scale factor is taken between 0.75 and 5; a larger or smaller number is
//   brought to the nearer end, and one that is not a positive number (0, -1,
//   nan, inf) is ignored. Either way one line says so.
// - A density (QT_FONT_DPI) is taken between 72 and 480 pixels per inch, 75 % to
//   500 % of the designed 96; another is brought to the nearer end, with one
//   line. (The X server's own setting, Xft.dpi, is looked at in DisplayX11.cpp.)
#include "Platform.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Platform {
namespace {

// The platform plugins that draw on this machine's own screen, or on none.
bool IsLocalPlugin(const QString& name)
{
    static const QStringList local = {QStringLiteral("xcb"),     QStringLiteral("wayland"),
                                      QStringLiteral("offscreen"), QStringLiteral("minimal"),
                                      QStringLiteral("linuxfb"), QStringLiteral("eglfs"),
                                      QStringLiteral("windows")};
    // The toolkit's Wayland plugins differ only in how they draw (wayland-egl, ...).
    return local.contains(name) || name.startsWith(QLatin1String("wayland-"));
}

// The plugin names that QT_QPA_PLATFORM asks for, as the toolkit reads them: a
// list separated by ";", each name followed by its ":"-separated arguments.
QStringList AskedPlugins()
{
    QStringList names;
    const QString value = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (const QString& entry : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            names << parts.first().toLower();
    }
    return names;
}

QString g_programName = QStringLiteral("loja");

QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

// The scale factor, as the toolkit would read it, kept within what a person
// can use.
void KeepScaleFactorUsable()
{
    constexpr char kName[] = "QT_SCALE_FACTOR";
    if (!qEnvironmentVariableIsSet(kName))
        return;
    const QString text = qEnvironmentVariable(kName);
    bool ok = false;
    const double factor = text.toDouble(&ok);
    if (!ok)
        return; // the toolkit ignores it too
    if (!std::isfinite(factor) || factor <= 0) {
        qunsetenv(kName);
        TellUser(QStringLiteral("%1=\"%2\" ignorado: o fator de escala deve ser um número positivo").arg(kName, text));
        return;
    }
    const double usable = std::clamp(factor, kMinScaleFactor, kMaxScaleFactor);
    if (usable != factor) {
        qputenv(kName, Number(usable).toLatin1());
        TellUser(QStringLiteral("%1=\"%2\" fora de %3 a %4: usado %5")
                .arg(kName, text, Number(kMinScaleFactor), Number(kMaxScaleFactor), Number(usable)));
    }
}

} // namespace

void SetProgramName(const QString& name)
{
    g_programName = name;
}

void TellUser(const QString& line)
{
    const QByteArray bytes = (g_programName + QStringLiteral(": ") + line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

int UsableDensity(int density)
{
    return std::clamp(density, kMinDensity, kMaxDensity);
}

bool SetUsableDensity(const char* source, int density)
{
    if (density <= 0 || UsableDensity(density) == density)
        return false;
    const int usable = UsableDensity(density);
    qputenv("QT_FONT_DPI", QByteArray::number(usable));
    TellUser(QStringLiteral("densidade de %1 ppi (%2) fora de %3 a %4: usada %5 ppi")
            .arg(density)
            .arg(QLatin1String(source))
            .arg(kMinDensity)
            .arg(kMaxDensity)
            .arg(usable));
    return true;
}

QString PrepareEnvironment()
{
    for (const QString& name : AskedPlugins()) {
        if (!IsLocalPlugin(name))
            return QStringLiteral("a plataforma gráfica \"%1\" não é aceita: o programa mostra as suas janelas "
                                  "só nesta máquina, nunca pela rede")
                .arg(name);
    }
    KeepScaleFactorUsable();
    bool ok = false;
    const int fontDensity = qEnvironmentVariableIntValue("QT_FONT_DPI", &ok);
    if (ok)
        SetUsableDensity("QT_FONT_DPI", fontDensity);
    return {};
}

} // namespace Platform
