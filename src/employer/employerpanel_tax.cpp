// The tax-calculation view of the employer-level panel: the month's batch
// run with its progress, and the print command that asks for the month's
// totals report.

#include "employer/employerpanel.h"

#include "data/connection.h"
#include "i18n/employer_texts.h"
#include "tax/batch.h"
#include "ui/checks.h"
#include "ui/dialogs.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QPushButton>

namespace employer {

namespace tx = i18n::employer;

void EmployerPanel::connectTax()
{
    connect(m_calculateTax, &QPushButton::clicked, this, &EmployerPanel::calculateTaxClicked);
    connect(m_print, &QPushButton::clicked, this, &EmployerPanel::printClicked);
}

void EmployerPanel::calculateTaxClicked()
{
    // The window stays painted while a run lasts; a second click meanwhile
    // starts nothing.
    if (m_taxRunning)
        return;
    if (!ui::passChecks(this, m_lang,
                        {
                            {m_f.month->currentIndex() < 0, tx::kMonthMissing, m_f.month},
                            {m_f.year->currentIndex() < 0, tx::kTaxNoYear, m_f.year},
                        }))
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

void EmployerPanel::printClicked()
{
    if (!ui::passChecks(this, m_lang,
                        {
                            {m_f.month->currentIndex() < 0, tx::kMonthMissing, m_f.month},
                            {m_f.year->currentIndex() < 0, tx::kTaxNoYear, m_f.year},
                        }))
        return;
    Q_EMIT totalsReportRequested(m_f.month->currentText().toInt(), m_f.year->currentText().toInt());
}

} // namespace employer
