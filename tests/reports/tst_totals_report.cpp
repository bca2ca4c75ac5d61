// The totals report window on the main window and real database files: the
// range checks of each language, the paging with its questions, the figures
// of each line, printing and saving as PDF and CSV, opening prefilled and
// going back.

#include "reportfixture.h"

#include "data/formats.h"
#include "support/files.h"
#include "support/smallfs.h"
#include "i18n/report_texts.h"
#include "reports/savefile.h"
#include "reports/totalsreport.h"
#include "data/calendar.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QPrinterInfo>
#include <QTimer>

#include <cerrno>

using namespace reporttest;
using ui::MessageBox;

namespace {

// Both questions are in Arabic in either language of the window; the English rows expect these
// same texts.
const QString kLastPage = u("هذه اخر صفحة فى التقرير هل تريد طباعتها؟");
const QString kPage = u("هل تريد طباعة هذه الصفحة؟");

// What stands in the way of a file being written.
enum class Fault {
    FullDisk,       // a small file system with no room left
    ReadOnlyFolder, // a small file system mounted read-only
    FolderOfTheName,
    FileAsFolder, // a file where a folder of the path should be
};

// Builds the object name of a cell, such as lbl_Tax_14. Lines count from 0, so the 15 lines of a
// page are 0 to 14, one less than the serial shown on the first page.
QString cellName(const char *column, int line)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(column)).arg(line);
}

// Employees 1 to n, entered from the last to the first, each with a January
// record of basic salary 1000 + number.
void addEmployees(const ReportWindow &w, int n)
{
    // Entry runs backwards, so a report in the order of numbers cannot be a by-product of the
    // order of entry.
    for (int i = n; i >= 1; --i) {
        const QString number = fmt::fiveDigits(i);
        // The master salary of 500 differs from the monthly 1000 + i on purpose of the check: a
        // line showing 1001 for employee 1 proves that the monthly record was read.
        w.addEmployee(number, QStringLiteral("Employee %1").arg(i, 2, 10, QLatin1Char('0')), 500);
        w.addMonth({number, QStringLiteral("01"), 1000 + i, 400, 10, 50});
    }
}

// The range typed field by field as far as the year, then the year typed and
// left: the start of the report.
void runReport(const ReportWindow &w, const QStringList &range)
{
    // The order matches the first four entries of range: first day, first month, last day, last
    // month. The fifth entry is the year, so a range must hold five strings.
    const char *fields[] = {"txt_day_from", "txt_month_from", "txt_day_to", "txt_month_to"};
    for (int i = 0; i < 4; ++i)
        w.get<QLineEdit>(QString::fromLatin1(fields[i]))->setText(range[i]);
    // The four fields before are filled by setText, without keys or a change of focus. Only the
    // year is typed and left, and leaving it sets off the checks, the report and its questions.
    // Answers must therefore be set before this function is called.
    w.type(QStringLiteral("txt_year_from"), range[4]);
    w.leave();
}

// Employees 1 to n with their January records, and the report of January
// 2008 started.
void januaryOf(const ReportWindow &w, int n)
{
    addEmployees(w, n);
    runReport(w, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("01"),
                  QStringLiteral("2008")});
}

// The six cells of a line as shown.
QStringList line(const ReportWindow &w, int at)
{
    // The cells come in the order of the columns on the page. The employee number is not among
    // them, because the window does not show it; the CSV test adds it by itself.
    QStringList cells;
    for (const char *c : {"lbl_serial", "lbl_Name", "lbl_Revenues", "lbl_Deductions", "lbl_Boxes", "lbl_Tax"})
        cells << w.text(cellName(c, at));
    return cells;
}

// A small reader of CSV text: quoted fields, doubled quotes, CRLF lines.
QList<QStringList> parseCsv(const QString &text)
{
    // A row is added only when its line feed is reached, so text after the last line break is not
    // returned. A count of rows thus also shows that the last line was ended.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Within quotes, two quotes in a row stand for one: the second is taken and the index
            // moves past it, so it cannot be mistaken for the closing quote. The field "a""b" is
            // read as a"b.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r')) {
            // Outside quotes the carriage return is dropped and the line feed alone ends the row.
            // Inside quotes both are kept as part of the field, by the branch above.
            continue;
        } else if (c == QLatin1Char('\n')) {
            rows << (row << field);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

} // namespace

// Lets Fault be a column type of the test data.
Q_DECLARE_METATYPE(Fault)

class TstTotalsReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void pagesAndQuestions_data();
    void pagesAndQuestions();
    // Tests whose rows differ only in the language share langRows() for their data and read the
    // column lang.
    void enterOnAPageQuestionPrintsNothing_data() { langRows(); }
    void enterOnAPageQuestionPrintsNothing();
    void lineFigures_data() { langRows(); }
    void lineFigures();
    void rangeChecksOnLeavingTheYear_data();
    void rangeChecksOnLeavingTheYear();
    void englishFieldChecks_data();
    void englishFieldChecks();
    void arabicEnterInAnEmptyDayStays();
    void printedPageIsALandscapePdfWithTheNames_data() { langRows(); }
    void printedPageIsALandscapePdfWithTheNames();
    void withoutAPrinterOneRunMakesOnePdf_data() { langRows(); }
    void withoutAPrinterOneRunMakesOnePdf();
    void withoutAPrinterAFailedPdfIsSaid_data();
    void withoutAPrinterAFailedPdfIsSaid();
    void saveAsPdfWritesEveryPage_data() { langRows(); }
    void saveAsPdfWritesEveryPage();
    void csvEqualsTheReportLines_data() { langRows(); }
    void csvEqualsTheReportLines();
    void saveDialogFrame_data() { langRows(); }
    void saveDialogFrame();
    void saveShowsProgressAndCancels_data();
    void saveShowsProgressAndCancels();
    void failedSaveKeepsTheEarlierFile_data();
    void failedSaveKeepsTheEarlierFile();
    void openPrefilledFromTheMainWindow_data() { langRows(); }
    void openPrefilledFromTheMainWindow();
    void backReturnsToTheMainWindow();
    void staleMonthsWarnOnTheFirstPage_data();
    void staleMonthsWarnOnTheFirstPage();
    void printAllIsOneJobWithGrandTotals_data() { langRows(); }
    void printAllIsOneJobWithGrandTotals();

