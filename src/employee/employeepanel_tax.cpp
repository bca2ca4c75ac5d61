// The tax command of the employee-level panel: the flat rate, the month's
// computation with its bracket usage record, and the resignation refund.

#include "employee/employeepanel.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/records.h"
#include "i18n/employee_texts.h"
#include "tax/laws.h"
#include "ui/checks.h"
#include "ui/form.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace employee {

namespace tx = i18n::employee;

namespace {

const QString kResignation = QStringLiteral("3");

QString zero()
{
    return QString::fromLatin1(tx::kZero);
}

// The exemption and bracket room the previous month of the year carries
// into the month under the 2005 rules.
void carryIn(db::Connection &c, const db::MonthKey &key, tax::MonthInput &in)
{
    // January, or a previous month without a record, carries nothing,
    // whatever the carried exemption's field showed before.
    const int month = int(fmt::number(key.month));
    if (month <= 1)
        return;
    const db::MonthKey previous{key.employee, fmt::twoDigits(static_cast<long long>(month - 1)), key.year};
    db::Rowset r = db::findMonth(c, previous);
    if (!r.atEnd())
        in.carriedIn = r.number(QStringLiteral("exempt"));
    r.close();
    db::Rowset slices = db::findSlices(c, previous);
    if (!slices.atEnd()) {
        in.room1 = slices.number(QStringLiteral("slice1_amt"));
        in.room2 = slices.number(QStringLiteral("slice2_amt"));
    }
    slices.close();
}

} // namespace

void EmployeePanel::Command1_Click()
{
    m_taxComputed = false;
    m_taxFromFile = false;
    const QString kind = ui::chosen(m_f.jobKind);
    if (tax::takesFlatRate(kind)) {
        m_tax->setText(fmt::plainDecimal(tax::flatRateTax(fmt::number(m_f.revenue.total->text()))));
        m_taxComputed = true;
        m_f.currency->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The computation writes the month's bracket usage record: without the
    // employee, month and year it would be a record of no one's month.
    if (!ui::passChecks(this, m_lang,
                        {
                            {m_f.number->text().isEmpty(), tx::kItemNoEmployee, m_f.number},
                            {m_f.month->currentIndex() < 0, tx::kMonthMissing, m_f.month},
                            {m_f.year->currentIndex() < 0, tx::kYearMissing, m_f.year},
                        }))
        return;
    try {
        Tax_Clac();
        // The refund estimate works on the exemption the 2005 rules carry;
        // the later versions carry none.
        if (fmt::oneDigit(ui::chosen(m_period)) == kResignation && m_flow.law().method == tax::Method::Monthly2005)
            resignationRefund();
    } catch (const db::Error &e) {
        // The figures on screen lack their bracket record: the command
        // stays offered, and the month cannot be stored with them.
        m_flow.statementFailed(e);
        return;
    }
    m_taxComputed = true;
    // The currency is what the clerk needs next; the focus must not fall
    // on to a delete command when the tax command turns itself off.
    m_f.currency->setFocus(Qt::OtherFocusReason);
    m_calculate->setEnabled(false);
}

void EmployeePanel::Tax_Clac()
{
    db::Connection &c = db::Connection::app();
    const db::MonthKey key = m_flow.monthKey();
    const tax::LawVersion &law = tax::lawFor(int(fmt::number(key.year)), int(fmt::number(key.month)));
    const tax::MonthResult out = tax::computeMonth(law, monthInput(c, law, fmt::number(m_generalExemption->text())));
    showFigures(out);
    // The later versions carry nothing in or out and use no bracket room:
    // the month stands alone.
    if (law.method != tax::Method::Monthly2005)
        return;

    // The month's bracket usage record, written on every computation.
    const QString room1 = fmt::amount0(out.room1);
    const QString room2 = fmt::amount00(out.room2);
    if (db::findSlices(c, key).atEnd())
        db::insertSlices(c, key, room1, room2);
    else
        db::updateSlices(c, key, room1, room2);
}

tax::MonthInput EmployeePanel::monthInput(db::Connection &c, const tax::LawVersion &law,
                                          double generalExemption) const
{
    const db::MonthKey key = m_flow.monthKey();
    tax::MonthInput in;
    // The revenue as stored, not as the total box shows it.
    in.revenue = db::monthTaxedRevenue(c, key);
    in.deductions = fmt::number(m_f.deduction.total->text());
    in.paid = fmt::number(m_f.paid->text());
    in.generalExemption = generalExemption;
    in.profitShare = fmt::number(m_f.profit->text());
    if (law.method == tax::Method::Monthly2005)
        carryIn(c, key, in);
    return in;
}

void EmployeePanel::showFigures(const tax::MonthResult &out)
{
    showWorkings(out);
    m_carried->setText(fmt::amount0(out.carriedOut));
    m_tax->setText(fmt::amount0(out.tax));
}

void EmployeePanel::showWorkings(const tax::MonthResult &out)
{
    m_allowance->setText(fmt::amount0(out.allowance));
    // A negative net shows as 0; the computation goes on with it as it is.
    m_net->setText(fmt::cents(out.net) < 0 ? zero() : fmt::amount0(out.net));
    m_taxBase->setText(fmt::amount0(out.taxableBase));
}

void EmployeePanel::showStoredWorkings(const db::Rowset &stored)
{
    // Without a stored tax there is nothing to account for; the flat rate
    // has no workings.
    if (stored.text(QStringLiteral("tax")).isEmpty() || tax::takesFlatRate(ui::chosen(m_f.jobKind)))
        return;
    // The general exemption the tax was computed with is the stored one.
    const QString freeSection = stored.text(QStringLiteral("free_section"));
    const double generalExemption = fmt::number(freeSection.isEmpty() ? m_generalExemption->text() : freeSection);
    const tax::LawVersion &law = m_flow.law();
    showWorkings(tax::computeMonth(law, monthInput(db::Connection::app(), law, generalExemption)));
}

void EmployeePanel::resignationRefund()
{
    const db::MonthKey key = m_flow.monthKey();
    const double taxPaid = db::yearTax(db::Connection::app(), key.employee, key.year);
    if (fmt::cents(taxPaid) == 0)
        m_tax->setText(zero());
    const tax::Refund r = tax::refundEstimate(fmt::number(m_carried->text()), taxPaid);
    const QString refund = fmt::amount00(r.refund);
    m_tax->setText(QLatin1Char('(') + refund + QLatin1Char(')'));
    ui::MessageBox::information(this, tx::kRefundDue.in(m_lang) + refund);
}

} // namespace employee
