#pragma once
// The month's state: whether the tax stored in a month's records is still the
// tax of what they hold. Two small tables keep it: tax_runs, the last tax run
// of each month (when, how many employees it computed), and month_changes,
// the employees whose month was written since that run (a Save, Update or
// Delete of the monthly record, an item added or deleted, a carry or an
// import). Every writer of records.h marks its month through markChanged(),
// in its own transaction; the run clears the month's changes and records
// itself through recordRun(), in its transaction. Plain statements, no
// triggers, so that every engine keeps the same rules.
//
// A file made before the tables existed opens and reads as a file without
// runs: it gets them with the first run (Connection::createMissing).

#include "data/connection.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <string>
#include <vector>

namespace db {

struct MonthKey;

struct MonthState {
    int records = 0;       // employees with a monthly record of the month
    bool run = false;      // the month has a recorded tax run
    QDateTime runAt;       // when it ended, local time
    int computed = 0;      // employees it computed
    int changed = 0;       // employees whose month changed since
    // Without a run: a record of the month has no stored tax.
    bool uncomputed = false;

    // The stored tax of a month with records may not be the tax of what
    // they hold: they changed since the run, or some were never computed.
    bool stale() const { return records > 0 && (changed > 0 || uncomputed); }
};

// The month (two digits) of the year (four digits).
MonthState monthState(Connection &c, const QString &month, const QString &year);

// The months (1 to 12) from `fromMonth` to `toMonth` of `year` whose state is
// stale, in calendar order.
QList<int> staleMonths(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year);

// The employee's month was written: it counts as changed when the month has
// a run. Inside the writer's transaction.
void markChanged(Connection &c, const MonthKey &k);

// A tax run of the month (two digits) of the year (four digits) that
// computed `computed` employees ended now: the month's changes are cleared.
// On a server, where clerks write while a run goes on, only those of the
// employees it `read` and of records gone. Inside the run's transaction;
// makes the tables when the file lacks them.
void recordRun(Connection &c, const QString &month, const QString &year, int computed,
               const std::vector<std::string> &read = {});

} // namespace db
