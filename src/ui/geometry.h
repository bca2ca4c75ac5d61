#pragma once
// Sizes and positions are given in twips (15 to a pixel). Arabic windows
// mirror horizontal positions.

#include <QCursor>
#include <QRect>

#include "i18n/texts.h"

namespace ui {

constexpr int px(int twips)
{
    return (twips * 2 + 15) / 30; // rounded to the nearest pixel
}

// A rectangle given in twips, in pixels.
QRect pxRect(int left, int top, int width, int height);

// The rectangle placed for the language: Arabic mirrors it inside a parent
// of the given width.
QRect placed(const QRect &r, int parentWidth, i18n::Lang lang);

// The program's own pointer over labels that act as buttons.
const QCursor &handCursor();

} // namespace ui
