#include "reports/detailreport.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/records.h"
#include "find/finder.h"
#include "i18n/report_texts.h"
#include "reports/cellgrid.h"
#include "reports/printer.h"
#include "reports/reportwindow.h"
#include "reports/savefile.h"
#include "ui/checks.h"
#include "ui/dialogs.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/geometry.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>

namespace reports {

namespace tx = i18n::report;
using i18n::Lang;

namespace {

// Columns: revenue name and amount, deduction name and amount, other figure
// name and amount, tax.
enum Column { RevenueName, RevenueAmount, DeductionName, DeductionAmount, OtherName, OtherAmount, Tax };
const QList<int> kWidths{2900, 1450, 2900, 1450, 2900, 1450, 1300};
constexpr int kHeaderHeight = 500, kLineHeight = 400, kTotalsHeight = 450;
// The totals line sits below any number of item lines.
constexpr int kTotalsRow = 1000;

// An amount shown by itself: "0.00" when empty.
QString amountText(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0.00") : fmt::plainDecimal(db::Rowset::asNumber(v));
}

} // namespace

DetailReport::DetailReport(Lang lang, QWidget *parent) : QWidget(parent, ui::dialogFlags()), m_lang(lang)
{
    setWindowTitle(i18n::kReportDetail.in(lang));
    build();
    registerFields();
    resize(ui::px(14835), ui::px(10005));
}

void DetailReport::build()
{
    auto *page = new QVBoxLayout(this);
    QLabel *logo = setUpReportWindow(this, tx::kDetailName, m_lang);

    auto *top = new QHBoxLayout;
    QLabel *title = reportCaption(this, QStringLiteral("lbl_title"), tx::kDetailTitle.in(m_lang), 15);
    title->setAlignment(Qt::AlignCenter);
    top->addWidget(logo);
    top->addWidget(title, 1);
    top->addSpacing(logo->width());
    page->addLayout(top);

    auto field = [this](const char *name, int twips) {
        QLineEdit *e = ui::textBox(this, QString::fromLatin1(name));
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(ui::px(twips));
        return e;
    };
    m_month = field("txt_month_from", 500);
    m_month->setMaxLength(2);
    m_year = field("txt_year_from", 800);
    m_year->setMaxLength(4);
    m_number = field("txt_emp_num", 900);
    m_finder = new find::EmployeeFinder(m_number, m_lang, i18n::sectorItems().in(m_lang));
    m_name = field("txt_emp_name", 4000);
    m_name->setReadOnly(true);
    // The day field of the window plays no part.
    QLineEdit *day = field("txt_day_from", 500);
    day->hide();

    auto *fields = new QHBoxLayout;
    fields->addStretch(1);
    fields->addWidget(reportCaption(this, QStringLiteral("lbl_date"), tx::kDate.in(m_lang)));
    fields->addWidget(m_month);
    fields->addWidget(m_year);
    fields->addSpacing(ui::px(600));
    fields->addWidget(reportCaption(this, QStringLiteral("lbl_emp_num"), tx::kEmpNum.in(m_lang)));
    fields->addWidget(m_number);
    fields->addWidget(m_finder->button());
    fields->addSpacing(ui::px(600));
    fields->addWidget(reportCaption(this, QStringLiteral("lbl_emp_name"), tx::kEmpName.in(m_lang)));
    fields->addWidget(m_name);
    fields->addStretch(1);
    page->addSpacing(ui::px(150));
    page->addLayout(fields);
    page->addSpacing(ui::px(300));

    m_grid = new CellGrid(kWidths, this);
    m_grid->addRow(0, kHeaderHeight);
    const i18n::Text *headers[] = {&tx::kRevenueColumn, &tx::kAmountColumn, &tx::kDeductionColumn, &tx::kAmountColumn,
                                   &tx::kOtherColumn,   &tx::kAmountColumn, &tx::kTax};
    QFont bold = font();
    bold.setBold(true);
    for (int c = 0; c < int(std::size(headers)); ++c)
        m_grid->addCell(0, c, QStringLiteral("lbl_header_%1").arg(c), headers[c]->in(m_lang))->setFont(bold);
    for (int i = 0; i < kLines; ++i)
        addLine();

    // The other figures on lines 0 to 3 (the carried exemption in the Arabic
    // window only).
    const char *otherNames[] = {"lbl_actual_payed", "lbl_e3faa_3am", "lbl_profit_share", "lbl_exempt"};
    for (int i = 0; i < (arabic() ? 4 : 3); ++i) {
        const QString name = QString::fromLatin1(otherNames[i]);
        m_otherName << m_grid->addCell(i + 1, OtherName, name);
        m_otherAmount << m_grid->addCell(i + 1, OtherAmount, name + QStringLiteral("_amt"));
    }

    m_grid->addRow(kTotalsRow, kTotalsHeight);
    QLabel *total = m_grid->addCell(kTotalsRow, RevenueName, QStringLiteral("lbl_total"), tx::kTotal.in(m_lang));
    total->setFont(bold);
    total->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    m_revenueTotal = m_grid->addCell(kTotalsRow, RevenueAmount, QStringLiteral("lbl_erad_total"));
    m_deductionTotal = m_grid->addCell(kTotalsRow, DeductionAmount, QStringLiteral("lbl_deduction_total"));
    m_tax = m_grid->addCell(kTotalsRow, Tax, QStringLiteral("lbl_tax"));

    auto *table = new QHBoxLayout;
    table->addStretch(1);
    table->addWidget(m_grid);
    table->addStretch(1);
    page->addLayout(table);
    page->addStretch(1);

    auto *commands = new QHBoxLayout;
    ui::LabelButton *print = reportCommand(this, QStringLiteral("Label2"), tx::kPrint.in(m_lang));
    ui::LabelButton *back = reportCommand(this, QStringLiteral("Label10"), tx::kBack.in(m_lang));
    ui::LabelButton *pdf = reportCommand(this, QStringLiteral("cmd_save_pdf"), tx::kSavePdf.in(m_lang));
    ui::LabelButton *slips = reportCommand(this, QStringLiteral("cmd_save_slips"), tx::kSaveSlips.in(m_lang));
    commands->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{print, pdf, slips, back}) {
        commands->addWidget(w);
        commands->addSpacing(ui::px(900));
    }
    commands->addStretch(1);
    page->addLayout(commands);
    connect(print, &ui::LabelButton::clicked, this, &DetailReport::printPage);
    connect(pdf, &ui::LabelButton::clicked, this, &DetailReport::saveAsPdf);
    connect(slips, &ui::LabelButton::clicked, this, &DetailReport::saveSlips);
    connect(back, &ui::LabelButton::clicked, this, [this] { goBack(this); });
    clear();
}

