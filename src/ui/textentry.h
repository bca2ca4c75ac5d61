#pragma once
// How text enters a field besides a typed key: a paste (its shortcuts, the
// context menu, the selection under a middle click), a drop and an input
// method's text. Each goes through the field's rules as if its characters
// were typed one by one: a character the field refuses is dropped, and none
// goes beyond the field's length. A number field takes the figures of such a
// text whole or not at all (with a beep): too many digits or a second point
// never turn into another number.

#include <QString>

class QEvent;
class QLineEdit;

namespace ui {

enum class FieldKind;

// The most integer digits an amount field takes: what the program carries
// exactly to the cent. The whole text of an amount leaves room for the
// figures of 15 significant digits the program itself shows in some amount
// fields, which a length limit of the line edit would cut. And the length
// of a name field, as its reports and grids show it.
inline constexpr int kAmountDigits = 12;
inline constexpr int kAmountLength = 20;
inline constexpr int kNameLength = 60;

// Whether a field of `kind` takes `c` as a typed character (its kind's set
// and the point, the employee number's digits alone; Backspace is a key, not
// a character).
bool takesCharacter(FieldKind kind, QChar c);

// What `edit` keeps of `text` typed at `at`, or over its selection at its
// cursor when `at` is negative. An amount holds one point at most.
QString admitted(const QLineEdit *edit, FieldKind kind, const QString &text, int at = -1);

// Takes over an event that brings text into `edit` other than a typed key,
// and lets only what the field admits in. Returns true when it did.
bool enterText(QLineEdit *edit, FieldKind kind, QEvent *event);

} // namespace ui