private:
    // Holds printed.pdf and the settings folder of the save dialogue for the whole run. Files that
    // belong to one window go into that window's own folder instead.
    QTemporaryDir m_out;
};

void TstTotalsReport::initTestCase()
{
    // The desktop's save dialogue keeps its settings in a folder of the
    // test's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_out.filePath(QStringLiteral("config"))));
    // While recording is on, questions and messages are noted in MessageBox::shown() and answered
    // with the answer set beforehand, so no box stops the test.
    MessageBox::setRecording(true);
    // The year checks depend on the current year. Held at 2008, the rows for 2004 and 2010 keep
    // their meaning whatever the clock says.
    calendar::setCurrentYearForTests(2008);
}

// The recorded messages, the next answer and the printer are shared by the whole program and
// changed by many tests, so each test function and data row starts from the same state: recording
// on, nothing shown, No as the answer, printing into printed.pdf.
void TstTotalsReport::init()
{
    MessageBox::setRecording(true);
    MessageBox::clearShown();
    MessageBox::setNextAnswer(MessageBox::No);
    reports::setPrinter(std::make_unique<reports::PdfPrinter>(m_out.filePath(QStringLiteral("printed.pdf"))));
    // With the file of the test before removed, the absence of printed.pdf proves that the present
    // test printed nothing.
    QFile::remove(m_out.filePath(QStringLiteral("printed.pdf")));
}

// The row sizes sit on the edge of a page of 15 lines: 15 employees just fill one page, and the
// sixteenth starts a second.
void TstTotalsReport::pagesAndQuestions_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<int>("employees");
    // The answer travels as an int and is turned back into a MessageBox::Answer in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("firstLine");
    QTest::addColumn<QString>("serialOnLine14");
    const QStringList first{QStringLiteral("1"), QStringLiteral("Employee 01"), QStringLiteral("1001"),
                            QStringLiteral("400"), QStringLiteral("10"), QStringLiteral("50")};
    const QStringList sixteenth{QStringLiteral("16"), QStringLiteral("Employee 16"), QStringLiteral("1016"),
                                QStringLiteral("400"), QStringLiteral("10"), QStringLiteral("50")};
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        const QString l = lang == Lang::Arabic ? QStringLiteral("ar ") : QStringLiteral("en ");
        QTest::newRow(qPrintable(l + "15: one page, last-page question only"))
            << lang << 15 << int(MessageBox::No) << QStringList{kLastPage} << QStringLiteral("0001") << first
            << QStringLiteral("15");
        // The second page holds employee 16 alone, so its last line must be empty; a 15 there
        // would be left over from the first page.
        QTest::newRow(qPrintable(l + "16, No: page 0002 starts with serial 16"))
            << lang << 16 << int(MessageBox::No) << QStringList{kPage, kLastPage} << QStringLiteral("0002")
            << sixteenth << QString();
        // Cancel ends the run at the first question. The question of the last page is therefore
        // not asked, and page 0001 stays with all its 15 lines.
        QTest::newRow(qPrintable(l + "16, Cancel: the first page stays"))
            << lang << 16 << int(MessageBox::Cancel) << QStringList{kPage} << QStringLiteral("0001") << first
            << QStringLiteral("15");
    }
}

void TstTotalsReport::pagesAndQuestions()
{
    QFETCH(Lang, lang);
    QFETCH(int, employees);
    QFETCH(int, answer);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    addEmployees(w, employees);
    // The same answer serves every question of the run: with No, both the page question and the
    // last-page question are declined.
    MessageBox::setNextAnswer(MessageBox::Answer(answer));
    runReport(w, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("12"),
                  QStringLiteral("2008")});
    QTEST(MessageBox::shown(), "questions");
    QTEST(w.text(QStringLiteral("lbl_page_num1")), "page");
    QTEST(line(w, 0), "firstLine");
    QTEST(w.text(cellName("lbl_serial", 14)), "serialOnLine14");
    // Neither No nor Cancel may start a print job.
    QVERIFY(!QFile::exists(m_out.filePath(QStringLiteral("printed.pdf"))));
}

// The questions shown as boxes, each answered by the clerk's Enter.
void TstTotalsReport::enterOnAPageQuestionPrintsNothing()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    addEmployees(w, 16);
    QStringList asked;
    QTimer enter;
    // A real box runs its own event loop inside runReport, so the test cannot press Enter after
    // the call. The timer fires within that loop, finds the box on top, notes its text and answers
    // it; the next firing deals with the next box.
    connect(&enter, &QTimer::timeout, this, [&asked] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            asked << box->text();
            // The key goes to the widget with the focus, as it would for the clerk, so the outcome
            // depends on which button has the focus. The box itself is the fallback when nothing
            // in it has the focus.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        }
    });
    enter.start(20);
    // Real boxes are wanted only while the report runs; recording is on again before the results
    // are compared.
    MessageBox::setRecording(false);
    runReport(w, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("01"),
                  QStringLiteral("2008")});
    MessageBox::setRecording(true);
    enter.stop();
    QCOMPARE(asked, (QStringList{kPage, kLastPage}));
    QVERIFY(!QFile::exists(m_out.filePath(QStringLiteral("printed.pdf"))));
    // Page 0002 on the screen shows that Enter went on to the next page, as No does, and did not
    // stop the run like Cancel.
    QCOMPARE(w.text(QStringLiteral("lbl_page_num1")), QStringLiteral("0002"));
}

