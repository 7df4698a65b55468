#pragma once

#include "widgets/Fonts.h"

#include <QFont>

namespace vigilo {

// The windows' font: ＭＳ Ｐゴシック at a pixel size, or the Japanese font
// installed in its place.
inline QFont pGothic(int pixels, bool bold = false)
{
    QFont f(UiFamily());
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace vigilo
