// The tax-calculation view of the employer-level panel: the month's batch
// run with its progress, the print command that asks for the month's
// totals report, the month carried from the month before, and the month
// imported from a spreadsheet's file with the template of such a file.

#include "employer/employerpanel.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/monthstate.h"
#include "i18n/employer_texts.h"
#include "i18n/import_texts.h"
#include "i18n/report_texts.h"
#include "payroll/carry.h"
#include "payroll/import.h"
#include "reports/reportwindow.h"
#include "reports/savefile.h"
#include "tax/batch.h"
#include "ui/checks.h"
#include "ui/dialogs.h"
#include "ui/failure.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace employer {

namespace tx = i18n::employer;
namespace ix = i18n::imports;

namespace {

// A piece of work's (done, total) reports shown on its progress dialog.
std::function<void(int, int)> steps(ui::Progress &progress)
{
    return [&progress](int done, int total) {
        if (done == 0)
            progress.setTotal(total);
        else
            progress.step(done);
    };
}

// Runs a whole-month command's work with `running` held (no tax run, carry
// nor import meanwhile) and its progress dialog fed by its (done, total)
// reports; the dialog goes also when the work fails.
template <typename Work>
auto withProgress(QWidget *panel, bool &running, const char *dialog, const QPushButton *command,
                  const QString &text, Work work)
{
    running = true;
    const auto over = qScopeGuard([&running] { running = false; });
    ui::Progress progress(panel, QLatin1String(dialog), command->text().trimmed(), text);
    progress.start();
    const auto finish = qScopeGuard([&progress] { progress.finish(); });
    return work(steps(progress));
}

// "03/2008", as the messages name a month.
QString monthOfYear(int month, int year)
{
    return fmt::twoDigits(month) + QLatin1Char('/') + fmt::fourDigits(year);
}

// The refusal of a file: its refused lines, the first of them when there
// are many, and how many more.
QString refusedLines(const payroll::ImportResult &result, const QString &file, i18n::Lang lang)
{
    constexpr int kShown = 15;
    QStringList lines{ix::kImportRefused.in(lang).arg(file)};
    for (const payroll::ImportRefusal &r : result.refused.mid(0, kShown))
        lines << payroll::refusalLine(r, lang);
    if (result.refused.size() > kShown)
        lines << ix::kImportMore.in(lang).arg(result.refused.size() - kShown);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void EmployerPanel::connectTax()
{
    connect(m_calculateTax, &QPushButton::clicked, this, &EmployerPanel::calculateTaxClicked);
    connect(m_print, &QPushButton::clicked, this, &EmployerPanel::printClicked);
    connect(m_carry, &QPushButton::clicked, this, &EmployerPanel::carryClicked);
    connect(m_import, &QPushButton::clicked, this, &EmployerPanel::importClicked);
    connect(m_template, &QPushButton::clicked, this, &EmployerPanel::saveTemplateClicked);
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
        steps(progress));
    progress.finish();
    m_calculateTax->setEnabled(true);
    m_taxRunning = false;
    showMonthState();

    if (result.ok()) {
        ui::MessageBox::information(this, tx::kTaxDone.in(m_lang));
        return;
    }
    const QString engine = ui::failureText(result.failure->error, m_lang);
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
    const QString period = monthOfYear(month, year);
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
        const payroll::CarryResult result =
            withProgress(this, m_taxRunning, "dlg_carry_progress", m_carry, tx::kCarryRunning.in(m_lang),
                         [&](const auto &step) { return payroll::carryMonth(c, plan, month, year, step); });
        QString done = tx::kCarryDone.in(m_lang).arg(period, QString::number(result.created));
        if (result.itemsLeftOut)
            done += tx::kCarryLeftOut.in(m_lang).arg(result.itemsLeftOut);
        showMonthState();
        ui::MessageBox::information(this, done);
    } catch (const db::Error &e) {
        ui::MessageBox::information(this, tx::kCarryFailed.in(m_lang) + ui::failureText(e, m_lang));
    }
    c.close();
}

