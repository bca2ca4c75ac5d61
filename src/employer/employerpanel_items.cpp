// The item grids and the revenue and deduction items of the employer-level
// panel: the item rules of both levels applied to this panel's controls.

#include "employer/employerpanel.h"

#include "data/connection.h"
#include "data/formats.h"
#include "employee/itemrules.h"
#include "i18n/employer_texts.h"
#include "ui/checks.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace employer {

namespace tx = i18n::employer;
using ui::chosen;
namespace items = employee::items;
using items::Refusal;

namespace {

constexpr items::Level kLevel = items::Level::Employer;

// Commands close the connection when they end, unless they run inside a
// command's transaction.
void closeConnection()
{
    db::Connection &c = db::Connection::app();
    if (!c.inTransaction())
        c.close();
}

} // namespace

void EmployerPanel::connectItems()
{
    connect(m_iradGrid, &ui::Grid::rowClicked, this, [this](int row) { gridClicked(1, row); });
    connect(m_exemptionGrid, &ui::Grid::rowClicked, this, [this](int row) { gridClicked(2, row); });
    connect(m_addIrad, &QPushButton::clicked, this, &EmployerPanel::addRevenueClicked);
    connect(m_addExemption, &QPushButton::clicked, this, &EmployerPanel::addDeductionClicked);
    connect(m_deleteIrad, &QPushButton::clicked, this, &EmployerPanel::deleteRevenueClicked);
    connect(m_deleteExemption, &QPushButton::clicked, this, &EmployerPanel::deleteDeductionClicked);
}

// ------------------------------------------------------------------ grids

void EmployerPanel::fill_dist_grid(int kind)
{
    if (kind != 1 && kind != 2)
        return;
    clear_dist_grid(kind);
    const bool revenue = kind == 1;
    employee::fillItemGrid(grid(kind), revenue ? m_totalIrad : m_totalExemption,
                           revenue ? db::TypeKind::Revenue : db::TypeKind::Deduction, !arabic(), monthKey(),
                           revenue ? 0.0 : fmt::number(QString::fromLatin1(tx::kFixedMonthlyExemption)));
    if (!revenue)
        closeConnection();
}

bool EmployerPanel::add_grid_row(int kind)
{
    if (kind == 1)
        return employee::appendItemRow(m_iradGrid, m_irad, m_iradAmt);
    return employee::appendItemRow(m_exemptionGrid, m_exemption, m_exemptionAmt);
}

void EmployerPanel::gridClicked(int kind, int row)
{
    employee::GridSelection &selection = kind == 1 ? m_iradSelection : m_exemptionSelection;
    if (!employee::selectItemRow(grid(kind), row, selection))
        ui::MessageBox::information(this, tx::kInvalidRecord.in(m_lang));
}

void EmployerPanel::refillGrids()
{
    fill_dist_grid(1);
    fill_dist_grid(2);
}

// ------------------------------------------------------------------- adds

employee::items::ItemInput EmployerPanel::itemInput(bool revenue) const
{
    items::ItemInput in;
    in.employee = m_empNum->text();
    in.month = chosen(m_month);
    in.year = chosen(m_year);
    in.type = chosen(revenue ? m_irad : m_exemption);
    in.amount = (revenue ? m_iradAmt : m_exemptionAmt)->text();
    in.basicSalary = m_basicSal->text();
    in.basicRate = chosen(m_basicInsurance);
    in.variableRate = chosen(m_varInsurance);
    in.sector = chosen(m_sector);
    return in;
}

bool EmployerPanel::Add_irad_Rec()
{
    items::AddResult r;
    try {
        r = items::addRevenue(db::Connection::app(), kLevel, m_lang, itemInput(true));
    } catch (const db::Error &e) {
        statementFailed(e);
        return false;
    }
    const Refusal no = r.refusal;
    if (!ui::passChecks(this, m_lang,
                        {
                            {no == Refusal::NoEmployee, tx::kItemNoEmployee, m_empNum},
                            {no == Refusal::NoMonth, tx::kMonthMissing, m_month},
                            {no == Refusal::NoYear, tx::kYearMissing, m_year},
                            {no == Refusal::NoType, tx::kNoRevenueType, m_irad},
                            {no == Refusal::NoAmount, tx::kNoRevenueAmount, m_iradAmt},
                            {no == Refusal::BasicPayNotBelowSalary, tx::kBasicPayTooHigh, m_iradAmt, true},
                            {no == Refusal::Duplicate, tx::kRevenueDuplicate, m_irad},
                        }))
        return false;
    // The profit share of the month follows a revenue item 09.
    if (r.profitShare)
        m_profitShare->setText(*r.profitShare);
    return true;
}

