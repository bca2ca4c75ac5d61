// The detail report window on the main window and real database files: the
// field checks (in Arabic in both windows), one employee's month with the
// basic salary, the items of the language, the other figures and the Arabic
// extra general-exemption line, its revenue total as the totals report has
// it, a month longer than the table, printing and saving as PDF.

#include "reportfixture.h"

#include "data/formats.h"
#include "i18n/report_texts.h"
#include "support/files.h"
#include "support/smallfs.h"
#include "reports/detailreport.h"
#include "reports/savefile.h"
#include "reports/totalsreport.h"
#include "data/calendar.h"

#include <QDir>
#include <QFile>

#include <cerrno>

using namespace reporttest;
using ui::MessageBox;

namespace {

QString cell(const char *name, int line)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(line);
}

// Month, year and number typed and the number left: the load.
void load(const ReportWindow &w, const QString &number, const QString &month = QStringLiteral("4"),
          const QString &year = QStringLiteral("2008"))
{
    w.type(QStringLiteral("txt_month_from"), month);
    w.type(QStringLiteral("txt_year_from"), year);
    w.type(QStringLiteral("txt_emp_num"), number);
    w.leave();
}

// The pairs of a column as shown, down to its last shown line.
QList<QStringList> column(const ReportWindow &w, const char *name, const char *amount)
{
    QList<QStringList> shown;
    auto *report = static_cast<reports::DetailReport *>(w.report);
    for (int i = 0; i < report->lines(); ++i)
        if (w.shown(cell(name, i)))
            shown << QStringList{QString::number(i), w.text(cell(name, i)), w.text(cell(amount, i))};
    return shown;
}

// Employee 00007 with April's items (deductions 260) and, unless
// `withMonth` is false, his monthly record: revenue total 1700.5, deductions
// `deductions` (by default 333.33 more than the items), tax not computed.
void addAprilOf7(const ReportWindow &w, bool withMonth = true, double deductions = 593.33)
{
    w.addEmployee(QStringLiteral("00007"), QStringLiteral("Ali Hassan"), 1500);
    w.addItem(db::TypeKind::Revenue, QStringLiteral("00007"), QStringLiteral("04"), QStringLiteral("00"),
              QStringLiteral("1500.00"));
    w.addItem(db::TypeKind::Revenue, QStringLiteral("00007"), QStringLiteral("04"), QStringLiteral("03"),
              QStringLiteral("200.50"));
    w.addItem(db::TypeKind::Deduction, QStringLiteral("00007"), QStringLiteral("04"), QStringLiteral("01"),
              QStringLiteral("210.00"));
    w.addItem(db::TypeKind::Deduction, QStringLiteral("00007"), QStringLiteral("04"), QStringLiteral("03"),
              QStringLiteral("50.00"));
    if (withMonth)
        w.addMonth({QStringLiteral("00007"), QStringLiteral("04"), 1500, deductions, 100, QVariant(), 1700.5, 416.66, 0,
                    12.5});
}

} // namespace

class TstDetailReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void employeeMonth_data();
    void employeeMonth();
    void typeOfTheOtherWindowShown_data() { langRows(); }
    void typeOfTheOtherWindowShown();
    void agreesWithTheTotalsReport_data();
    void agreesWithTheTotalsReport();
    void withoutMonthlyRecord_data() { langRows(); }
    void withoutMonthlyRecord();
    void longMonthShownWhole_data() { langRows(); }
    void longMonthShownWhole();
    void fieldChecks_data();
    void fieldChecks();
    void printAndSaveAsPdf_data() { langRows(); }
    void printAndSaveAsPdf();
    void failedSaveKeepsTheEarlierFile_data() { langRows(); }
    void failedSaveKeepsTheEarlierFile();
    void windowFrame_data() { langRows(); }
    void windowFrame();
};

void TstDetailReport::initTestCase()
{
    MessageBox::setRecording(true);
    calendar::setCurrentYearForTests(2008);
}

void TstDetailReport::init()
{
    MessageBox::clearShown();
}

void TstDetailReport::employeeMonth_data()
{
    // The Arabic window shows the part of the deduction total that no item
    // explains as an extra general-exemption line, and no line when the
    // items explain all of it.
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<double>("deductions");
    QTest::addColumn<QString>("extraLine"); // empty: none
    QTest::newRow("ar") << Lang::Arabic << 593.33 << "333.33";
    QTest::newRow("en") << Lang::English << 593.33 << "";
    QTest::newRow("ar deductions as their items") << Lang::Arabic << 260.0 << "";
    QTest::newRow("ar deductions below their items") << Lang::Arabic << 200.0 << "";
}