void DetailReport::addLine()
{
    const int line = lines();
    const int row = line + 1;
    m_grid->addRow(row, kLineHeight);
    auto cell = [&](int column, const char *name) {
        return m_grid->addCell(row, column, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(line));
    };
    m_revenueName << cell(RevenueName, "lbl_erad_name");
    m_revenueAmount << cell(RevenueAmount, "lbl_erad_amt");
    m_deductionName << cell(DeductionName, "lbl_Deduction_name");
    m_deductionAmount << cell(DeductionAmount, "lbl_Deduction_amt");
    for (QLabel *l : {m_revenueName.last(), m_revenueAmount.last(), m_deductionName.last(), m_deductionAmount.last()})
        l->hide();
}

void DetailReport::ensureLines(int count)
{
    while (lines() < count)
        addLine();
}

void DetailReport::registerFields()
{
    m_rules = new ui::FieldRules(this);
    m_rules->add(m_month, ui::FieldKind::TwoDigit);
    m_rules->add(m_year, ui::FieldKind::Year);
    m_rules->add(m_number, ui::FieldKind::EmployeeNumber);
    m_rules->add(m_name, ui::FieldKind::Display);
    m_rules->setOrder({m_month, m_year, m_number, m_name});
    m_rules->onLeave(m_month, [this] { return monthLeft(); });
    m_rules->onLeave(m_year, [this] { return yearLeft(); });
    m_rules->onLeave(m_number, [this] { return numberLeft(); });
    m_finder->leaveBy(*m_rules);
}

// ------------------------------------------------------------ field checks

bool DetailReport::passes(std::initializer_list<ui::Check> checks)
{
    return passLeaveChecks(this, m_lang, m_redirecting, checks);
}

bool DetailReport::monthPasses()
{
    m_rules->reformat(m_month);
    const double month = fieldNumber(m_month);
    return passes(
        {{fieldMissing(m_month), tx::kEnterMonthAr, m_month}, {month < 1 || month > 12, tx::kMonthWrongAr, m_month}});
}

