// The monthly salary record on the employee-level panel: Save, Update,
// Delete, New and the amount fields. Each command writes the monthly record
// and the month's insurance record together or not at all.

#include "employee/employeepanel.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/records.h"
#include "i18n/employee_texts.h"
#include "tax/insurance.h"
#include "ui/checks.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>

namespace employee {

namespace tx = i18n::employee;
using ui::amount00;
using ui::amount0;

// ------------------------------------------------------------------ wiring

void EmployeePanel::connectMonthCommands()
{
    connect(m_revenueAdd, &QPushButton::clicked, this, &EmployeePanel::addRevenueClicked);
    connect(m_deductionAdd, &QPushButton::clicked, this, &EmployeePanel::addDeductionClicked);
    connect(m_revenueDelete, &QPushButton::clicked, this, &EmployeePanel::deleteRevenueClicked);
    connect(m_deductionDelete, &QPushButton::clicked, this, &EmployeePanel::deleteDeductionClicked);
    connect(m_calculate, &QPushButton::clicked, this, &EmployeePanel::Command1_Click);
    connect(m_lblSave, &ui::LabelButton::clicked, this, &EmployeePanel::save_totals);
    connect(m_lblUpdate, &ui::LabelButton::clicked, this, &EmployeePanel::updateClicked);
    connect(m_lblDelete, &ui::LabelButton::clicked, this, &EmployeePanel::deleteClicked);
    connect(m_lblClear, &ui::LabelButton::clicked, this, &EmployeePanel::newClicked);

    // What the computation reads.
    for (QLineEdit *read : {m_revenueTotal, m_deductionTotal, m_paid, m_profit, m_generalExemption})
        connect(read, &QLineEdit::textChanged, this, &EmployeePanel::figuresChanged);
    for (QComboBox *read : {m_jobKind, m_period})
        connect(read, &QComboBox::currentIndexChanged, this, &EmployeePanel::figuresChanged);
}

void EmployeePanel::figuresChanged()
{
    m_taxComputed = false;
    if (m_monthLoaded)
        m_calculate->setEnabled(true);
}

void EmployeePanel::registerMonthCommands(ui::FieldRules &rules)
{
    QList<QLineEdit *> amounts{m_paid, m_profit, m_generalExemption};
    if (arabic())
        amounts << m_carried;
    for (QLineEdit *field : amounts)
        rules.onLeave(field, [this, field] {
            amountFieldLeft(field);
            return true;
        });
}

// -------------------------------------------------------------------- Save

void EmployeePanel::save_totals()
{
    // A record without its month or year would be found by no load and no
    // report.
    if (!ui::passChecks(this, m_lang,
                        {
                            {m_number->text().isEmpty(), tx::kEnterNumberFirst, nullptr},
                            {m_month->currentIndex() < 0, tx::kMonthMissing, m_month},
                            {m_year->currentIndex() < 0, tx::kYearMissing, m_year},
                            {m_currency->currentIndex() < 0, tx::kNoCurrency, m_currency},
                            {!m_taxComputed, tx::kTaxFirst, m_calculate},
                        }))
        return;

    db::Connection &c = db::Connection::app();
    const db::MonthKey key = monthKey();
    try {
        if (!db::findMonth(c, key).atEnd()) {
            ui::MessageBox::information(this, tx::kMonthAddedBefore.in(m_lang));
            return;
        }
        db::Transaction both(c);
        db::insertMonth(c, {key.employee, key.month, key.year, fmt::oneDigit(m_currency->currentText()),
                            amount00(m_revenueTotal), amount00(m_deductionTotal), amount00(m_paid), amount00(m_profit),
                            amount00(m_carried), amount00(m_generalExemption), amount00(m_tax),
                            amount00(m_basicSalary)});
        tax::writeInsurance(c, key.employee, key.month, key.year, tax::InsuranceWrite::Insert);
        both.commit();
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    ui::MessageBox::information(this, tx::kMonthSaved.in(m_lang));
    clear_emp_panel();
    c.close();
}

// ------------------------------------------------------------------ Update

void EmployeePanel::updateClicked()
{
    if (m_number->text().isEmpty()) {
        ui::MessageBox::information(this, tx::kEnterNumber.in(m_lang));
        return;
    }
    db::Connection &c = db::Connection::app();
    try {
        if (db::findMonth(c, monthKey()).atEnd()) {
            ui::MessageBox::information(this, tx::kUpdateNotSaved.in(m_lang));
            return;
        }
        if (!ui::passChecks(this, m_lang, {{!m_taxComputed, tx::kTaxFirst, m_calculate}}) || !Update_Totals())
            return;
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    ui::MessageBox::information(this, tx::kMonthUpdated.in(m_lang));
    c.close();
}

bool EmployeePanel::Update_Totals()
{
    if (!ui::passChecks(this, m_lang,
                        {
                            {m_number->text().isEmpty(), tx::kEnterNumberFirst, nullptr},
                            {m_currency->currentIndex() < 0, tx::kNoCurrency, m_currency},
                        }))
        return false;
    db::Connection &c = db::Connection::app();
    const db::MonthKey key = monthKey();
    db::Transaction both(c);
    db::updateMonth(c, key,
                    {fmt::oneDigit(m_currency->currentText()), amount0(m_revenueTotal), amount0(m_deductionTotal),
                     amount0(m_paid), amount0(m_profit), amount0(m_carried), amount0(m_generalExemption), amount0(m_tax),
                     amount00(m_basicSalary)});
    tax::writeInsurance(c, key.employee, key.month, key.year, tax::InsuranceWrite::Update);
    both.commit();
    return true;
}

void EmployeePanel::storeItemTotals()
{
    db::Connection &c = db::Connection::app();
    const db::MonthKey key = monthKey();
    db::Transaction both(c);
    db::updateMonthTotals(c, key, amount0(m_revenueTotal), amount0(m_deductionTotal));
    tax::writeInsurance(c, key.employee, key.month, key.year, tax::InsuranceWrite::Update);
    both.commit();
}

// ------------------------------------------------------------------ Delete

void EmployeePanel::deleteClicked()
{
    if (m_number->text().isEmpty()) {
        ui::MessageBox::information(this, tx::kEnterNumber.in(m_lang));
        return;
    }
    db::Connection &c = db::Connection::app();
    try {
        if (db::findMonth(c, monthKey()).atEnd()) {
            ui::MessageBox::information(this, tx::kDeleteNotSaved.in(m_lang));
            return;
        }
        if (!Delete_Totals())
            return;
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    ui::MessageBox::information(this, tx::kMonthDeleted.in(m_lang));
    c.close();
}

bool EmployeePanel::Delete_Totals()
{
    if (m_number->text().isEmpty()) {
        ui::MessageBox::information(this, tx::kEnterNumberFirst.in(m_lang));
        return false;
    }
    db::Connection &c = db::Connection::app();
    // The monthly record goes with its insurance record.
    db::Transaction both(c);
    db::deleteMonth(c, monthKey());
    both.commit();
    return true;
}

// --------------------------------------------------------------------- New

void EmployeePanel::newClicked()
{
    m_number->setEnabled(true);
    m_number->setFocus(Qt::OtherFocusReason);
    resetToNew();
}

void EmployeePanel::resetToNew()
{
    clear_emp_panel();
    m_calculate->setEnabled(false);
    // What the flat-rate rule locked.
    for (QWidget *w : std::initializer_list<QWidget *>{m_deductionType, m_deductionGrid, m_deductionAmount, m_deductionAdd,
                                                       m_deductionDelete, m_deductionTotal, m_paid, m_carried, m_profit,
                                                       m_generalExemption})
        w->setEnabled(true);
    m_generalExemption->setText(QString::fromLatin1(tx::kOrdinaryGeneralExemption));
    m_deductionTotal->setText(QString::fromLatin1(tx::kFixedMonthlyExemption));
    showLeaveMonth(false);
    m_leaveMonth->clear();
    m_period->setCurrentIndex(-1);
    m_save->setEnabled(false);
    m_update->setEnabled(false);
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
    if (field == m_paid || field == m_profit)
        m_calculate->setEnabled(true);
}

} // namespace employee
