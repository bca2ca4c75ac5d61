#pragma once
// The program's emblem: scales of justice in a ring. The menu strip shows it
// in the notice's light yellow; on the strip's dark blue it is the program's
// icon too.

#include <QColor>
#include <QImage>
#include <QPixmap>

namespace ui {

// The emblem alone, drawn in `colour` on a transparent ground.
QPixmap emblem(int width, int height, const QColor &colour);
// The icon: the light-yellow emblem on a rounded square of the strip's blue,
// its lines as thick as the size asks.
QImage emblemIcon(int size);

} // namespace ui
