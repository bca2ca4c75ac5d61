// The tax-calculation view of the employer-level panel: the month's batch
// run with its progress, and the print command that asks for the month's
// totals report.

#include "employer/employerpanel.h"

#include "data/connection.h"
#include "i18n/employer_texts.h"
#include "tax/batch.h"
#include "ui/checks.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QWindow>

namespace employer {

namespace tx = i18n::employer;

namespace {

// The progress dialog is brought up to date at most this often, so that a
// large employer's run does not spend its time repainting.
constexpr qint64 kProgressStepMs = 50;
// How long the run waits for the window system to show its progress dialog.
constexpr qint64 kExposeWaitMs = 300;

} // namespace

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

    QProgressDialog progress(tx::kTaxRunning.in(m_lang), QString(), 0, 0, this);
    progress.setObjectName(QStringLiteral("dlg_tax_progress"));
    progress.setWindowTitle(m_calculateTax->text().trimmed());
    progress.setWindowModality(Qt::WindowModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumWidth(360);
    // A window of its own: it takes the Arabic window's direction explicitly.
    progress.setLayoutDirection(layoutDirection());
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Up and painted before the run reads the month's records.
    progress.show();
    QElapsedTimer shown;
    shown.start();
    while (!progress.windowHandle()->isExposed() && shown.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    const auto step = [&](int done, int total) {
        if (done == 0) {
            progress.setMaximum(total > 0 ? total : 1);
            progress.setValue(0);
            shown.restart();
            return;
        }
        if (done < total && shown.elapsed() < kProgressStepMs)
            return;
        // A modal dialog's new value also handles the window's pending
        // events: it repaints, and a click on the panel is refused.
        progress.setValue(done);
        shown.restart();
    };
    const tax::BatchResult result = tax::calculate_dist_total_tax(
        db::Connection::app(), m_f.month->currentText().toInt(), m_f.year->currentText().toInt(), step);
    progress.close();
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
