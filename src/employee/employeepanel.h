#pragma once
// The employee-level panel: one employee's month, from the master record
// through the items to the computed tax.

#include "i18n/texts.h"
#include "payroll/monthflow.h"
#include "ui/form.h"

#include <QList>

namespace tax {
struct LawVersion;
struct MonthInput;
struct MonthResult;
} // namespace tax

class QComboBox;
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

namespace employee {

class EmployeePanel : public ui::Panel, private payroll::MonthView {
    Q_OBJECT
public:
    // Asks before a carried month waiting for Save, or a change not stored,
    // is lost with the program.
    bool mayLeave() { return m_flow.mayLeave(); }
    EmployeePanel(i18n::Lang lang, QWidget *parent = nullptr);

    // Gives every field of the panel its kind and its leave checks.
    void registerFields(ui::FieldRules &rules);
    // The panel's fields in the window's field order.
    QList<QWidget *> fieldOrder() const;
    // Fields that come after the employer-level panel's in the window's order
    // (the English general exemption).
    QList<QWidget *> trailingFields() const;

    // Lays out the revenue (1) or deduction (2) grid; other kinds do nothing.
    void init_grid(int kind) { m_flow.initGrid(kind); }
    // Empties it.
    void clear_grid(int kind) { m_flow.clearGrid(kind); }
    // Refills the revenue (1) or deduction (2) grid of the employee, month and
    // year on the panel with its totals box.
    void fill_grid(int kind) { m_flow.fillGrid(kind); }
    // Appends the row of the revenue (1) or deduction (other) item just added.
    bool add_grid_row(int kind) { return m_flow.addGridRow(kind); }
    // Returns every field of the panel to its empty state.
    void clear_emp_panel() { m_flow.clearPanel(); }
    // Reloads the revenue and deduction type pick lists.
    void fill_type_lists();

    // The main window became active again after another window of the
    // program: the cleared panel shows the ordinary monthly exemption again.
    void windowActivated();

    QComboBox *monthList() const;

    // Save and Update of the master record.
    void save_emp_data() { m_flow.writeMaster(payroll::Write::Save); }
    void update_emp_data() { m_flow.writeMaster(payroll::Write::Update); }

protected:
    void hideEvent(QHideEvent *e) override;

private:
    // ---- what only this level has in the month flow (payroll::MonthView)
    void loadStarting() override;
    void showNewNumber() override;
    bool showMaster(db::Connection &c, const payroll::Master &m) override;
    void showMonth(const db::Rowset *stored) override;
    void monthLoaded(db::Connection &c, bool onFile) override;
    QVariantList ownMasterValues() override;
    bool masterReady() override;
    void masterSaved() override { m_employeeLoaded = true; }
    QVariantList ownMonthValues(QString (*amount)(const QLineEdit *)) const override;
    QList<QWidget *> ownMonthFields() const override;
    bool monthReady() override;
    void itemsChanged() override;
    void clearOwnFields() override;

    // ---- master record (employeepanel_master.cpp)

    // Leaving the work period, the leave month and the kind of employment.
    void periodLeft();
    void leaveMonthLeft();
    void jobKindLeft();
    // The Arabic check on leaving the year; false keeps the focus in it.
    bool yearLeft();
    // The general exemption the work period and leave month give (the
    // work-period and leave-month rules).
    void periodExemption(bool fromLeaveMonth);
    // Sets m_leaveMonthToStore before Save and Update write it.
    void computeLeaveMonthToStore();

    // ---- monthly record and tax (employeepanel_month.cpp, employeepanel_tax.cpp)

