// Times the employer batch run against its yardstick, a loop on SQLite's C
// interface that makes the same reads and writes (reference_loop.h), on a
// generated employer.
//
//   bench_batch [N ...]                       (default: 20000 100000)
//   bench_batch --whole N                     the whole processes alone
//   bench_batch --generate N MONTHS FILE      writes a generated employer
//   bench_batch --year 2024 ...               the same on a year of 2024, its
//                                             months under the annual method
//
// For each N, a year of N employees on two copies of one file, one for the
// batch and one for the loop. The twelve months run one after another; within
// a month every N in turn, its batch and its loop in turn (which of the two
// goes first alternates), so that the runs compared with each other see the
// machine in the same state. Printed: wall and processor seconds per month,
// their medians, the median of the twelve paired ratios, the growth from the
// first N to the last, and the check that both copies hold the same rows.
// Then, at the first N, whole processes: `varneth-cli compute` against
// `bench_reference` on the third month of a three-month file, turn about, each
// on a fresh copy. Both check the file first (the engine's quick check);
// compute's backup of the file, kept in the backups folder beside its copy,
// counts in its time.
//
// Goals: at 20000 the batch at most 1.3 x the loop (median of the paired
// runs); from 20000 to 100000 the batch grows at most 5.2-fold; at 20000
// `varneth-cli compute` at most 1.4 x the loop's whole process.

#include "data/amounts.h"
#include "data/connection.h"
#include "data/schema.h"
#include "reference_loop.h"
#include "tax/batch.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern char **environ;

namespace {

// The year of the generated employer: 2008 (the 2005 rules) unless --year
// sets another (2024: January and February under 175/2023, the rest under
// 7/2024).
int kYear = 2008;

[[noreturn]] void die(const std::string &what)
{
    std::printf("bench_batch: %s\n", what.c_str());
    std::exit(1);
}

sqlite3 *openFile(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        die(path.toStdString() + ": " + sqlite3_errmsg(db));
    sqlite3_busy_timeout(db, 2000);
    return db;
}

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        die(std::string(sql) + ": " + sqlite3_errmsg(db));
}

