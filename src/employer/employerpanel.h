#pragma once
// The employer-level panel: the employees of one employer for a month
// (data-entry view) and the month's batch tax run (tax-calculation view).

#include "data/records.h"
#include "employee/itemgrid.h"
#include "i18n/texts.h"
#include "ui/form.h"

#include <QList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FieldRules;
class Grid;
class LabelButton;
} // namespace ui

namespace employee::items {
struct ItemInput;
}

namespace employer {

class EmployerPanel : public ui::Panel {
    Q_OBJECT
public:
    EmployerPanel(i18n::Lang lang, QWidget *parent = nullptr);

    // Gives every field of the panel its kind and its leave checks.
    void registerFields(ui::FieldRules &rules);
    QList<QWidget *> fieldOrder() const;

    // Lays out the revenue (1) or deduction (2) grid; other kinds do nothing.
    void init_dist_grid(int kind);
    void clear_dist_grid(int kind);
    // Returns the panel's employee fields to their empty state.
    void clear_dist_panel();
    void fill_type_lists();

    // Every control but the calculate and print commands and their frame.
    void showDataEntryView();
    // Only the heading, month and year (and the Arabic date caption) with
    // the calculate and print commands in their frame.
    void showTaxView();

    QComboBox *monthList() const;

    // ---- employee entry (employerpanel_employee.cpp)

    // Leaving the number field: the employee's record and his month.
    void load_emp_dits_data();
    // Save and Update of the employee's record.
    void save_dist_data();
    void update_dist_data();
    // New: the empty panel, number and deduction entry enabled again.
    void newClicked();
    // Leaving the job type: the flat-rate kinds switch deduction entry off.
    void jobTypeLeft();
    // Leaving the basic salary; false keeps the focus in the field.
    bool basicSalaryLeft();

    // ---- item grids and items (employerpanel_items.cpp)

    // Refills the revenue (1) or deduction (2) grid of the employee, month
    // and year on the panel with its totals box; other kinds do nothing.
    void fill_dist_grid(int kind);
    // Appends the row of the revenue (1) or deduction (other) item just added.
    bool add_grid_row(int kind);
    // A click on row `row` of the revenue (1) or deduction (2) grid.
    void gridClicked(int kind, int row);

    bool Add_irad_Rec();
    bool Add_exemption_Rec();
    bool Delete_irad();
    bool Delete_exemption();
    void addRevenueClicked();
    void addDeductionClicked();
    void deleteRevenueClicked();
    void deleteDeductionClicked();

    // ---- monthly totals (employerpanel_totals.cpp)

    void save_dist_totals();
    void updateTotalsClicked();
    bool update_dist_totals();
    void deleteTotalsClicked();
    bool delete_dist_totals();
    // Leaving txt_actual_paied or txt_prfit_share.
    void amountFieldLeft(QLineEdit *field);

    // ---- tax-calculation view (employerpanel_tax.cpp)

    void calculateTaxClicked();
    // The month's batch run with its progress, then its outcome.
    void calculate_dist_total_tax();
    void printClicked();
    bool taxRunning() const { return m_taxRunning; }

Q_SIGNALS:
    // The print command of the tax-calculation view: the totals report of
    // the chosen month (first and last month) and year.
    void totalsReportRequested(int month, int year);

private:
    // The employee, month and year on the panel as a key.
    db::MonthKey monthKey() const;
    bool arabic() const { return m_lang == i18n::Lang::Arabic; }
    // A failing statement: the engine's words reach the clerk and the
    // command stops with the screen as it stands.
    void statementFailed(const db::Error &e);

    // employee entry helpers
    void connectEmployeeEntry();
    void registerEmployeeEntry(ui::FieldRules &rules);
    // Moves the focus to `field` once the focus change under way is done;
    // the fields the focus passes meanwhile run no leave check of this panel.
    void focusAfterLeave(QWidget *field);
    // The month part of the load: both grids and the stored monthly record.
    void loadMonth();
    // The month figures a load without a stored record returns to.
    void clearMonthFigures();
    // The eight controls of deduction entry.
    QList<QWidget *> deductionEntry() const;
    // Name, sector, job type, percentages and basic salary as stored.
    QVariantList masterValues() const;
    bool m_redirectingFocus = false;
    ui::FieldRules *m_rules = nullptr;

    // items helpers
    void connectItems();
    employee::items::ItemInput itemInput(bool revenue) const;
    // Refills both grids and forgets both grid selections.
    void refillGrids();
    // The delete of the selected revenue (true) or deduction item, with the
    // stored month's totals rewritten.
    void deleteItem(bool revenue);

    // monthly totals helpers
    void connectTotals();
    // The checks of update_dist_totals.
    bool totalsUpdatable();
    // Rewrites the stored monthly record and its insurance record.
    void writeTotals();
    // Month and year chosen before a monthly record is written.
    bool monthChosen();

    // tax helpers
    void connectTax();
    bool m_taxRunning = false;

    void build();
    QFrame *buildEmployeeBand();
    QFrame *buildItemsBand();
    QFrame *buildMonthBand();
    QFrame *buildCommandBand();
    QFrame *buildTaxFrame();
    ui::Grid *grid(int kind) const;
    QLabel *caption(QWidget *parent, const char *name, const i18n::Text &text);

    i18n::Lang m_lang;

    // Heading.
    QLabel *m_heading = nullptr;
    QLabel *m_date = nullptr;
    QComboBox *m_month = nullptr;
    QComboBox *m_year = nullptr;

    // Employee band.
    QLineEdit *m_empNum = nullptr;
    QLineEdit *m_empName = nullptr;
    QComboBox *m_sector = nullptr;
    QComboBox *m_jobType = nullptr;
    QComboBox *m_basicInsurance = nullptr;
    QComboBox *m_varInsurance = nullptr;
    QLineEdit *m_basicSal = nullptr;
    QLineEdit *m_monthExempt = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_update = nullptr;

    // Items band.
    QComboBox *m_irad = nullptr;
    QLineEdit *m_iradAmt = nullptr;
    QPushButton *m_addIrad = nullptr;
    QPushButton *m_deleteIrad = nullptr;
    ui::Grid *m_iradGrid = nullptr;
    QLineEdit *m_totalIrad = nullptr;
    QComboBox *m_exemption = nullptr;
    QLineEdit *m_exemptionAmt = nullptr;
    QPushButton *m_addExemption = nullptr;
    QPushButton *m_deleteExemption = nullptr;
    ui::Grid *m_exemptionGrid = nullptr;
    QLineEdit *m_totalExemption = nullptr;

    // Month band and command row.
    QLineEdit *m_actualPaid = nullptr;
    QLineEdit *m_profitShare = nullptr;
    QComboBox *m_currency = nullptr;
    ui::LabelButton *m_saveDist = nullptr;
    ui::LabelButton *m_updateDist = nullptr;
    ui::LabelButton *m_deleteDist = nullptr;
    ui::LabelButton *m_newDist = nullptr;

    // Tax-calculation view.
    QFrame *m_taxFrame = nullptr;
    QPushButton *m_calculateTax = nullptr;
    QPushButton *m_print = nullptr;

    // Grid selections.
    employee::GridSelection m_iradSelection;
    employee::GridSelection m_exemptionSelection;

    // What the tax-calculation view hides: the data-entry controls, their
    // captions and their frames.
    QList<QWidget *> m_dataEntry;
};

} // namespace employer
