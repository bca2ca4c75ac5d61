#pragma once
// The employee-level panel: one employee's month, from the master record
// through the items to the computed tax.

#include "i18n/texts.h"
#include "ui/form.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FieldRules;
class Grid;
class LabelButton;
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

    // Lays out the revenue (1) or deduction (2) grid; other kinds do nothing.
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
    void buildMasterBand(QWidget *band);
    void buildItemsBand(QWidget *band);
    void buildMonthBand(QWidget *band);
    void buildCommandRow(QWidget *band);
    ui::Grid *grid(int kind) const;
    void showLeaveMonth(bool shown);
    bool arabic() const { return m_lang == i18n::Lang::Arabic; }

    i18n::Lang m_lang;
    // Set once an employee's record is on the panel, so that a window
    // activation keeps the general exemption its work period gave.
    bool m_employeeLoaded = false;

    // Master record band.
    QComboBox *m_month = nullptr;
    QComboBox *m_year = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_sector = nullptr;
    QComboBox *m_jobKind = nullptr;
    QComboBox *m_basicPercent = nullptr; // Combo2
    QComboBox *m_varPercent = nullptr;   // Combo1
    QComboBox *m_period = nullptr;
    QWidget *m_leaveFrame = nullptr;     // Shape52 / Shape71
    QLabel *m_leaveCaption = nullptr;    // Label30 / Label28
    QLineEdit *m_leaveMonth = nullptr;   // Text4
    QLineEdit *m_basicSalary = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_update = nullptr;

    // Items band.
    QComboBox *m_revenueType = nullptr;
    QLineEdit *m_revenueAmount = nullptr;
    QPushButton *m_revenueAdd = nullptr;
    ui::Grid *m_revenueGrid = nullptr;
    QPushButton *m_revenueDelete = nullptr;
    QLineEdit *m_revenueTotal = nullptr;
    QComboBox *m_deductionType = nullptr;
    QLineEdit *m_deductionAmount = nullptr;
    QPushButton *m_deductionAdd = nullptr;
    ui::Grid *m_deductionGrid = nullptr;
    QPushButton *m_deductionDelete = nullptr;
    QLineEdit *m_deductionTotal = nullptr;

    // Computed month band.
    QLineEdit *m_fixedExemption = nullptr;   // Text3
    QLineEdit *m_paid = nullptr;             // txt_box
    QLineEdit *m_allowance = nullptr;        // txt_percent
    QLineEdit *m_net = nullptr;              // txt_safy
    QLineEdit *m_generalExemption = nullptr; // txt_e3faa
    QLineEdit *m_carried = nullptr;          // Text1
    QLineEdit *m_profit = nullptr;
    QLineEdit *m_taxBase = nullptr;          // txt_we3aa
    QLineEdit *m_tax = nullptr;
    QComboBox *m_currency = nullptr;
    QPushButton *m_calculate = nullptr;      // Command1

    // Command row.
    ui::LabelButton *m_lblSave = nullptr;
    ui::LabelButton *m_lblUpdate = nullptr;
    ui::LabelButton *m_lblDelete = nullptr;
    ui::LabelButton *m_lblClear = nullptr;
};

} // namespace employee
