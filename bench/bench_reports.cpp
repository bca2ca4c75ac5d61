// Times the totals report on a large employer: N employees with twelve
// monthly records each (about 500 MB at N = 100,000).
//
//   bench_reports DATABASE [N] [RUNS]
//
// DATABASE is generated with N employees (default 100000) when it does not
// exist, and reused as it is when it does (generate once, time many times).
// Each figure is the median of RUNS runs (default 5), taken in one run of the
// program, the figures interleaved so that all see the same machine.
//
//   first page   the totals report window (offscreen) started for January to
//                December, up to the first page on the screen (the page
//                question, answered Cancel). Goal: under 0.1 s.
//   grouping     the report's grouping query over the months of the range,
//                grouped by employee number, name and basic salary, run whole
//                as a plain loop on SQLite's C interface, the engine choosing
//                its plan: the yardstick.
//   CSV          the whole range written as CSV to a file through the
//                program's own code. Goal: at most 1.5 x grouping.
//
// Then once each, through the window's own commands with their progress
// dialogs, and the longest the windows went without handling their events
// (repainting) meanwhile:
//
//   PDF save     Save as PDF of January: its pages, time and pages a second.
//                Goal: the longest pause under 0.1 s.
//   CSV save     Save as CSV of January to December. The engine's passes
//                over the range come before its first line: the longest
//                pause is theirs.

#include "employer.h"
#include "firstpage.h"

#include "data/connection.h"
#include "reports/savefile.h"
#include "reports/totalscsv.h"
#include "reports/totalsreport.h"
#include "data/calendar.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

#include <sqlite3.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace bench;

// ---------------------------------------------------------------- the yardstick

// The grouping query of the report, whole, stepped on the C interface.
const char *const kGrouping =
    "SELECT employees.emp_num, emp_name, employees.basic_sal, sum(este_tot) AS Sum_Est, "
    "sum(actual_payed) AS Sum_actual_payed, sum(tax) AS Sum_tax "
    "FROM emp_sal INNER JOIN employees ON emp_sal.emp_num = employees.emp_num "
    "WHERE month BETWEEN '01' AND '12' AND year = '2008' "
    "GROUP BY employees.emp_num, emp_name, employees.basic_sal";

// Seconds to step `rows` rows (all when negative); the rows read go to `read`.
double grouping(sqlite3 *db, int rows, long long &read)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, kGrouping, -1, &s, nullptr) != SQLITE_OK)
        die(QString::fromUtf8(sqlite3_errmsg(db)));
    double sum = 0;
    read = 0;
    while ((rows < 0 || read < rows) && sqlite3_step(s) == SQLITE_ROW) {
        sqlite3_column_text(s, 0);
        sqlite3_column_text(s, 1);
        for (int c = 2; c < 6; ++c)
            sum += sqlite3_column_double(s, c);
        ++read;
    }
    sqlite3_finalize(s);
    const double secs = t.nsecsElapsed() / 1e9;
    if (sum < 0)
        out() << sum;
    return secs;
}

// ---------------------------------------------------------------- the program

double csv(const QString &path, qint64 &bytes)
{
    QElapsedTimer t;
    t.start();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)
        || !reports::writeTotalsCsv(f, db::Connection::app(), QStringLiteral("01"), QStringLiteral("12"),
                                    QStringLiteral("2008"), i18n::Lang::Arabic)
        || !f.commit())
        die(QStringLiteral("cannot write %1").arg(path));
    const double secs = t.nsecsElapsed() / 1e9;
    bytes = QFileInfo(path).size();
    return secs;
}

// A save by the window's command into `path`, the range started first.
std::pair<double, double> save(reports::TotalsReport &w, int toMonth, void (reports::TotalsReport::*command)(),
                               const QString &path)
{
    w.prefill(1, toMonth, 2008);
    w.Fill_Report();
    ui::MessageBox::clearShown();
    reports::answerSaveFile(path);
    const auto timed = withPauses([&] { (w.*command)(); });
    reports::answerSaveFileWithDialog();
    if (!ui::MessageBox::last().contains(path) || !QFile::exists(path))
        die(QStringLiteral("the save did not come: %1").arg(ui::MessageBox::shown().join(QLatin1Char('|'))));
    return timed;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Arguments args = employerArguments("bench_reports DATABASE [N] [RUNS]", 5);
    const QString &path = args.path;
    const int runs = args.count;

    calendar::setCurrentYearForTests(2008);
    ui::MessageBox::setRecording(true);
    ui::MessageBox::setNextAnswer(ui::MessageBox::Cancel);
    db::Connection::app().open(path);
    sqlite3 *plain = openC(path);
    reports::TotalsReport window(i18n::Lang::Arabic);
    window.show();
    const QString csvPath = path + QStringLiteral(".csv");

    // One untimed round reads the file into the cache.
    long long groups = 0, lines = 0;
    qint64 bytes = 0;
    grouping(plain, -1, groups);
    csv(csvPath, bytes);
    firstPage(window);

    std::vector<double> page, whole, first15, written;
    for (int r = 0; r < runs; ++r) {
        page.push_back(firstPage(window));
        whole.push_back(grouping(plain, -1, groups));
        first15.push_back(grouping(plain, 15, lines));
        written.push_back(csv(csvPath, bytes));
    }
    QFile::remove(csvPath);
    const double g = median(whole), c = median(written);
    out() << QStringLiteral("%1: %2 employees, median of %3 runs").arg(QFileInfo(path).fileName()).arg(groups).arg(runs)
          << Qt::endl;
    out() << QStringLiteral("  first page of January to December: %1 s (goal under 0.1 s)").arg(median(page), 0, 'f', 4)
          << Qt::endl;
    out() << QStringLiteral("  grouping query, whole (yardstick):  %1 s; its first 15 groups: %2 s")
                 .arg(g, 0, 'f', 3)
                 .arg(median(first15), 0, 'f', 3)
          << Qt::endl;
    out() << QStringLiteral("  CSV of the whole range:            %1 s (%2 MB), ratio to the grouping query %3 "
                            "(goal at most 1.5)")
                 .arg(c, 0, 'f', 3)
                 .arg(bytes / 1e6, 0, 'f', 1)
                 .arg(c / g, 0, 'f', 2)
          << Qt::endl;

    const QString pdfPath = path + QStringLiteral(".pdf");
    const auto [pdfSecs, pdfPause] = save(window, 1, &reports::TotalsReport::saveAsPdf, pdfPath);
    const long long january = reports::totalsLineCount(db::Connection::app(), QStringLiteral("01"), QStringLiteral("01"),
                                                       QStringLiteral("2008"));
    const long long pages = std::max(1LL, (january + reports::TotalsReport::kLines - 1) / reports::TotalsReport::kLines);
    QFile::remove(pdfPath);
    const auto [csvSecs, csvPause] = save(window, 12, &reports::TotalsReport::saveAsCsv, csvPath);
    QFile::remove(csvPath);
    out() << QStringLiteral("  PDF save of January:               %1 pages in %2 s (%3 pages/s), longest pause %4 s "
                            "(goal under 0.1 s)")
                 .arg(pages)
                 .arg(pdfSecs, 0, 'f', 2)
                 .arg(pages / pdfSecs, 0, 'f', 0)
                 .arg(pdfPause, 0, 'f', 3)
          << Qt::endl;
    out() << QStringLiteral("  CSV save of the whole range:       %1 s, longest pause %2 s").arg(csvSecs, 0, 'f', 3).arg(csvPause, 0, 'f', 3)
          << Qt::endl;
    sqlite3_close(plain);
    return 0;
}
