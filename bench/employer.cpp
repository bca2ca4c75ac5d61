#include "employer.h"

#include "data/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

namespace bench {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

[[noreturn]] void die(const QString &what)
{
    out() << QCoreApplication::applicationName() << ": " << what << Qt::endl;
    std::exit(1);
}

sqlite3 *openC(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        die(QStringLiteral("cannot open %1").arg(path));
    return db;
}

void execC(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        die(QString::fromUtf8(error));
}

namespace {

// N employees with twelve months each, entered month after month as an
// employer enters them: four revenue items a month (the basic pay "00",
// "01", "03" and "04") and two deduction items.
void generate(const QString &path, int n)
{
    if (!db::schema::install(path))
        die(QStringLiteral("cannot install %1").arg(path));
    sqlite3 *db = openC(path);
    execC(db, "PRAGMA synchronous = OFF");
    execC(db, "BEGIN");
    const QByteArray count = QByteArray::number(n);
    const QByteArray employees = QByteArray("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + count
                                 + ") INSERT INTO employees SELECT printf('%05d', i), 'موظف رقم ' || i, i % 3, i % 7, "
                                   "14, 11, 800 + (i * 7919 % 500000) / 100.0, '0', '00' FROM n");
    execC(db, employees.constData());
    const QByteArray months = "WITH RECURSIVE m(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM m WHERE k < 12), "
                              "n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < "
                              + count + ") ";
    execC(db, QByteArray(months + "INSERT INTO emp_sal SELECT printf('%05d', i), printf('%02d', k), '2008', '0', "
                        "3000 + i % 1000, 333.33 + i % 100, i % 400, 0, 0, 416.66, 100 + i % 300, "
                        "800 + (i * 7919 % 500000) / 100.0 FROM m, n")
                  .constData());
    execC(db, QByteArray(months + ", c(code) AS (VALUES ('00'), ('01'), ('03'), ('04')) INSERT INTO emp_eradat "
                        "SELECT printf('%05d', i), printf('%02d', k), '2008', code, 100 + (i * 31 + k) % 2000 "
                        "FROM m, n, c")
                  .constData());
    execC(db, QByteArray(months + ", c(code) AS (VALUES ('01'), ('02')) INSERT INTO emp_esteqaa "
                        "SELECT printf('%05d', i), printf('%02d', k), '2008', code, 50 + i % 100 FROM m, n, c")
                  .constData());
    execC(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace

Arguments employerArguments(const char *usage, int count)
{
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        die(QStringLiteral("usage: ") + QLatin1String(usage));
    const Arguments a{args[0], args.size() > 1 ? args[1].toInt() : 100000, args.size() > 2 ? args[2].toInt() : count};
    if (a.employees < 1 || a.count < 1)
        die(QStringLiteral("usage: ") + QLatin1String(usage));
    if (!QFile::exists(a.path)) {
        QElapsedTimer t;
        t.start();
        generate(a.path, a.employees);
        out() << "generated " << a.path << " (" << a.employees << " employees x 12 months, "
              << QFileInfo(a.path).size() / 1000000 << " MB) in " << t.elapsed() / 1000.0 << " s" << Qt::endl;
    }
    return a;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t k = v.size() / 2;
    return v.size() % 2 ? v[k] : (v[k - 1] + v[k]) / 2;
}

std::pair<double, double> withPauses(const std::function<void()> &work)
{
    QElapsedTimer whole, since;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, since.restart()); });
    tick.start(0);
    whole.start();
    since.start();
    work();
    longest = std::max(longest, since.elapsed());
    return {whole.nsecsElapsed() / 1e9, longest / 1e3};
}

} // namespace bench
