// Where the program's own files are on Windows: the program file is the one
// the system started (its module), whatever the command line calls it; the
// fonts come with the program, in the folder "fonts" beside it: the stand-in
// for "MS Sans Serif" (the bitmap font of that name and metrics from Wine, as
// on Linux) and, for other densities, DejaVu Sans Condensed, which Windows
// does not have.
#include "Platform.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <string>

#include <windows.h>

namespace Platform {

QString ProgramFile(const char*)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return QStringLiteral("loja.exe");
        if (n < path.size())
            return QString::fromWCharArray(path.data(), int(n));
        path.resize(path.size() * 2);
    }
}

QStringList FontFiles()
{
    QStringList files;
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/");
    for (const char* name : {"ms_sans_serif.ttf", "DejaVuSansCondensed.ttf"}) {
        const QString file = folder + QLatin1String(name);
        if (QFileInfo::exists(file))
            files << file;
    }
    return files;
}

} // namespace Platform
