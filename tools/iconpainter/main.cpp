// Paints the program icon into an icon-theme folder at the sizes given:
//   vigilo-icon-painter <folder> 16 32 48 ...  ->  <folder>/16x16/apps/vigilo.png, ...
// It uses the same drawing as the windows, so the desktop shows the icon the
// title bar shows. Run at build time on the offscreen platform.
#include "app/AppIcons.h"
#include "widgets/Fonts.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: vigilo-icon-painter <folder> <size>...\n");
        return 2;
    }
    vigilo::InstallFontSubstitutions();
    // Without a Japanese font the tile would carry an empty box: stop the build.
    const QFontMetrics metrics(QFont(QStringLiteral("ＭＳ ゴシック")));
    if (!metrics.inFont(QChar(0x76e3))) {
        std::fprintf(stderr, "vigilo-icon-painter: no Japanese font (install fonts-ipafont)\n");
        return 1;
    }
    const QDir root(args.at(1));
    for (qsizetype i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "vigilo-icon-painter: bad size %s\n", qPrintable(args.at(i)));
            return 2;
        }
        const QString dir = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString file = dir + QStringLiteral("/vigilo.png");
        if (!QDir().mkpath(dir) || !vigilo::AppIcons::programPixmap(size).save(file, "PNG")) {
            std::fprintf(stderr, "vigilo-icon-painter: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