    void newClicked();
    // The panel as New leaves it, the focus aside.
    void resetToNew();
    // Leaving txt_box, txt_profit, txt_e3faa or (Arabic) Text1.
    void amountFieldLeft(QLineEdit *field);
    // Something the computation reads has changed: the tax on screen is no
    // longer the month's until it is computed again.
    void figuresChanged();
    void Command1_Click();
    void Tax_Clac();
    // What the tax command computes the month on: the revenue as stored,
    // the panel's deductions, paid amount and profit share, the general
    // exemption given, and under the 2005 rules what the previous month
    // carries in. Reads only.
    tax::MonthInput monthInput(db::Connection &c, const tax::LawVersion &law, double generalExemption) const;
    // The computed month on the panel: its workings, the exemption it
    // carries out and its tax.
    void showFigures(const tax::MonthResult &out);
    // The workings alone: allowance, net and taxable base.
    void showWorkings(const tax::MonthResult &out);
    // A stored month with a tax: the workings that tax came from, computed
    // as the tax command computes them (with the stored general exemption),
    // beside the stored tax, which stays as stored. Writes nothing.
    void showStoredWorkings(const db::Rowset &stored);
    void resignationRefund();

    // Sets the general exemption the 2005 rules give for the work period.
    // Under a later version the panel shows that version's instead.
    void setGeneralExemption(const QString &text);
    // Shows the fixed monthly exemption and the general exemption of the
    // version in force for the month: under the later versions a twelfth of
    // the personal exemption and of the zero band, not to be typed over.
    void showLawFigures();

    // Wiring of each area's commands and leave checks, called from the
    // constructor and from registerFields.
    void registerMasterRecord(ui::FieldRules &rules);
    void connectMonthCommands();
    void registerMonthCommands(ui::FieldRules &rules);

    void buildMasterBand(QWidget *band);
    void buildItemsBand(QWidget *band);
    void buildMonthBand(QWidget *band);
    void buildCommandRow(QWidget *band);
    void showLeaveMonth(bool shown);
    // What the flat-rate rule locks and New unlocks.
    QList<QWidget *> flatRateLocked() const;
    bool arabic() const { return m_lang == i18n::Lang::Arabic; }

    i18n::Lang m_lang;
    // The fields the month flow shares with the employer level, and the flow.
    payroll::MonthFields m_f;
    payroll::MonthFlow m_flow;
    // The find command beside the number.
    find::EmployeeFinder *m_finder = nullptr;

    // Set once an employee's record is on the panel, so that a window
    // activation keeps the general exemption its work period gave.
    bool m_employeeLoaded = false;
    // Set once a load has put an employee's month on the panel.
    bool m_monthLoaded = false;
    // Set while the tax shown was computed from the figures the panel shows,
    // its bracket usage record written, or loaded with the month's stored
    // record and nothing it reads changed since: only then may the month be
    // stored.
    bool m_taxComputed = false;
    // Set while the tax shown is the stored record's (m_taxComputed by the
    // load): Update then keeps the stored carried and general exemptions,
    // which the panel may show otherwise.
    bool m_taxFromFile = false;
    QString m_storedExempt;
    QString m_storedFreeSection;
    // The general exemption the 2005 rules give for the work period, shown
    // while the month is under them.
    QString m_periodExemption;
    // The version whose figures the panel shows.
    const tax::LawVersion *m_shownLaw = nullptr;

    // Master record band: the work period and the leave month.
    QComboBox *m_period = nullptr;
    QWidget *m_leaveFrame = nullptr;     // Shape52 / Shape71
    QLabel *m_leaveCaption = nullptr;    // Label30 / Label28
    QLineEdit *m_leaveMonth = nullptr;   // Text4

    // Computed month band.
    QLineEdit *m_fixedExemption = nullptr;   // Text3
    QLineEdit *m_allowance = nullptr;        // txt_percent
    QLineEdit *m_net = nullptr;              // txt_safy
    QLineEdit *m_generalExemption = nullptr; // txt_e3faa
    QLineEdit *m_carried = nullptr;          // Text1
    QLineEdit *m_taxBase = nullptr;          // txt_we3aa
    QLineEdit *m_tax = nullptr;
    QPushButton *m_calculate = nullptr;      // Command1

    // Master record state: the year's used general exemption and the leave
    // month stored by the last Save or Update.
    double m_usedExemption = 0;
    int m_leaveMonthToStore = 0;

    // Command row: New.
    ui::LabelButton *m_lblClear = nullptr;
};

} // namespace employee
