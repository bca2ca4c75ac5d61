// The employee master record on the employee-level panel: load, Save,
// Update, the work-period and leave-month rules, the flat-rate rule and the
// Arabic year and basic-salary checks.

#include "employee/employeepanel.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/records.h"
#include "employee/masterwrite.h"
#include "i18n/employee_texts.h"
#include "ui/checks.h"
#include "ui/clock.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <optional>
#include <utility>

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

// The field's text of a stored amount, `empty` when the value is empty.
QString storedAmount(const db::Rowset &r, const QString &column, const QString &empty)
{
    const QString t = r.text(column);
    return t.isEmpty() ? empty : t;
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

// A failing statement reaches the user with the engine's own words.
void reportFailure(QWidget *parent, const db::Error &e)
{
    ui::MessageBox::information(parent, e.source + QStringLiteral(": ") + e.description);
}

} // namespace

// ------------------------------------------------------------------ wiring

void EmployeePanel::connectMasterRecord()
{
    connect(m_save, &QPushButton::clicked, this, &EmployeePanel::save_emp_data);
    connect(m_update, &QPushButton::clicked, this, &EmployeePanel::update_emp_data);
    for (QComboBox *date : {m_month, m_year})
        connect(date, &QComboBox::currentIndexChanged, this, &EmployeePanel::dateChanged);
}

