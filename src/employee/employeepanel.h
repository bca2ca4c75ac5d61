#pragma once
// The employee-level panel: one employee's month, from the master record
// through the items to the computed tax.

#include "data/records.h"
#include "employee/itemgrid.h"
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

namespace items {
struct ItemInput;
}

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

    // ---- item grids (employeepanel_grids.cpp)

    // Refills the revenue (1) or deduction (2) grid of the employee, month and
    // year on the panel with its totals box; the connection is closed after.
    void fill_grid(int kind);
    // Appends the row of the revenue (1) or deduction (other) item just added.
    bool add_grid_row(int kind);
    // A click on row `row` of the revenue (1) or deduction (2) grid.
    void gridClicked(int kind, int row);

    // ---- master record (employeepanel_master.cpp)

    // Leaving the number field: the employee's record, the month's items and
    // stored figures.
    void load_emp_data();
    // Save and Update of the master record.
    void save_emp_data();
    void update_emp_data();
    // Leaving the work period, the leave month and the kind of employment.
    void periodLeft();
    void leaveMonthLeft();
    void jobKindLeft();
    // Arabic checks on leaving the year and the basic salary; false keeps
    // the focus in the field.
    bool yearLeft();
    bool basicSalaryLeft();

    // ---- items, monthly record and tax (employeepanel_items.cpp,
    // employeepanel_month.cpp, employeepanel_tax.cpp)

    bool Add_Erad_Rec();
    bool Add_Esteqtaa_Rec();
    bool Delete_Erad();
    bool Delete_Esteqtaa();
    void addRevenueClicked();
    void addDeductionClicked();
    void deleteRevenueClicked();
    void deleteDeductionClicked();

    void save_totals();
    void updateClicked();
    bool Update_Totals();
    // A stored month takes the totals of its items after a delete, with its
    // insurance record; its tax and carried exemption wait for the tax
    // command and Update.
    void storeItemTotals();
    void deleteClicked();
    bool Delete_Totals();
    void newClicked();
    // The panel as New leaves it, the focus aside.
    void resetToNew();
    // Leaving txt_box, txt_profit, txt_e3faa or (Arabic) Text1.
    void amountFieldLeft(QLineEdit *field);

    void Command1_Click();
    void Tax_Clac();
    void resignationRefund();

private:
    // master record helpers
    // Moves the focus to `field` once the focus change under way is done;
    // the field the focus passed through meanwhile runs none of the master
    // record's leave checks.
    void focusAfterLeave(QWidget *field);
    // The general exemption the work period and leave month give (the
    // work-period and leave-month rules).
    void periodExemption(bool fromLeaveMonth);
    // The month's figures a load fills, back at their cleared values.
    void clearMonthFigures();
    // Another month or year chosen with an employee number on the panel.
    void dateChanged();
    // Sets m_leaveMonthToStore before Save and Update write it.
    void computeLeaveMonthToStore();
    // Columns 2 to 9 of the master record as the panel shows them.
    QVariantList masterValues() const;

    // items, month and tax helpers
    // A failing statement: the engine's words reach the clerk and the
    // command stops with the screen as it stands.
    void statementFailed(const db::Error &e);
    // Something the computation reads has changed: the tax on screen is no
    // longer the month's until it is computed again.
    void figuresChanged();
    // The texts of the controls the item rules read, for a revenue (true)
    // or a deduction add.
    items::ItemInput itemInput(bool revenue) const;

    // Wiring of each area's commands and leave checks, called from the
    // constructor and from registerFields.
    void connectGrids();
    void connectMasterRecord();
    void registerMasterRecord(ui::FieldRules &rules);
    void connectMonthCommands();
    void registerMonthCommands(ui::FieldRules &rules);
    // The employee, month and year on the panel as a key.
    db::MonthKey monthKey() const;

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
    // Set once a load has put an employee's month on the panel.
    bool m_monthLoaded = false;
    // Set while the tax shown was computed from the figures the panel shows,
    // its bracket usage record written: only then may the month be stored.
    bool m_taxComputed = false;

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

    // Grid selections.
    GridSelection m_revenueSelection;
    GridSelection m_deductionSelection;

    // Master record state: the year's used general exemption and the leave
    // month stored by the last Save or Update.
    double m_usedExemption = 0;
    int m_leaveMonthToStore = 0;

    // Command row.
    ui::LabelButton *m_lblSave = nullptr;
    ui::LabelButton *m_lblUpdate = nullptr;
    ui::LabelButton *m_lblDelete = nullptr;
    ui::LabelButton *m_lblClear = nullptr;
};

} // namespace employee
