// Employee entry on the employer-level panel: the wiring of the month flow
// both levels share (payroll/monthflow.cpp), what this level does beside it
// (a number not on file, the focus after a load, the stored figures), New,
// the job-type rule and the amount fields.

#include "employer/employerpanel.h"

#include "data/formats.h"
#include "i18n/employer_texts.h"
#include "tax/laws.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace employer {

namespace tx = i18n::employer;

namespace {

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
    m_flow.connectFields();
    connect(m_newDist, &ui::LabelButton::clicked, this, &EmployerPanel::newClicked);
}

void EmployerPanel::registerEmployeeEntry(ui::FieldRules &rules)
{
    rules.requireChoice(m_f.year, tx::kYearRequired.in(m_lang));
    // The load never keeps the focus in the number field.
    rules.onLeave(m_f.number, [this] {
        m_flow.load();
        return true;
    });
    rules.onLeave(m_f.jobKind, [this] {
        jobTypeLeft();
        return true;
    });
    rules.onLeave(m_f.basicSalary, [this] { return m_flow.basicSalaryLeft(); });
    for (QLineEdit *field : {m_f.paid, m_f.profit})
        rules.onLeave(field, [this, field] {
            amountFieldLeft(field);
            return true;
        });
}

QList<QWidget *> EmployerPanel::deductionEntry() const
{
    return {m_f.deduction.type, m_f.deduction.grid, m_f.deduction.amount, m_f.deduction.add, m_f.deduction.remove,
            m_f.deduction.total, m_f.paid, m_f.profit};
}

// -------------------------------------------------------------------- load

void EmployerPanel::showNewNumber()
{
    // Not even the figures New keeps in the English window stay.
    clear_dist_panel();
    m_f.basicSalary->setText(QString::fromLatin1(tx::kZeroPadded));
    for (QWidget *w : deductionEntry())
        w->setEnabled(true);
    if (!arabic()) {
        m_f.number->setEnabled(true);
        m_f.update->setEnabled(false);
    }
}

void EmployerPanel::monthLoaded(db::Connection &, bool onFile)
{
    if (!onFile)
        return;
    if (!arabic()) {
        // The number stays as loaded until New.
        m_f.number->setEnabled(false);
        return;
    }
    // One field further than the move that leaves the number.
    QTimer::singleShot(0, this, [this] {
        QWidget *at = QApplication::focusWidget();
        if (!m_rules || !at || !isAncestorOf(at))
            return;
        m_flow.redirect([this, at] { m_rules->focusNext(at); });
    });
}

// ------------------------------------------------------ the monthly record

QVariantList EmployerPanel::ownMonthValues(QString (*)(const QLineEdit *)) const
{
    // The exempt and the tax belong to the batch run and are never written
    // here. The general exemption is the month's share of the zero band of
    // the law in force: "416.66" under the 2005 rules.
    return {tax::ordinaryFreeSection(m_flow.law())};
}

void EmployerPanel::monthSaved()
{
    // Nothing of the saved employee stays where the next Save could store it
    // for another, whatever New keeps in the English window.
    m_f.number->setEnabled(true);
    m_f.basicSalary->setText(QString::fromLatin1(tx::kZeroPadded));
    for (QLineEdit *e : {m_f.paid, m_f.profit})
        e->setText(QString::fromLatin1(tx::kZero));
    for (QWidget *w : deductionEntry())
        w->setEnabled(true);
    m_f.update->setEnabled(false);
}

// --------------------------------------------------------------------- New

void EmployerPanel::newClicked()
{
    m_f.number->setEnabled(true);
    clear_dist_panel();
    for (QWidget *w : deductionEntry())
        w->setEnabled(true);
    m_f.number->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------- leave rules

void EmployerPanel::jobTypeLeft()
{
    // Taxed at the flat rate on the revenue: no deductions until New.
    if (flatRate(m_f.jobKind))
        for (QWidget *w : deductionEntry())
            w->setEnabled(false);
}

void EmployerPanel::amountFieldLeft(QLineEdit *field)
{
    // An empty field ends as 00.00, a 5 as 05.00.
    const QString t = field->text().isEmpty() ? QString::fromLatin1(tx::kZero) : field->text();
    field->setText(fmt::reformatAmount(t));
}

} // namespace employer
