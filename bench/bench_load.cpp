// Times the load of one employee's month on a large employer: the reads the
// employee level makes when the clerk leaves the employee number, through
// the program's own statements (data/records.h): the year's general
// exemption used, the master record, the month's record and the year's tax
// paid.
//
//   bench_load DATABASE [N] [LOADS]
//
// DATABASE is the employer of bench_reports (the same file serves both): N
// employees (default 100000) with twelve monthly records each, generated when
// it does not exist. LOADS employees (default 200), spread over the file, are
// loaded once untimed to bring their pages into the cache, then timed.
//
//   load   the four reads of one employee's June. Goal: median under 10 ms.

#include "employer.h"

#include "data/connection.h"
#include "data/formats.h"
#include "data/records.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

using namespace bench;

// Seconds for one load; the figures read are added to `sum` so that none is
// left unread.
double load(db::Connection &c, const db::MonthKey &key, double &sum)
{
    QElapsedTimer t;
    t.start();
    sum += db::yearFreeSection(c, key.employee, key.year);
    sum += db::findEmployee(c, key.employee).number(QStringLiteral("basic_sal"));
    sum += db::findMonth(c, key).number(QStringLiteral("tax"));
    sum += db::yearTax(c, key.employee, key.year);
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Arguments args = employerArguments("bench_load DATABASE [N] [LOADS]", 200);
    const QString &path = args.path;
    const int n = args.employees, loads = args.count;

    db::Connection &c = db::Connection::app();
    c.open(path, db::Connection::Use::ReadOnly);
    std::vector<db::MonthKey> keys;
    for (int i = 0; i < loads; ++i)
        keys.push_back(db::monthKey(QString::number(qint64(i) * n / loads), QStringLiteral("6"),
                                    QStringLiteral("2008")));
    double sum = 0;
    for (const db::MonthKey &k : keys)
        load(c, k, sum);
    std::vector<double> times;
    for (const db::MonthKey &k : keys)
        times.push_back(load(c, k, sum));
    c.close();

    out() << QStringLiteral("%1: %2 employee loads (checksum %3)").arg(QFileInfo(path).fileName()).arg(loads).arg(sum, 0, 'f', 2)
          << Qt::endl;
    out() << QStringLiteral("  load of one employee's month: median %1 ms, slowest %2 ms (goal: median under 10 ms)")
                 .arg(median(times) * 1000, 0, 'f', 3)
                 .arg(*std::max_element(times.begin(), times.end()) * 1000, 0, 'f', 3)
          << Qt::endl;
    return 0;
}
