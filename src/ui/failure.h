#pragma once
// What a window says of a failing statement or open (db::Error): the
// program's own sentence in the window's language, then, on a line of its
// own, the engine's words where there are any, as the engine gave them. The
// command-line tool keeps the error's English description.

#include "i18n/texts.h"

#include <QString>

class QWidget;

namespace db {
class Error;
}

namespace ui {

QString failureText(const db::Error &e, i18n::Lang lang);
// In the language of the window it is shown over, by the window's
// direction: an Arabic window runs right to left. Without a window, the
// application's direction.
QString failureText(const db::Error &e, const QWidget *window);

} // namespace ui