// Checks which records make up a line. Three employees are entered: one with three months in the
// range and one outside it, one without a usable item, and one with records of another year only.
// The report is then run twice on the same window, for three months and for one.
void TstTotalsReport::lineFigures()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    // Master basic salary 9999; the months hold 1500 each. Revenue items:
    // the basic pay "00" (left out), 200 in February, 50.5 in April (out of
    // a January-to-March range).
    w.addEmployee(QStringLiteral("00003"), QStringLiteral("Three Months"), 9999);
    // Three months give deductions of 3 x 400.5 = 1201.5 and tax of 3 x 100.1 = 300.3. The empty
    // QVariant stands for a paid amount that was not stored, and it counts as 0.00.
    for (const char *m : {"01", "02", "03"})
        w.addMonth({QStringLiteral("00003"), QString::fromLatin1(m), 1500, 400.5, QVariant(), 100.1});
    // April lies outside the range. Each of its ones would show at once, for example as deductions
    // of 1202.5.
    w.addMonth({QStringLiteral("00003"), QStringLiteral("04"), 1500, 1, 1, 1});
    // Counting this item would add the basic salary of January twice. Revenue is 3 x 1500 + 200 =
    // 4700; with the item it would be 6200.
    w.addItem(db::TypeKind::Revenue, QStringLiteral("00003"), QStringLiteral("01"), QStringLiteral("00"),
              QStringLiteral("1500.00"));
    w.addItem(db::TypeKind::Revenue, QStringLiteral("00003"), QStringLiteral("02"), QStringLiteral("03"),
              QStringLiteral("200.00"));
    w.addItem(db::TypeKind::Revenue, QStringLiteral("00003"), QStringLiteral("04"), QStringLiteral("04"),
              QStringLiteral("50.50"));
    // No revenue items of a month on record: his basic salary is his
    // revenue. January's item has no monthly record beside it and stays out.
    w.addEmployee(QStringLiteral("00001"), QStringLiteral("No Items"), 2000);
    // Only the salary is given here, and the other figures are expected as 0.00.
    w.addMonth({QStringLiteral("00001"), QStringLiteral("02"), 2000});
    // Were this item counted, the revenue would read 2075 and not 2000.
    w.addItem(db::TypeKind::Revenue, QStringLiteral("00001"), QStringLiteral("01"), QStringLiteral("03"),
              QStringLiteral("75.00"));
    // Another year only: not on the report.
    w.addEmployee(QStringLiteral("00002"), QStringLiteral("Other Year"), 100);
    Month other{QStringLiteral("00002"), QStringLiteral("02"), 100, 1, 1, 1};
    other.year = QStringLiteral("2007");
    w.addMonth(other);

    runReport(w, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("03"),
                  QStringLiteral("2008")});
    QCOMPARE(MessageBox::shown(), QStringList{kLastPage});
    QCOMPARE(line(w, 0), (QStringList{"1", "No Items", "2000", "0.00", "0.00", "0.00"}));
    QCOMPARE(line(w, 1), (QStringList{"2", "Three Months", "4700", "1201.5", "0.00", "300.3"}));
    // An empty third line shows that the employee with records of 2007 only was left out, although
    // he is in the master table.
    QCOMPARE(w.text(cellName("lbl_Name", 2)), QString());

    // One month: that month's basic salary once.
    MessageBox::clearShown();
    // The second run narrows the range to January. Employee 1 has an item but no monthly record
    // there, so he drops out and employee 3 moves up to serial 1.
    runReport(w, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("01"),
                  QStringLiteral("2008")});
    QCOMPARE(line(w, 0), (QStringList{"1", "Three Months", "1500", "400.5", "0.00", "100.1"}));
    // The second line was filled by the run before; it must have been cleared.
    QCOMPARE(w.text(cellName("lbl_Name", 1)), QString());
}

// The same range can pass in one language and fail in the other, so the rows are written out for
// each. In Arabic one message covers both dates and one covers the year; in English the first
// date, the last date, a wrong year and a missing year each have their own words.
void TstTotalsReport::rangeChecksOnLeavingTheYear_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QStringList>("range");
    QTest::addColumn<QString>("message"); // empty: the report runs
    QTest::addColumn<QString>("focus");   // the field that takes the focus
    const QString date = u("يجب ادخال التاريخ بطريقة صحيحة");
    const QString year = u("تاريخ السنة غير صحيح");
    const Lang ar = Lang::Arabic, en = Lang::English;
    QTest::newRow("ar whole year") << ar << QStringList{"01", "01", "31", "12", "2008"} << QString() << QString();
    // The Arabic window refuses 29 February even in 2008, a leap year, whether it is the first or
    // the last day. The English window accepts it, as its own row below shows.
    QTest::newRow("ar 29 February first, leap year") << ar << QStringList{"29", "02", "28", "02", "2008"} << date
                                                    << "txt_day_from";
    QTest::newRow("ar 29 February last, leap year") << ar << QStringList{"01", "02", "29", "02", "2008"} << date
                                                   << "txt_day_to";
    QTest::newRow("ar 31 April first") << ar << QStringList{"31", "04", "30", "04", "2008"} << date << "txt_day_from";
    QTest::newRow("ar empty first day") << ar << QStringList{"", "04", "30", "04", "2008"} << date << "txt_day_from";
    QTest::newRow("ar 2004") << ar << QStringList{"01", "01", "31", "12", "2004"} << year << "txt_year_from";
    QTest::newRow("ar year after next") << ar << QStringList{"01", "01", "31", "12", "2010"} << year << "txt_year_from";
    QTest::newRow("ar no year") << ar << QStringList{"01", "01", "31", "12", ""} << year << "txt_year_from";
    QTest::newRow("en whole year") << en << QStringList{"01", "01", "31", "12", "2008"} << QString() << QString();
    QTest::newRow("en 29 February, leap year") << en << QStringList{"29", "02", "29", "02", "2008"} << QString()
                                              << QString();
    // 2007 is an accepted year, so this row gets as far as the date and fails there.
    QTest::newRow("en 29 February first, not leap") << en << QStringList{"29", "02", "28", "02", "2007"}
                                                   << "Invalid Date" << "txt_day_from";
    QTest::newRow("en empty first day") << en << QStringList{"", "02", "28", "02", "2008"} << "Invalid Date"
                                       << "txt_day_from";
    QTest::newRow("en 2004") << en << QStringList{"01", "01", "31", "12", "2004"} << "Invalid year" << "txt_year_from";
    QTest::newRow("en year after next") << en << QStringList{"01", "01", "31", "12", "2010"} << "Invalid year"
                                        << "txt_year_from";
    QTest::newRow("en no year") << en << QStringList{"01", "01", "31", "12", ""} << "Please enter the year"
                                << "txt_year_from";
    QTest::newRow("en last date 31 April") << en << QStringList{"01", "04", "31", "04", "2008"}
                                           << "Invalid Date Format" << "txt_day_to";
    QTest::newRow("en 29 February last, not leap") << en << QStringList{"01", "02", "29", "02", "2007"}
                                                  << "Invalid Date Format" << "txt_day_to";
    // The focus is left empty here, which means that the test does not check it; it does not mean
    // that the report runs. That is decided by the message column.
    QTest::newRow("en empty last month") << en << QStringList{"01", "01", "31", "", "2008"}
                                         << "Please enter the date" << QString();
}

