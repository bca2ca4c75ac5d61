// The slips of a month: the detail report's page of every employee with a
// monthly record of the month, in number order, in one PDF file, saved from
// the detail report window and by varneth-cli slips, read back with
// pdftotext; a month without records, the window's field checks and the
// command's refusals, none of which writes a file.

#include "reportfixture.h"

#include "i18n/report_texts.h"
#include "reports/detailreport.h"
#include "reports/savefile.h"
#include "data/calendar.h"
#include "support/cli.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace reporttest;
using ui::MessageBox;

namespace {

// April 2008 of three employees, entered out of number order, one of them
// with more items than the table has lines; a fourth has March only.
void addStaff(db::Connection &c)
{
    auto employee = [&c](const char *number, const char *name) {
        db::insertEmployee(c, {number, name, "1", "1", "14", "11", 1000, "0", "00"});
    };
    auto month = [&c](const char *number, const char *m, double basic, double revenues, double deductions, double tax) {
        db::insertMonth(c, {number, m, "2008", "0", revenues, deductions, 50, 0, 0, 416.66, tax, basic});
    };
    employee("00012", "Many Items");
    employee("00003", "Sara Mahmoud");
    employee("00001", "Ali Hassan");
    employee("00007", "Only March");
    month("00012", "04", 1000, 1150, 333.33, 7.75);
    for (int code = 3; code <= 17; ++code)
        db::insertItem(c, db::TypeKind::Revenue, db::monthKey("12", "4", "2008"),
                       QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')), QStringLiteral("%1.00").arg(code));
    month("00003", "04", 2000, 2000, 300, 41.25);
    month("00001", "04", 1500, 1700.5, 593.33, 12.5);
    db::insertItem(c, db::TypeKind::Revenue, db::monthKey("1", "4", "2008"), "03", "200.50");
    month("00007", "03", 900, 900, 100, 1);
}

// The detail report window of the language on a file holding addStaff's
// rows, the month and year typed.
struct SlipsWindow : ReportWindow {
    SlipsWindow(Lang lang, const QString &month) : ReportWindow(lang, "lbl_detail_report")
    {
        addStaff(db());
        type(QStringLiteral("txt_month_from"), month);
        type(QStringLiteral("txt_year_from"), QStringLiteral("2008"));
    }
};

// The text of each page of a PDF file.
QStringList pages(const QString &path)
{
    QStringList p = pdfText(path).split(QLatin1Char('\f'));
    if (!p.isEmpty() && p.last().trimmed().isEmpty())
        p.removeLast();
    return p;
}

// The slips of April from addStaff: a page each for employees 1, 3 and 12,
// in that order, with the name and figures of each, the whole of the long
// month, in the language.
void checkAprilSlips(const QString &path, Lang lang)
{
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QCOMPARE(pdfInfo(path, QStringLiteral("Pages")), QStringLiteral("3"));
    const QSizeF size = pdfPageSize(path);
    QVERIFY(size.width() > size.height());
    const QStringList text = pages(path);
    QCOMPARE(text.size(), 3);
    const QList<QStringList> shown{{"00001", "Ali Hassan", "1700.5", "593.33", "12.5", "200.5"},
                                   {"00003", "Sara Mahmoud", "2000", "300", "41.25"},
                                   {"00012", "Many Items", "1150", "333.33", "7.75", "17"}};
    for (int i = 0; i < 3; ++i)
        for (const QString &s : shown[i])
            QVERIFY2(text[i].contains(s), qPrintable(QStringLiteral("page %1 lacks %2:\n%3").arg(i + 1).arg(s, text[i])));
    QVERIFY(!text.join(QString()).contains(QLatin1String("Only March")));
    // Nothing of a page stays on the next: employee 3 has no items.
    QVERIFY(!text[1].contains(QLatin1String("200.5")));
    // The last of the long month's fifteen items, in the language.
    const bool en = lang == Lang::English;
    QCOMPARE(text[2].contains(QLatin1String("Shift allowance")), en);
    QCOMPARE(text[0].contains(QLatin1String("Detailed Report")), en);
}

} // namespace

class TstSlips : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void fromTheWindow_data() { langRows(); }
    void fromTheWindow();
    void monthWithoutRecords_data() { langRows(); }
    void monthWithoutRecords();
    void periodChecks_data();
    void periodChecks();
    void commandLine_data();
    void commandLine();
    void commandLineRefusals_data();
    void commandLineRefusals();

private:
    QTemporaryDir m_dir;
    QString m_db;
};

void TstSlips::initTestCase()
{
    MessageBox::setRecording(true);
    calendar::setCurrentYearForTests(2008);
    m_db = testdb::install(m_dir.filePath(QStringLiteral("بيانات")));
    db::Connection c(QStringLiteral("staff"));
    c.open(m_db);
    addStaff(c);
    c.close();
}

void TstSlips::init()
{
    MessageBox::clearShown();
}

