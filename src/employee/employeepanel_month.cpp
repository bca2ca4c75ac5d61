// The monthly salary record on the employee-level panel: the commands of the
// month (the month flow's, payroll/monthflow.cpp), what this level stores
// beside the shared figures, New and the amount fields.

#include "employee/employeepanel.h"

#include "data/formats.h"
#include "i18n/employee_texts.h"
#include "ui/checks.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace employee {

namespace tx = i18n::employee;

// ------------------------------------------------------------------ wiring

void EmployeePanel::connectMonthCommands()
{
    m_flow.connectFields();
    connect(m_calculate, &QPushButton::clicked, this, &EmployeePanel::Command1_Click);
    connect(m_lblClear, &ui::LabelButton::clicked, this, &EmployeePanel::newClicked);

    // What the computation reads.
    for (QLineEdit *read : {m_f.revenue.total, m_f.deduction.total, m_f.paid, m_f.profit, m_generalExemption})
        connect(read, &QLineEdit::textChanged, this, &EmployeePanel::figuresChanged);
    for (QComboBox *read : {m_f.jobKind, m_period})
        connect(read, &QComboBox::currentIndexChanged, this, &EmployeePanel::figuresChanged);
}

void EmployeePanel::figuresChanged()
{
    m_taxComputed = false;
    m_taxFromFile = false;
    if (m_monthLoaded)
        m_calculate->setEnabled(true);
}

void EmployeePanel::itemsChanged()
{
    m_calculate->setEnabled(true);
}

void EmployeePanel::registerMonthCommands(ui::FieldRules &rules)
{
    QList<QLineEdit *> amounts{m_f.paid, m_f.profit, m_generalExemption};
    if (arabic())
        amounts << m_carried;
    for (QLineEdit *field : amounts)
        rules.onLeave(field, [this, field] {
            amountFieldLeft(field);
            return true;
        });
}

// ------------------------------------------------------ the monthly record

bool EmployeePanel::monthReady()
{
    return ui::passChecks(this, m_lang, {{!m_taxComputed, tx::kTaxFirst, m_calculate}});
}

QVariantList EmployeePanel::ownMonthValues(QString (*amount)(const QLineEdit *)) const
{
    if (m_taxFromFile)
        return {fmt::amount0(fmt::number(m_storedExempt)), fmt::amount0(fmt::number(m_storedFreeSection)),
                amount(m_tax)};
    return {amount(m_carried), amount(m_generalExemption), amount(m_tax)};
}

QList<QWidget *> EmployeePanel::ownMonthFields() const
{
    return {m_carried, m_generalExemption, m_tax};
}

// --------------------------------------------------------------------- New

void EmployeePanel::newClicked()
{
    m_f.number->setEnabled(true);
    m_f.number->setFocus(Qt::OtherFocusReason);
    resetToNew();
}

void EmployeePanel::resetToNew()
{
    clear_emp_panel();
    m_calculate->setEnabled(false);
    for (QWidget *w : flatRateLocked())
        w->setEnabled(true);
    setGeneralExemption(QString::fromLatin1(tx::kOrdinaryGeneralExemption));
    m_f.deduction.total->setText(QString::fromLatin1(tx::kFixedMonthlyExemption));
    showLeaveMonth(false);
    m_leaveMonth->clear();
    m_period->setCurrentIndex(-1);
    m_f.save->setEnabled(false);
    m_f.update->setEnabled(false);
}

// ----------------------------------------------------------- amount fields

void EmployeePanel::amountFieldLeft(QLineEdit *field)
{
    // An empty field shows "0.00"; a figure shows in the "00.00" form.
    if (field->text().isEmpty())
        field->setText(QString::fromLatin1(tx::kZero));
    else
        field->setText(fmt::reformatAmount(field->text()));
    // A changed payment or profit share can be computed again.
    if (field == m_f.paid || field == m_f.profit)
        m_calculate->setEnabled(true);
}

} // namespace employee
