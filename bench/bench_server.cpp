// The program on a PostgreSQL server against the same program on the file,
// on a generated employer copied onto a server of the benchmark's own
// (Debian's package, a cluster in a temporary folder, over its Unix socket,
// flushing each commit to disk as an installed server does and as the file
// does).
//
//   bench_server DATABASE [N] [RUNS]
//
// DATABASE is generated with N employees (default 100000; the batch's goal is
// for 20000) and twelve months each when it does not exist. It is copied onto
// the server with varneth-cli copy's own code (timed), then, the benchmark
// and its server kept on one core:
//
//   batch    the tax run of June, RUNS times (default 5) on each engine in
//            turn, through the program's own run, from June as each time:
//            as the employer level enters it, its records without exemption
//            and tax and no slices, so that every record is written (goal:
//            the server's median within 2 x the file's); after a raise of
//            every employee's Actual Paid entered in place; as the last run
//            left it (the server writes no record).
//   load     the reads of one employee's June as the employee level makes
//            them (bench_load's four, and on a server the versions of the
//            master and monthly records), 200 employees spread over the
//            year, on the server. Goal: median under 10 ms.
//   page     the totals report window (offscreen) started for January to
//            December on the server, up to its first page. Goal: under
//            0.1 s.
//   year     every month of the year computed on each engine, in calendar
//            order; the server's tables copied back into a file and every
//            table compared row for row with the file's (all but when each
//            run was made). Goal: identical.

#include "employer.h"
#include "firstpage.h"

#include "data/connection.h"
#include "data/copy.h"
#include "data/records.h"
#include "reports/totalsreport.h"
#include "ui/messagebox.h"
#include "data/calendar.h"
#include "data/schema.h"
#include "support/pgserver.h"
#include "tax/batch.h"

#include <QApplication>
#include <QLabel>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sched.h>
#include <sqlite3.h>

#include <vector>