void TstTotalsReport::rangeChecksOnLeavingTheYear()
{
    QFETCH(Lang, lang);
    QFETCH(QStringList, range);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    addEmployees(w, 1);
    // addEmployees stores January only. Without this record the English range of 29 February 2008
    // would pass its checks and find no employee to show.
    w.addMonth({QStringLiteral("00001"), QStringLiteral("02"), 1001, 400, 10, 50});
    runReport(w, range);
    if (message.isEmpty()) {
        QCOMPARE(MessageBox::shown(), QStringList{kLastPage});
        QCOMPARE(w.text(cellName("lbl_Name", 0)), QStringLiteral("Employee 01"));
        return;
    }
    // The whole list is compared, so a second message after the first fails as well.
    QCOMPARE(MessageBox::shown(), QStringList{message});
    QCOMPARE(w.text(cellName("lbl_Name", 0)), QString());
    if (!focus.isEmpty()) {
        auto *field = w.get<QLineEdit>(focus);
        // The focus may move only after the event loop has turned, hence the repeated comparison.
        QTRY_COMPARE(w.focused(), field);
        // The refused content must be selected in full, so that the next key typed replaces it.
        // For an empty field both sides are empty and the check says nothing.
        QCOMPARE(field->selectedText(), field->text());
    }
}

// The column shown is the content after the field is left. A single digit is padded to two whether
// it is valid or not: 7 becomes 07, and 0 becomes 00 and gets the message of an empty day.
void TstTotalsReport::englishFieldChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty day") << "txt_day_from" << "" << "Please enter the day" << "";
    QTest::newRow("day 0") << "txt_day_to" << "0" << "Please enter the day" << "00";
    QTest::newRow("day 32") << "txt_day_from" << "32" << "Invalid Day" << "32";
    QTest::newRow("day 7") << "txt_day_to" << "7" << "" << "07";
    QTest::newRow("empty month") << "txt_month_to" << "" << "Please enter the month" << "";
    QTest::newRow("month 13") << "txt_month_from" << "13" << "Invalid month" << "13";
    QTest::newRow("month 2") << "txt_month_from" << "2" << "" << "02";
}

void TstTotalsReport::englishFieldChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ReportWindow w(Lang::English, "lbl_totals_report");
    QVERIFY(w.ok);
    auto *edit = w.get<QLineEdit>(field);
    w.type(field, typed);
    w.leave();
    // The content is compared before the branch, so the padding is checked for refused entries
    // too.
    QTEST(edit->text(), "shown");
    if (message.isEmpty()) {
        QVERIFY(MessageBox::shown().isEmpty());
        // A valid entry lets the focus go on; a refused one brings it back, which the lines after
        // the branch check.
        QVERIFY(w.focused() != edit);
        return;
    }
    QCOMPARE(MessageBox::shown(), QStringList{message});
    QTRY_COMPARE(w.focused(), edit);
    QCOMPARE(edit->selectedText(), edit->text());
}

// Enter in an empty day keeps the focus where it is and says nothing. Once a digit is there, the
// same key pads it and moves on to the month.
void TstTotalsReport::arabicEnterInAnEmptyDayStays()
{
    ReportWindow w(Lang::Arabic, "lbl_totals_report");
    QVERIFY(w.ok);
    auto *day = w.get<QLineEdit>(QStringLiteral("txt_day_from"));
    w.type(QStringLiteral("txt_day_from"), QString());
    QTest::keyClick(day, Qt::Key_Return);
    QCOMPARE(w.focused(), day);
    QTest::keyClicks(day, QStringLiteral("5"));
    QTest::keyClick(day, Qt::Key_Return);
    QCOMPARE(day->text(), QStringLiteral("05"));
    QCOMPARE(w.focused(), w.get(QStringLiteral("txt_month_from")));
    QVERIFY(MessageBox::shown().isEmpty());
}

void TstTotalsReport::printedPageIsALandscapePdfWithTheNames()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    w.addEmployee(QStringLiteral("00001"), QStringLiteral("Ahmed Salem"), 1000);
    w.addEmployee(QStringLiteral("00002"), u("منى فتحى"), 1000);
    // A figure with a fraction, easy to find in the text of the page; the second employee brings
    // an Arabic name through the PDF and back.
    w.addMonth({QStringLiteral("00001"), QStringLiteral("03"), 1234.5});
    w.addMonth({QStringLiteral("00002"), QStringLiteral("03"), 1000});
    // Yes prints the page. With one page there are then two messages: the question, and after it
    // the one that names the PDF.
    MessageBox::setNextAnswer(MessageBox::Yes);
    runReport(w, {QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("31"), QStringLiteral("03"),
                  QStringLiteral("2008")});

    const QString pdf = m_out.filePath(QStringLiteral("printed.pdf"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(MessageBox::shown().size(), 2);
    QCOMPARE(MessageBox::shown().first(), kLastPage);
    QVERIFY(MessageBox::last().contains(pdf));
    const QSizeF page = pdfPageSize(pdf);
    // A page wider than high is landscape; on failure the size pdfinfo reports is shown.
    QVERIFY2(page.width() > page.height(), qPrintable(pdfInfo(pdf, QStringLiteral("Page size"))));
    const QString text = pdfText(pdf);
    for (const QString &shown : {QStringLiteral("Ahmed Salem"), u("منى فتحى"), QStringLiteral("1234.5"),
                                 QStringLiteral("0001"), today})
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" not in: ") + text));
    // The words of the window's buttons and other commands must not be printed with the page.
    QCOMPARE(commandWordsOn(w.report, text), QStringList());
    // Yes on the last page clears it once printed; the print date stays.
    QCOMPARE(w.text(cellName("lbl_Name", 0)), QString());
    QCOMPARE(w.text(QStringLiteral("lbl_print_date")), today);
}