bool EmployerPanel::Add_exemption_Rec()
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
        m_exemptionAmt->setText(*r.cappedAmount);
    const Refusal no = r.refusal;
    if (no == Refusal::NoVariableWages && items::differences(kLevel, m_lang).noVariableWagesClearsRevenueType)
        m_irad->setCurrentIndex(-1);
    return ui::passChecks(this, m_lang,
                          {
                              {no == Refusal::NoEmployee, tx::kItemNoEmployee, m_empNum},
                              {no == Refusal::NoMonth, tx::kMonthMissing, m_month},
                              {no == Refusal::NoYear, tx::kYearMissing, m_year},
                              {no == Refusal::NoType, tx::kNoDeductionType, m_exemption},
                              {no == Refusal::NoAmount, tx::kNoDeductionAmount, m_exemptionAmt},
                              {no == Refusal::NoBasicRate, tx::kNoInsuranceRate, m_basicInsurance},
                              {no == Refusal::NoBasicSalary, tx::kBasicSalaryFirst, m_basicSal, true},
                              {no == Refusal::NoVariableRate, tx::kNoInsuranceRate, m_varInsurance},
                              {no == Refusal::NoVariableWages, tx::kVariableWagesFirst, m_irad, true},
                              {no == Refusal::InsurancePaid, tx::kInsurancePaid, nullptr},
                              {no == Refusal::StampDutyNotPublic, tx::kStampPublicOnly, nullptr},
                              {no == Refusal::Duplicate, tx::kDeductionDuplicate, m_exemption},
                          });
}

void EmployerPanel::addRevenueClicked()
{
    if (Add_irad_Rec() && add_grid_row(1)) {
        // The total grows by the amount added, written with three decimals.
        m_totalIrad->setText(fmt::amount000(fmt::number(m_totalIrad->text()) + fmt::number(m_iradAmt->text())));
        m_iradAmt->clear();
        m_irad->setCurrentIndex(-1);
    }
    closeConnection();
}

void EmployerPanel::addDeductionClicked()
{
    if (items::revenueBelowDeductions(m_totalIrad->text(), m_totalExemption->text()))
        ui::MessageBox::information(this, tx::kRevenuesBelowDeductions.in(m_lang));
    if (Add_exemption_Rec() && add_grid_row(2)) {
        m_totalExemption->setText(
            fmt::amount000(fmt::number(m_totalExemption->text()) + fmt::number(m_exemptionAmt->text())));
        m_exemption->setCurrentIndex(-1);
        m_exemptionAmt->clear();
    }
    closeConnection();
}

// ---------------------------------------------------------------- deletes

bool EmployerPanel::Delete_irad()
{
    // The grids are counted as they stand, before the refill.
    items::deleteRevenue(db::Connection::app(), kLevel, m_lang,
                         {monthKey(), m_iradSelection.code, m_iradGrid->rowCount(), m_exemptionGrid->rowCount()});
    closeConnection();
    return true;
}

bool EmployerPanel::Delete_exemption()
{
    items::deleteDeduction(db::Connection::app(), monthKey(), m_exemptionSelection.code);
    closeConnection();
    return true;
}

void EmployerPanel::deleteRevenueClicked()
{
    deleteItem(true);
}

void EmployerPanel::deleteDeductionClicked()
{
    deleteItem(false);
}

void EmployerPanel::deleteItem(bool revenue)
{
    const employee::GridSelection &selection = revenue ? m_iradSelection : m_exemptionSelection;
    if (!selection.selected) {
        ui::MessageBox::information(this, (revenue ? tx::kChooseRevenue : tx::kChooseDeduction).in(m_lang));
        return;
    }
    const QString code = selection.code;
    const QString profitShare = m_profitShare->text();
    db::Connection &c = db::Connection::app();
    try {
        // A stored month takes the new totals with the delete, in one
        // transaction; one that could not be rewritten stops the delete
        // before anything is written.
        const bool stored = !m_empNum->text().isEmpty() && !db::findMonth(c, monthKey()).atEnd();
        if (stored && !totalsUpdatable())
            return;
        db::Transaction all(c);
        if (revenue) {
            Delete_irad();
            refillGrids();
        } else {
            Delete_exemption();
            fill_dist_grid(2);
            if (items::differences(kLevel, m_lang).deductionDeleteRefillsRevenue)
                fill_dist_grid(1);
        }
        if (m_empNum->text().isEmpty()) {
            all.commit();
            ui::MessageBox::information(this, tx::kNoEmployeeNumber.in(m_lang));
            return;
        }
        if (revenue && items::resetsProfitShare(code))
            m_profitShare->setText(QStringLiteral("0"));
        if (stored)
            writeTotals();
        all.commit();
        if (stored)
            ui::MessageBox::information(this, tx::kMonthUpdated.in(m_lang));
    } catch (const db::Error &e) {
        // Nothing of the delete was kept: the panel shows the month as stored.
        m_profitShare->setText(profitShare);
        statementFailed(e);
        try {
            refillGrids();
        } catch (const db::Error &) {
        }
        return;
    }
    c.close();
}

} // namespace employer