bool DetailReport::yearPasses()
{
    return passes({{fieldMissing(m_year), tx::kEnterYearAr, m_year},
                   {yearOutOfRange(fieldNumber(m_year)), tx::kYearWrongAr, m_year}});
}

bool DetailReport::monthLeft()
{
    if (!m_redirecting)
        monthPasses();
    return true;
}

bool DetailReport::yearLeft()
{
    if (!m_redirecting)
        yearPasses();
    return true;
}

bool DetailReport::numberLeft()
{
    if (m_redirecting)
        return true;
    passes({{fieldMissing(m_number), tx::kEnterNumberAr, m_number}});
    clear();
    load_emp_data();
    return true;
}

// ------------------------------------------------------------ the report

void DetailReport::fill(QLabel *cell, const QString &text)
{
    cell->setText(text);
    cell->show();
}

void DetailReport::clear()
{
    m_grid->removeRows(kLines + 1, lines() + 1);
    m_revenueName.resize(kLines);
    m_revenueAmount.resize(kLines);
    m_deductionName.resize(kLines);
    m_deductionAmount.resize(kLines);
    for (const QList<QLabel *> *cells : {&m_revenueName, &m_revenueAmount, &m_deductionName, &m_deductionAmount,
                                         &m_otherName, &m_otherAmount})
        for (QLabel *l : *cells) {
            l->clear();
            l->hide();
        }
    for (QLabel *l : {m_revenueTotal, m_deductionTotal, m_tax}) {
        l->clear();
        l->hide();
    }
}

void DetailReport::load_emp_data()
{
    try {
        loadMonth();
    } catch (const db::Error &e) {
        statementFailed(this, e);
    }
}

void DetailReport::loadMonth()
{
    const db::MonthKey key = db::monthKey(m_number->text(), m_month->text(), m_year->text());
    const bool english = !arabic();
    db::Connection &c = db::Connection::app();

    // A number not on file shows no name, never the one of the employee
    // shown before.
    m_name->clear();
    QVariant masterSalary;
    db::Rowset employee = db::findEmployee(c, key.employee);
    const bool onFile = !employee.atEnd();
    if (onFile) {
        m_name->setText(employee.text(QStringLiteral("emp_name")));
        masterSalary = employee.field(QStringLiteral("basic_sal"));
    }
    employee.close();

    // The revenue items from line 1, added up in whole cents. The basic
    // pay "00" is left out: the basic salary on line 0 stands in its place.
    int line = 1;
    long long revenueCents = 0;
    db::Rowset revenues = db::itemsWithNames(c, db::TypeKind::Revenue, english, key);
    for (; !revenues.atEnd(); revenues.next()) {
        if (revenues.text(QStringLiteral("erad_code")) == QLatin1String("00"))
            continue;
        const QVariant amount = revenues.field(QStringLiteral("erad_amt"));
        ensureLines(line + 1);
        fill(m_revenueName[line], db::itemName(revenues, db::TypeKind::Revenue));
        fill(m_revenueAmount[line], amountText(amount));
        revenueCents += fmt::cents(db::Rowset::asNumber(amount));
        ++line;
    }
    revenues.close();

    // The deduction items, added up in whole cents.
    line = 0;
    long long shownCents = 0;
    db::Rowset deductions = db::itemsWithNames(c, db::TypeKind::Deduction, english, key);
    for (; !deductions.atEnd(); deductions.next()) {
        const QVariant amount = deductions.field(QStringLiteral("este_amt"));
        ensureLines(line + 1);
        fill(m_deductionName[line], db::itemName(deductions, db::TypeKind::Deduction));
        fill(m_deductionAmount[line], amountText(amount));
        shownCents += fmt::cents(db::Rowset::asNumber(amount));
        ++line;
    }
    deductions.close();

    // Line 0 of the revenues: the basic salary stored with the month, the
    // master record's for a month not on record.
    db::Rowset month = db::findMonth(c, key);
    const bool onRecord = !month.atEnd();
    const QVariant salary = onRecord ? month.field(QStringLiteral("basic_sal")) : masterSalary;
    if (onFile || onRecord) {
        fill(m_revenueName[0], tx::kBasicSalaryLine.in(m_lang));
        fill(m_revenueAmount[0],
             salary.isNull() ? QStringLiteral("00.00") : fmt::plainDecimal(db::Rowset::asNumber(salary)));
    }
    if (!onRecord)
        return;
    // The revenue total is the sum of the lines shown.
    revenueCents += fmt::cents(db::Rowset::asNumber(salary));
    fill(m_revenueTotal, fmt::plainDecimal(double(revenueCents) / 100));
    const QVariant deductionTotal = month.field(QStringLiteral("este_tot"));
    fill(m_deductionTotal, amountText(deductionTotal));
    fill(m_tax, amountText(month.field(QStringLiteral("tax"))));
    const i18n::Text *names[] = {&tx::kPaidLine, &tx::kGeneralExemptionLine, &tx::kProfitLine, &tx::kCarriedLine};
    const char *columns[] = {"actual_payed", "free_section", "profit_share", "exempt"};
    for (int i = 0; i < int(m_otherName.size()); ++i) {
        fill(m_otherName[i], names[i]->in(m_lang));
        fill(m_otherAmount[i], amountText(month.field(QString::fromLatin1(columns[i]))));
    }
    // The Arabic window shows the part of the deduction total that no
    // item explains as the general exemption.
    const long long totalCents = fmt::cents(db::Rowset::asNumber(deductionTotal));
    if (arabic() && totalCents > shownCents) {
        ensureLines(line + 1);
        fill(m_deductionName[line], tx::kGeneralExemptionLine.in(m_lang));
        fill(m_deductionAmount[line], fmt::plainDecimal(double(totalCents - shownCents) / 100));
    }
    month.close();
}

