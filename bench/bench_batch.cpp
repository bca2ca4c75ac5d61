// Times the employer batch run on a generated employer of N employees with a
// year of employer-level months, against a plain loop of prepared QSqlQuery
// statements that makes the same reads and writes in one transaction.
//
//   bench_batch [N ...]        (default: 20000)
//
// For each N: the median seconds per month of both, and their ratio. With
// two or more N, the growth of the batch from the first N to the last.
// Goals: ratio at most 1.3 at N = 20000; growth from 20000 to 100000 at most
// 5.5-fold.

#include "data/connection.h"
#include "data/formats.h"
#include "data/schema.h"
#include "tax/batch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

const int kYear = 2008;

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

[[noreturn]] void die(const QString &what, const QSqlError &e)
{
    out() << "bench_batch: " << what << ": " << e.text() << Qt::endl;
    std::exit(1);
}

void exec(QSqlQuery &q)
{
    if (!q.exec())
        die(q.lastQuery(), q.lastError());
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        die(sql, q.lastError());
    return q;
}

QSqlDatabase openPlain(const QString &name, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open())
        die(path, db.lastError());
    return db;
}

void closePlain(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString money(double v)
{
    return QString::number(v, 'f', 2);
}

// ---------------------------------------------------------------- the employer

// N employees, numbered 00000 to N-1, of mixed kinds (one in five at the flat
// rate), each with twelve employer-level monthly records (one employee in 50
// misses May), three or four revenue items a month (01 and 02 among them)
// and one or two deduction items.
void generate(const QString &path, int n)
{
    if (!db::schema::install(path)) {
        out() << "bench_batch: " << path << " exists" << Qt::endl;
        std::exit(1);
    }
    const QString name = QStringLiteral("generate");
    {
        QSqlDatabase db = openPlain(name, path);
        QSqlQuery(db).exec(QStringLiteral("BEGIN"));
        QSqlQuery emp = prepared(db, QStringLiteral("INSERT INTO employees (emp_num, emp_name, sector, emp_status, "
                                                    "basic_insureance_percent, var_insureance_percent, basic_sal) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery sal = prepared(db, QStringLiteral("INSERT INTO emp_sal (emp_num, month, year, carenccy, erad_totl, "
                                                    "este_tot, actual_payed, profit_share, free_section, basic_sal) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery erad = prepared(db, QStringLiteral("INSERT INTO emp_eradat VALUES (?, ?, ?, ?, ?)"));
        QSqlQuery este = prepared(db, QStringLiteral("INSERT INTO emp_esteqaa VALUES (?, ?, ?, ?, ?)"));
        static const char *kinds = "1102141315";
        std::mt19937 rnd(12345);
        std::vector<double> basic(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            basic[size_t(i)] = 800 + double(rnd() % 500000) / 100;
            emp.addBindValue(fmt::fiveDigits(i));
            emp.addBindValue(QStringLiteral("Employee %1").arg(i));
            emp.addBindValue(QString::number(i % 3));
            emp.addBindValue(QString(QLatin1Char(kinds[i % 10])));
            emp.addBindValue(QStringLiteral("14"));
            emp.addBindValue(QStringLiteral("11"));
            emp.addBindValue(fmt::amount00(basic[size_t(i)]));
            exec(emp);
        }
        // Month by month, as an employer enters them.
        for (int m = 1; m <= 12; ++m) {
            const QString mm = fmt::twoDigits(m), yy = fmt::fourDigits(kYear);
            for (int i = 0; i < n; ++i) {
                if (m == 5 && i % 50 == 7)
                    continue;
                const QString e = fmt::fiveDigits(i);
                const double b = basic[size_t(i)];
                const double incentive = double(rnd() % 200000) / 100;
                auto item = [&](QSqlQuery &q, const char *code, double amount) {
                    q.addBindValue(e);
                    q.addBindValue(mm);
                    q.addBindValue(yy);
                    q.addBindValue(QString::fromLatin1(code));
                    q.addBindValue(fmt::amount00(amount));
                    exec(q);
                };
                item(erad, "00", b);
                item(erad, "03", incentive);
                item(erad, "01", 150);
                if (i % 3 == 0)
                    item(erad, "02", 75);
                const double ins1 = std::round(std::min(b, 700.0) * 14) / 100;
                const double ins2 = std::round(incentive * 11) / 100;
                item(este, "01", ins1);
                double deductions = 333.33 + ins1;
                if (i % 2 == 0) {
                    item(este, "02", ins2);
                    deductions += ins2;
                }
                const double paid = i % 4 == 0 ? double(rnd() % 60000) / 100 : 0;
                const double profit = i % 25 == 0 ? 100 : 0;
                for (const QVariant &v : QVariantList{e, mm, yy, QStringLiteral("0"), fmt::amount00(b + incentive + 150),
                                                      fmt::amount00(deductions), fmt::amount00(paid),
                                                      fmt::amount00(profit), QStringLiteral("416.66"), fmt::amount00(b)})
                    sal.addBindValue(v);
                exec(sal);
            }
        }
        QSqlQuery commit(db);
        if (!commit.exec(QStringLiteral("COMMIT")))
            die(QStringLiteral("COMMIT"), commit.lastError());
    }
    closePlain(name);
}

// ---------------------------------------------------------------- the plain loop

// The same selection, look-ups and writes as the batch run, with the month's
// rules written out inline and amounts written with QString::number.
void plainMonth(const QSqlDatabase &db, int m)
{
    const QString mm = fmt::twoDigits(m), pm = fmt::twoDigits(m - 1), yy = fmt::fourDigits(kYear);
    QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    QSqlQuery sel = prepared(db, QStringLiteral("SELECT s.emp_num, e.emp_status, s.este_tot, s.actual_payed, s.profit_share "
                                                "FROM emp_sal AS s INNER JOIN employees AS e ON e.emp_num = s.emp_num "
                                                "WHERE s.year = ? AND s.month = ? ORDER BY s.emp_num"));
    QSqlQuery sum = prepared(db, QStringLiteral("SELECT SUM(erad_amt) FROM emp_eradat WHERE emp_num = ? AND month = ? "
                                                "AND year = ? AND erad_code NOT IN ('01', '02')"));
    QSqlQuery exempt = prepared(db, QStringLiteral("SELECT exempt FROM emp_sal WHERE emp_num = ? AND month = ? AND year = ?"));
    QSqlQuery slices = prepared(db, QStringLiteral("SELECT slice1_amt, slice2_amt FROM slices "
                                                   "WHERE emp_num = ? AND month = ? AND year = ?"));
    QSqlQuery insSlices = prepared(db, QStringLiteral("INSERT INTO slices VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery updSlices = prepared(db, QStringLiteral("UPDATE slices SET slice1_amt = ?, slice2_amt = ? "
                                                      "WHERE emp_num = ? AND month = ? AND year = ?"));
    QSqlQuery updTax = prepared(db, QStringLiteral("UPDATE emp_sal SET tax = ? WHERE emp_num = ? AND month = ? AND year = ?"));
    QSqlQuery updMonth = prepared(db, QStringLiteral("UPDATE emp_sal SET exempt = ?, tax = ? "
                                                     "WHERE emp_num = ? AND month = ? AND year = ?"));
    auto key = [&](QSqlQuery &q, int from, const QString &e, const QString &month) {
        q.bindValue(from, e);
        q.bindValue(from + 1, month);
        q.bindValue(from + 2, yy);
    };
    sel.bindValue(0, yy);
    sel.bindValue(1, mm);
    exec(sel);
    while (sel.next()) {
        const QString e = sel.value(0).toString();
        const QString kind = sel.value(1).toString();
        key(sum, 0, e, mm);
        exec(sum);
        const double r = sum.next() ? sum.value(0).toDouble() : 0;
        sum.finish();
        if (kind != QLatin1String("0") && kind != QLatin1String("1") && kind != QLatin1String("2")) {
            updTax.bindValue(0, money(0.1 * r));
            key(updTax, 1, e, mm);
            exec(updTax);
            continue;
        }
        const double d = sel.value(2).toDouble(), p = sel.value(3).toDouble(), s = sel.value(4).toDouble();
        double ein = 0, r1 = 0, r2 = 0;
        if (m > 1) {
            key(exempt, 0, e, pm);
            exec(exempt);
            if (exempt.next())
                ein = exempt.value(0).toDouble();
            exempt.finish();
            key(slices, 0, e, pm);
            exec(slices);
            if (slices.next()) {
                r1 = slices.value(0).toDouble();
                r2 = slices.value(1).toDouble();
            }
            slices.finish();
        }
        const double net = r - d;
        const double a = std::max(0.15 * net, 250.0);
        const double b = net - (a > p ? p : a);
        double t = b - (416.66 + s + ein), eout = 0;
        if (t <= 0) {
            eout = -t;
            t = 0;
        }
        double tax, n1 = 0, n2 = 0;
        const double g = t - 1250;
        if (t <= 1250) {
            tax = 0.1 * t;
            n1 = 1250 + r1 - t;
            n2 = r2 + 1666.66;
        } else if (t <= 2916.66 ? g < r1 : g <= r1) {
            tax = 125 + 0.1 * g;
            n1 = r1 - g;
            n2 = r2 + 1666.66;
        } else {
            const double h = g - r1, w = r2 + 1666.66;
            if (h <= w) {
                tax = 125 + 0.1 * r1 + 0.15 * h;
                n2 = w - h;
            } else {
                tax = 125 + 0.1 * r1 + 0.15 * w + 0.2 * (h - w);
            }
        }
        key(slices, 0, e, mm);
        exec(slices);
        const bool found = slices.next();
        slices.finish();
        if (found) {
            updSlices.bindValue(0, money(n1));
            updSlices.bindValue(1, money(n2));
            key(updSlices, 2, e, mm);
            exec(updSlices);
        } else {
            key(insSlices, 0, e, mm);
            insSlices.bindValue(3, money(n1));
            insSlices.bindValue(4, money(n2));
            exec(insSlices);
        }
        updMonth.bindValue(0, money(eout));
        updMonth.bindValue(1, money(tax));
        key(updMonth, 2, e, mm);
        exec(updMonth);
    }
    sel.finish();
    QSqlQuery commit(db);
    if (!commit.exec(QStringLiteral("COMMIT")))
        die(QStringLiteral("COMMIT"), commit.lastError());
}

// ---------------------------------------------------------------- timing

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t k = v.size() / 2;
    return v.size() % 2 ? v[k] : (v[k - 1] + v[k]) / 2;
}

struct Figures {
    double batch = 0; // median seconds per month
    double plain = 0;
};

// The year's stored tax and bracket room, to see that both did the same work.
QString totals(const QString &path)
{
    const QString name = QStringLiteral("totals");
    QString s;
    {
        QSqlDatabase db = openPlain(name, path);
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT (SELECT COUNT(tax) FROM emp_sal), (SELECT TOTAL(tax) FROM emp_sal), "
                              "(SELECT COUNT(*) FROM slices), (SELECT TOTAL(slice2_amt) FROM slices)"));
        q.next();
        s = QStringLiteral("%1 taxes summing %2, %3 slices rows with second room %4")
                .arg(q.value(0).toLongLong())
                .arg(q.value(1).toDouble(), 0, 'f', 2)
                .arg(q.value(2).toLongLong())
                .arg(q.value(3).toDouble(), 0, 'f', 2);
    }
    closePlain(name);
    return s;
}

Figures measure(int n, const QString &folder)
{
    const QString base = folder + QStringLiteral("/employer-%1.mdb").arg(n);
    const QString batchPath = folder + QStringLiteral("/batch-%1.mdb").arg(n);
    const QString plainPath = folder + QStringLiteral("/plain-%1.mdb").arg(n);
    QElapsedTimer t;
    t.start();
    generate(base, n);
    QFile::copy(base, batchPath);
    QFile::copy(base, plainPath);
    QFile::remove(base);
    out() << "N = " << n << ": generated " << 12 * n << " monthly records in " << t.elapsed() / 1000.0 << " s"
          << Qt::endl;

    std::vector<double> batch, plain;
    db::Connection c(QStringLiteral("bench"));
    c.open(batchPath);
    QSqlDatabase pdb = openPlain(QStringLiteral("plain"), plainPath);
    // Month by month, the two runs alternating so that both see the same
    // state of the machine.
    for (int m = 1; m <= 12; ++m) {
        t.restart();
        const tax::BatchResult r = tax::calculate_dist_total_tax(c, m, kYear);
        batch.push_back(t.nsecsElapsed() / 1e9);
        if (!r.ok()) {
            out() << "bench_batch: the run failed: " << r.failure->error.description << Qt::endl;
            std::exit(1);
        }
        t.restart();
        plainMonth(pdb, m);
        plain.push_back(t.nsecsElapsed() / 1e9);
        out() << QStringLiteral("  month %1: batch %2 s, plain loop %3 s (%4 employees)")
                     .arg(fmt::twoDigits(m))
                     .arg(batch.back(), 0, 'f', 3)
                     .arg(plain.back(), 0, 'f', 3)
                     .arg(r.computed)
              << Qt::endl;
    }
    pdb = QSqlDatabase();
    closePlain(QStringLiteral("plain"));
    c.close();
    out() << "  batch:      " << totals(batchPath) << Qt::endl;
    out() << "  plain loop: " << totals(plainPath) << Qt::endl;
    QFile::remove(batchPath);
    QFile::remove(plainPath);

    Figures f{median(batch), median(plain)};
    out() << QStringLiteral("N = %1: median per month: batch %2 s, plain loop %3 s, ratio %4 (goal at most 1.3)")
                 .arg(n)
                 .arg(f.batch, 0, 'f', 3)
                 .arg(f.plain, 0, 'f', 3)
                 .arg(f.batch / f.plain, 0, 'f', 2)
          << Qt::endl;
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (const QString &a : QCoreApplication::arguments().mid(1)) {
        bool ok = false;
        const int n = a.toInt(&ok);
        if (!ok || n < 1 || n > 100000) {
            out() << "usage: bench_batch [N ...]   (1 <= N <= 100000; default 20000)" << Qt::endl;
            return 2;
        }
        sizes.push_back(n);
    }
    if (sizes.empty())
        sizes.push_back(20000);

    QTemporaryDir dir;
    std::vector<Figures> figures;
    for (int n : sizes)
        figures.push_back(measure(n, dir.path()));
    if (sizes.size() > 1) {
        out() << QStringLiteral("growth from %1 to %2 employees: batch %3-fold, plain loop %4-fold (goal at most 5.5)")
                     .arg(sizes.front())
                     .arg(sizes.back())
                     .arg(figures.back().batch / figures.front().batch, 0, 'f', 2)
                     .arg(figures.back().plain / figures.front().plain, 0, 'f', 2)
              << Qt::endl;
    }
    return 0;
}
