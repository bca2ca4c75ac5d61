#pragma once
// The keyboard rules of a window's input fields: which characters each kind
// of field accepts, what Enter does, what leaving the field does, and the
// window's field order that Enter moves along.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QHash>

#include <functional>

#include "i18n/texts.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace ui {

enum class FieldKind {
    PickList,       // Enter moves on; the list's own keys choose
    Amount,         // digits and one point; Enter reformats "00.00" and moves on
    ItemAmount,     // as Amount, and leaving reformats "00.00"
    EmployeeNumber, // digits, at most 5; Enter and leaving reformat "00000"
    ArabicText,     // the Arabic letters, point; Enter moves on
    LatinText,      // the Latin letters, point; Enter moves on
    TwoDigit,       // digits and point; Enter reformats "00" and moves on
    Year,           // digits and point; Enter reformats "0000" and moves on
    Display,        // read-only; Enter moves on (or reformats, see setEnterReformats)
};

// The characters the text kinds accept besides the point and Backspace. The
// last character of each is a blank.
extern const QString kArabicLetters;
extern const QString kLatinLetters;

class FieldRules : public QObject {
    Q_OBJECT
public:
    explicit FieldRules(QWidget *window);

    // Gives a field its kind. Line edits get their length limit; typed
    // keys, pastes, drops and input methods all go through the kind's rules.
    void add(QWidget *field, FieldKind kind);
    FieldKind kind(QWidget *field) const;

    // The window's field order. Buttons, grids and displays take part: Enter
    // moves the focus onto them but never presses them.
    void setOrder(const QList<QWidget *> &order);

    // A display field whose Enter reformats it as "00.00" before moving on.
    void setEnterReformats(QWidget *field);

    // A check that runs when the clerk leaves the field for another field
    // of its panel (Tab, Enter, a click), before the kind's own
    // reformatting; a command that moves the focus, or hiding the panel, is
    // no leaving. Returning false keeps the focus in the field.
    void onLeave(QWidget *field, std::function<bool()> check);

    // A pick list that cannot be left while nothing is chosen: leaving it
    // shows `message` and keeps the focus there.
    void requireChoice(QComboBox *list, const QString &message);

    // Moves the focus to the next visible, enabled field after `from` in the
    // field order (wrapping to the start).
    void focusNext(QWidget *from);

    // Reformats a field's text as its kind's Enter does.
    void reformat(QWidget *field);

    // What Enter does in a field: its text reformatted, then the focus on to
    // the next field, which leaves it (its leave check runs).
    void moveOn(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(QWidget *field, QKeyEvent *e);
    void left(QWidget *field);

    QWidget *m_window;
    QHash<QWidget *, FieldKind> m_kinds;
    QHash<QWidget *, std::function<bool()>> m_leave;
    QList<QPointer<QWidget>> m_order;
    QList<QWidget *> m_enterReformats;
    bool m_refocusing = false;
    // An amount field a click has just entered, whose text stays selected.
    QWidget *m_clickEntered = nullptr;
};

} // namespace ui