namespace {

using namespace bench;

double run(db::Connection &c, int month)
{
    QElapsedTimer t;
    t.start();
    const tax::BatchResult r = tax::calculate_dist_total_tax(c, month, 2008);
    const double secs = t.nsecsElapsed() / 1e9;
    if (!r.ok())
        die(QStringLiteral("the run of %1 failed: %2").arg(month).arg(r.failure->error.description));
    return secs;
}

const QString kJune = QStringLiteral("month = '06' AND year = '2008'");

// June's records as the employer level enters them, without an exemption
// carried out and without a tax, kept aside once.
void keepJuneAsEntered(db::Connection &c)
{
    c.execute(QStringLiteral("CREATE TEMP TABLE entered AS SELECT * FROM emp_sal WHERE ") + kJune);
    c.execute(QStringLiteral("UPDATE entered SET exempt = NULL, tax = NULL"));
}

// How June is before each timed run.
enum class June {
    // As a clerk leaves it for its first run: its records entered (inserted)
    // and no slices, so that the run writes every record and every slices
    // row. On the server the room of the rows removed is reclaimed, since a
    // month whose records were only ever inserted has no dead rows for the
    // run to walk past.
    Entered,
    // Computed, then every employee's Actual Paid changed by 100 in place,
    // as clerks' updates after a raise change it: the run writes the new
    // tax of every employee who pays one.
    Raised,
    // As the last run left it: the run writes nothing.
    Unchanged,
};

void prepare(db::Connection &c, June june, int i)
{
    if (june == June::Unchanged)
        return;
    if (june == June::Raised) {
        c.execute(QStringLiteral("UPDATE emp_sal SET actual_payed = actual_payed %1 100 WHERE ")
                      .arg(i % 2 ? QLatin1Char('-') : QLatin1Char('+'))
                  + kJune);
        return;
    }
    {
        db::Transaction t(c);
        c.execute(QStringLiteral("DELETE FROM emp_sal WHERE ") + kJune);
        c.execute(QStringLiteral("INSERT INTO emp_sal SELECT * FROM entered"));
        c.execute(QStringLiteral("DELETE FROM slices WHERE ") + kJune);
        t.commit();
    }
    if (c.isServer())
        c.execute(QStringLiteral("VACUUM emp_sal, slices"));
}

double load(db::Connection &c, const db::MonthKey &key, double &sum)
{
    QElapsedTimer t;
    t.start();
    sum += db::yearFreeSection(c, key.employee, key.year);
    sum += db::findEmployee(c, key.employee).number(QStringLiteral("basic_sal"));
    sum += db::employeeVersion(c, key.employee).size();
    sum += db::findMonth(c, key).number(QStringLiteral("tax"));
    sum += db::monthVersion(c, key).size();
    sum += db::yearTax(c, key.employee, key.year);
    return t.nsecsElapsed() / 1e9;
}

// Every row of a table of a file, one text per row, sorted.
QStringList rows(sqlite3 *db, const db::schema::Table &t)
{
    // When a run was made differs between the two, and only that.
    QStringList columns;
    for (const db::schema::Column &c : t.columns)
        if (qstrcmp(c.name, "run_at") != 0)
            columns << QStringLiteral("quote(%1)").arg(QLatin1String(c.name));
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2")
                               .arg(columns.join(QStringLiteral(" || '|' || ")), QLatin1String(t.name))
                               .toUtf8();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        die(QString::fromUtf8(sqlite3_errmsg(db)));
    QStringList out;
    while (sqlite3_step(s) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    out.sort();
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Arguments args = employerArguments("bench_server DATABASE [N] [RUNS]", 5);
    // The benchmark and its server (started below, inheriting this) stay on
    // the core the benchmark started on, so that both engines' runs are
    // timed on one core: the cores of a virtual machine may run at quite
    // different speeds (the same loop took 0.66 s on one and 1.06 s on the
    // other here), and a server process placed on the slower one, or the
    // benchmark, would make the ratio that core's.
    cpu_set_t core;
    CPU_ZERO(&core);
    CPU_SET(sched_getcpu(), &core);
    sched_setaffinity(0, sizeof core, &core);
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("file.mdb"));
    if (!QFile::copy(args.path, file))
        die(QStringLiteral("cannot copy %1").arg(args.path));

    testdb::PgServer server(testdb::PgServer::Flush::AsInstalled);
    if (!server.ok())
        die(QStringLiteral("the server could not be started"));
    const QString uri = server.createDatabase(QStringLiteral("bench"));
    QElapsedTimer copyTime;
    copyTime.start();
    const db::CopyResult copied = db::copyDatabase(file, uri);
    if (!copied.refused.isEmpty())
        die(copied.refused);
    out() << QStringLiteral("%1: copied onto the server, %2 rows in %3 s")
                 .arg(QFileInfo(args.path).fileName())
                 .arg(copied.rows)
                 .arg(copyTime.nsecsElapsed() / 1e9, 0, 'f', 1)
          << Qt::endl;

    db::Connection onFile(QStringLiteral("file")), onServer(QStringLiteral("server"));
    onFile.open(file);
    onServer.open(uri);
    // One untimed run each reads the tables into the caches.
    run(onFile, 6);
    run(onServer, 6);
    keepJuneAsEntered(onFile);
    keepJuneAsEntered(onServer);
    for (const June june : {June::Entered, June::Raised, June::Unchanged}) {
        std::vector<double> f, s;
        for (int i = 0; i < args.count; ++i) {
            prepare(onFile, june, i);
            prepare(onServer, june, i);
            f.push_back(run(onFile, 6));
            s.push_back(run(onServer, 6));
        }
        const QString what = june == June::Entered   ? QStringLiteral("as entered, writing every record")
                             : june == June::Raised  ? QStringLiteral("after a raise for everyone")
                                                     : QStringLiteral("again, nothing changed");
        out() << QStringLiteral("  batch of June %1: file %2 s, server %3 s, ratio %4%5, median of %6")
                     .arg(what)
                     .arg(median(f), 0, 'f', 3)
                     .arg(median(s), 0, 'f', 3)
                     .arg(median(s) / median(f), 0, 'f', 2)
                     .arg(june == June::Entered ? QStringLiteral(" (goal at most 2)") : QString())
                     .arg(args.count)
              << Qt::endl;
    }

    {
        double sum = 0;
        std::vector<db::MonthKey> keys;
        for (int i = 0; i < 200; ++i)
            keys.push_back(db::monthKey(QString::number(qint64(i) * args.employees / 200), QStringLiteral("6"),
                                        QStringLiteral("2008")));
        for (const db::MonthKey &k : keys)
            load(onServer, k, sum);
        std::vector<double> times;
        for (const db::MonthKey &k : keys)
            times.push_back(load(onServer, k, sum));
        out() << QStringLiteral("  load of one employee's month on the server: median %1 ms, slowest %2 ms (goal: "
                                "median under 10 ms)")
                     .arg(median(times) * 1000, 0, 'f', 3)
                     .arg(*std::max_element(times.begin(), times.end()) * 1000, 0, 'f', 3)
              << Qt::endl;

        calendar::setCurrentYearForTests(2008);
        ui::MessageBox::setRecording(true);
        ui::MessageBox::setNextAnswer(ui::MessageBox::Cancel);
        db::Connection::app().open(uri);
        reports::TotalsReport window(i18n::Lang::Arabic);
        window.show();
        firstPage(window);
        std::vector<double> pages;
        for (int i = 0; i < args.count; ++i)
            pages.push_back(firstPage(window));
        out() << QStringLiteral("  first page of January to December on the server: %1 s (goal under 0.1 s)")
                     .arg(median(pages), 0, 'f', 4)
              << Qt::endl;
    }

    for (int m = 1; m <= 12; ++m) {
        run(onFile, m);
        run(onServer, m);
    }
    onFile.close();
    const QString back = work.filePath(QStringLiteral("back.mdb"));
    db::copyDatabase(uri, back);
    sqlite3 *a = openC(file), *b = openC(back);
    int differing = 0;
    qint64 compared = 0;
    for (const db::schema::Table &t : db::schema::tables()) {
        const QStringList x = rows(a, t), y = rows(b, t);
        compared += x.size();
        if (x != y) {
            ++differing;
            out() << QStringLiteral("  table %1 differs: %2 rows in the file, %3 from the server")
                         .arg(QLatin1String(t.name))
                         .arg(x.size())
                         .arg(y.size())
                  << Qt::endl;
            for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i)
                if (x[i] != y[i]) {
                    out() << "    first difference: " << x[i] << " / " << y[i] << Qt::endl;
                    break;
                }
        }
    }
    sqlite3_close(a);
    sqlite3_close(b);
    out() << QStringLiteral("  year computed on both: %1 rows in %2 tables compared, %3 (goal identical)")
                 .arg(compared)
                 .arg(db::schema::tables().size())
                 .arg(differing ? QStringLiteral("%1 tables differ").arg(differing) : QStringLiteral("identical"))
          << Qt::endl;
    return differing ? 1 : 0;
}
