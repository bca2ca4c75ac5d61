#pragma once
// What the benchmarks on a large employer share: the generated database of N
// employees with twelve monthly records each of 2008 (about 500 MB at
// N = 100,000), made once and reused as it is, and the plain helpers around
// it.

#include <QString>
#include <QTextStream>

#include <functional>
#include <utility>
#include <vector>

struct sqlite3;

namespace bench {

QTextStream &out();
// Says what went wrong, prefixed with the program's name, and ends it.
[[noreturn]] void die(const QString &what);

sqlite3 *openC(const QString &path);
void execC(sqlite3 *db, const char *sql);

// The arguments DATABASE [N] [COUNT] of a benchmark: the database of N
// employees (default 100000), generated when it does not exist (and said so),
// used as it is when it does; COUNT (default `count`) is the benchmark's own.
// Without DATABASE, or with N or COUNT below 1, `usage` is told and the
// program ends.
struct Arguments {
    QString path;
    int employees;
    int count;
};
Arguments employerArguments(const char *usage, int count);

double median(std::vector<double> v);

// Runs `work` and returns its seconds and the longest the event loop went
// unserved meanwhile, in seconds.
std::pair<double, double> withPauses(const std::function<void()> &work);

} // namespace bench
