// Employee entry on the employer-level panel: the load of an employee and
// his month, Save and Update of his record, New, the job-type rule and the
// checks of the year and the basic salary.

#include "employer/employerpanel.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/records.h"
#include "employee/masterwrite.h"
#include "i18n/employer_texts.h"
#include "ui/checks.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace employer {

namespace tx = i18n::employer;

namespace {

QString text(const char *fixed)
{
    return QString::fromLatin1(fixed);
}

// A stored position: its number, -1 when the value is empty or no number.
int storedPosition(const QString &value)
{
    bool ok = false;
    const int at = value.trimmed().toInt(&ok);
    return ok ? at : -1;
}

// Selects a stored position; one the list does not have selects nothing.
void selectPosition(QComboBox *list, const QString &stored)
{
    const int at = storedPosition(stored);
    list->setCurrentIndex(at >= 0 && at < list->count() ? at : -1);
}

// Selects the item that reads as the stored text. Any other value selects
// nothing: the choice of the employee shown before must not stay.
void selectText(QComboBox *list, const QString &stored)
{
    list->setCurrentIndex(stored.isEmpty() ? -1 : list->findText(stored));
}

// The field's text of a stored amount, `empty` when the value is empty.
QString storedAmount(const db::Rowset &r, const char *column, const QString &empty)
{
    const QString t = r.text(QLatin1String(column));
    return t.isEmpty() ? empty : t;
}

// The employees row, read whole before the grid fills run.
struct Master {
    QString name, sector, jobType, basicPercent, varPercent, basicSalary;
};

std::optional<Master> readMaster(db::Connection &c, const QString &number)
{
    db::Rowset r = db::findEmployee(c, number);
    if (r.atEnd())
        return std::nullopt;
    Master m{r.text(QStringLiteral("emp_name")),
             r.text(QStringLiteral("sector")),
             r.text(QStringLiteral("emp_status")),
             r.text(QStringLiteral("basic_insureance_percent")),
             r.text(QStringLiteral("var_insureance_percent")),
             r.text(QStringLiteral("basic_sal"))};
    r.close();
    return m;
}

// The job types taxed at the flat rate: every code but 0, 1 and 2.
bool flatRate(const QComboBox *jobType)
{
    if (jobType->currentIndex() < 0)
        return false;
    const QString code = fmt::oneDigit(jobType->currentText());
    return code != QLatin1String("0") && code != QLatin1String("1") && code != QLatin1String("2");
}

} // namespace

// ------------------------------------------------------------------ wiring

void EmployerPanel::connectEmployeeEntry()
{
    connect(m_save, &QPushButton::clicked, this, &EmployerPanel::save_dist_data);
    connect(m_update, &QPushButton::clicked, this, &EmployerPanel::update_dist_data);
    connect(m_newDist, &ui::LabelButton::clicked, this, &EmployerPanel::newClicked);
    // Another month or year with a number on the panel shows that month of
    // the employee: no command may write the figures of one month into the
    // record of another.
    for (QComboBox *list : {m_month, m_year})
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            if (m_month->currentIndex() < 0 || m_year->currentIndex() < 0 || m_empNum->text().isEmpty()
                || fmt::number(m_empNum->text()) == 0)
                return;
            try {
                loadMonth();
            } catch (const db::Error &e) {
                statementFailed(e);
            }
        });
}

void EmployerPanel::registerEmployeeEntry(ui::FieldRules &rules)
{
    rules.requireChoice(m_year, tx::kYearRequired.in(m_lang));
    // The load never keeps the focus in the number field.
    rules.onLeave(m_empNum, [this] {
        load_emp_dits_data();
        return true;
    });
    rules.onLeave(m_jobType, [this] {
        jobTypeLeft();
        return true;
    });
    rules.onLeave(m_basicSal, [this] { return basicSalaryLeft(); });
}

void EmployerPanel::focusAfterLeave(QWidget *field)
{
    QTimer::singleShot(0, field, [this, field] {
        m_redirectingFocus = true;
        field->setFocus(Qt::OtherFocusReason);
        m_redirectingFocus = false;
    });
}

QList<QWidget *> EmployerPanel::deductionEntry() const
{
    return {m_exemption, m_exemptionGrid, m_exemptionAmt, m_addExemption, m_deleteExemption, m_totalExemption,
            m_actualPaid, m_profitShare};
}

// -------------------------------------------------------------------- load

void EmployerPanel::clearMonthFigures()
{
    m_actualPaid->setText(text(tx::kZero));
    m_profitShare->setText(text(tx::kZero));
    m_currency->setCurrentIndex(-1);
}

void EmployerPanel::loadMonth()
{
    fill_dist_grid(1);
    fill_dist_grid(2);
    db::Connection &c = db::Connection::app();
    db::Rowset r = db::findMonth(c, monthKey());
    if (r.atEnd()) {
        // The figures shown before belong to another employee or month; the
        // totals stay as the fills wrote them from this month's items.
        clearMonthFigures();
        return;
    }
    const QString zero = text(arabic() ? tx::kZero : tx::kZeroPadded);
    m_totalIrad->setText(storedAmount(r, "erad_totl", zero));
    m_totalExemption->setText(storedAmount(r, "este_tot", zero));
    m_actualPaid->setText(storedAmount(r, "actual_payed", zero));
    m_profitShare->setText(storedAmount(r, "profit_share", zero));
    selectPosition(m_currency, r.text(QStringLiteral("carenccy")));
    r.close();
}