void EmployerPanel::showMonthState()
{
    // Read for the tax view only; showing it reads it again.
    if (!m_monthState || m_taxFrame->isHidden())
        return;
    m_monthState->clear();
    m_monthState->setAutoFillBackground(false);
    m_monthState->setPalette(QPalette());
    if (m_f.month->currentIndex() < 0 || m_f.year->currentIndex() < 0)
        return;
    const int month = m_f.month->currentText().toInt();
    const QString year = fmt::fourDigits(m_f.year->currentText());
    db::MonthState s;
    db::Connection &c = db::Connection::app();
    try {
        s = db::monthState(c, fmt::twoDigits(month), year);
    } catch (const db::Error &) {
        // The commands say what fails when they are used.
        return;
    }
    if (!c.inTransaction())
        c.close();
    const QString dot = QStringLiteral(" · ");
    QString text = tx::kStateRecords.in(m_lang).arg(i18n::monthAndYear(month, year, m_lang)).arg(s.records);
    if (s.records > 0 && !s.run)
        text += dot + tx::kStateNotComputed.in(m_lang);
    else if (s.run)
        text += QLatin1Char('\n') + tx::kStateComputed.in(m_lang).arg(s.computed).arg(s.runAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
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

void EmployerPanel::importClicked()
{
    if (m_taxRunning || !taxMonthChosen())
        return;
    const QString path =
        reports::chooseOpenFile(this, ix::kImportMonth.in(m_lang), i18n::report::kCsvFilter.in(m_lang));
    if (path.isEmpty())
        return;
    const QString name = reports::isolated(QFileInfo(path).fileName());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::MessageBox::information(this, ix::kImportUnreadable.in(m_lang).arg(name, file.errorString()));
        return;
    }
    const payroll::ImportFile parsed = payroll::parseImportFile(file.readAll());
    if (!parsed.error.isEmpty()) {
        ui::MessageBox::information(this, ix::kImportBadFile.in(m_lang).arg(name, parsed.error.in(m_lang)));
        return;
    }
    if (parsed.lines.isEmpty()) {
        ui::MessageBox::information(this, ix::kImportEmpty.in(m_lang).arg(name));
        return;
    }
    const int month = m_f.month->currentText().toInt(), year = m_f.year->currentText().toInt();
    const QString period = monthOfYear(month, year);
    if (!ui::MessageBox::confirm(
            this, ix::kImportQuestion.in(m_lang).arg(name, period, QString::number(parsed.lines.size()))))
        return;
    db::Connection &c = db::Connection::app();
    try {
        const payroll::ImportResult result =
            withProgress(this, m_taxRunning, "dlg_import_progress", m_import, ix::kImportRunning.in(m_lang),
                         [&](const auto &step) { return payroll::importMonth(c, parsed.lines, month, year, step); });
        if (result.ok())
            showMonthState();
        ui::MessageBox::information(this, result.ok() ? ix::kImportDone.in(m_lang).arg(
                                                            period, QString::number(result.items),
                                                            QString::number(result.employees))
                                                      : refusedLines(result, name, m_lang));
    } catch (const db::Error &e) {
        ui::MessageBox::information(this, ix::kImportFailed.in(m_lang) + ui::failureText(e, m_lang));
    }
    c.close();
}

void EmployerPanel::saveTemplateClicked()
{
    const QString path = reports::chooseSaveFile(this, ix::kSaveTemplate.in(m_lang), QStringLiteral("import-template.csv"),
                                                 i18n::report::kCsvFilter.in(m_lang));
    if (path.isEmpty())
        return;
    reports::ReportFile f(path);
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(payroll::importTemplate(m_lang)) >= 0 && f.finish();
    reports::fileSaved(this, m_lang, ix::kTemplateSaved, ix::kTemplateNotSaved, path, ok, f.reason());
}

void EmployerPanel::printClicked()
{
    if (!taxMonthChosen())
        return;
    Q_EMIT totalsReportRequested(m_f.month->currentText().toInt(), m_f.year->currentText().toInt());
}

} // namespace employer