void EmployeePanel::registerMasterRecord(ui::FieldRules &rules)
{
    // The load never keeps the focus in the number field.
    rules.onLeave(m_number, [this] {
        load_emp_data();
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
    rules.onLeave(m_jobKind, [this] {
        jobKindLeft();
        return true;
    });
    if (arabic()) {
        // Replaces the year's required-choice check, which yearLeft runs
        // first.
        rules.onLeave(m_year, [this] { return yearLeft(); });
        rules.onLeave(m_basicSalary, [this] { return basicSalaryLeft(); });
    }
}

void EmployeePanel::focusAfterLeave(QWidget *field)
{
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

// -------------------------------------------------------------------- load

void EmployeePanel::clearMonthFigures()
{
    const QString zero = text(tx::kZero);
    for (QLineEdit *e : {m_profit, m_paid, m_tax, m_carried})
        e->setText(zero);
    m_currency->setCurrentIndex(-1);
}

void EmployeePanel::dateChanged()
{
    // The figures on the panel are the previous month's: the employee's
    // chosen month comes in their place, as leaving the number loads it.
    if (!m_number->text().isEmpty() && m_month->currentIndex() >= 0 && m_year->currentIndex() >= 0)
        load_emp_data();
}

void EmployeePanel::load_emp_data()
{
    if (m_month->currentIndex() < 0) {
        ui::MessageBox::information(this, tx::kMonthMissing.in(m_lang));
        focusAfterLeave(m_month);
        return;
    }
    if (m_year->currentIndex() < 0) {
        ui::MessageBox::information(this, tx::kYearMissing.in(m_lang));
        focusAfterLeave(m_year);
        return;
    }
    if (m_number->text().isEmpty() || fmt::number(m_number->text()) == 0)
        return;

    const db::MonthKey key = monthKey();
    const QString zero = text(arabic() ? tx::kZero : tx::kZeroPadded);
    // Nothing of the previous computation stays: the tax of this month is
    // computed anew before it can be stored.
    m_monthLoaded = false;
    m_taxComputed = false;
    for (QLineEdit *e : {m_allowance, m_net, m_taxBase})
        e->setText(text(tx::kZero));
    try {
        db::Connection &c = db::Connection::app();

        // The record is read whole first: the grid fills close the connection.
        struct Master {
            QString name, basicSalary, basicPercent, varPercent;
            int sector = -1, jobKind = -1, period = -1, leaveMonth = -1;
            QString leaveMonthText;
        };
        std::optional<Master> found;
        {
            db::Rowset r = db::findEmployee(c, key.employee);
            if (!r.atEnd()) {
                Master m;
                m.name = r.text(QStringLiteral("emp_name"));
                m.sector = storedPosition(r.text(QStringLiteral("sector")));
                m.jobKind = storedPosition(r.text(QStringLiteral("emp_status")));
                m.basicSalary = r.text(QStringLiteral("basic_sal"));
                m.basicPercent = r.text(QStringLiteral("basic_insureance_percent"));
                m.varPercent = r.text(QStringLiteral("var_insureance_percent"));
                m.period = storedPosition(r.text(QStringLiteral("work_period")));
                m.leaveMonthText = r.text(QStringLiteral("leave_month"));
                m.leaveMonth = storedPosition(m.leaveMonthText);
                found = m;
            }
            r.close();
        }

        if (!found) {
            // Nothing of the employee shown before stays for the new one:
            // the panel as New leaves it, with the number typed.
            const QString typed = m_number->text();
            resetToNew();
            m_number->setText(typed);
            m_save->setEnabled(true);
            // A number not on file may still have items of the month.
            fill_grid(1);
            fill_grid(2);
        } else {
            const Master &m = *found;
            m_employeeLoaded = true;
            m_name->setText(m.name);
            selectPosition(m_sector, m.sector);
            selectPosition(m_jobKind, m.jobKind);
            m_basicSalary->setText(m.basicSalary.isEmpty() ? zero : m.basicSalary);
            for (const auto &[list, value] : {std::pair{m_basicPercent, m.basicPercent}, std::pair{m_varPercent, m.varPercent}}) {
                const int at = list->findText(value);
                if (!value.isEmpty() && at >= 0)
                    list->setCurrentIndex(at);
            }
            fill_grid(1);
            fill_grid(2);
            selectPosition(m_period, m.period);
            if (m.leaveMonth > 0) {
                m_leaveMonth->setText(m.leaveMonthText);
                showLeaveMonth(true);
            } else {
                showLeaveMonth(false);
            }
            m_usedExemption = db::yearFreeSection(c, key.employee, key.year);

            // The work period gives no exemption: the month's figures of the
            // employee shown before must not stay beside this one's items,
            // nor be computed on.
            const auto loadFailed = [this] {
                ui::MessageBox::information(this, tx::kLoadFailed.in(m_lang));
                clearMonthFigures();
                m_calculate->setEnabled(false);
            };
            switch (m.period) {
            case kPension: {
                const double leave = fmt::number(m_leaveMonth->text());
                if (leave == 0) {
                    loadFailed();
                    return;
                }
                m_generalExemption->setText(exemptionText(kYearExemption / leave));
                break;
            }
            case kHired: {
                const int months = 13 - m.leaveMonth;
                if (months <= 0) {
                    // A hiring month past December: no share of the year.
                    loadFailed();
                    return;
                }
                m_generalExemption->setText(exemptionText(kYearExemption / months));
                break;
            }
            case kResigned: {
                const long long used = fmt::cents(m_usedExemption);
                if (used == 0)
                    m_generalExemption->setText(text(tx::kYearExemptionText));
                else if (used < kYearExemptionCents)
                    m_generalExemption->setText(exemptionText(remainingExemption(m_usedExemption)));
                else if (used == kYearExemptionCents)
                    m_generalExemption->setText(text(tx::kZero));
                break;
            }
            default:
                m_generalExemption->setText(text(tx::kOrdinaryGeneralExemption));
                break;
            }
            if (fmt::cents(m_usedExemption) == kYearExemptionCents)
                m_generalExemption->setText(text(tx::kZero));

            m_save->setEnabled(false);
            m_update->setEnabled(true);
        }

        // The month's stored figures; without a record the figures of the
        // employee shown before go, and the totals stay as the fills wrote
        // them from this number's items.
        {
            db::Rowset r = db::findMonth(c, key);
            if (!r.atEnd()) {
                m_revenueTotal->setText(storedAmount(r, QStringLiteral("erad_totl"), zero));
                m_deductionTotal->setText(storedAmount(r, QStringLiteral("este_tot"), zero));
                m_profit->setText(storedAmount(r, QStringLiteral("profit_share"), zero));
                m_paid->setText(storedAmount(r, QStringLiteral("actual_payed"), zero));
                m_tax->setText(storedAmount(r, QStringLiteral("tax"), zero));
                selectPosition(m_currency, storedPosition(r.text(QStringLiteral("carenccy"))));
                if (!arabic())
                    m_carried->setText(storedAmount(r, QStringLiteral("exempt"), text(tx::kZeroPadded)));
            } else {
                clearMonthFigures();
            }
            r.close();
        }

        // The Arabic window carries the previous month's exemption in; the
        // first month of the year, or a previous month without a record,
        // carries nothing.
        if (arabic()) {
            QString carried = text(tx::kZero);
            const int month = int(fmt::number(key.month));
            if (month != 1) {
                const db::MonthKey previous{key.employee, fmt::twoDigits(month - 1), key.year};
                db::Rowset r = db::findMonth(c, previous);
                if (!r.atEnd())
                    carried = storedAmount(r, QStringLiteral("exempt"), text(tx::kZero));
                r.close();
            }
            m_carried->setText(carried);
        }

        m_monthLoaded = true;
        m_calculate->setEnabled(true);
    } catch (const db::Error &e) {
        reportFailure(this, e);
    }
}

// --------------------------------------------------------- Save and Update

void EmployeePanel::save_emp_data()
{
    if (!ui::passChecks(this, m_lang,
                        {
                            {m_number->text().isEmpty(), tx::kNumberMissing, m_number},
                            {m_name->text().isEmpty(), tx::kNameMissing, m_name},
                            {m_sector->currentIndex() < 0, tx::kSaveSectorMissing, m_sector},
                            {m_jobKind->currentIndex() < 0, tx::kJobKindMissing, m_jobKind},
                            {m_basicPercent->currentIndex() < 0, tx::kSaveInsuranceMissing, m_basicPercent},
                            {m_varPercent->currentIndex() < 0, tx::kSaveInsuranceMissing, m_varPercent},
                            {fmt::number(m_basicSalary->text()) == 0, tx::kBasicSalaryMissing, m_basicSalary},
                            {m_period->currentIndex() < 0, tx::kDataIncomplete, m_period},
                            {!m_leaveMonth->isHidden() && !(fmt::number(m_leaveMonth->text()) > 0),
                             tx::kDataIncomplete, m_leaveMonth},
                        }))
        return;

    const QString number = fmt::fiveDigits(m_number->text());
    if (!writeMaster(this, m_lang, MasterWrite::Save, number,
                     [&](db::Connection &c) {
                         computeLeaveMonthToStore();
                         db::insertEmployee(c, QVariantList{number} + masterValues());
                     },
                     {tx::kInserted, tx::kSaveFailedHead, tx::kSaveFailedTail}))
        return;
    m_update->setEnabled(true);
    m_employeeLoaded = true;
}

void EmployeePanel::update_emp_data()
{
    if (!ui::passChecks(this, m_lang,
                        {
                            {m_number->text().isEmpty(), tx::kNumberMissing, m_number},
                            {m_name->text().isEmpty(), tx::kNameMissing, m_name},
                            {m_sector->currentIndex() < 0, tx::kUpdateSectorMissing, m_sector},
                            {m_jobKind->currentIndex() < 0, tx::kJobKindMissing, m_jobKind},
                            {m_basicPercent->currentIndex() < 0, tx::kUpdateBasicInsuranceMissing, m_basicPercent},
                            {m_varPercent->currentIndex() < 0, tx::kUpdateVarInsuranceMissing, m_varPercent},
                        }))
        return;

    const QString number = fmt::fiveDigits(m_number->text());
    writeMaster(this, m_lang, MasterWrite::Update, number,
                [&](db::Connection &c) {
                    computeLeaveMonthToStore();
                    db::updateEmployee(c, number, masterValues());
                },
                {tx::kUpdated, tx::kUpdateFailedHead, tx::kUpdateFailedTail});
}

void EmployeePanel::computeLeaveMonthToStore()
{
    // Halves go to the even neighbour (the default rounding mode).
    if (!m_leaveMonth->isHidden())
        m_leaveMonthToStore = int(std::nearbyint(fmt::number(m_leaveMonth->text())));
    const int period = chosenCode(m_period);
    if (period == kHired || period == kResigned)
        m_leaveMonthToStore = int(fmt::number(m_month->currentText()));
    if (period == kPermanent)
        m_leaveMonthToStore = 0;
}

QVariantList EmployeePanel::masterValues() const
{
    return {fmt::name(m_name->text()),
            fmt::oneDigit(m_sector->currentText()),
            fmt::oneDigit(m_jobKind->currentText()),
            m_basicPercent->currentText(),
            m_varPercent->currentText(),
            fmt::amount00(fmt::number(m_basicSalary->text())),
            fmt::oneDigit(m_period->currentText()),
            fmt::twoDigits(static_cast<long long>(m_leaveMonthToStore))};
}

// ------------------------------------------------------------- leave rules

void EmployeePanel::periodExemption(bool fromLeaveMonth)
{
    const int period = chosenCode(m_period);
    switch (period) {
    case kHired: {
        const double month = fmt::number(m_month->currentText());
        m_generalExemption->setText(exemptionText(kYearExemption / (13 - month)));
        break;
    }
    case kResigned: {
        const db::MonthKey key = monthKey();
        try {
            m_usedExemption = db::yearFreeSection(db::Connection::app(), key.employee, key.year);
        } catch (const db::Error &e) {
            reportFailure(this, e);
            return;
        }
        m_generalExemption->setText(fmt::cents(m_usedExemption) != 0 ? exemptionText(remainingExemption(m_usedExemption))
                                                                      : text(tx::kYearExemptionText));
        break;
    }
    case kPension: {
        const double leave = fmt::number(m_leaveMonth->text());
        if (fromLeaveMonth && leave > 0) {
            m_generalExemption->setText(exemptionText(kYearExemption / leave));
            break;
        }
        m_generalExemption->setText(text(tx::kOrdinaryGeneralExemption));
        break;
    }
    default:
        m_generalExemption->setText(text(tx::kOrdinaryGeneralExemption));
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
        focusAfterLeave(m_leaveMonth);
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
    const int kind = chosenCode(m_jobKind);
    if (kind < 3 || kind > 6)
        return;
    // Taxed at a flat rate on total revenues: no deductions, no exemptions.
    for (QWidget *w : std::initializer_list<QWidget *>{m_deductionType, m_deductionGrid, m_deductionAmount, m_deductionAdd,
                                                       m_deductionDelete, m_deductionTotal, m_paid, m_carried, m_profit,
                                                       m_generalExemption})
        w->setEnabled(false);
    m_generalExemption->setText(text(tx::kZero));
}

// ----------------------------------------------------------- Arabic checks

bool EmployeePanel::yearLeft()
{
    if (m_year->currentIndex() < 0) {
        ui::MessageBox::information(this, tx::kYearRequired.in(m_lang));
        return false;
    }
    if (arabic() && fmt::number(m_year->currentText()) > ui::currentYear()) {
        ui::MessageBox::information(this, tx::kFutureYear.in(m_lang));
        return false;
    }
    return true;
}

bool EmployeePanel::basicSalaryLeft()
{
    if (!arabic())
        return true;
    const QString t = m_basicSalary->text();
    if (t.isEmpty() || fmt::number(t) == 0) {
        ui::MessageBox::information(this, tx::kBadBasicSalary.in(m_lang));
        return false;
    }
    return true;
}

} // namespace employee