void EmployerPanel::load_emp_dits_data()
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
    if (m_empNum->text().isEmpty() || fmt::number(m_empNum->text()) == 0)
        return;

    try {
        db::Connection &c = db::Connection::app();
        const std::optional<Master> found = readMaster(c, fmt::fiveDigits(m_empNum->text()));
        if (!found) {
            // A new employee: the panel as New leaves it, with the typed
            // number, and none of the figures of the employee shown before
            // (not even those New keeps in the English window).
            const QString typed = m_empNum->text();
            clear_dist_panel();
            m_empNum->setText(typed);
            m_basicSal->setText(text(tx::kZeroPadded));
            for (QWidget *w : deductionEntry())
                w->setEnabled(true);
            m_save->setEnabled(true);
            if (!arabic()) {
                m_empNum->setEnabled(true);
                m_update->setEnabled(false);
            }
            loadMonth();
            return;
        }

        const Master &m = *found;
        m_empName->setText(m.name);
        selectPosition(m_sector, m.sector);
        selectPosition(m_jobType, m.jobType);
        m_basicSal->setText(m.basicSalary.isEmpty() ? text(arabic() ? tx::kZero : tx::kZeroPadded) : m.basicSalary);
        selectText(m_basicInsurance, m.basicPercent);
        selectText(m_varInsurance, m.varPercent);
        loadMonth();
        m_save->setEnabled(false);
        m_update->setEnabled(true);
        if (arabic()) {
            // One field further than the move that leaves the number.
            QTimer::singleShot(0, this, [this] {
                QWidget *at = QApplication::focusWidget();
                if (!m_rules || !at || !isAncestorOf(at))
                    return;
                m_redirectingFocus = true;
                m_rules->focusNext(at);
                m_redirectingFocus = false;
            });
        } else {
            // The number stays as loaded until New.
            m_empNum->setEnabled(false);
        }
    } catch (const db::Error &e) {
        statementFailed(e);
    }
}

// --------------------------------------------------------- Save and Update

QVariantList EmployerPanel::masterValues() const
{
    return {fmt::name(m_empName->text()),
            fmt::oneDigit(m_sector->currentText()),
            fmt::oneDigit(m_jobType->currentText()),
            m_basicInsurance->currentText(),
            m_varInsurance->currentText(),
            fmt::amount00(fmt::number(m_basicSal->text()))};
}

void EmployerPanel::save_dist_data()
{
    if (!ui::passChecks(this, m_lang,
                        {
                            {m_empNum->text().isEmpty(), tx::kNumberMissing, m_empNum},
                            {m_empName->text().isEmpty(), tx::kNameMissing, m_empName},
                            {m_sector->currentIndex() < 0, tx::kSaveSectorMissing, m_sector},
                            {m_jobType->currentIndex() < 0, tx::kJobKindMissing, m_jobType},
                            {m_basicInsurance->currentIndex() < 0, tx::kSaveInsuranceMissing, m_basicInsurance},
                            {m_varInsurance->currentIndex() < 0, tx::kSaveInsuranceMissing, m_varInsurance},
                            {fmt::cents(fmt::number(m_basicSal->text())) == 0, tx::kBasicSalaryMissing, m_basicSal},
                        }))
        return;

    const QString number = fmt::fiveDigits(m_empNum->text());
    if (employee::writeMaster(
            this, m_lang, employee::MasterWrite::Save, number,
            [&](db::Connection &c) { db::insertEmployeeSeven(c, QVariantList{number} + masterValues()); },
            {tx::kEmployeeSaved, tx::kTryAgain, tx::kSaveFailed}))
        m_update->setEnabled(true);
}

void EmployerPanel::update_dist_data()
{
    if (!ui::passChecks(this, m_lang,
                        {
                            {m_empNum->text().isEmpty(), tx::kNumberMissing, m_empNum},
                            {m_empName->text().isEmpty(), tx::kNameMissing, m_empName},
                            {m_sector->currentIndex() < 0, tx::kUpdateSectorMissing, m_sector},
                            {m_jobType->currentIndex() < 0, tx::kJobKindMissing, m_jobType},
                            {m_basicInsurance->currentIndex() < 0, tx::kUpdateBasicInsuranceMissing, m_basicInsurance},
                            {m_varInsurance->currentIndex() < 0, tx::kUpdateVarInsuranceMissing, m_varInsurance},
                        }))
        return;

    const QString number = fmt::fiveDigits(m_empNum->text());
    employee::writeMaster(this, m_lang, employee::MasterWrite::Update, number,
                          [&](db::Connection &c) { db::updateEmployeeSix(c, number, masterValues()); },
                          {tx::kUpdated, tx::kTryAgain, tx::kUpdateFailed});
}

// --------------------------------------------------------------------- New

void EmployerPanel::newClicked()
{
    m_empNum->setEnabled(true);
    clear_dist_panel();
    for (QWidget *w : deductionEntry())
        w->setEnabled(true);
    m_empNum->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------- leave rules

void EmployerPanel::jobTypeLeft()
{
    // Taxed at the flat rate on the revenue: no deductions until New.
    if (flatRate(m_jobType))
        for (QWidget *w : deductionEntry())
            w->setEnabled(false);
}

bool EmployerPanel::basicSalaryLeft()
{
    // Passing through on the way to where a rule sends the focus is no
    // leaving.
    if (m_redirectingFocus)
        return true;
    const QString t = m_basicSal->text();
    if (t.isEmpty() || fmt::cents(fmt::number(t)) == 0) {
        ui::MessageBox::information(this, tx::kBadBasicSalary.in(m_lang));
        return false;
    }
    return true;
}

} // namespace employer
