#pragma once
// The yardstick of the employer batch run: one month's reads and writes as a
// plain loop on SQLite's C interface, with nothing of Qt. The same selection,
// look-ups and writes as the batch (statements prepared once, bound, stepped
// and reset, one transaction), the month's rules written out inline with the
// amounts compared in whole cents, and the amounts bound in the stored forms.

#include <sqlite3.h>

#include <string>

// Computes the month (1 to 12) of the year on the open database. Returns the
// number of employees computed, or -1 with the engine's message in `error`
// (the month's transaction rolled back).
long referenceMonth(sqlite3 *db, int month, int year, std::string &error);