void TstTotalsReport::withoutAPrinterOneRunMakesOnePdf()
{
    QFETCH(Lang, lang);
    // DefaultPrinter falls back to a PDF file only where there is no printer. On a machine with
    // one, the test would send real pages to it.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a printer");
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    addEmployees(w, 16);
    const QDir folder(w.pdfPath(QStringLiteral("printed")));
    // This replaces the PdfPrinter set by init(); the file name is now chosen by the printer, so
    // the test looks for any PDF in the folder.
    reports::setPrinter(std::make_unique<reports::DefaultPrinter>(folder.path()));
    MessageBox::setNextAnswer(MessageBox::Yes);
    runReport(w, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("01"),
                  QStringLiteral("2008")});

    // Both pages in one file, named once at the end, whole and left to right.
    const QStringList files = folder.entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // The check also guards the next line: QCOMPARE leaves the test on a mismatch, so files[0] is
    // not reached with an empty list.
    QCOMPARE(files.size(), 1);
    const QString pdf = folder.filePath(files[0]);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("Employee 01")) && text.contains(QStringLiteral("Employee 16")));
    // Two questions and one closing message; a message for each page would make four.
    QCOMPARE(MessageBox::shown().size(), 3);
    QCOMPARE(MessageBox::shown().mid(0, 2), (QStringList{kPage, kLastPage}));
    // U+2066 and U+2069 isolate the path as left-to-right text, so that it keeps its order inside
    // an Arabic sentence.
    QVERIFY2(MessageBox::last().endsWith(QChar(0x2066) + pdf + QChar(0x2069)), qPrintable(MessageBox::last()));
}

void TstTotalsReport::withoutAPrinterAFailedPdfIsSaid_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("error"); // the system error the message gives
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        // The system refuses a path that runs through a plain file with ENOTDIR.
        row(lang, "folder not made") << lang << Fault::FileAsFolder << ENOTDIR;
        row(lang, "full disk") << lang << Fault::FullDisk << ENOSPC;
    }
}

// Without a printer, pages that could not be saved as a PDF file, or whose
// folder could not be made, are said to be lost with the reason, never to be
// saved; no part of a file is left behind.
void TstTotalsReport::withoutAPrinterAFailedPdfIsSaid()
{
    QFETCH(Lang, lang);
    QFETCH(Fault, fault);
    QFETCH(int, error);
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a printer");
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    QString folder = w.dir.filePath(QStringLiteral("printed"));
    // Declared after w and so destroyed before it: the small file system goes first, then the
    // window's folder in which it is mounted.
    std::unique_ptr<testdb::SmallFs> fs;
    if (fault == Fault::FileAsFolder) {
        // A plain file takes the name printed, and the folder asked for becomes printed/pages
        // below it, which cannot be made.
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        folder += QStringLiteral("/pages");
    } else {
        // 256 << 10 is 262144 bytes, or 256 KiB, small enough to be filled quickly.
        fs = std::make_unique<testdb::SmallFs>(folder, 256 << 10);
        if (!fs->mounted())
            QSKIP("mounting a small file system needs root");
        QVERIFY(fs->fill());
    }
    // Taken after the fault is set up and before the report runs, so the comparison at the end
    // sees only what the failed job left behind.
    const QStringList before = entries(w.dir.path()) + entries(folder);
    reports::setPrinter(std::make_unique<reports::DefaultPrinter>(folder));
    MessageBox::setNextAnswer(MessageBox::Yes);
    // Two employees make one page, so the two messages expected are the last-page question and the
    // report of the failure.
    januaryOf(w, 2);

    QCOMPARE(MessageBox::shown().size(), 2);
    const QString said = MessageBox::last();
    // By default the message is expected to name the folder. On a full disk the folder exists and
    // the file fails, so the beginning is replaced below by one that names the file.
    QString start = i18n::report::kNoPrinterNoFolder.in(lang) + isolated(folder);
    if (fault == Fault::FullDisk) {
        // The file's name is the time of the job.
        const QString file = said.section(QChar(0x2066), 1, 1).section(QChar(0x2069), 0, 0);
        QVERIFY2(file.startsWith(folder + QStringLiteral("/varneth-")), qPrintable(said));
        start = i18n::report::kNoPrinterNotSaved.in(lang) + isolated(file);
    }
    QVERIFY2(saysWhy(said, start, error), qPrintable(said));
    QCOMPARE(entries(w.dir.path()) + entries(folder), before);
}