void DetailReport::printPage()
{
    printWindow(this, m_lang);
}

void DetailReport::saveAsPdf()
{
    const QString suggested = QStringLiteral("detail-%1-%2-%3.pdf")
                                  .arg(fmt::fiveDigits(m_number->text()), fmt::fourDigits(m_year->text()),
                                       fmt::twoDigits(m_month->text()));
    const QString path = chooseSaveFile(this, tx::kSavePdf.in(m_lang), suggested, tx::kPdfFilter.in(m_lang));
    if (path.isEmpty())
        return;
    PdfDocument doc(path);
    const bool ok = doc.addPage(this) && doc.finish();
    reportSaved(this, m_lang, path, ok, doc.reason());
}

QStringList DetailReport::slipNumbers(const QString &month, const QString &year)
{
    QStringList numbers;
    db::Rowset r = db::monthEmployees(db::Connection::app(), month, year);
    for (; !r.atEnd(); r.next())
        numbers << r.text(0);
    return numbers;
}

bool DetailReport::addSlips(PrintedPages &pages, const QString &month, const QString &year, const QStringList &numbers,
                            const std::function<bool(int)> &step)
{
    m_month->setText(month);
    m_year->setText(year);
    for (int done = 0; done < int(numbers.size());) {
        m_number->setText(numbers[done]);
        clear();
        loadMonth();
        if (!pages.addPage(this))
            return false;
        ++done;
        if (step && !step(done))
            return false;
    }
    return true;
}

void DetailReport::saveSlips()
{
    if (!monthPasses() || !yearPasses())
        return;
    const QString month = fmt::twoDigits(m_month->text()), year = fmt::fourDigits(m_year->text());
    QStringList numbers;
    try {
        numbers = slipNumbers(month, year);
    } catch (const db::Error &e) {
        statementFailed(this, e);
        return;
    }
    if (numbers.isEmpty()) {
        ui::MessageBox::information(this, tx::kNoSlips.in(m_lang));
        return;
    }
    const QString path = chooseSaveFile(this, tx::kSaveSlips.in(m_lang), QStringLiteral("slips-%1-%2.pdf").arg(year, month),
                                        tx::kPdfFilter.in(m_lang));
    if (path.isEmpty())
        return;

    const QString shownNumber = m_number->text();
    SaveProgress progress(this, m_lang, tx::kSaveSlips);
    progress.start(int(numbers.size()));
    bool ok = false;
    QString reason;
    std::optional<db::Error> failure;
    {
        PdfDocument doc(path);
        try {
            ok = addSlips(doc, month, year, numbers, [&progress](int done) { return progress.step(done); });
        } catch (const db::Error &e) {
            failure = e;
        }
        // Stopped or failed: the document ends without finish(), no file.
        ok = ok && !failure && doc.finish();
        reason = doc.reason();
    }
    progress.finish();

    // The employee shown before comes back.
    m_number->setText(shownNumber);
    m_name->clear();
    clear();
    if (!shownNumber.isEmpty())
        load_emp_data();
    if (failure)
        statementFailed(this, *failure);
    else if (!progress.cancelled())
        reportSaved(this, m_lang, path, ok, reason);
}

} // namespace reports
