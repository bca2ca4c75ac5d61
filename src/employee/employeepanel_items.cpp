// Revenue and deduction items on the employee-level panel: the add and delete
// commands over the item rules the employer level shares.

#include "employee/employeepanel.h"

#include "data/connection.h"
#include "data/formats.h"
#include "employee/itemrules.h"
#include "i18n/employee_texts.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>

namespace employee {

namespace tx = i18n::employee;
using ui::chosen;
using items::Refusal;

namespace {

constexpr items::Level kLevel = items::Level::Employee;

// How the panel answers a refusal: its message, the control the focus goes
// to (none: the focus stays) and whether the control's text is selected.
struct Answer {
    Refusal refusal;
    const i18n::Text &message;
    QWidget *focus;
    bool select = false;
};

// Shows the answer to a refusal; false when the add went through.
bool refused(QWidget *panel, i18n::Lang lang, Refusal refusal, std::initializer_list<Answer> answers)
{
    if (refusal == Refusal::None)
        return false;
    for (const Answer &a : answers) {
        if (a.refusal != refusal)
            continue;
        ui::MessageBox::information(panel, a.message.in(lang));
        if (a.focus) {
            a.focus->setFocus(Qt::OtherFocusReason);
            if (auto *box = qobject_cast<QLineEdit *>(a.focus); box && a.select)
                box->selectAll();
        }
        break;
    }
    return true;
}

} // namespace

void EmployeePanel::statementFailed(const db::Error &e)
{
    ui::MessageBox::information(this, e.source + QStringLiteral(": ") + e.description);
}

items::ItemInput EmployeePanel::itemInput(bool revenue) const
{
    items::ItemInput in;
    in.employee = m_number->text();
    in.month = chosen(m_month);
    in.year = chosen(m_year);
    in.type = chosen(revenue ? m_revenueType : m_deductionType);
    in.amount = (revenue ? m_revenueAmount : m_deductionAmount)->text();
    in.basicSalary = m_basicSalary->text();
    in.basicRate = chosen(m_basicPercent);
    in.variableRate = chosen(m_varPercent);
    in.sector = chosen(m_sector);
    return in;
}

// ------------------------------------------------------------------ adds

bool EmployeePanel::Add_Erad_Rec()
{
    items::AddResult r;
    try {
        r = items::addRevenue(db::Connection::app(), kLevel, m_lang, itemInput(true));
    } catch (const db::Error &e) {
        statementFailed(e);
        return false;
    }
    if (refused(this, m_lang, r.refusal,
                {{Refusal::NoEmployee, tx::kItemNoEmployee, m_number},
                 {Refusal::NoMonth, tx::kMonthMissing, m_month},
                 {Refusal::NoYear, tx::kYearMissing, m_year},
                 {Refusal::NoType, tx::kNoRevenueType, m_revenueType},
                 {Refusal::NoAmount, tx::kNoRevenueAmount, m_revenueAmount},
                 {Refusal::BasicPayNotBelowSalary, tx::kBasicPayNotBelowSalary, m_revenueAmount, true},
                 {Refusal::Duplicate, tx::kRevenueDuplicate, m_revenueType}}))
        return false;
    if (r.profitShare)
        m_profit->setText(*r.profitShare);
    return true;
}

bool EmployeePanel::Add_Esteqtaa_Rec()
{
    items::AddResult r;
    try {
        r = items::addDeduction(db::Connection::app(), itemInput(false));
    } catch (const db::Error &e) {
        statementFailed(e);
        return false;
    }
    // The capped insurance amount stands in the box even when a later check
    // refuses the item.
    if (r.cappedAmount)
        m_deductionAmount->setText(*r.cappedAmount);
    return !refused(this, m_lang, r.refusal,
                    {{Refusal::NoEmployee, tx::kItemNoEmployee, m_number},
                     {Refusal::NoMonth, tx::kMonthMissing, m_month},
                     {Refusal::NoYear, tx::kYearMissing, m_year},
                     {Refusal::NoType, tx::kNoDeductionType, m_deductionType},
                     {Refusal::NoAmount, tx::kNoDeductionAmount, m_deductionAmount},
                     {Refusal::NoBasicRate, tx::kNoBasicRate, m_basicPercent},
                     {Refusal::NoBasicSalary, tx::kBasicSalaryFirst, m_basicSalary, true},
                     {Refusal::NoVariableRate, tx::kNoVariableRate, m_varPercent},
                     {Refusal::NoVariableWages, tx::kVariableWagesFirst, m_revenueType, true},
                     {Refusal::InsurancePaid, tx::kInsurancePaid, nullptr},
                     {Refusal::StampDutyNotPublic, tx::kStampPublicOnly, nullptr},
                     {Refusal::Duplicate, tx::kDeductionDuplicate, m_deductionType}});
}

void EmployeePanel::addRevenueClicked()
{
    if (Add_Erad_Rec()) {
        if (add_grid_row(1)) {
            // The total grows by the amount added, written with three decimals.
            m_revenueTotal->setText(
                fmt::amount000(fmt::number(m_revenueTotal->text()) + fmt::number(m_revenueAmount->text())));
            m_revenueAmount->clear();
            m_revenueType->setCurrentIndex(-1);
        }
        if (items::differences(kLevel, m_lang).enablesTaxCommand)
            m_calculate->setEnabled(true);
    }
    db::Connection::app().close();
}

void EmployeePanel::addDeductionClicked()
{
    if (items::revenueBelowDeductions(m_revenueTotal->text(), m_deductionTotal->text()))
        ui::MessageBox::information(this, tx::kRevenuesBelowDeductions.in(m_lang));
    if (Add_Esteqtaa_Rec()) {
        if (add_grid_row(2)) {
            m_deductionTotal->setText(
                fmt::amount000(fmt::number(m_deductionTotal->text()) + fmt::number(m_deductionAmount->text())));
            m_deductionType->setCurrentIndex(-1);
            m_deductionAmount->clear();
        }
        if (items::differences(kLevel, m_lang).enablesTaxCommand)
            m_calculate->setEnabled(true);
    }
    db::Connection::app().close();
}

// --------------------------------------------------------------- deletes

bool EmployeePanel::Delete_Erad()
{
    // The grids are counted as they stand, before the refill.
    items::deleteRevenue(db::Connection::app(), kLevel, m_lang,
                         {monthKey(), m_revenueSelection.code, m_revenueGrid->rowCount(), m_deductionGrid->rowCount()});
    db::Connection::app().close();
    return true;
}

bool EmployeePanel::Delete_Esteqtaa()
{
    items::deleteDeduction(db::Connection::app(), monthKey(), m_deductionSelection.code);
    db::Connection::app().close();
    return true;
}

void EmployeePanel::deleteRevenueClicked()
{
    if (!m_revenueSelection.selected) {
        ui::MessageBox::information(this, tx::kChooseRevenue.in(m_lang));
        return;
    }
    const QString code = m_revenueSelection.code;
    try {
        Delete_Erad();
        clear_grid(1);
        fill_grid(1);
        clear_grid(2);
        fill_grid(2);
        // The deleted item's row is gone: a second delete must not act on it.
        m_revenueSelection = {};
        m_deductionSelection = {};
        if (m_number->text().isEmpty()) {
            ui::MessageBox::information(this, tx::kEnterNumber.in(m_lang));
            return;
        }
        if (items::resetsProfitShare(code))
            m_profit->setText(QStringLiteral("0"));
        // A stored month takes the new totals at once.
        if (!db::findMonth(db::Connection::app(), monthKey()).atEnd())
            storeItemTotals();
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    if (items::differences(kLevel, m_lang).enablesTaxCommand)
        m_calculate->setEnabled(true);
    db::Connection::app().close();
}

void EmployeePanel::deleteDeductionClicked()
{
    if (!m_deductionSelection.selected) {
        ui::MessageBox::information(this, tx::kChooseDeduction.in(m_lang));
        return;
    }
    try {
        Delete_Esteqtaa();
        clear_grid(2);
        fill_grid(2);
        m_deductionSelection = {};
        if (m_number->text().isEmpty()) {
            ui::MessageBox::information(this, tx::kEnterNumber.in(m_lang));
            return;
        }
        if (!db::findMonth(db::Connection::app(), monthKey()).atEnd())
            storeItemTotals();
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    if (items::differences(kLevel, m_lang).enablesTaxCommand)
        m_calculate->setEnabled(true);
    db::Connection::app().close();
}

} // namespace employee
