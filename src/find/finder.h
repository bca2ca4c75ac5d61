#pragma once
// Finding an employee by name or number: a small command beside an
// employee-number field, and Ctrl+F in its window, open a box in which the
// clerk types part of a name or a number and sees the matching employees at
// once. The one he chooses goes into the number field, which is then left
// as Enter leaves it: the window's own load of a typed number runs, with
// all its checks and messages.

#include "find/matches.h"
#include "i18n/texts.h"

#include <QFrame>
#include <QStringList>
#include <QToolButton>

#include <vector>

class QLabel;
class QLineEdit;
class QTableView;

namespace ui {
class FieldRules;
}

namespace find {

// The box: what the clerk types, the matching employees under it and a line
// on those not shown. Up and Down (and the page keys) move in the list, Enter
// or a double click chooses, Escape closes it; the focus then goes back to
// where it was. A popup: the window under it stays active.
class FindPopup : public QFrame {
    Q_OBJECT
public:
    FindPopup(i18n::Lang lang, std::vector<Employee> employees, QWidget *parent);

    // Shows it below `anchor`, aligned with its leading edge, on the screen.
    void showBelow(QWidget *anchor);
    Matches *matches() const { return m_matches; }
    QLineEdit *box() const { return m_box; }

Q_SIGNALS:
    // The employee chosen, once the box has closed.
    void chosen(const QString &number);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typed();
    void choose(int row);

    i18n::Lang m_lang;
    Matches *m_matches;
    QLineEdit *m_box;
    QTableView *m_list;
    QLabel *m_more;
};

// The find command of one employee-number field.
class EmployeeFinder : public QObject {
    Q_OBJECT
public:
    // `sectors` are the window's sector items, in the order of their codes.
    // The command shows and is enabled with the field.
    EmployeeFinder(QLineEdit *number, i18n::Lang lang, QStringList sectors);

    // The command, for the window to place beside the field.
    QToolButton *button() const { return m_button; }
    // The rules by which the field is left; until given, the command does
    // nothing.
    void leaveBy(ui::FieldRules &rules) { m_rules = &rules; }

    // Reads the employees and opens the box below the field.
    void open();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The number goes into the field as the clerk would type it, and the
    // field is left as Enter leaves it.
    void load(const QString &number);

    QLineEdit *m_number;
    i18n::Lang m_lang;
    QStringList m_sectors;
    QToolButton *m_button;
    ui::FieldRules *m_rules = nullptr;
};

} // namespace find