// An insert statement of the generator, its values bound as texts.
class Insert {
public:
    Insert(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr) != SQLITE_OK)
            die(std::string(sql) + ": " + sqlite3_errmsg(db));
    }
    ~Insert() { sqlite3_finalize(m_s); }
    Insert &operator<<(const std::string &text)
    {
        sqlite3_bind_text(m_s, ++m_i, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void run()
    {
        if (sqlite3_step(m_s) != SQLITE_DONE)
            die(std::string("insert: ") + sqlite3_errmsg(m_db));
        sqlite3_reset(m_s);
        m_i = 0;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_s = nullptr;
    int m_i = 0;
};

std::string digits(int value, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

std::string amount(double value)
{
    return fmt::fixedText(value, 2, 2).text; // "00.00"
}

// ---------------------------------------------------------------- the employer

// N employees, numbered 00000 to N-1, of mixed kinds (three in ten at the flat
// rate), each with employer-level monthly records for the first `months`
// months (one employee in 50 misses May), three or four revenue items a month
// (01 and 02 among them), one or two deduction items, some amounts paid to
// private funds and some profit shares.
void generate(const QString &path, int n, int months)
{
    if (!db::schema::install(path))
        die(path.toStdString() + " exists");
    sqlite3 *db = openFile(path);
    exec(db, "BEGIN");
    {
        Insert emp(db, "INSERT INTO employees (emp_num, emp_name, sector, emp_status, basic_insureance_percent, "
                       "var_insureance_percent, basic_sal) VALUES (?, ?, ?, ?, ?, ?, ?)");
        Insert sal(db, "INSERT INTO emp_sal (emp_num, month, year, carenccy, erad_totl, este_tot, actual_payed, "
                       "profit_share, free_section, basic_sal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Insert erad(db, "INSERT INTO emp_eradat VALUES (?, ?, ?, ?, ?)");
        Insert este(db, "INSERT INTO emp_esteqaa VALUES (?, ?, ?, ?, ?)");
        static const char *kinds = "1102141315";
        std::mt19937 rnd(12345);
        std::vector<double> basic(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            basic[size_t(i)] = 800 + double(rnd() % 500000) / 100;
            emp << digits(i, 5) << "Employee " + std::to_string(i) << std::to_string(i % 3)
                << std::string(1, kinds[i % 10]) << "14" << "11" << amount(basic[size_t(i)]);
            emp.run();
        }
        // Month by month, as an employer enters them.
        const std::string yy = digits(kYear, 4);
        for (int m = 1; m <= months; ++m) {
            const std::string mm = digits(m, 2);
            for (int i = 0; i < n; ++i) {
                if (m == 5 && i % 50 == 7)
                    continue;
                const std::string e = digits(i, 5);
                const double b = basic[size_t(i)];
                const double incentive = double(rnd() % 200000) / 100;
                auto item = [&](Insert &q, const char *code, double value) {
                    q << e << mm << yy << code << amount(value);
                    q.run();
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
                sal << e << mm << yy << "0" << amount(b + incentive + 150) << amount(deductions) << amount(paid)
                    << amount(profit) << "416.66" << amount(b);
                sal.run();
            }
        }
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// ---------------------------------------------------------------- the runs

using Clock = std::chrono::steady_clock;

// Wall and processor seconds of one run.
struct Time {
    double wall = 0;
    double cpu = 0;
};

double cpuSeconds(const rusage &u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Times a piece of work done in this process.
template <typename Work>
Time timed(Work work)
{
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const Clock::time_point t = Clock::now();
    work();
    const double wall = std::chrono::duration<double>(Clock::now() - t).count();
    getrusage(RUSAGE_SELF, &after);
    return {wall, cpuSeconds(after) - cpuSeconds(before)};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t k = v.size() / 2;
    return v.size() % 2 ? v[k] : (v[k - 1] + v[k]) / 2;
}

// Medians of a series of paired runs (a against b).
struct Pairs {
    std::vector<Time> a, b;

    double wallA() const { return median(pick(a, &Time::wall)); }
    double wallB() const { return median(pick(b, &Time::wall)); }
    double cpuA() const { return median(pick(a, &Time::cpu)); }
    double cpuB() const { return median(pick(b, &Time::cpu)); }
    // The median of the paired ratios a / b.
    double ratio(double Time::*of = &Time::wall) const
    {
        std::vector<double> r;
        for (size_t i = 0; i < a.size(); ++i)
            r.push_back(a[i].*of / b[i].*of);
        return median(r);
    }

private:
    static std::vector<double> pick(const std::vector<Time> &v, double Time::*of)
    {
        std::vector<double> out;
        for (const Time &t : v)
            out.push_back(t.*of);
        return out;
    }
};

const char *verdict(double value, double goal)
{
    return value <= goal ? "met" : "NOT MET";
}

Time batchMonth(db::Connection &c, int m)
{
    tax::BatchResult r;
    const Time t = timed([&] { r = tax::calculate_dist_total_tax(c, m, kYear); });
    if (!r.ok())
        die("the batch run failed: " + r.failure->error.description.toStdString());
    return t;
}

Time loopMonth(sqlite3 *db, int m)
{
    std::string error;
    long n = 0;
    const Time t = timed([&] { n = referenceMonth(db, m, kYear, error); });
    if (n < 0)
        die("the reference loop failed: " + error);
    return t;
}

// The whole rows of the tables both runs write, compared between two files:
// the rows of either that the other lacks (values and their storage classes
// compared as stored).
long long differingRows(const QString &a, const QString &b)
{
    sqlite3 *db = openFile(a);
    sqlite3_stmt *s = nullptr;
    const QByteArray other = b.toUtf8();
    sqlite3_prepare_v2(db, "ATTACH ?1 AS other", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, other.constData(), -1, SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE)
        die(std::string("attach: ") + sqlite3_errmsg(db));
    sqlite3_finalize(s);
    long long n = 0;
    for (const char *table : {"emp_sal", "slices"}) {
        const std::string t = table;
        for (const auto &[x, y] : {std::pair{"main", "other"}, std::pair{"other", "main"}}) {
            const std::string sql = "SELECT COUNT(*) FROM (SELECT * FROM " + std::string(x) + "." + t +
                                    " EXCEPT SELECT * FROM " + std::string(y) + "." + t + ")";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK || sqlite3_step(s) != SQLITE_ROW)
                die(sql + ": " + sqlite3_errmsg(db));
            n += sqlite3_column_int64(s, 0);
            sqlite3_finalize(s);
        }
    }
    sqlite3_close(db);
    return n;
}

long long count(const QString &path, const char *sql)
{
    sqlite3 *db = openFile(path);
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK || sqlite3_step(s) != SQLITE_ROW)
        die(std::string(sql) + ": " + sqlite3_errmsg(db));
    const long long n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

void checkSameRows(const QString &batch, const QString &loop)
{
    const long long differ = differingRows(batch, loop);
    std::printf("  check: %s (%lld taxes and %lld bracket rows written)\n",
                differ == 0 ? "the batch and the loop wrote the same rows" : "THE BATCH AND THE LOOP DIFFER",
                count(batch, "SELECT COUNT(tax) FROM emp_sal"), count(batch, "SELECT COUNT(*) FROM slices"));
    if (differ != 0)
        die(std::to_string(differ) + " rows differ between " + batch.toStdString() + " and " + loop.toStdString());
}

void copy(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        die("cannot copy " + from.toStdString());
}

// One employer of N employees, on two copies of its generated year: one for
// the batch, one for the loop.
struct Employer {
    int n = 0;
    QString batchPath, loopPath;
    std::unique_ptr<db::Connection> batch;
    sqlite3 *loop = nullptr;
    Pairs times; // batch against loop, month by month
};

void prepare(Employer &e, const QString &folder)
{
    const QString base = folder + QStringLiteral("/employer-%1.mdb").arg(e.n);
    e.batchPath = folder + QStringLiteral("/batch-%1.mdb").arg(e.n);
    e.loopPath = folder + QStringLiteral("/loop-%1.mdb").arg(e.n);
    const Clock::time_point t = Clock::now();
    generate(base, e.n, 12);
    copy(base, e.batchPath);
    copy(base, e.loopPath);
    QFile::remove(base);
    std::printf("N = %d: generated %d monthly records in %.1f s\n", e.n, 12 * e.n,
                std::chrono::duration<double>(Clock::now() - t).count());
    e.batch = std::make_unique<db::Connection>(QStringLiteral("bench-%1").arg(e.n));
    e.batch->open(e.batchPath);
    e.loop = openFile(e.loopPath);
}

// The months of the year one after another; within a month every employer
// in turn, its batch and its loop in turn, so that all runs of a month see
// the machine in the same state. Which of the two goes first alternates.
void runYear(std::vector<Employer> &employers)
{
    for (int m = 1; m <= 12; ++m) {
        for (Employer &e : employers) {
            Time b, l;
            if (m % 2) {
                b = batchMonth(*e.batch, m);
                l = loopMonth(e.loop, m);
            } else {
                l = loopMonth(e.loop, m);
                b = batchMonth(*e.batch, m);
            }
            e.times.a.push_back(b);
            e.times.b.push_back(l);
            std::printf("  month %02d, N = %d: batch %.3f s (cpu %.3f), loop %.3f s (cpu %.3f), ratio %.2f\n", m, e.n,
                        b.wall, b.cpu, l.wall, l.cpu, b.wall / l.wall);
        }
    }
    for (Employer &e : employers) {
        e.batch.reset();
        sqlite3_close(e.loop);
        std::printf("N = %d:\n", e.n);
        checkSameRows(e.batchPath, e.loopPath);
        QFile::remove(e.batchPath);
        QFile::remove(e.loopPath);
        std::printf("  median per month: batch %.3f s, loop on the C interface %.3f s; median of the 12 paired ratios "
                    "%.2f%s\n",
                    e.times.wallA(), e.times.wallB(), e.times.ratio(),
                    e.n == 20000 ? (std::string(" (goal at most 1.3, ") + verdict(e.times.ratio(), 1.3) + ")").c_str()
                                 : "");
        std::printf("  processor time: batch %.3f s, loop %.3f s; median ratio %.2f\n", e.times.cpuA(), e.times.cpuB(),
                    e.times.ratio(&Time::cpu));
    }
}

// Runs a program to its end with its output discarded.
Time spawn(const char *program, const QString &file, int month)
{
    const std::string path = file.toStdString(), m = std::to_string(month), y = std::to_string(kYear);
    // varneth-cli takes the command first; bench_reference only the file,
    // the month and the year.
    const bool cli = program == std::string(VARNETH_CLI);
    const char *argv[] = {program, "compute", path.c_str(), m.c_str(), y.c_str(), nullptr};
    char **args = const_cast<char **>(argv);
    if (!cli) {
        argv[1] = program;
        ++args;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point t = Clock::now();
    if (posix_spawn(&pid, program, &actions, nullptr, args, environ) != 0)
        die(std::string("cannot start ") + program);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(Clock::now() - t).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die(std::string(program) + " failed");
    return {wall, cpuSeconds(usage)};
}

// `varneth-cli compute` and `bench_reference` as whole processes on the third
// month of a three-month file (the first two computed), turn about, each run
// on a fresh copy.
void wholeProcess(int n, const QString &folder)
{
    const int rounds = 9;
    const QString base = folder + QStringLiteral("/three-months-%1.mdb").arg(n);
    const QString cliPath = folder + QStringLiteral("/cli-%1.mdb").arg(n);
    const QString refPath = folder + QStringLiteral("/reference-%1.mdb").arg(n);
    generate(base, n, 3);
    {
        db::Connection c(QStringLiteral("months"));
        c.open(base);
        batchMonth(c, 1);
        batchMonth(c, 2);
    }
    std::printf("N = %d, whole processes, month 03 of a three-month file:\n", n);
    Pairs times;
    for (int i = 0; i < rounds; ++i) {
        copy(base, cliPath);
        copy(base, refPath);
        Time c, r;
        if (i % 2) {
            r = spawn(BENCH_REFERENCE, refPath, 3);
            c = spawn(VARNETH_CLI, cliPath, 3);
        } else {
            c = spawn(VARNETH_CLI, cliPath, 3);
            r = spawn(BENCH_REFERENCE, refPath, 3);
        }
        times.a.push_back(c);
        times.b.push_back(r);
        std::printf("  round %d: varneth-cli compute %.3f s (cpu %.3f), bench_reference %.3f s (cpu %.3f), ratio %.2f\n",
                    i + 1, c.wall, c.cpu, r.wall, r.cpu, c.wall / r.wall);
        if (i == 0)
            checkSameRows(cliPath, refPath);
    }
    std::printf("  median: varneth-cli compute %.3f s, bench_reference %.3f s; median of the %d paired ratios %.2f%s\n",
                times.wallA(), times.wallB(), rounds, times.ratio(),
                n == 20000 ? (std::string(" (goal at most 1.4, ") + verdict(times.ratio(), 1.4) + ")").c_str() : "");
    std::printf("  processor time: varneth-cli compute %.3f s, bench_reference %.3f s; median ratio %.2f\n",
                times.cpuA(), times.cpuB(), times.ratio(&Time::cpu));
    for (const QString &p : {base, cliPath, refPath})
        QFile::remove(p);
}

int usage()
{
    std::printf("usage: bench_batch [--year 2008|2024] [N ...]   (1 <= N <= 100000; default 20000 100000)\n"
                "       bench_batch [--year 2008|2024] --whole N\n"
                "       bench_batch [--year 2008|2024] --generate N MONTHS FILE\n");
    return 2;
}

bool parse(const QString &text, int low, int high, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() >= 2 && args[0] == QLatin1String("--year")) {
        if (!parse(args[1], 2024, 2024, kYear) && !parse(args[1], 2008, 2008, kYear))
            return usage();
        args = args.mid(2);
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--whole")) {
        int n = 0;
        if (args.size() != 2 || !parse(args[1], 1, 100000, n))
            return usage();
        QTemporaryDir dir;
        wholeProcess(n, dir.path());
        return 0;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--generate")) {
        int n = 0, months = 0;
        if (args.size() != 4 || !parse(args[1], 1, 100000, n) || !parse(args[2], 1, 12, months))
            return usage();
        generate(args[3], n, months);
        return 0;
    }
    std::vector<Employer> employers;
    for (const QString &a : args) {
        Employer e;
        if (!parse(a, 1, 100000, e.n))
            return usage();
        employers.push_back(std::move(e));
    }
    if (employers.empty()) {
        employers.resize(2);
        employers[0].n = 20000;
        employers[1].n = 100000;
    }

    QTemporaryDir dir;
    for (Employer &e : employers)
        prepare(e, dir.path());
    runYear(employers);
    if (employers.size() > 1) {
        const Employer &first = employers.front(), &last = employers.back();
        const double growth = last.times.wallA() / first.times.wallA();
        std::printf("growth from %d to %d employees: batch %.2f-fold%s, loop %.2f-fold; processor time: batch "
                    "%.2f-fold, loop %.2f-fold\n",
                    first.n, last.n, growth,
                    first.n == 20000 && last.n == 100000
                        ? (std::string(" (goal at most 5.2, ") + verdict(growth, 5.2) + ")").c_str()
                        : "",
                    last.times.wallB() / first.times.wallB(), last.times.cpuA() / first.times.cpuA(),
                    last.times.cpuB() / first.times.cpuB());
    }
    wholeProcess(employers.front().n, dir.path());
    return 0;
}
