#include "reports/totalsreport.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/monthstate.h"
#include "data/totals.h"
#include "i18n/report_texts.h"
#include "reports/cellgrid.h"
#include "reports/printer.h"
#include "reports/reportwindow.h"
#include "reports/savefile.h"
#include "reports/totalscsv.h"
#include "ui/checks.h"
#include "data/calendar.h"
#include "ui/dialogs.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/geometry.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <cmath>

namespace reports {

namespace tx = i18n::report;
using i18n::Lang;

namespace {

// Column widths in twips, serial number first; the grid's lines and header.
const QList<int> kWidths{615, 4215, 2655, 2655, 2295, 2295};
const char *const kCellNames[TotalsReport::kColumns] = {"lbl_serial", "lbl_Name", "lbl_Revenues",
                                                        "lbl_Deductions", "lbl_Boxes", "lbl_Tax"};
constexpr int kGridLeft = 60, kGridTop = 2000, kHeaderHeight = 600, kLineHeight = 420;

bool whole(double v)
{
    return v == std::floor(v);
}

// A calendar date from the numbers of the fields; parts with decimals make
// no date.
bool validDate(double year, double month, double day)
{
    return whole(year) && whole(month) && whole(day) && QDate::isValid(int(year), int(month), int(day));
}

} // namespace

TotalsReport::TotalsReport(Lang lang, QWidget *parent)
    : QWidget(parent, ui::dialogFlags()),
      m_lang(lang)
{
    setFixedSize(arabic() ? QSize(ui::px(14865), ui::px(10035)) : QSize(ui::px(14835), ui::px(10005)));
    setWindowTitle(i18n::kReportTotals.in(lang));
    build();
    registerFields();
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TotalsReport::build()
{
    QLabel *logo = setUpReportWindow(this, tx::kTotalsName, m_lang);
    // Places a widget given in English twips; the Arabic window mirrors it.
    auto place = [this](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(ui::placed(ui::pxRect(left, top, width, height), this->width(), m_lang));
    };
    place(logo, 150, 100, 1200, 1200);

    QLabel *title = reportCaption(this, QStringLiteral("lbl_title"), tx::kTotalsTitle.in(m_lang), 15);
    title->setAlignment(Qt::AlignCenter);
    place(title, 1500, 250, 11800, 600);

    auto field = [this](const char *name) {
        QLineEdit *e = ui::textBox(this, QString::fromLatin1(name));
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    m_dayFrom = field("txt_day_from");
    m_monthFrom = field("txt_month_from");
    m_dayTo = field("txt_day_to");
    m_monthTo = field("txt_month_to");
    m_year = field("txt_year_from");
    m_year->setMaxLength(4);
    for (QLineEdit *e : {m_dayFrom, m_monthFrom, m_dayTo, m_monthTo})
        e->setMaxLength(2);

    // The range reads: from day, month, to day, month, year.
    const int top = 1050, h = 380;
    place(reportCaption(this, QStringLiteral("lbl_from"), tx::kFrom.in(m_lang)), 2700, top, 1500, h);
    place(m_dayFrom, 4250, top, 500, h);
    place(m_monthFrom, 4800, top, 500, h);
    place(reportCaption(this, QStringLiteral("lbl_to"), tx::kTo.in(m_lang)), 5500, top, 500, h);
    place(m_dayTo, 6050, top, 500, h);
    place(m_monthTo, 6600, top, 500, h);
    place(reportCaption(this, QStringLiteral("lbl_year"), tx::kYear.in(m_lang)), 7300, top, 600, h);
    place(m_year, 7950, top, 800, h);

    auto box = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    m_pageNum = box("lbl_page_num1");
    m_printDate = box("lbl_print_date");
    place(reportCaption(this, QStringLiteral("lbl_page_caption"), tx::kPageNum.in(m_lang)), 9700, top, 1600, h);
    place(m_pageNum, 11350, top, 1400, h);
    place(reportCaption(this, QStringLiteral("lbl_print_date_caption"), tx::kPrintDate.in(m_lang)), 9700, 1500, 1600, h);
    place(m_printDate, 11350, 1500, 1400, h);

    // The grid: a header line and fifteen lines.
    m_grid = new CellGrid(kWidths, this);
    m_grid->addRow(0, kHeaderHeight);
    const i18n::Text *headers[kColumns] = {&tx::kSerial, &tx::kName, &tx::kRevenues, &tx::kDeductions, &tx::kPaid, &tx::kTax};
    for (int c = 0; c < kColumns; ++c) {
        QLabel *l = m_grid->addCell(0, c, QStringLiteral("lbl_header_%1").arg(c), headers[c]->in(m_lang));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    for (int line = 0; line < kLines; ++line) {
        m_grid->addRow(line + 1, kLineHeight);
        for (int c = 0; c < kColumns; ++c)
            m_cells[line][c] = m_grid->addCell(line + 1, c, QStringLiteral("%1_%2").arg(QLatin1String(kCellNames[c])).arg(line));
    }
    // The grand totals' line under the last.
    m_grid->addRow(kLines + 1, kLineHeight);
    for (int c = 0; c < kColumns; ++c) {
        m_totals[c] = m_grid->addCell(kLines + 1, c, QStringLiteral("lbl_total_%1").arg(c));
        QFont f = m_totals[c]->font();
        f.setBold(true);
        m_totals[c]->setFont(f);
    }

    // The first page's warning of stale months, between the range and the
    // grid.
    m_staleWarning = new QLabel(this);
    m_staleWarning->setObjectName(QStringLiteral("lbl_stale_warning"));
    m_staleWarning->setWordWrap(true);
    {
        QPalette p = m_staleWarning->palette();
        p.setColor(QPalette::WindowText, QColor(150, 0, 0));
        m_staleWarning->setPalette(p);
        QFont f = m_staleWarning->font();
        f.setBold(true);
        m_staleWarning->setFont(f);
    }
    place(m_staleWarning, 1450, 1470, 8150, 520);
    m_grid->adjustSize();
    const QRect g = ui::placed(QRect(ui::px(kGridLeft), ui::px(kGridTop), m_grid->width(), m_grid->height()), width(), m_lang);
    m_grid->move(g.topLeft());

    // The commands at the foot.
    ui::LabelButton *back = reportCommand(this, QStringLiteral("lbl_save"), tx::kBack.in(m_lang));
    m_savePdf = reportCommand(this, QStringLiteral("cmd_save_pdf"), tx::kSavePdf.in(m_lang));
    m_saveCsv = reportCommand(this, QStringLiteral("cmd_save_csv"), tx::kSaveCsv.in(m_lang));
    m_printAll = reportCommand(this, QStringLiteral("cmd_print_all"), tx::kPrintAll.in(m_lang));
    place(back, 600, 9450, 1400, 450);
    place(m_savePdf, 2400, 9450, 2400, 450);
    place(m_saveCsv, 5000, 9450, 2400, 450);
    place(m_printAll, 7600, 9450, 2600, 450);
    enableWholeRangeCommands(false);
    connect(back, &ui::LabelButton::clicked, this, [this] { goBack(this); });
    connect(m_savePdf, &ui::LabelButton::clicked, this, &TotalsReport::saveAsPdf);
    connect(m_saveCsv, &ui::LabelButton::clicked, this, &TotalsReport::saveAsCsv);
    connect(m_printAll, &ui::LabelButton::clicked, this, &TotalsReport::printAll);
    // The saves follow the range of the last start: editing it waits for the
    // next start.
    for (QLineEdit *e : {m_dayFrom, m_monthFrom, m_dayTo, m_monthTo, m_year})
        connect(e, &QLineEdit::textEdited, this, [this] { enableWholeRangeCommands(false); });
}

void TotalsReport::registerFields()
{
    m_rules = new ui::FieldRules(this);
    const QList<QLineEdit *> dayMonth{m_dayFrom, m_monthFrom, m_dayTo, m_monthTo};
    for (QLineEdit *e : dayMonth)
        m_rules->add(e, ui::FieldKind::TwoDigit);
    m_rules->add(m_year, ui::FieldKind::Year);
    m_rules->setOrder({m_dayFrom, m_monthFrom, m_dayTo, m_monthTo, m_year});

    if (arabic()) {
        for (QLineEdit *e : dayMonth) {
            m_rules->onLeave(e, [this, e] {
                m_rules->reformat(e);
                return true;
            });
            // Enter in an empty day or month field does nothing; installed
            // after the field rules, this filter sees the key first.
            e->installEventFilter(this);
        }
        m_rules->onLeave(m_year, [this] { return arabicYearLeft(); });
    } else {
        for (QLineEdit *day : {m_dayFrom, m_dayTo})
            m_rules->onLeave(day, [this, day] { return englishDayOrMonthLeft(day, tx::kEnterDay, tx::kInvalidDay, 31); });
        for (QLineEdit *month : {m_monthFrom, m_monthTo})
            m_rules->onLeave(month, [this, month] {
                return englishDayOrMonthLeft(month, tx::kEnterMonth, tx::kInvalidMonth, 12);
            });
        m_rules->onLeave(m_year, [this] { return englishYearLeft(); });
    }
    // Installed after the field rules, this filter sees how the year is left
    // before its leave rule runs.
    m_year->installEventFilter(this);
}

bool TotalsReport::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_year) {
        if (e->type() == QEvent::FocusOut)
            m_yearLeftForward = static_cast<QFocusEvent *>(e)->reason() == Qt::TabFocusReason;
        return QWidget::eventFilter(watched, e);
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && static_cast<QLineEdit *>(watched)->text().isEmpty())
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

void TotalsReport::prefill(int fromMonth, int toMonth, int year)
{
    m_dayFrom->setText(QStringLiteral("01"));
    m_monthFrom->setText(fmt::twoDigits(fromMonth));
    // The last day of the month; for February the 28th, the last the Arabic
    // window takes.
    const int lastDay = toMonth == 2 ? 28 : QDate(year, toMonth, 1).daysInMonth();
    m_dayTo->setText(fmt::twoDigits(lastDay));
    m_monthTo->setText(fmt::twoDigits(toMonth));
    m_year->setText(fmt::fourDigits(year));
    m_year->setFocus(Qt::OtherFocusReason);
    m_year->selectAll();
}

// ------------------------------------------------------------ range checks

bool TotalsReport::passes(std::initializer_list<ui::Check> checks)
{
    return passLeaveChecks(this, m_lang, m_redirecting, checks);
}

bool TotalsReport::arabicYearLeft()
{
    if (m_redirecting || !m_yearLeftForward)
        return true;
    const double year = fieldNumber(m_year);
    const double dayFrom = fieldNumber(m_dayFrom), monthFrom = fieldNumber(m_monthFrom);
    if (passes({{yearOutOfRange(year), tx::kYearWrongAr, m_year},
                {monthFrom == 2 && dayFrom > 28, tx::kDateWrongAr, m_dayFrom},
                {fieldNumber(m_monthTo) == 2 && fieldNumber(m_dayTo) > 28, tx::kDateWrongAr, m_dayTo},
                {!validDate(year, monthFrom, dayFrom), tx::kDateWrongAr, m_dayFrom}}))
        Fill_Report();
    return true;
}

bool TotalsReport::englishDayOrMonthLeft(QLineEdit *field, const i18n::Text &enter, const i18n::Text &invalid, int last)
{
    if (m_redirecting)
        return true;
    m_rules->reformat(field);
    const double v = fieldNumber(field);
    passes({{fieldMissing(field), enter, field}, {v < 1 || v > last, invalid, field}});
    return true;
}

bool TotalsReport::englishYearLeft()
{
    if (m_redirecting || !m_yearLeftForward)
        return true;
    const double year = fieldNumber(m_year);
    const bool firstValid = validDate(year, fieldNumber(m_monthFrom), fieldNumber(m_dayFrom));
    const bool anyEmpty = m_dayFrom->text().isEmpty() || m_monthFrom->text().isEmpty() || m_dayTo->text().isEmpty()
                          || m_monthTo->text().isEmpty();
    if (passes({{fieldMissing(m_year), tx::kEnterYear, m_year},
                {yearOutOfRange(year), tx::kInvalidYear, m_year},
                {!firstValid, tx::kInvalidDate, m_dayFrom},
                {anyEmpty, tx::kEnterDate, nullptr},
                // An invalid first date was refused above already; the check
                // keeps its place in the window's order.
                {!firstValid, tx::kFirstDateFormat, m_dayFrom},
                {!validDate(year, fieldNumber(m_monthTo), fieldNumber(m_dayTo)), tx::kLastDateFormat, m_dayTo}}))
        Fill_Report();
    return true;
}

// ------------------------------------------------------------ the report

void TotalsReport::clear_form()
{
    for (auto &line : m_cells)
        for (QLabel *cell : line)
            cell->clear();
    for (QLabel *cell : m_totals)
        cell->clear();
    m_staleWarning->clear();
}

void TotalsReport::showPageNumber(int page)
{
    m_pageNum->setText(QStringLiteral("%1").arg(page, 4, 10, QLatin1Char('0')));
}

void TotalsReport::stampPrintDate()
{
    m_printDate->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TotalsReport::runPages(const std::function<bool(bool last)> &pageDone)
{
    try {
        clear_form();
        int line = 0, page = 1;
        showPageNumber(page);
        db::Connection &c = db::Connection::app();
        QStringList stale;
        for (const int month : db::staleMonths(c, m_from, m_to, m_forYear))
            stale << i18n::monthAndYear(month, m_forYear, m_lang);
        if (!stale.isEmpty())
            m_staleWarning->setText(tx::kStaleWarning.in(m_lang).arg(stale.join(tx::kListSeparator.in(m_lang))));
        db::TotalsSum sum;
        db::TotalsReader reader(c, m_from, m_to, m_forYear);
        for (long long serial = 1; !reader.atEnd(); ++serial) {
            const db::TotalsLine l = reader.next();
            sum.add(l);
            const QString texts[kColumns] = {QString::number(serial), l.name, l.revenues, l.deductions, l.paid, l.tax};
            for (int c = 0; c < kColumns; ++c)
                m_cells[line][c]->setText(texts[c]);
            ++line;
            showPageNumber(page);
            if (line == kLines && !reader.atEnd()) {
                if (!pageDone(false))
                    return;
                clear_form();
                ++page;
                line = 0;
            }
        }
        const db::TotalsLine total = sum.shown();
        const QString totals[kColumns] = {QString(), tx::kGrandTotal.in(m_lang), total.revenues, total.deductions,
                                          total.paid, total.tax};
        for (int c = 0; c < kColumns; ++c)
            m_totals[c]->setText(totals[c]);
        pageDone(true);
    } catch (const db::Error &e) {
        statementFailed(this, e);
    }
}

void TotalsReport::Fill_Report()
{
    m_from = fmt::twoDigits(m_monthFrom->text());
    m_to = fmt::twoDigits(m_monthTo->text());
    m_forYear = fmt::fourDigits(m_year->text());
    enableWholeRangeCommands(true);
    const QString title = tx::kQuestionTitle.in(m_lang);
    // The pages answered Yes make one print job.
    PrintRun printing(this, m_lang);
    runPages([this, &title, &printing](bool last) {
        // Enter never prints: No is the default.
        const ui::MessageBox::Answer a = ui::MessageBox::question(
            this, (last ? tx::kLastPageQuestion : tx::kPrintPageQuestion).in(m_lang), title, ui::MessageBox::No);
        if (a == ui::MessageBox::Yes) {
            stampPrintDate();
            printing.addPage();
        }
        if (last) {
            if (a == ui::MessageBox::Yes)
                clear_form();
            return false;
        }
        return a != ui::MessageBox::Cancel;
    });
    printing.end();
}

QString TotalsReport::suggestedName(const char *extension) const
{
    return QStringLiteral("totals-%1-%2-%3.%4").arg(m_forYear, m_from, m_to, QLatin1String(extension));
}

int TotalsReport::lineCount() const
{
    return int(totalsLineCount(db::Connection::app(), m_from, m_to, m_forYear));
}

void TotalsReport::enableWholeRangeCommands(bool enabled)
{
    for (ui::LabelButton *b : {m_savePdf, m_saveCsv, m_printAll})
        b->setEnabled(enabled);
}

void TotalsReport::runAllPages(const std::function<bool()> &addPage)
{
    // The page on the screen comes back when every page has been run.
    QList<QLabel *> page{m_pageNum, m_staleWarning};
    for (const auto &line : m_cells)
        for (QLabel *cell : line)
            page << cell;
    for (QLabel *cell : m_totals)
        page << cell;
    QStringList shown;
    for (const QLabel *l : page)
        shown << l->text();

    stampPrintDate();
    runPages([&addPage](bool) { return addPage(); });

    for (qsizetype i = 0; i < page.size(); ++i)
        page[i]->setText(shown[i]);
}

void TotalsReport::saveAsPdf()
{
    const QString path = chooseSaveFile(this, tx::kSavePdf.in(m_lang), suggestedName("pdf"), tx::kPdfFilter.in(m_lang));
    if (path.isEmpty())
        return;
    SaveProgress progress(this, m_lang, tx::kSavePdf);
    bool ok = true;
    QString reason;
    {
        PdfDocument doc(path);
        try {
            // An empty range makes one empty page.
            progress.start(std::max(1, (lineCount() + kLines - 1) / kLines));
        } catch (const db::Error &e) {
            statementFailed(this, e);
            return;
        }
        int pages = 0;
        runAllPages([&] { return (ok = doc.addPage(this)) && progress.step(++pages); });
        ok = !progress.cancelled() && ok && doc.finish();
        reason = doc.reason();
    }
    progress.finish();
    if (!progress.cancelled())
        reportSaved(this, m_lang, path, ok, reason);
}

void TotalsReport::printAll()
{
    PrintRun printing(this, m_lang);
    runAllPages([&printing] {
        printing.addPage();
        return true;
    });
    printing.end();
}

void TotalsReport::saveAsCsv()
{
    const QString path = chooseSaveFile(this, tx::kSaveCsv.in(m_lang), suggestedName("csv"), tx::kCsvFilter.in(m_lang));
    if (path.isEmpty())
        return;
    try {
        SaveProgress progress(this, m_lang, tx::kSaveCsv);
        progress.start(lineCount());
        ReportFile f(path);
        bool ok = f.open(QIODevice::WriteOnly)
                  && writeTotalsCsv(f, db::Connection::app(), m_from, m_to, m_forYear, m_lang,
                                    [&progress](long long lines) { return progress.step(int(lines)); });
        // Cancelled: the file is not written, one of the name stays as it was.
        if (progress.cancelled())
            return;
        ok = ok && f.finish();
        progress.finish();
        reportSaved(this, m_lang, path, ok, f.reason());
    } catch (const db::Error &e) {
        statementFailed(this, e);
    }
}

} // namespace reports
