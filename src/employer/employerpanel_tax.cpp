// The tax-calculation view of the employer-level panel: the month's batch
// run with its progress, and the print command that asks for the month's
// totals report.

#include "employer/employerpanel.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/monthstate.h"
#include "i18n/employer_texts.h"
#include "payroll/carry.h"
#include "tax/batch.h"
#include "ui/checks.h"
#include "ui/dialogs.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace employer {

namespace tx = i18n::employer;

void EmployerPanel::connectTax()
{
    connect(m_calculateTax, &QPushButton::clicked, this, &EmployerPanel::calculateTaxClicked);
    connect(m_print, &QPushButton::clicked, this, &EmployerPanel::printClicked);
    connect(m_carry, &QPushButton::clicked, this, &EmployerPanel::carryClicked);
}

bool EmployerPanel::taxMonthChosen()
{
    return ui::passChecks(this, m_lang,
                          {
                              {m_f.month->currentIndex() < 0, tx::kMonthMissing, m_f.month},
                              {m_f.year->currentIndex() < 0, tx::kTaxNoYear, m_f.year},
                          });
}

void EmployerPanel::calculateTaxClicked()
{
    // The window stays painted while a run lasts; a second click meanwhile
    // starts nothing.
    if (m_taxRunning)
        return;
    if (!taxMonthChosen())
        return;
    calculate_dist_total_tax();
}

void EmployerPanel::calculate_dist_total_tax()
{
    m_taxRunning = true;
    m_calculateTax->setEnabled(false);

    ui::Progress progress(this, QStringLiteral("dlg_tax_progress"), m_calculateTax->text().trimmed(),
                          tx::kTaxRunning.in(m_lang));
    // Up and painted before the run reads the month's records.
    progress.start();
    const tax::BatchResult result = tax::calculate_dist_total_tax(
        db::Connection::app(), m_f.month->currentText().toInt(), m_f.year->currentText().toInt(),
        [&progress](int done, int total) {
            if (done == 0)
                progress.setTotal(total);
            else
                progress.step(done);
        });
    progress.finish();
    m_calculateTax->setEnabled(true);
    m_taxRunning = false;
    showMonthState();

    if (result.ok()) {
        ui::MessageBox::information(this, tx::kTaxDone.in(m_lang));
        return;
    }
    const db::Error &e = result.failure->error;
    const QString engine = e.source + QStringLiteral(": ") + e.description;
    if (result.failure->employee.isEmpty())
        ui::MessageBox::information(this, tx::kTaxRunFailed.in(m_lang) + engine);
    else
        ui::MessageBox::information(this, tx::kTaxStopped.in(m_lang) + result.failure->employee + QLatin1Char('\n')
                                              + engine + QLatin1Char('\n') + tx::kTaxKept.in(m_lang));
}

void EmployerPanel::carryClicked()
{
    if (m_taxRunning)
        return;
    if (!taxMonthChosen()
        || !ui::passChecks(this, m_lang, {{m_f.month->currentText() == QLatin1String("1"), tx::kCarryJanuary, m_f.month}}))
        return;
    const int month = m_f.month->currentText().toInt(), year = m_f.year->currentText().toInt();
    const QString period = fmt::twoDigits(month) + QLatin1Char('/') + fmt::fourDigits(year);
    db::Connection &c = db::Connection::app();
    try {
        const payroll::CarryPlan plan = payroll::planCarry(c, month, year);
        const QString made = QString::number(plan.employees.size()), left = QString::number(plan.left),
                      entered = QString::number(plan.entered);
        if (plan.employees.isEmpty()) {
            ui::MessageBox::information(this, tx::kCarryNothing.in(m_lang).arg(period, left, entered));
            return;
        }
        if (!ui::MessageBox::confirm(this, tx::kCarryQuestion.in(m_lang).arg(period, made, left, entered)))
            return;
        // No tax run nor a second carry meanwhile.
        m_taxRunning = true;
        const auto over = qScopeGuard([this] { m_taxRunning = false; });
        ui::Progress progress(this, QStringLiteral("dlg_carry_progress"), m_carry->text().trimmed(),
                              tx::kCarryRunning.in(m_lang));
        progress.start();
        const auto step = [&progress](int done, int total) {
            if (done == 0)
                progress.setTotal(total);
            else
                progress.step(done);
        };
        const payroll::CarryResult result = [&] {
            // The dialog goes also when the month could not be made.
            const auto finish = qScopeGuard([&progress] { progress.finish(); });
            return payroll::carryMonth(c, plan, month, year, step);
        }();
        QString done = tx::kCarryDone.in(m_lang).arg(period, QString::number(result.created));
        if (result.itemsLeftOut)
            done += tx::kCarryLeftOut.in(m_lang).arg(result.itemsLeftOut);
        showMonthState();
        ui::MessageBox::information(this, done);
    } catch (const db::Error &e) {
        ui::MessageBox::information(this, tx::kCarryFailed.in(m_lang) + e.source + QStringLiteral(": ") + e.description);
    }
    c.close();
}

void EmployerPanel::showMonthState()
{
    if (!m_monthState)
        return;
    m_monthState->clear();
    m_monthState->setAutoFillBackground(false);
    m_monthState->setPalette(QPalette());
    if (m_f.month->currentIndex() < 0 || m_f.year->currentIndex() < 0)
        return;
    const int month = m_f.month->currentText().toInt();
    const QString year = fmt::fourDigits(m_f.year->currentText());
    db::MonthState s;
    try {
        s = db::monthState(db::Connection::app(), fmt::twoDigits(month), year);
    } catch (const db::Error &) {
        // The commands say what fails when they are used.
        return;
    }
    const QString dot = QStringLiteral(" · ");
    QString text = tx::kStateRecords.in(m_lang).arg(i18n::monthAndYear(month, year, m_lang)).arg(s.records);
    if (s.records > 0 && !s.run)
        text += dot + tx::kStateNotComputed.in(m_lang);
    else if (s.run)
        text += dot + tx::kStateComputed.in(m_lang).arg(s.computed).arg(s.runAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
                + dot + tx::kStateChanged.in(m_lang).arg(s.changed);
    if (s.stale()) {
        text += QLatin1Char('\n') + tx::kStateStale.in(m_lang);
        // Tinted as a warning: dark red on a pale amber.
        QPalette p = m_monthState->palette();
        p.setColor(QPalette::WindowText, QColor(150, 0, 0));
        p.setColor(QPalette::Window, QColor(255, 236, 200));
        m_monthState->setPalette(p);
        m_monthState->setAutoFillBackground(true);
    }
    m_monthState->setText(text);
}

void EmployerPanel::printClicked()
{
    if (!taxMonthChosen())
        return;
    Q_EMIT totalsReportRequested(m_f.month->currentText().toInt(), m_f.year->currentText().toInt());
}

} // namespace employer
