// The employee master record on the employee-level panel: what the load
// shows of the work period, the work-period and leave-month rules, the
// flat-rate rule and the Arabic year and basic-salary checks. The load, Save
// and Update themselves are the month flow's (payroll/monthflow.cpp).

#include "employee/employeepanel.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/records.h"
#include "i18n/employee_texts.h"
#include "tax/laws.h"
#include "ui/checks.h"
#include "data/calendar.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace employee {

namespace tx = i18n::employee;

namespace {

// A year's general exemption and its ordinary monthly share.
constexpr double kYearExemption = 5000;
constexpr long long kYearExemptionCents = 500000;

// The work period codes.
constexpr int kPermanent = 0;
constexpr int kPension = 1;
constexpr int kHired = 2;
constexpr int kResigned = 3;

QString text(const char *fixed)
{
    return QString::fromLatin1(fixed);
}

// The code digit of the chosen item of a coded pick list; -1 when nothing is
// chosen.
int chosenCode(const QComboBox *list)
{
    if (list->currentIndex() < 0)
        return -1;
    return fmt::oneDigit(list->currentText()).toInt();
}

// A stored position: its number, -1 when the value is empty or no number.
int storedPosition(const QString &value)
{
    bool ok = false;
    const int at = value.trimmed().toInt(&ok);
    return ok ? at : -1;
}

// Selects a stored position; one the list does not have selects nothing.
void selectPosition(QComboBox *list, int at)
{
    list->setCurrentIndex(at >= 0 && at < list->count() ? at : -1);
}

// A computed exemption as the field shows it: plain decimal text.
QString exemptionText(double value)
{
    return fmt::plainDecimal(value);
}

// What remains of the year's exemption after the used share, a sum of
// amounts: taken in whole cents, so that a sum that binary arithmetic leaves
// a hair off 5000 remains 0 and not a stray fraction.
double remainingExemption(double used)
{
    return double(kYearExemptionCents - fmt::cents(used)) / 100;
}

} // namespace

// ------------------------------------------------------------------ wiring

void EmployeePanel::registerMasterRecord(ui::FieldRules &rules)
{
    // The load never keeps the focus in the number field.
    rules.onLeave(m_f.number, [this] {
        m_flow.load();
        return true;
    });
    rules.onLeave(m_period, [this] {
        periodLeft();
        return true;
    });
    rules.onLeave(m_leaveMonth, [this] {
        leaveMonthLeft();
        return true;
    });
    rules.onLeave(m_f.jobKind, [this] {
        jobKindLeft();
        return true;
    });
    if (arabic()) {
        // Replaces the year's required-choice check, which yearLeft runs
        // first.
        rules.onLeave(m_f.year, [this] { return yearLeft(); });
        rules.onLeave(m_f.basicSalary, [this] { return m_flow.basicSalaryLeft(); });
    }
}

// -------------------------------------------------------------------- load

void EmployeePanel::loadStarting()
{
    // Nothing of the previous computation stays: the tax of this month is
    // computed anew before it can be stored.
    m_monthLoaded = false;
    m_taxComputed = false;
    m_taxFromFile = false;
    for (QLineEdit *e : {m_allowance, m_net, m_taxBase})
        e->setText(text(tx::kZero));
}

void EmployeePanel::showNewNumber()
{
    resetToNew();
}

bool EmployeePanel::showMaster(db::Connection &c, const payroll::Master &m)
{
    m_employeeLoaded = true;
    const int period = storedPosition(m.period);
    const int leaveMonth = storedPosition(m.leaveMonth);
    selectPosition(m_period, period);
    if (leaveMonth > 0) {
        m_leaveMonth->setText(m.leaveMonth);
        showLeaveMonth(true);
    } else {
        showLeaveMonth(false);
    }
    const db::MonthKey key = m_flow.monthKey();
    m_usedExemption = db::yearFreeSection(c, key.employee, key.year);

    // The work period gives no exemption: the month's figures of the
    // employee shown before must not stay beside this one's items, nor be
    // computed on.
    const auto loadFailed = [this] {
        ui::MessageBox::information(this, tx::kLoadFailed.in(m_lang));
        m_flow.clearMonthFigures();
        m_calculate->setEnabled(false);
        return false;
    };
    switch (period) {
    case kPension: {
        const double leave = fmt::number(m_leaveMonth->text());
        if (leave == 0)
            return loadFailed();
        setGeneralExemption(exemptionText(kYearExemption / leave));
        break;
    }
    case kHired: {
        const int months = 13 - leaveMonth;
        // A hiring month past December: no share of the year.
        if (months <= 0)
            return loadFailed();
        setGeneralExemption(exemptionText(kYearExemption / months));
        break;
    }
    case kResigned: {
        const long long used = fmt::cents(m_usedExemption);
        if (used == 0)
            setGeneralExemption(text(tx::kYearExemptionText));
        else if (used < kYearExemptionCents)
            setGeneralExemption(exemptionText(remainingExemption(m_usedExemption)));
        else if (used == kYearExemptionCents)
            setGeneralExemption(text(tx::kZero));
        break;
    }
    default:
        setGeneralExemption(text(tx::kOrdinaryGeneralExemption));
        break;
    }
    if (fmt::cents(m_usedExemption) == kYearExemptionCents)
        setGeneralExemption(text(tx::kZero));
    return true;
}

