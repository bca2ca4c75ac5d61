#include "data/monthstate.h"

#include "data/formats.h"
#include "data/records.h"

namespace db {

namespace {

const char *const kRuns = "tax_runs";
const char *const kChanges = "month_changes";
// The stored form of a run's time: local time, to the second.
const QString kRunAtForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

MonthState monthState(Connection &c, const QString &month, const QString &year)
{
    MonthState s;
    s.records = c.query(QStringLiteral("SELECT count(*) FROM emp_sal WHERE year = ? AND month = ?"), {year, month})
                    .field(0)
                    .toInt();
    if (s.records == 0)
        return s;
    if (!c.lacks(kRuns)) {
        const Rowset run =
            c.query(QStringLiteral("SELECT run_at, computed FROM tax_runs WHERE month = ? AND year = ?"), {month, year});
        if (!run.atEnd()) {
            s.run = true;
            s.runAt = QDateTime::fromString(run.text(0), kRunAtForm);
            s.computed = run.field(1).toInt();
            s.changed = c.query(QStringLiteral("SELECT count(*) FROM month_changes WHERE year = ? AND month = ?"),
                                {year, month})
                            .field(0)
                            .toInt();
            return s;
        }
    }
    // Without a run, what was never computed shows in the records
    // themselves; the first record found decides.
    s.uncomputed = !c.query(QStringLiteral("SELECT 1 FROM emp_sal WHERE year = ? AND month = ? "
                                           "AND (tax IS NULL OR CAST(tax AS TEXT) = '') LIMIT 1"),
                            {year, month})
                        .atEnd();
    return s;
}

QList<int> staleMonths(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year)
{
    QList<int> months;
    for (int m = fromMonth.toInt(); m <= toMonth.toInt(); ++m)
        if (monthState(c, fmt::twoDigits(m), year).stale())
            months << m;
    return months;
}

void markChanged(Connection &c, const MonthKey &k)
{
    // No run table, no run: nothing to be stale against.
    if (c.lacks(kChanges) || c.lacks(kRuns))
        return;
    c.execute(QStringLiteral("INSERT INTO month_changes (year, month, emp_num) SELECT CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT) "
                             "WHERE EXISTS (SELECT 1 FROM tax_runs WHERE month = ? AND year = ?) "
                             "ON CONFLICT DO NOTHING"),
              {k.year, k.month, k.employee, k.month, k.year});
}

void recordRun(Connection &c, const QString &month, const QString &year, int computed)
{
    c.createMissing();
    c.execute(QStringLiteral("DELETE FROM month_changes WHERE year = ? AND month = ?"), {year, month});
    c.execute(QStringLiteral("INSERT INTO tax_runs (month, year, run_at, computed) VALUES (?, ?, ?, ?) "
                             "ON CONFLICT (month, year) DO UPDATE SET run_at = excluded.run_at, "
                             "computed = excluded.computed"),
              {month, year, QDateTime::currentDateTime().toString(kRunAtForm), computed});
}

} // namespace db