// Typed month and year, the command: one file of the month's slips, saved
// through the progress dialog; the window shows the employee it showed
// before.
void TstSlips::fromTheWindow()
{
    QFETCH(Lang, lang);
    SlipsWindow w(lang, QStringLiteral("4"));
    QVERIFY(w.ok);
    w.type(QStringLiteral("txt_emp_num"), QStringLiteral("3"));
    w.leave();
    QCOMPARE(w.text(QStringLiteral("txt_emp_name")), QStringLiteral("Sara Mahmoud"));

    const QString path = w.pdfPath(QStringLiteral("slips.pdf"));
    reports::answerSaveFile(path);
    bool progressShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            progressShown = progressShown || (top->objectName() == QLatin1String("dlg_save_progress") && top->isVisible());
    });
    watch.start(0);
    w.click(QStringLiteral("cmd_save_slips"));
    watch.stop();
    reports::answerSaveFileWithDialog();
    QCOMPARE(MessageBox::shown(), QStringList{i18n::report::kSaved.in(lang) + isolated(path)});
    QVERIFY(progressShown);
    checkAprilSlips(path, lang);
    QCOMPARE(entries(w.dir.path()).filter(QStringLiteral("slips")), QStringList{QStringLiteral("slips.pdf")});

    QCOMPARE(w.text(QStringLiteral("txt_emp_num")), QStringLiteral("00003"));
    QCOMPARE(w.text(QStringLiteral("txt_emp_name")), QStringLiteral("Sara Mahmoud"));
    QCOMPARE(w.text(QStringLiteral("lbl_tax")), QStringLiteral("41.25"));
    QCOMPARE(static_cast<reports::DetailReport *>(w.report)->lines(), reports::DetailReport::kLines);
}

void TstSlips::monthWithoutRecords()
{
    QFETCH(Lang, lang);
    SlipsWindow w(lang, QStringLiteral("5"));
    QVERIFY(w.ok);
    const QString path = w.pdfPath(QStringLiteral("slips.pdf"));
    reports::answerSaveFile(path);
    w.click(QStringLiteral("cmd_save_slips"));
    reports::answerSaveFileWithDialog();
    QCOMPARE(MessageBox::shown(), QStringList{i18n::report::kNoSlips.in(lang)});
    QVERIFY(!QFile::exists(path));
}

void TstSlips::periodChecks_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "month 13") << lang << "13" << "2008" << "txt_month_from" << u("تاريخ الشهر غير صحيح");
        row(lang, "empty month") << lang << "" << "2008" << "txt_month_from" << u("من فضلك يجب  ادخال تاريخ الشهر");
        row(lang, "empty year") << lang << "4" << "" << "txt_year_from" << u("من فضلك يجب ادخال تاريخ السنة");
        row(lang, "year 2004") << lang << "4" << "2004" << "txt_year_from" << u("تاريخ السنة غير صحيح");
    }
}

// The month and year are checked as on leaving their fields: the first
// failure's message, the focus on its field, no file.
void TstSlips::periodChecks()
{
    QFETCH(Lang, lang);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, field);
    QFETCH(QString, message);
    ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    addStaff(w.db());
    w.get<QLineEdit>(QStringLiteral("txt_month_from"))->setText(month);
    w.get<QLineEdit>(QStringLiteral("txt_year_from"))->setText(year);
    const QString path = w.pdfPath(QStringLiteral("slips.pdf"));
    reports::answerSaveFile(path);
    w.click(QStringLiteral("cmd_save_slips"));
    reports::answerSaveFileWithDialog();
    QCOMPARE(MessageBox::shown(), QStringList{message});
    QTRY_COMPARE(w.focused(), w.get(field));
    QVERIFY(!QFile::exists(path));
}

void TstSlips::commandLine_data()
{
    QTest::addColumn<QStringList>("language");
    QTest::addColumn<Lang>("lang");
    QTest::newRow("Arabic by default") << QStringList() << Lang::Arabic;
    QTest::newRow("--lang ar") << QStringList{"--lang", "ar"} << Lang::Arabic;
    QTest::newRow("--lang en") << QStringList{"--lang", "en"} << Lang::English;
}

void TstSlips::commandLine()
{
    QFETCH(QStringList, language);
    QFETCH(Lang, lang);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("إيصالات 04.pdf"));
    const cli::Run r = cli::run(QStringList{"slips", m_db, "4", "2008", path} + language);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("saved 3 slips of 04/2008 in %1\n").arg(path));
    checkAprilSlips(path, lang);
    QCOMPARE(entries(out.path()), QStringList{QFileInfo(path).fileName()});
}

void TstSlips::commandLineRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    const QString missingFolder = m_dir.filePath(QStringLiteral("none/slips.pdf"));
    QTest::newRow("month 13") << QStringList{m_db, "13", "2008"} << 2 << "the month must be 1 to 12";
    QTest::newRow("month of letters") << QStringList{m_db, "four", "2008"} << 2 << "the month must be 1 to 12";
    QTest::newRow("year 2004") << QStringList{m_db, "4", "2004"} << 2 << "the year must be 2005 to";
    QTest::newRow("language") << QStringList{m_db, "4", "2008", "--lang", "fr"} << 2 << "--lang ar or --lang en";
    QTest::newRow("missing file") << QStringList{m_dir.filePath(QStringLiteral("none.mdb")), "4", "2008"} << 2
                                  << "cannot use";
    QTest::newRow("month without records") << QStringList{m_db, "5", "2008"} << 1
                                           << "no employee has a monthly record of 05/2008";
    QTest::newRow("output folder missing")
        << QStringList{m_db, "4", "2008", "--out", missingFolder} << 1
        << QStringLiteral("%1 was not written: ").arg(missingFolder);
}

// One line on standard error, nothing on standard output, no file.
void TstSlips::commandLineRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, said);
    QTemporaryDir out;
    QString path = out.filePath(QStringLiteral("slips.pdf"));
    // The output goes at its place in the arguments: after the year.
    if (const qsizetype at = args.indexOf(QStringLiteral("--out")); at >= 0) {
        path = args[at + 1];
        args.remove(at, 2);
    }
    args.insert(3, path);
    const cli::Run r = cli::run(QStringList{"slips"} + args);
    QCOMPARE(r.status, status);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(entries(out.path()), QStringList());
}

QTEST_MAIN(TstSlips)
#include "tst_slips.moc"
