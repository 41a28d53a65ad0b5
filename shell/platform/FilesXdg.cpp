// Where the program's own files are on a system of shared data folders (XDG):
// the program file is named by the first argument it was started with; the
// stand-in for "MS Sans Serif" is the bitmap font of that name and metrics that
// Debian ships in fonts-wine, outside the fonts the system offers, and is looked
// for among the shared data folders (XDG_DATA_DIRS). The scalable stand-in,
// DejaVu Sans Condensed, is one of the system's own fonts.
#include "Platform.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace Platform {

QString ProgramFile(const char* argv0)
{
    if (argv0 && *argv0)
        return QString::fromLocal8Bit(argv0);
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QStringLiteral("loja");
}

QStringList FontFiles()
{
    const QString file =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("wine/fonts/ms_sans_serif.ttf"));
    return file.isEmpty() ? QStringList() : QStringList{file};
}

} // namespace Platform
