// The yardstick of `varneth-cli compute` as a whole process: the engine's
// quick check of the file, as compute makes it before it writes, then the
// reference loop on SQLite's C interface, in a program without Qt.
//
//   bench_reference DATABASE MONTH YEAR

#include "reference_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // A damaged file is not written to.
    sqlite3_stmt *check = nullptr;
    const bool sound = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                       sqlite3_step(check) == SQLITE_ROW &&
                       std::strcmp(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") == 0 &&
                       sqlite3_step(check) == SQLITE_DONE;
    sqlite3_finalize(check);
    if (!sound) {
        std::fprintf(stderr, "bench_reference: the file is damaged: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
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
