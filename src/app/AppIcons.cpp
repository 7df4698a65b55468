#include "app/AppIcons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace vigilo::AppIcons {

namespace {

QPixmap tile(const QString &glyph, const QColor &colour, int size, bool disabled)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = disabled ? QColor(0xb0, 0xb0, 0xb0) : colour;
    p.setPen(QPen(fill.darker(130), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setPixelSize(size * 3 / 4);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return pm;
}

QIcon make(const QString &glyph, const QColor &colour)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        icon.addPixmap(tile(glyph, colour, size, false), QIcon::Normal);
        icon.addPixmap(tile(glyph, colour, size, true), QIcon::Disabled);
    }
    return icon;
}

} // namespace

QIcon program() { return make(QStringLiteral("監"), QColor(0x1f, 0x3a, 0x80)); }
QIcon exit() { return make(QStringLiteral("終"), QColor(0xb0, 0x30, 0x30)); }
QIcon settings() { return make(QStringLiteral("設"), QColor(0x50, 0x60, 0x70)); }
QIcon save() { return make(QStringLiteral("保"), QColor(0x1f, 0x6f, 0x4f)); }
QIcon addPage() { return make(QStringLiteral("追"), QColor(0x2e, 0x7d, 0x32)); }
QIcon deletePage() { return make(QStringLiteral("削"), QColor(0xc6, 0x5a, 0x11)); }
QIcon pageName() { return make(QStringLiteral("名"), QColor(0x2e, 0x6d, 0xa4)); }
QIcon dates() { return make(QStringLiteral("日"), QColor(0x6a, 0x3d, 0x9a)); }
QIcon subjects() { return make(QStringLiteral("科"), QColor(0x00, 0x83, 0x8f)); }
QIcon timetable() { return make(QStringLiteral("割"), QColor(0x5d, 0x40, 0x37)); }
QIcon sheets() { return make(QStringLiteral("監"), QColor(0x1f, 0x3a, 0x80)); }
QIcon deleteName() { return make(QStringLiteral("消"), QColor(0xc6, 0x5a, 0x11)); }
QIcon pickName() { return make(QStringLiteral("師"), QColor(0x2e, 0x6d, 0xa4)); }
QIcon coverageCheck() { return make(QStringLiteral("検"), QColor(0xb7, 0x79, 0x00)); }
QIcon dutyCounts() { return make(QStringLiteral("回"), QColor(0x37, 0x47, 0x4f)); }

} // namespace vigilo::AppIcons
