// The yardstick of `varneth-cli compute` as a whole process: the reference
// loop on SQLite's C interface, in a program without Qt.
//
//   bench_reference DATABASE MONTH YEAR

#include "reference_loop.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_reference DATABASE MONTH YEAR\n");
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_reference: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 2;
    }
    sqlite3_busy_timeout(db, 2000);
    std::string error;
    const long n = referenceMonth(db, std::atoi(argv[2]), std::atoi(argv[3]), error);
    sqlite3_close(db);
    if (n < 0) {
        std::fprintf(stderr, "bench_reference: %s\n", error.c_str());
        return 1;
    }
    std::printf("computed %ld employees\n", n);
    return 0;
}