void TstDetailReport::employeeMonth()
{
    QFETCH(Lang, lang);
    QFETCH(double, deductions);
    QFETCH(QString, extraLine);
    const bool ar = lang == Lang::Arabic;
    ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    QCOMPARE(w.report->objectName(), ar ? QStringLiteral("frm_report_details") : QStringLiteral("frm_Report_details_eng"));
    addAprilOf7(w, true, deductions);
    load(w, QStringLiteral("7"));
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(w.text(QStringLiteral("txt_emp_num")), QStringLiteral("00007"));
    QCOMPARE(w.text(QStringLiteral("txt_emp_name")), QStringLiteral("Ali Hassan"));

    // The basic pay "00" is left out: the basic salary stands in its place.
    const QList<QStringList> revenues =
        ar ? QList<QStringList>{{"0", u("المرتب الاساسى"), "1500"}, {"1", u("حوافز"), "200.5"}}
           : QList<QStringList>{{"0", "basic salary", "1500"}, {"1", "Incentives", "200.5"}};
    QCOMPARE(column(w, "lbl_erad_name", "lbl_erad_amt"), revenues);
    QList<QStringList> deductionLines =
        ar ? QList<QStringList>{{"0", u("تأمينات على الأجر الأساسى"), "210"}, {"1", u("اشتراكات صناديق المعاشات"), "50"}}
           : QList<QStringList>{{"0", "Insurance on basic pay", "210"}, {"1", "Pension fund subscriptions", "50"}};
    if (!extraLine.isEmpty())
        deductionLines << QStringList{"2", u("الاعفاء العام"), extraLine};
    QCOMPARE(column(w, "lbl_Deduction_name", "lbl_Deduction_amt"), deductionLines);

    QCOMPARE(w.text(QStringLiteral("lbl_erad_total")), QStringLiteral("1700.5"));
    QCOMPARE(w.text(QStringLiteral("lbl_deduction_total")), fmt::plainDecimal(deductions));
    QCOMPARE(w.text(QStringLiteral("lbl_tax")), QStringLiteral("0.00"));
    QStringList others;
    for (const char *name : {"lbl_actual_payed", "lbl_e3faa_3am", "lbl_profit_share", "lbl_exempt"})
        if (auto *l = w.report->findChild<QLabel *>(QString::fromLatin1(name)))
            others << l->text() << w.text(QString::fromLatin1(name) + QStringLiteral("_amt"));
    const QStringList expected = ar ? QStringList{u("المسدد فعليا للصناديق الخاصة"), "100", u("الاعفاء العام"), "416.66",
                                                  u("حصص العاملين فى الارباح"), "0", u("الاعفاء المرحل"), "12.5"}
                                    : QStringList{"Actual Paid for special boxes", "100", "general exemption", "416.66",
                                                  "profit quota", "0"};
    QCOMPARE(others, expected);
}

void TstDetailReport::typeOfTheOtherWindowShown()
{
    // A type added in the Arabic window only: its item is on the report in
    // both, by its code where this window's catalogue has no name.
    QFETCH(Lang, lang);
    const bool ar = lang == Lang::Arabic;
    ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    addAprilOf7(w);
    db::insertType(db::Connection::app(), db::TypeKind::Revenue, false, QStringLiteral("23"), u("بدل سفر خارجى"));
    w.addItem(db::TypeKind::Revenue, QStringLiteral("00007"), QStringLiteral("04"), QStringLiteral("23"),
              QStringLiteral("1500.00"));
    load(w, QStringLiteral("7"));
    const QList<QStringList> revenues = column(w, "lbl_erad_name", "lbl_erad_amt");
    QCOMPARE(revenues.size(), 3);
    QCOMPARE(revenues.last(), (QStringList{"2", ar ? u("بدل سفر خارجى") : QStringLiteral("23"), "1500"}));
}

void TstDetailReport::agreesWithTheTotalsReport_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QVariant>("masterBasic");
    QTest::addColumn<QVariant>("monthBasic");
    QTest::addColumn<QString>("basicLine");
    QTest::addColumn<QString>("total");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "the master's basic salary") << lang << QVariant(1000) << QVariant(1000) << "1000" << "1100";
        row(lang, "the month's own basic salary") << lang << QVariant(9999) << QVariant(1000) << "1000" << "1100";
        row(lang, "the month stores no basic salary") << lang << QVariant(1000) << QVariant() << "00.00" << "100";
    }
}

