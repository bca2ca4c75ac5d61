#pragma once
// Input checks that run in a fixed order before a command: the first that
// fails shows its message, puts the focus on the field to correct (its text
// selected where the check asks for it), and the command stops.

#include "i18n/texts.h"

#include <initializer_list>

class QWidget;

namespace ui {

struct Check {
    bool failed;
    const i18n::Text &message;
    QWidget *focus; // nullptr: the focus stays where it is
    bool select = false; // the focused text box's text is selected
};

// True when every check passes; otherwise the first failure's message is
// shown over `parent` in the language and its field takes the focus.
bool passChecks(QWidget *parent, i18n::Lang lang, std::initializer_list<Check> checks);

} // namespace ui
