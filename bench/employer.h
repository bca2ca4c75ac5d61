#pragma once
// What the benchmarks on a large employer share: the generated database of N
// employees with twelve monthly records each of 2008 (about 500 MB at
// N = 100,000), made once and reused as it is, and the plain helpers around
// it.

#include <QString>
#include <QTextStream>

#include <vector>

struct sqlite3;

namespace bench {

QTextStream &out();
// Says what went wrong, prefixed with the program's name, and ends it.
[[noreturn]] void die(const QString &what);

sqlite3 *openC(const QString &path);
void execC(sqlite3 *db, const char *sql);

// Generates `path` with `n` employees when it does not exist (and says so);
// an existing file is used as it is.
void ensureEmployer(const QString &path, int n);

double median(std::vector<double> v);

} // namespace bench
