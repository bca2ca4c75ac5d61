// The monthly totals of the employer-level panel: Save, Update and Delete of
// the employee's monthly record, each with the month's insurance record and
// all or nothing, and the tidy-up of the two amount fields. The record's
// exempt and tax belong to the batch run and are never written here.

#include "employer/employerpanel.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/records.h"
#include "i18n/employer_texts.h"
#include "tax/insurance.h"
#include "ui/checks.h"
#include "ui/form.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>

namespace employer {

namespace tx = i18n::employer;
using ui::amount00;
using ui::amount0;

void EmployerPanel::connectTotals()
{
    connect(m_saveDist, &ui::LabelButton::clicked, this, &EmployerPanel::save_dist_totals);
    connect(m_updateDist, &ui::LabelButton::clicked, this, &EmployerPanel::updateTotalsClicked);
    connect(m_deleteDist, &ui::LabelButton::clicked, this, &EmployerPanel::deleteTotalsClicked);
}

bool EmployerPanel::monthChosen()
{
    // A record keyed by an empty month or year would be found by no load,
    // no run and no report.
    return ui::passChecks(this, m_lang,
                          {
                              {m_month->currentIndex() < 0, tx::kMonthMissing, m_month},
                              {m_year->currentIndex() < 0, tx::kYearMissing, m_year},
                          });
}

// -------------------------------------------------------------------- Save

void EmployerPanel::save_dist_totals()
{
    if (!ui::passChecks(this, m_lang, {{m_empNum->text().isEmpty(), tx::kNoEmployeeNumber, nullptr}})
        || !monthChosen()
        || !ui::passChecks(this, m_lang, {{m_currency->currentIndex() < 0, tx::kSaveNoCurrency, m_currency}}))
        return;

    db::Connection &c = db::Connection::app();
    const db::MonthKey key = monthKey();
    try {
        if (!db::findMonth(c, key).atEnd()) {
            ui::MessageBox::information(this, tx::kMonthAddedBefore.in(m_lang));
            return;
        }
        db::Transaction both(c);
        db::insertMonthSeven(c, key,
                             {fmt::oneDigit(m_currency->currentText()), amount00(m_totalIrad), amount00(m_totalExemption),
                              amount00(m_actualPaid), amount00(m_profitShare),
                              QString::fromLatin1(tx::kOrdinaryGeneralExemption), amount00(m_basicSal)});
        tax::writeInsurance(c, key.employee, key.month, key.year, tax::InsuranceWrite::Insert);
        both.commit();
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    ui::MessageBox::information(this, tx::kMonthSaved.in(m_lang));
    clear_dist_panel();
    c.close();
}

// ------------------------------------------------------------------ Update

void EmployerPanel::updateTotalsClicked()
{
    if (!monthChosen())
        return;
    try {
        if (db::findMonth(db::Connection::app(), monthKey()).atEnd()) {
            ui::MessageBox::information(this, tx::kMonthNotSaved.in(m_lang));
            return;
        }
        update_dist_totals();
    } catch (const db::Error &e) {
        statementFailed(e);
    }
}

bool EmployerPanel::totalsUpdatable()
{
    return ui::passChecks(this, m_lang,
                          {
                              {m_empNum->text().isEmpty(), tx::kNoEmployeeNumber, nullptr},
                              {m_currency->currentIndex() < 0, tx::kNoCurrency, m_currency},
                          });
}

void EmployerPanel::writeTotals()
{
    db::Connection &c = db::Connection::app();
    const db::MonthKey key = monthKey();
    db::Transaction both(c);
    db::updateMonthSeven(c, key,
                         {fmt::oneDigit(m_currency->currentText()), amount0(m_totalIrad), amount0(m_totalExemption),
                          amount0(m_actualPaid), amount0(m_profitShare),
                          QString::fromLatin1(tx::kOrdinaryGeneralExemption), amount00(m_basicSal)});
    tax::writeInsurance(c, key.employee, key.month, key.year, tax::InsuranceWrite::Update);
    both.commit();
}

bool EmployerPanel::update_dist_totals()
{
    if (!totalsUpdatable())
        return false;
    writeTotals();
    ui::MessageBox::information(this, tx::kMonthUpdated.in(m_lang));
    db::Connection::app().close();
    return true;
}

// ------------------------------------------------------------------ Delete

void EmployerPanel::deleteTotalsClicked()
{
    if (!monthChosen())
        return;
    try {
        if (db::findMonth(db::Connection::app(), monthKey()).atEnd()) {
            ui::MessageBox::information(this, tx::kDeleteNotSaved.in(m_lang));
            return;
        }
        delete_dist_totals();
    } catch (const db::Error &e) {
        statementFailed(e);
    }
}

bool EmployerPanel::delete_dist_totals()
{
    if (m_empNum->text().isEmpty()) {
        ui::MessageBox::information(this, tx::kEnterNumber.in(m_lang));
        return false;
    }
    db::Connection &c = db::Connection::app();
    // The monthly record goes with its insurance record; the items, the
    // bracket usage record and the employee stay.
    db::Transaction both(c);
    db::deleteMonth(c, monthKey());
    both.commit();
    ui::MessageBox::information(this, tx::kMonthDeleted.in(m_lang));
    clear_dist_panel();
    c.close();
    return true;
}

// ----------------------------------------------------------- amount fields

void EmployerPanel::amountFieldLeft(QLineEdit *field)
{
    // An empty field ends as 00.00, a 5 as 05.00.
    const QString t = field->text().isEmpty() ? QString::fromLatin1(tx::kZero) : field->text();
    field->setText(fmt::reformatAmount(t));
}

} // namespace employer
