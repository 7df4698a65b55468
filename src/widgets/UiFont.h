#pragma once

#include <QFont>
#include <QString>

namespace vigilo {

// The windows' font: ＭＳ Ｐゴシック at a pixel size (the app maps the name
// to an installed Japanese font where it is missing).
inline QFont pGothic(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace vigilo
