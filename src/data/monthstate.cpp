#include "data/monthstate.h"

#include "data/formats.h"
#include "data/records.h"
#include "data/serverquery.h"

namespace db {

namespace {

const char *const kRuns = "tax_runs";
const char *const kChanges = "month_changes";
// The stored form of a run's time: local time, to the second.
const QString kRunAtForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

namespace {

// How much of a month's state to read: the counts a panel shows, or only
// whether there are any, each question stopping at the first row.
enum class Depth { Counts, Any };

// The rows of a table by year, month and employee `where` names. A server
// asked for the first row alone would read the table from its start, hoping
// to meet one early; in employee order it goes through the index.
int rows(Connection &c, const QString &where, const QString &month, const QString &year, Depth depth)
{
    const QString sql = depth == Depth::Counts ? QStringLiteral("SELECT count(*) FROM %1")
                        : c.isServer()         ? QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 "
                                                                "ORDER BY emp_num LIMIT 1) AS a")
                                               : QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT 1) AS a");
    return c.query(sql.arg(where), {year, month}).field(0).toInt();
}

MonthState readState(Connection &c, const QString &month, const QString &year, Depth depth)
{
    MonthState s;
    s.records = rows(c, QStringLiteral("emp_sal WHERE year = ? AND month = ?"), month, year, depth);
    if (s.records == 0)
        return s;
    if (!c.lacks(kRuns)) {
        const Rowset run =
            c.query(QStringLiteral("SELECT run_at, computed FROM tax_runs WHERE month = ? AND year = ?"), {month, year});
        if (!run.atEnd()) {
            s.run = true;
            s.runAt = QDateTime::fromString(run.text(0), kRunAtForm);
            s.computed = run.field(1).toInt();
            s.changed = rows(c, QStringLiteral("month_changes WHERE year = ? AND month = ?"), month, year, depth);
            return s;
        }
    }
    // Without a run, what was never computed shows in the records
    // themselves; the first record found decides. A server's tax is a
    // number, never an empty text, and its records without one have an
    // index of their own (schema.cpp).
    s.uncomputed = rows(c,
                        c.isServer() ? QStringLiteral("emp_sal WHERE year = ? AND month = ? AND tax IS NULL")
                                     : QStringLiteral("emp_sal WHERE year = ? AND month = ? "
                                                      "AND (tax IS NULL OR CAST(tax AS TEXT) = '')"),
                        month, year, Depth::Any) > 0;
    return s;
}

} // namespace

MonthState monthState(Connection &c, const QString &month, const QString &year)
{
    return readState(c, month, year, Depth::Counts);
}

QList<int> staleMonths(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year)
{
    QList<int> months;
    for (int m = fromMonth.toInt(); m <= toMonth.toInt(); ++m)
        if (readState(c, fmt::twoDigits(m), year, Depth::Any).stale())
            months << m;
    return months;
}

void markChanged(Connection &c, const MonthKey &k)
{
    // No run table, no run: nothing to be stale against.
    if (c.lacks(kChanges) || c.lacks(kRuns))
        return;
    // On a server a run of the month may hold the record between its
    // reading and its end, when it clears the month's changes: the mark
    // waits for the run, so that it outlives a run that did not read it
    // (and a run that waits for it reads the change). Held for update, so
    // that two clerks writing one record queue rather than deadlock.
    if (c.isServer())
        c.query(QStringLiteral("SELECT 1 FROM emp_sal WHERE emp_num = ? AND month = ? AND year = ? FOR NO KEY UPDATE"),
                k.values());
    // A server's month may be in its first run, not recorded yet: there the
    // mark is made whether the month has a run or not, and the run clears
    // the marks it read.
    c.execute(QStringLiteral("INSERT INTO month_changes (year, month, emp_num) SELECT CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT) "
                             "WHERE ? OR EXISTS (SELECT 1 FROM tax_runs WHERE month = ? AND year = ?) "
                             "ON CONFLICT DO NOTHING"),
              {k.year, k.month, k.employee, c.isServer(), k.month, k.year});
}

void recordRun(Connection &c, const QString &month, const QString &year, int computed,
               const std::vector<std::string> &read)
{
    c.createMissing();
    if (c.isServer()) {
        // Cleared: the changes of the employees the run read (a change made
        // after its reading waited for it), and those of records gone before
        // it. The change of a record saved while it went on stays.
        const ServerQuery clear(c,
                                "DELETE FROM month_changes AS m WHERE m.year = $1 AND m.month = $2 AND "
                                "(m.emp_num = ANY ($3::text[]) OR NOT EXISTS (SELECT 1 FROM emp_sal AS s "
                                "WHERE s.emp_num = m.emp_num AND s.month = m.month AND s.year = m.year))",
                                {year.toStdString(), month.toStdString(), textArray(read)});
    } else {
        c.execute(QStringLiteral("DELETE FROM month_changes WHERE year = ? AND month = ?"), {year, month});
    }
    c.execute(QStringLiteral("INSERT INTO tax_runs (month, year, run_at, computed) VALUES (?, ?, ?, ?) "
                             "ON CONFLICT (month, year) DO UPDATE SET run_at = excluded.run_at, "
                             "computed = excluded.computed"),
              {month, year, QDateTime::currentDateTime().toString(kRunAtForm), computed});
}

} // namespace db