void EmployeePanel::showMonth(const db::Rowset *stored)
{
    if (!stored) {
        for (QLineEdit *e : {m_tax, m_carried})
            e->setText(text(tx::kZero));
        return;
    }
    const QString tax = stored->text(QStringLiteral("tax"));
    m_tax->setText(tax.isEmpty() ? m_flow.zero() : tax);
    // A stored tax stands as computed once the load is over.
    m_taxFromFile = !tax.isEmpty();
    m_storedExempt = stored->text(QStringLiteral("exempt"));
    m_storedFreeSection = stored->text(QStringLiteral("free_section"));
    showStoredWorkings(*stored);
    if (!arabic()) {
        const QString exempt = stored->text(QStringLiteral("exempt"));
        m_carried->setText(exempt.isEmpty() ? text(tx::kZeroPadded) : exempt);
    }
}

void EmployeePanel::monthLoaded(db::Connection &c, bool)
{
    // The Arabic window carries the previous month's exemption in; the first
    // month of the year, or a previous month without a record, carries
    // nothing.
    if (arabic()) {
        QString carried = text(tx::kZero);
        const db::MonthKey key = m_flow.monthKey();
        const int month = int(fmt::number(key.month));
        // Only the 2005 rules carry an exemption from month to month.
        if (month != 1 && m_flow.law().method == tax::Method::Monthly2005) {
            const db::MonthKey previous{key.employee, fmt::twoDigits(month - 1), key.year};
            db::Rowset r = db::findMonth(c, previous);
            if (!r.atEnd()) {
                const QString exempt = r.text(QStringLiteral("exempt"));
                carried = exempt.isEmpty() ? text(tx::kZero) : exempt;
            }
            r.close();
        }
        m_carried->setText(carried);
    }
    m_monthLoaded = true;
    m_taxComputed = m_taxFromFile;
    m_calculate->setEnabled(true);
}

// --------------------------------------------------------- Save and Update

bool EmployeePanel::masterReady()
{
    return ui::passChecks(this, m_lang,
                          {
                              {m_period->currentIndex() < 0, tx::kDataIncomplete, m_period},
                              {!m_leaveMonth->isHidden() && !(fmt::number(m_leaveMonth->text()) > 0),
                               tx::kDataIncomplete, m_leaveMonth},
                          });
}

QVariantList EmployeePanel::ownMasterValues()
{
    computeLeaveMonthToStore();
    return {fmt::oneDigit(m_period->currentText()), fmt::twoDigits(static_cast<long long>(m_leaveMonthToStore))};
}

void EmployeePanel::computeLeaveMonthToStore()
{
    // Halves go to the even neighbour (the default rounding mode).
    if (!m_leaveMonth->isHidden())
        m_leaveMonthToStore = int(std::nearbyint(fmt::number(m_leaveMonth->text())));
    const int period = chosenCode(m_period);
    if (period == kHired || period == kResigned)
        m_leaveMonthToStore = int(fmt::number(m_f.month->currentText()));
    if (period == kPermanent)
        m_leaveMonthToStore = 0;
}

// ------------------------------------------------------------- leave rules

void EmployeePanel::periodExemption(bool fromLeaveMonth)
{
    const int period = chosenCode(m_period);
    switch (period) {
    case kHired: {
        const double month = fmt::number(m_f.month->currentText());
        setGeneralExemption(exemptionText(kYearExemption / (13 - month)));
        break;
    }
    case kResigned: {
        const db::MonthKey key = m_flow.monthKey();
        try {
            m_usedExemption = db::yearFreeSection(db::Connection::app(), key.employee, key.year);
        } catch (const db::Error &e) {
            m_flow.statementFailed(e);
            return;
        }
        setGeneralExemption(fmt::cents(m_usedExemption) != 0 ? exemptionText(remainingExemption(m_usedExemption))
                                                                      : text(tx::kYearExemptionText));
        break;
    }
    case kPension: {
        const double leave = fmt::number(m_leaveMonth->text());
        if (fromLeaveMonth && leave > 0) {
            setGeneralExemption(exemptionText(kYearExemption / leave));
            break;
        }
        setGeneralExemption(text(tx::kOrdinaryGeneralExemption));
        break;
    }
    default:
        setGeneralExemption(text(tx::kOrdinaryGeneralExemption));
        break;
    }
}

void EmployeePanel::periodLeft()
{
    // Without a chosen work period there is nothing to derive.
    const int period = chosenCode(m_period);
    if (period < 0)
        return;
    showLeaveMonth(period == kPension);
    if (period == kPension)
        m_flow.focusAfterLeave(m_leaveMonth);
    periodExemption(false);
}

void EmployeePanel::leaveMonthLeft()
{
    if (chosenCode(m_period) < 0)
        return;
    periodExemption(true);
}

void EmployeePanel::jobKindLeft()
{
    const int kind = chosenCode(m_f.jobKind);
    if (kind < 3 || kind > 6)
        return;
    // Taxed at a flat rate on total revenues: no deductions, no exemptions.
    for (QWidget *w : flatRateLocked())
        w->setEnabled(false);
    setGeneralExemption(text(tx::kZero));
}

QList<QWidget *> EmployeePanel::flatRateLocked() const
{
    return {m_f.deduction.type, m_f.deduction.grid, m_f.deduction.amount, m_f.deduction.add, m_f.deduction.remove,
            m_f.deduction.total, m_f.paid, m_carried, m_f.profit, m_generalExemption};
}

// ----------------------------------------------------------- Arabic checks

bool EmployeePanel::yearLeft()
{
    if (m_f.year->currentIndex() < 0) {
        ui::MessageBox::information(this, tx::kYearRequired.in(m_lang));
        return false;
    }
    if (arabic() && fmt::number(m_f.year->currentText()) > calendar::lastYear()) {
        ui::MessageBox::information(this, tx::kFutureYear.in(m_lang));
        return false;
    }
    return true;
}

} // namespace employee