// One month of basic pay "00" 900 and special raises "05" 100: the revenue
// total is the sum of the lines shown, as the totals report of the month has
// it.
void TstDetailReport::agreesWithTheTotalsReport()
{
    QFETCH(Lang, lang);
    QFETCH(QVariant, masterBasic);
    QFETCH(QVariant, monthBasic);
    ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    w.addEmployee(QStringLiteral("00005"), QStringLiteral("One Month"), masterBasic);
    w.addItem(db::TypeKind::Revenue, QStringLiteral("00005"), QStringLiteral("04"), QStringLiteral("00"),
              QStringLiteral("900.00"));
    w.addItem(db::TypeKind::Revenue, QStringLiteral("00005"), QStringLiteral("04"), QStringLiteral("05"),
              QStringLiteral("100.00"));
    w.addMonth({QStringLiteral("00005"), QStringLiteral("04"), monthBasic, 0, 0, 0, 1000});
    load(w, QStringLiteral("5"));
    QTEST(w.text(cell("lbl_erad_amt", 0)), "basicLine");
    QCOMPARE(column(w, "lbl_erad_name", "lbl_erad_amt").size(), 2);
    QTEST(w.text(QStringLiteral("lbl_erad_total")), "total");

    MessageBox::setNextAnswer(MessageBox::No);
    w.main->openTotalsReport(4, 4, 2008);
    reports::TotalsReport *totals = w.main->totalsReport();
    QVERIFY(totals);
    QTRY_COMPARE(w.focused(), totals->findChild<QWidget *>(QStringLiteral("txt_year_from")));
    w.leave();
    QCOMPARE(totals->cell(0, 1)->text(), QStringLiteral("One Month"));
    QTEST(totals->cell(0, 2)->text(), "total");
}

void TstDetailReport::withoutMonthlyRecord()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    addAprilOf7(w, false);
    load(w, QStringLiteral("7"));
    QCOMPARE(w.text(cell("lbl_erad_amt", 0)), QStringLiteral("1500"));
    QVERIFY(w.shown(cell("lbl_erad_name", 1)));
    QCOMPARE(column(w, "lbl_Deduction_name", "lbl_Deduction_amt").size(), 2);
    for (const char *hidden : {"lbl_erad_total", "lbl_deduction_total", "lbl_tax", "lbl_actual_payed",
                               "lbl_actual_payed_amt", "lbl_e3faa_3am", "lbl_profit_share"})
        QVERIFY2(!w.shown(QString::fromLatin1(hidden)), hidden);

    // Another number replaces the report: nothing of employee 7 stays.
    load(w, QStringLiteral("8"));
    QCOMPARE(w.text(QStringLiteral("txt_emp_name")), QString());
    QCOMPARE(column(w, "lbl_erad_name", "lbl_erad_amt"), QList<QStringList>{});
    QCOMPARE(column(w, "lbl_Deduction_name", "lbl_Deduction_amt"), QList<QStringList>{});
}

void TstDetailReport::longMonthShownWhole()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    auto *report = static_cast<reports::DetailReport *>(w.report);
    w.addEmployee(QStringLiteral("00009"), QStringLiteral("Many Items"), 1000);
    for (int code = 3; code <= 17; ++code)
        w.addItem(db::TypeKind::Revenue, QStringLiteral("00009"), QStringLiteral("04"),
                  QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')), QStringLiteral("%1.00").arg(code));
    w.addMonth({QStringLiteral("00009"), QStringLiteral("04"), 1000, 333.33, 0, 0, 150, 416.66, 0, 0});
    load(w, QStringLiteral("9"));
    // The basic salary and fifteen items: sixteen lines, the last in view.
    QCOMPARE(report->lines(), 16);
    const QList<QStringList> shown = column(w, "lbl_erad_name", "lbl_erad_amt");
    QCOMPARE(shown.size(), 16);
    QCOMPARE(shown.last(), (QStringList{"15", lang == Lang::Arabic ? u("بدل ورديات") : "Shift allowance", "17"}));
    QVERIFY(w.report->findChild<QLabel *>(cell("lbl_erad_amt", 15))->visibleRegion().boundingRect().height() > 0);
    QCOMPARE(w.text(QStringLiteral("lbl_erad_total")), QStringLiteral("1150"));

    load(w, QStringLiteral("10"));
    QCOMPARE(report->lines(), 13);
}

