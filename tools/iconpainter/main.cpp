// Paints the program's tiles with the same drawing the windows use.
//   vigilo-icon-painter <folder> 16 32 48 ...
//       the program icon into an icon-theme folder: <folder>/16x16/apps/vigilo.png, ...
//   vigilo-icon-painter --tiles <file.cpp>
//       every tool-bar tile at the prebuilt sizes, normal and disabled, as a
//       C++ source of pixels (PNG above 16 pixels) that the program is built with.
// Run at build time on the offscreen platform.
#include "widgets/Fonts.h"
#include "widgets/IconTiles.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>

#include <cstdio>

namespace {

using vigilo::IconTiles::Tile;

QByteArray png(const QPixmap &pm)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pm.save(&buffer, "PNG");
    return bytes;
}

constexpr int kRawSize = 16;

QByteArray rawPixels(const QPixmap &pm)
{
    const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes;
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
    return bytes;
}

int writeTileSource(const QString &file)
{
    QByteArray out = "// Written by vigilo-icon-painter at build time.\n"
                     "#include \"app/PrebuiltTiles.h\"\n\n"
                     "namespace vigilo::PrebuiltTiles {\n\nnamespace {\n\n";
    QByteArray table = "const Image kImages[] = {\n";
    int n = 0;
    for (const Tile &tile : vigilo::IconTiles::all())
        for (int size : vigilo::IconTiles::kPrebuiltSizes)
            for (bool disabled : {false, true}) {
                // The 16-pixel tiles, which the tool bar and the menus show at
                // start, as raw pixels: decoding them took more than the
                // drawing of the window's own text.
                const QPixmap pm = vigilo::IconTiles::paint(tile, size, disabled);
                const bool raw = size <= kRawSize;
                const QByteArray bytes = raw ? rawPixels(pm) : png(pm);
                if (bytes.isEmpty()) {
                    std::fprintf(stderr, "vigilo-icon-painter: cannot encode the tile %s\n", tile.name);
                    return 1;
                }
                out += "const unsigned char k" + QByteArray::number(n) + "[] = {";
                for (qsizetype i = 0; i < bytes.size(); ++i) {
                    if (i % 16 == 0)
                        out += "\n    ";
                    out += "0x" + QByteArray::number(uchar(bytes[i]), 16) + ",";
                }
                out += "\n};\n";
                table += "    {\"" + QByteArray(tile.name) + "\", " + QByteArray::number(size) + ", "
                    + (disabled ? "true" : "false") + ", " + (raw ? "true" : "false") + ", k"
                    + QByteArray::number(n) + ", sizeof k"
                    + QByteArray::number(n) + "},\n";
                ++n;
            }
    out += "\n" + table + "};\n\n} // namespace\n\n"
        "std::span<const Image> images() { return kImages; }\n\n"
        "} // namespace vigilo::PrebuiltTiles\n";
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        std::fprintf(stderr, "vigilo-icon-painter: cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

int writeThemeIcons(const QDir &root, const QStringList &sizes)
{
    for (const QString &arg : sizes) {
        bool ok = false;
        const int size = arg.toInt(&ok);
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "vigilo-icon-painter: bad size %s\n", qPrintable(arg));
            return 2;
        }
        const QString dir = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString file = dir + QStringLiteral("/vigilo.png");
        const QPixmap pm = vigilo::IconTiles::paint(vigilo::IconTiles::byName("program"), size, false);
        if (!QDir().mkpath(dir) || !pm.save(file, "PNG")) {
            std::fprintf(stderr, "vigilo-icon-painter: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool tiles = args.size() == 3 && args.at(1) == QLatin1String("--tiles");
    if (!tiles && args.size() < 3) {
        std::fprintf(stderr, "usage: vigilo-icon-painter <folder> <size>...\n"
                             "       vigilo-icon-painter --tiles <file.cpp>\n");
        return 2;
    }
    vigilo::InstallFontSubstitutions();
    // Without a Japanese font the tile would carry an empty box: stop the build.
    const QFontMetrics metrics(QFont(QStringLiteral("ＭＳ ゴシック")));
    if (!metrics.inFont(QChar(0x76e3))) {
        std::fprintf(stderr, "vigilo-icon-painter: no Japanese font (install fonts-ipafont)\n");
        return 1;
    }
    return tiles ? writeTileSource(args.at(2)) : writeThemeIcons(QDir(args.at(1)), args.mid(2));
}
