#pragma once
// The program's font, for the windows and for the pages drawn from them.

#include <QFont>

namespace ui {

// A face with Latin and Arabic letters; Qt takes the Arabic glyphs from its
// Arabic twin where needed.
inline QFont programFont()
{
    return QFont(QStringLiteral("Noto Sans"), 9);
}

} // namespace ui