void TstTotalsReport::saveAsPdfWritesEveryPage()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    addEmployees(w, 16);
    // Nothing can be saved before a report has run.
    QVERIFY(!w.get(QStringLiteral("cmd_save_pdf"))->isEnabled());
    // Cancel stops at the first of the two pages, so the save has to produce a page that was never
    // on the screen.
    MessageBox::setNextAnswer(MessageBox::Cancel);
    runReport(w, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("01"),
                  QStringLiteral("2008")});
    const QStringList firstLine = line(w, 0);

    // The year chosen again, as by the clerk's mouse.
    auto *year = w.get<QLineEdit>(QStringLiteral("txt_year_from"));
    year->setFocus(Qt::MouseFocusReason);
    year->selectAll();
    // Makes sure that there is a selection to begin with; without it the check for highlight
    // pixels further down would pass for the wrong reason.
    QVERIFY(year->hasFocus() && year->hasSelectedText());

    const QString path = w.pdfPath(QStringLiteral("totals.pdf"));
    // Gives the path in place of the save dialogue until answerSaveFileWithDialog() brings the
    // dialogue back. The second call belongs to the first, or later tests would save to this path
    // without a dialogue.
    reports::answerSaveFile(path);
    MessageBox::clearShown();
    w.click(QStringLiteral("cmd_save_pdf"));
    reports::answerSaveFileWithDialog();

    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(MessageBox::last().contains(path));
    QCOMPARE(pdfInfo(path, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString text = pdfText(path);
    QVERIFY(text.contains(QStringLiteral("Employee 01")));
    QVERIFY(text.contains(QStringLiteral("Employee 16")));
    QVERIFY(text.contains(QStringLiteral("0002")));
    // The pages hold the heading, range, grid and page number: no command of
    // the window, no selection highlight.
    QCOMPARE(commandWordsOn(w.report, text), QStringList());
    // The selection must not show in the PDF, yet must still be there on the window afterwards, as
    // the next line checks.
    QCOMPARE(highlightPixels(path, year), 0);
    QCOMPARE(year->selectedText(), QStringLiteral("2008"));
    // The command that the pages leave out must be visible on the window again after the save.
    QVERIFY(w.shown(QStringLiteral("cmd_save_pdf")));
    // No question while saving; the page on the screen stays.
    QCOMPARE(line(w, 0), firstLine);
    QCOMPARE(w.text(QStringLiteral("lbl_page_num1")), QStringLiteral("0001"));
    QCOMPARE(w.text(cellName("lbl_serial", 14)), QStringLiteral("15"));
}

void TstTotalsReport::csvEqualsTheReportLines()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    // 13 employees and the two below fill exactly one page of 15 lines, so every CSV row can be
    // compared with a line on the screen. With the header that makes 16 rows.
    addEmployees(w, 13);
    // A comma and quotes in one name test the quoting of the writer against the parser above.
    w.addEmployee(QStringLiteral("00050"), u("على, \"الكبير\""), 10);
    // The stored figures are chosen for their rounding: a third is shown as 0.33, 0.1 keeps one
    // decimal, and a missing deduction becomes 0.00.
    w.addMonth({QStringLiteral("00050"), QStringLiteral("01"), 416.66, QVariant(), 0.1, 1.0 / 3});
    w.addEmployee(QStringLiteral("00060"), u("منى"), 10);
    // 0.005 is half a cent and must be rounded up to 0.01, in the window and in the file alike.
    w.addMonth({QStringLiteral("00060"), QStringLiteral("01"), 12 * 416.66, 0.005, 3, 4});
    runReport(w, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("01"),
                  QStringLiteral("2008")});
    QCOMPARE(MessageBox::shown(), QStringList{kLastPage});
    QVERIFY(w.get(QStringLiteral("cmd_save_csv"))->isEnabled());

    const QString path = w.pdfPath(QStringLiteral("totals.csv"));
    reports::answerSaveFile(path);
    w.click(QStringLiteral("cmd_save_csv"));
    reports::answerSaveFileWithDialog();

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The first three bytes are the byte order mark checked above; left in, they would become part
    // of the first header cell.
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
    QCOMPARE(rows.size(), 16);
    // The report's columns with the employee number second.
    const QStringList header =
        lang == Lang::Arabic ? QStringList{u("م"), u("رقم الموظف"), u("الاسم"), u("اجمالى الايرادات"),
                                           u("اجمالى الاعفاءات"), u("ما تم سداده للتأمين فعليا"), u("الضريبة")}
                             : QStringList{"S", "Employee number", "Name", "Total Revenues", "Total Deductions",
                                           "Actual Paid", "Tax"};
    QCOMPARE(rows[0], header);
    QStringList numbers;
    for (int i = 1; i <= 13; ++i)
        numbers << fmt::fiveDigits(i);
    numbers << QStringLiteral("00050") << QStringLiteral("00060");
    for (int i = 0; i < 15; ++i) {
        QStringList shown = line(w, i);
        // The window has no column for the employee number, so it is put in second place before
        // the two are compared.
        shown.insert(1, numbers[i]);
        QCOMPARE(rows[i + 1], shown);
    }
    // Figures add up in whole cents: twelve months of 416.66 are 4999.92.
    QCOMPARE(rows[14], (QStringList{"14", "00050", u("على, \"الكبير\""), "416.66", "0.00", "0.1", "0.33"}));
    QCOMPARE(rows[15], (QStringList{"15", "00060", u("منى"), "4999.92", "0.01", "3", "4"}));


    // Editing the range waits for the next start before saving again.
    w.type(QStringLiteral("txt_month_to"), QStringLiteral("3"));
    QVERIFY(!w.get(QStringLiteral("cmd_save_csv"))->isEnabled());
}

// The desktop's save dialogue, named by its command, has a dialog's frame:
// a title and a close box. Cancelled, it saves nothing.
void TstTotalsReport::saveDialogFrame()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    januaryOf(w, 2);
    MessageBox::clearShown();
    QString title;
    bool framed = false;
    // The dialogue blocks the click below until it is closed. The call queued here runs inside the
    // dialogue's event loop, reads what it needs and rejects it, so the local variables are still
    // alive when it writes to them.
    QTimer::singleShot(0, w.report, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            framed = clerk::titleAndCloseOnly(dialog);
            dialog->reject();
        }
    });
    w.click(QStringLiteral("cmd_save_csv"));
    // If no dialogue came up, the title would still be empty and framed false, so the test fails
    // and does not pass unseen.
    QCOMPARE(title, i18n::report::kSaveCsv.in(lang));
    QVERIFY(framed);
    QCOMPARE(MessageBox::shown(), QStringList());
}

void TstTotalsReport::saveShowsProgressAndCancels_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("total"); // pages of the PDF, lines of the CSV
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("earlierFile");
    for (Lang lang : {Lang::Arabic, Lang::English})
        for (const bool pdf : {true, false}) {
            const QString command = pdf ? QStringLiteral("cmd_save_pdf") : QStringLiteral("cmd_save_csv");
            // 40 employees at 15 lines a page need 3 pages (15 + 15 + 10). The CSV counts its 40
            // lines, without the header.
            const int total = pdf ? 3 : 40;
            const QString kind = pdf ? QStringLiteral("PDF ") : QStringLiteral("CSV ");
            row(lang, kind + "saved over an earlier file") << lang << command << total << false << true;
            row(lang, kind + "cancelled: no file") << lang << command << total << true << false;
            row(lang, kind + "cancelled: the earlier file as it was") << lang << command << total << true << true;
        }
}