void TstDetailReport::fieldChecks_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        const QString l = lang == Lang::Arabic ? QStringLiteral("ar ") : QStringLiteral("en ");
        auto row = [&](const char *what) -> QTestData & { return QTest::newRow(qPrintable(l + QLatin1String(what))) << lang; };
        row("month 13") << "txt_month_from" << "13" << u("تاريخ الشهر غير صحيح");
        row("empty month") << "txt_month_from" << "" << u("من فضلك يجب  ادخال تاريخ الشهر");
        row("month 0") << "txt_month_from" << "0" << u("من فضلك يجب  ادخال تاريخ الشهر");
        row("empty year") << "txt_year_from" << "" << u("من فضلك يجب ادخال تاريخ السنة");
        row("year 2004") << "txt_year_from" << "2004" << u("تاريخ السنة غير صحيح");
        row("year after next") << "txt_year_from" << "2010" << u("تاريخ السنة غير صحيح");
        row("empty number") << "txt_emp_num" << "" << u("من فضلك يجب ادخال رقم الموظف");
    }
}

void TstDetailReport::fieldChecks()
{
    QFETCH(Lang, lang);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    w.type(field, typed);
    w.leave();
    QCOMPARE(MessageBox::shown(), QStringList{message});
    auto *edit = w.get<QLineEdit>(field);
    QTRY_COMPARE(w.focused(), edit);
    QCOMPARE(edit->selectedText(), edit->text());
}

void TstDetailReport::printAndSaveAsPdf()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    addAprilOf7(w);
    load(w, QStringLiteral("7"));
    // The number chosen again, as by the clerk's mouse: selected, with the
    // text cursor.
    auto *number = w.get<QLineEdit>(QStringLiteral("txt_emp_num"));
    number->setFocus(Qt::MouseFocusReason);
    number->selectAll();
    QVERIFY(number->hasFocus() && number->hasSelectedText());

    const QString printed = w.pdfPath(QStringLiteral("printed.pdf"));
    reports::setPrinter(std::make_unique<reports::PdfPrinter>(printed));
    w.click(QStringLiteral("Label2"));
    QVERIFY(MessageBox::last().contains(printed));
    const QSizeF page = pdfPageSize(printed);
    QVERIFY(page.width() > page.height());

    const QString saved = w.pdfPath(QStringLiteral("detail.pdf"));
    reports::answerSaveFile(saved);
    w.click(QStringLiteral("cmd_save_pdf"));
    reports::answerSaveFileWithDialog();
    QVERIFY(MessageBox::last().contains(saved));
    for (const QString &path : {printed, saved}) {
        QCOMPARE(pdfInfo(path, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString text = pdfText(path);
        for (const QString &shown : {QStringLiteral("Ali Hassan"), QStringLiteral("1700.5"), QStringLiteral("593.33")})
            QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" not in ") + path));
        // The page holds no command of the window, no selection highlight.
        QCOMPARE(commandWordsOn(w.report, text), QStringList());
        QCOMPARE(highlightPixels(path, number), 0);
    }
    QCOMPARE(number->selectedText(), QStringLiteral("00007"));
    QVERIFY(w.shown(QStringLiteral("Label2")) && w.shown(QStringLiteral("cmd_save_pdf")));
}

// Save as PDF on a full disk says that the file could not be saved, and
// why; the earlier report of the name stays as it was, nothing beside it.
void TstDetailReport::failedSaveKeepsTheEarlierFile()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    addAprilOf7(w);
    load(w, QStringLiteral("7"));
    const QString folder = w.dir.filePath(QStringLiteral("saved"));
    testdb::SmallFs fs(folder, 256 << 10);
    if (!fs.mounted())
        QSKIP("mounting a small file system needs root");
    const QString path = QDir(folder).filePath(QStringLiteral("detail.pdf"));
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("the clerk's earlier report\n") > 0);
    earlier.close();
    QVERIFY(fs.fill());
    const QByteArray before = testfiles::hash(path);
    const QStringList beside = entries(folder);

    reports::answerSaveFile(path);
    MessageBox::clearShown();
    w.click(QStringLiteral("cmd_save_pdf"));
    reports::answerSaveFileWithDialog();

    QCOMPARE(MessageBox::shown().size(), 1);
    const QString said = MessageBox::last();
    QVERIFY2(saysWhy(said, i18n::report::kNotSaved.in(lang) + isolated(path), ENOSPC), qPrintable(said));
    QCOMPARE(testfiles::hash(path), before);
    QCOMPARE(entries(folder), beside);
}

// The report window's frame is a dialog's: a title and a close box.
void TstDetailReport::windowFrame()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    QVERIFY(clerk::titleAndCloseOnly(w.report));
}

QTEST_MAIN(TstDetailReport)
#include "tst_detail_report.moc"
