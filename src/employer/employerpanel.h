#pragma once
// The employer-level panel: the employees of one employer for a month
// (data-entry view) and the month's batch tax run (tax-calculation view).

#include "i18n/texts.h"
#include "payroll/monthflow.h"
#include "ui/form.h"

#include <QList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FieldRules;
class LabelButton;
} // namespace ui

namespace find {
class EmployeeFinder;
}

namespace employer {

class EmployerPanel : public ui::Panel, private payroll::MonthView {
    Q_OBJECT
public:
    // Asks before a carried month waiting for Save, or a change not stored,
    // is lost with the program.
    bool mayLeave() { return m_flow.mayLeave(); }
    EmployerPanel(i18n::Lang lang, QWidget *parent = nullptr);

    // Gives every field of the panel its kind and its leave checks.
    void registerFields(ui::FieldRules &rules);
    QList<QWidget *> fieldOrder() const;

    // Lays out the revenue (1) or deduction (2) grid; other kinds do nothing.
    void init_dist_grid(int kind) { m_flow.initGrid(kind); }
    void clear_dist_grid(int kind) { m_flow.clearGrid(kind); }
    // Refills the revenue (1) or deduction (2) grid of the employee, month
    // and year on the panel with its totals box; other kinds do nothing.
    void fill_dist_grid(int kind) { m_flow.fillGrid(kind); }
    // Returns the panel's employee fields to their empty state.
    void clear_dist_panel() { m_flow.clearPanel(); }
    void fill_type_lists();

    // Every control but the calculate and print commands and their frame.
    void showDataEntryView();
    // Only the heading, month and year (and the Arabic date caption) with
    // the calculate and print commands in their frame.
    void showTaxView();

    QComboBox *monthList() const;

    // ---- tax-calculation view (employerpanel_tax.cpp)

    // The tax view's month and year are chosen; else says which is not.
    bool taxMonthChosen();
    void calculateTaxClicked();
    // The month's batch run with its progress, then its outcome.
    void calculate_dist_total_tax();
    void printClicked();
    // Makes the chosen month for the whole employer from the month before,
    // after a question that names how many it makes and skips.
    void carryClicked();
    // The month's state (lbl_month_state) of the month and year chosen, read
    // again while the tax view shows: after a change of them, a run, a carry,
    // an import, and when the view is shown (after the data-entry view's
    // Save, Update and Delete).
    void showMonthState();
    // Imports the chosen month's items for the whole employer from a CSV
    // file the clerk chooses, all or nothing, then says what it did or which
    // lines it refused and why.
    void importClicked();
    // Saves a CSV file the import reads, for the clerk to fill in.
    void saveTemplateClicked();
    bool taxRunning() const { return m_taxRunning; }

Q_SIGNALS:
    // The print command of the tax-calculation view: the totals report of
    // the chosen month (first and last month) and year.
    void totalsReportRequested(int month, int year);

protected:
    void hideEvent(QHideEvent *e) override;

private:
    // ---- what only this level has in the month flow (payroll::MonthView)
    void showNewNumber() override;
    void monthLoaded(db::Connection &c, bool onFile) override;
    QVariantList ownMonthValues(QString (*amount)(const QLineEdit *)) const override;
    void monthSaved() override;
    void clearOwnFields() override;
    // Shows the fixed monthly exemption of the version of the tax law in force
    // for the month: a twelfth of its personal exemption ("333.33" in 2005).
    void showLawFigures();

    // ---- employee entry (employerpanel_employee.cpp)

    void connectEmployeeEntry();
    void registerEmployeeEntry(ui::FieldRules &rules);
    // New: the empty panel, number and deduction entry enabled again.
    void newClicked();
    // Leaving the job type: the flat-rate kinds switch deduction entry off.
    void jobTypeLeft();
    // Leaving txt_actual_paied or txt_prfit_share.
    void amountFieldLeft(QLineEdit *field);
    // The eight controls of deduction entry.
    QList<QWidget *> deductionEntry() const;
    ui::FieldRules *m_rules = nullptr;

    // tax helpers
    void connectTax();
    bool m_taxRunning = false;

    void build();
    QFrame *buildEmployeeBand();
    QFrame *buildItemsBand();
    QFrame *buildMonthBand();
    QFrame *buildCommandBand();
    QFrame *buildTaxFrame();
    QLabel *caption(QWidget *parent, const char *name, const i18n::Text &text);
    bool arabic() const { return m_lang == i18n::Lang::Arabic; }

    i18n::Lang m_lang;
    // The fields the month flow shares with the employee level, and the flow.
    payroll::MonthFields m_f;
    payroll::MonthFlow m_flow;

    // Heading.
    QLabel *m_heading = nullptr;
    QLabel *m_date = nullptr;

    // Employee band.
    QLineEdit *m_monthExempt = nullptr;
    // The find command beside the number.
    find::EmployeeFinder *m_finder = nullptr;

    // Command row: New.
    ui::LabelButton *m_newDist = nullptr;

    // Tax-calculation view.
    QFrame *m_taxFrame = nullptr;
    QPushButton *m_calculateTax = nullptr;
    QPushButton *m_carry = nullptr; // cmd_carry_month
    QLabel *m_monthState = nullptr; // lbl_month_state
    QPushButton *m_print = nullptr;
    QPushButton *m_import = nullptr;   // cmd_import_month
    QPushButton *m_template = nullptr; // cmd_save_import_template

    // What the tax-calculation view hides: the data-entry controls, their
    // captions and their frames.
    QList<QWidget *> m_dataEntry;
};

} // namespace employer
