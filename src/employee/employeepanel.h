#pragma once
// The employee-level panel: one employee's month, from the master record
// through the items to the computed tax.

#include "i18n/texts.h"
#include "ui/form.h"

#include <QList>

class QComboBox;

namespace ui {
class FieldRules;
class Grid;
} // namespace ui

namespace employee {

class EmployeePanel : public ui::Panel {
    Q_OBJECT
public:
    EmployeePanel(i18n::Lang lang, QWidget *parent = nullptr);

    // Gives every field of the panel its kind and its leave checks.
    void registerFields(ui::FieldRules &rules);
    // The panel's fields in the window's field order.
    QList<QWidget *> fieldOrder() const;
    // Fields that come after the employer-level panel's in the window's order
    // (the English general exemption).
    QList<QWidget *> trailingFields() const;

    // Lays out the revenue (1) or deduction (2) grid.
    void init_grid(int kind);
    // Empties it.
    void clear_grid(int kind);
    // Returns every field of the panel to its empty state.
    void clear_emp_panel();
    // Reloads the revenue and deduction type pick lists.
    void fill_type_lists();

    // The main window became active again after another window of the
    // program: the cleared panel shows the ordinary monthly exemption again.
    void windowActivated();

    QComboBox *monthList() const;

private:
    i18n::Lang m_lang;
};

} // namespace employee