// A save shows its progress in pages (PDF) or lines (CSV), with Cancel; a
// cancelled save writes nothing and leaves a file of the name as it was.
void TstTotalsReport::saveShowsProgressAndCancels()
{
    QFETCH(Lang, lang);
    QFETCH(QString, command);
    QFETCH(int, total);
    QFETCH(bool, cancel);
    QFETCH(bool, earlierFile);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    // Enough employees for several steps of progress in both formats, so that there is something
    // to cancel.
    januaryOf(w, 40);
    const QString path = w.pdfPath(command.endsWith("pdf") ? QStringLiteral("totals.pdf") : QStringLiteral("totals.csv"));
    const QByteArray earlier("the clerk's earlier file");
    if (earlierFile) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
    }

    // The dialog as the clerk sees it while the save lasts; Cancel is
    // clicked the first time it is seen.
    bool framed = false;
    // -1 marks a dialog that was never seen and cannot be mistaken for a real count.
    int maximum = -1, value = -1;
    QTimer watch;
    // With an interval of 0 the timer fires each time the save lets events through, which is the
    // only moment a clerk could see the dialog or click in it.
    connect(&watch, &QTimer::timeout, w.report, [&] {
        auto *dialog = w.report->findChild<QProgressDialog *>(QStringLiteral("dlg_save_progress"));
        // A dialog already cancelled is passed over, so Cancel is clicked once and the values
        // noted stay those of the first sight.
        if (!dialog || !dialog->isVisible() || dialog->wasCanceled())
            return;
        framed = clerk::titleAndCloseOnly(dialog);
        maximum = dialog->maximum();
        value = dialog->value();
        if (cancel)
            QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
    });
    watch.start(0);
    reports::answerSaveFile(path);
    MessageBox::clearShown();
    w.click(command);
    reports::answerSaveFileWithDialog();
    watch.stop();

    // Also proves that the dialog was seen at all, since framed is set only in the timer.
    QVERIFY(framed);
    QCOMPARE(maximum, total);
    // The progress dialog must be gone after the save, or the next search by name could find the
    // old one.
    QVERIFY(!w.report->findChild<QProgressDialog *>(QStringLiteral("dlg_save_progress")));
    // Nothing beside the file: no part of a save is left behind.
    QCOMPARE(QDir(w.dir.path()).entryList({QStringLiteral("totals*")}, QDir::Files | QDir::Hidden),
             earlierFile || !cancel ? QStringList{QFileInfo(path).fileName()} : QStringList());
    QFile f(path);
    if (cancel) {
        // A cancelled save ends without a message: the clerk asked for it.
        QCOMPARE(MessageBox::shown(), QStringList());
        if (earlierFile) {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), earlier);
        }
        return;
    }
    // The last value seen equals the total, so the progress had reached its end while the dialog
    // was still visible.
    QCOMPARE(value, total);
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(MessageBox::last().startsWith(i18n::report::kSaved.in(lang)));
    if (command.endsWith("pdf")) {
        QCOMPARE(pdfInfo(path, QStringLiteral("Pages")), QString::number(total));
    } else {
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One line for each employee and one for the header: 41 line ends.
        QCOMPARE(f.readAll().count("\r\n"), total + 1);
    }
}

void TstTotalsReport::failedSaveKeepsTheEarlierFile_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("command");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("error"); // the system error the message gives; 0: Qt's words
    for (Lang lang : {Lang::Arabic, Lang::English})
        for (const QString &kind : {QStringLiteral("PDF"), QStringLiteral("CSV")}) {
            // Gives cmd_save_pdf or cmd_save_csv; the test later takes the last three letters as
            // the extension of the file.
            const QString command = QStringLiteral("cmd_save_") + kind.toLower();
            row(lang, kind + " over an earlier file on a full disk") << lang << command << Fault::FullDisk << ENOSPC;
            row(lang, kind + " into a read-only folder") << lang << command << Fault::ReadOnlyFolder << EROFS;
            row(lang, kind + " onto a folder") << lang << command << Fault::FolderOfTheName << 0;
        }
}

// A save that fails says so with the file and the system's reason, and
// leaves what had the chosen name as it was, byte for byte, with nothing
// beside it.
void TstTotalsReport::failedSaveKeepsTheEarlierFile()
{
    QFETCH(Lang, lang);
    QFETCH(QString, command);
    QFETCH(Fault, fault);
    QFETCH(int, error);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    januaryOf(w, 2);
    const QString folder = w.dir.filePath(QStringLiteral("saved"));
    const QString path = QDir(folder).filePath(QStringLiteral("totals.") + command.right(3));
    std::unique_ptr<testdb::SmallFs> fs;
    if (fault == Fault::FolderOfTheName) {
        // Makes a folder named totals.pdf or totals.csv, so the name chosen for the file is
        // already taken by something that cannot be replaced by a file.
        QVERIFY(QDir().mkpath(path));
    } else {
        fs = std::make_unique<testdb::SmallFs>(folder, 256 << 10);
        if (!fs->mounted())
            QSKIP("mounting a small file system needs root");
        // The earlier file has to be written before the disk is filled, as there is no room for it
        // afterwards. The read-only case has no earlier file and checks that none appears.
        if (fault == Fault::FullDisk) {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("the clerk's earlier report\n") > 0);
            earlier.close();
        }
        QVERIFY(fault == Fault::FullDisk ? fs->fill() : fs->makeReadOnly());
    }
    // The state is recorded once the fault is in place, so the filling itself does not count as a
    // change.
    const QByteArray before = testfiles::hash(path);
    const QStringList beside = entries(folder);

    reports::answerSaveFile(path);
    MessageBox::clearShown();
    w.click(command);
    reports::answerSaveFileWithDialog();

    QCOMPARE(MessageBox::shown().size(), 1);
    const QString said = MessageBox::last();
    // The message must begin with the words for a failed save and the isolated path, followed by
    // the reason for the expected error.
    QVERIFY2(saysWhy(said, i18n::report::kNotSaved.in(lang) + isolated(path), error), qPrintable(said));
    QCOMPARE(testfiles::hash(path), before);
    // A hash alone might not tell a folder from a file, so the kind is checked too.
    QCOMPARE(QFileInfo(path).isDir(), fault == Fault::FolderOfTheName);
    QCOMPARE(entries(folder), beside);
}

void TstTotalsReport::openPrefilledFromTheMainWindow()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    // ReportWindow comes with the report already open. It is closed first, and the wait makes sure
    // that the main window has let go of it, so that the next call opens a new one.
    w.report->close();
    QTRY_VERIFY(!w.main->totalsReport());
    w.addEmployee(QStringLiteral("00001"), QStringLiteral("January Only"), 10);
    w.addMonth({QStringLiteral("00001"), QStringLiteral("01"), 10});
    w.addEmployee(QStringLiteral("00002"), QStringLiteral("February"), 20);
    w.addMonth({QStringLiteral("00002"), QStringLiteral("02"), 20});

    w.main->openTotalsReport(2, 2, 2008);
    // The helpers of w work on w.report, which must point to the new window before any of them is
    // used.
    w.report = w.main->totalsReport();
    QVERIFY(w.report);
    QCOMPARE(w.report->objectName(), lang == Lang::Arabic ? QStringLiteral("frm_Reports") : QStringLiteral("frm_reports_eng"));
    QVERIFY(QTest::qWaitForWindowActive(w.report));
    QStringList range;
    for (const char *f : {"txt_day_from", "txt_month_from", "txt_day_to", "txt_month_to", "txt_year_from"})
        range << w.text(QString::fromLatin1(f));
    // Two months and a year are turned into full dates. The last day of February is 28 although
    // 2008 is a leap year, which fits the Arabic check that refuses the 29th.
    QCOMPARE(range, (QStringList{"01", "02", "28", "02", "2008"}));
    QTRY_COMPARE(w.focused(), w.get(QStringLiteral("txt_year_from")));
    // Opening only fills the fields: no question has been asked yet. The report starts when the
    // year, which has the focus, is left.
    QVERIFY(MessageBox::shown().isEmpty());
    w.leave();
    QCOMPARE(MessageBox::shown(), QStringList{kLastPage});
    QCOMPARE(line(w, 0), (QStringList{"1", "February", "20", "0.00", "0.00", "0.00"}));
    // The employee with a record in January only is not listed, so the prefilled months did limit
    // the report.
    QCOMPARE(w.text(cellName("lbl_Name", 1)), QString());
}

void TstTotalsReport::backReturnsToTheMainWindow()
{
    ReportWindow w(Lang::Arabic, "lbl_totals_report");
    QVERIFY(w.ok);
    QCOMPARE(w.report->objectName(), QStringLiteral("frm_Reports"));
    QCOMPARE(w.report->size(), QSize(991, 669));
    // The label named lbl_save is the way back: a click closes the report and saves nothing.
    w.click(QStringLiteral("lbl_save"));
    QTRY_VERIFY(!w.main->totalsReport());
    // Closing is not enough; the main window must also become the active one, which may take a few
    // turns of the event loop.
    QTRY_COMPARE(QApplication::activeWindow(), w.main.get());
}

void TstTotalsReport::staleMonthsWarnOnTheFirstPage_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("stale");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "every tax stored") << lang << false;
        row(lang, "a record never computed") << lang << true;
    }
}

void TstTotalsReport::staleMonthsWarnOnTheFirstPage()
{
    QFETCH(Lang, lang);
    QFETCH(bool, stale);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    addEmployees(w, 3);
    if (stale)
        w.db().execute(QStringLiteral("UPDATE emp_sal SET tax = NULL WHERE emp_num = '00002'"));
    MessageBox::setNextAnswer(MessageBox::No);
    runReport(w, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("01"),
                  QStringLiteral("2008")});
    const QString warning = w.text(QStringLiteral("lbl_stale_warning"));
    // The warning must name the month concerned, January 2008, in the language of the window. The
    // next check adds that it is empty when every tax is stored.
    QCOMPARE(warning.contains(i18n::monthAndYear(1, QStringLiteral("2008"), lang)), stale);
    QCOMPARE(warning.isEmpty(), !stale);
}

// Two pages printed as one job without a question, the first with the
// warning of a stale January, the last with the grand totals added up in
// cents.
void TstTotalsReport::printAllIsOneJobWithGrandTotals()
{
    QFETCH(Lang, lang);
    ReportWindow w(lang, "lbl_totals_report");
    QVERIFY(w.ok);
    addEmployees(w, 16);
    // 0.1 and 0.2 cannot be held exactly in binary, and their plain sum is 0.30000000000000004.
    // Added in cents they are 10 + 20 = 30.
    w.db().execute(QStringLiteral("UPDATE emp_sal SET tax = 0.1 WHERE emp_num = '00001'"));
    w.db().execute(QStringLiteral("UPDATE emp_sal SET tax = 0.2 WHERE emp_num = '00002'"));
    // This record brings the warning for January and adds nothing to the tax, which leaves 13
    // employees with 50 each.
    w.db().execute(QStringLiteral("UPDATE emp_sal SET tax = NULL WHERE emp_num = '00003'"));
    const QString pdf = w.pdfPath(QStringLiteral("all.pdf"));
    reports::setPrinter(std::make_unique<reports::PdfPrinter>(pdf));
    // The first page's question stops the page-by-page run.
    MessageBox::setNextAnswer(MessageBox::Cancel);
    runReport(w, {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("31"), QStringLiteral("01"),
                  QStringLiteral("2008")});
    // Nothing is printed so far, so the file examined below can only come from the print-all
    // command.
    QVERIFY(!QFile::exists(pdf));
    const QStringList firstLine = line(w, 0);
    MessageBox::clearShown();

    w.click(QStringLiteral("cmd_print_all"));

    // No page question; at most where the job went.
    QVERIFY(!MessageBox::shown().contains(kPage) && !MessageBox::shown().contains(kLastPage));
    QVERIFY(MessageBox::shown().size() <= 1);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    // Reads one page at a time with pdftotext, because the test has to tell what stands on the
    // first page from what stands on the last.
    const auto page = [&pdf](int n) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                                               QString::number(n), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished();
        // Arabic comes out in presentation forms between direction marks.
        QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}]")));
        return text;
    };
    const QString first = page(1), last = page(2);
    // Only the name of the month is kept, the part before the first space, so the search does not
    // depend on how the year is laid out beside it.
    const QString january = i18n::monthAndYear(1, QStringLiteral("2008"), lang).section(QLatin1Char(' '), 0, 0);
    QVERIFY2(first.contains(january), qPrintable(first));
    QVERIFY(!last.contains(january));
    QVERIFY(first.contains(QStringLiteral("Employee 01")) && last.contains(QStringLiteral("Employee 16")));
    // Revenues 16 x 1000 + 1 + ... + 16, deductions 16 x 400, paid 16 x 10,
    // tax 13 x 50 + 0.1 + 0.2.
    const QString grand = i18n::report::kGrandTotal.in(lang);
    // A grand total on the first page would be a total of part of the report, so it must be
    // missing there.
    QVERIFY2(!first.contains(grand) && last.contains(grand), qPrintable(last));
    // Revenues are 16000 + 136 = 16136 and the tax is 650 + 0.3 = 650.3; a sum in plain floating
    // point might not print as such.
    for (const QString &figure : {QStringLiteral("16136"), QStringLiteral("6400"), QStringLiteral("160"),
                                  QStringLiteral("650.3")})
        QVERIFY2(last.contains(figure), qPrintable(figure));
    // The page on the screen stays.
    QCOMPARE(line(w, 0), firstLine);
    QCOMPARE(w.text(QStringLiteral("lbl_page_num1")), QStringLiteral("0001"));
    // The totals belong to the printed job; the label on the window must be empty again
    // afterwards.
    QCOMPARE(w.text(QStringLiteral("lbl_total_2")), QString());
}

QTEST_MAIN(TstTotalsReport)
#include "tst_totals_report.moc"
