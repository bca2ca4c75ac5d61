#include "tax/batch.h"

#include "data/amounts.h"
#include "data/formats.h"
#include "data/monthstate.h"
#include "data/serverquery.h"
#include "data/sqlitestatement.h"
#include "tax/laws.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tax {

namespace {

// ---------------------------------------------------------------- statements

// The month's employees: monthly record joined with the master record, in
// employee-number order so that "the employees before a failure" is a fixed
// set. Uses the (year, month) index of emp_sal and the key of employees.
const char *selectMonth()
{
    return "SELECT s.emp_num, e.emp_status, s.este_tot, s.actual_payed, s.profit_share "
           "FROM emp_sal AS s INNER JOIN employees AS e ON e.emp_num = s.emp_num "
           "WHERE s.year = ?1 AND s.month = ?2 ORDER BY s.emp_num";
}

// The month's revenue without the codes 01 and 02 (null when there is none).
const char *sumRevenue()
{
    return "SELECT SUM(erad_amt) FROM emp_eradat "
           "WHERE emp_num = ?1 AND month = ?2 AND year = ?3 AND erad_code NOT IN ('01', '02')";
}

const char *findExempt()
{
    return "SELECT exempt FROM emp_sal WHERE emp_num = ?1 AND month = ?2 AND year = ?3";
}

const char *findSlices()
{
    return "SELECT slice1_amt, slice2_amt FROM slices WHERE emp_num = ?1 AND month = ?2 AND year = ?3";
}

// Columns by position: emp_num, month, year, slice1_amt, slice2_amt.
const char *insertSlices()
{
    return "INSERT INTO slices VALUES (?1, ?2, ?3, ?4, ?5)";
}

const char *updateSlices()
{
    return "UPDATE slices SET slice1_amt = ?4, slice2_amt = ?5 WHERE emp_num = ?1 AND month = ?2 AND year = ?3";
}

const char *updateTax()
{
    return "UPDATE emp_sal SET tax = ?4 WHERE emp_num = ?1 AND month = ?2 AND year = ?3";
}

const char *updateExemptAndTax()
{
    return "UPDATE emp_sal SET exempt = ?4, tax = ?5 WHERE emp_num = ?1 AND month = ?2 AND year = ?3";
}

// ---------------------------------------------------------------- the engine

// The run sends its statements straight to SQLite on the handle of the
// connection: per statement, Qt's SQL layer (values wrapped in QVariant, texts
// converted to UTF-16 and back, result sets described) costs more than the
// key look-up itself. The transaction stays with the connection's guard.

// The run's statements are prepared once, bound, stepped and reset for each
// employee, finalized with the run. Their texts are bound without a copy: the
// employee's number lives with the month's rows, the amounts until the write
// has been stepped.
struct Statement : db::SqliteStatement {
    Statement(sqlite3 *db, const char *sql) : SqliteStatement(db, sql, Use::Persistent) {}
};

// The statement's three key values: employee, month, year.
db::SqliteStatement &key(db::SqliteStatement &s, std::string_view employee, std::string_view month,
                         std::string_view year)
{
    return s.bind(1, employee).bind(2, month).bind(3, year);
}

std::string_view text(const fmt::FixedText &amount)
{
    return std::string_view(amount.text, size_t(amount.size));
}

// A field read as the rowsets of the connection read it: null as 0 (or an
// empty text), a text through the amount reading of the fields.
double number(const db::SqliteStatement &s, int column)
{
    switch (s.type(column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return s.real(column);
    default:
        return fmt::number(QString::fromUtf8(s.text(column)));
    }
}

QString qtext(const db::SqliteStatement &s, int column)
{
    if (s.type(column) == SQLITE_FLOAT)
        return fmt::plainDecimal(s.real(column));
    return s.string(column);
}

// ---------------------------------------------------------------- the run

// An employee failed and its writes could not be undone: the run's
// transaction must end without keeping anything.
struct RunLost {
    std::string employee;
    db::Error error;
};

// One selected monthly record, read in full before anything is written.
struct MonthRow {
    std::string employee;
    bool flatRate = false;
    double deductions = 0;
    double paid = 0;
    double profitShare = 0;
};

// ---------------------------------------------------------------- rules of both engines

// Only the 2005 rules carry exemption and bracket room from month to month.
bool carries(const LawVersion &law)
{
    return law.method == Method::Monthly2005;
}

// An employee's month as the law reads it; the carried exemption and room
// are filled in by the caller when the law carries them.
MonthInput monthInput(const MonthRow &row, double revenue)
{
    MonthInput in;
    in.revenue = revenue;
    in.deductions = row.deductions;
    in.paid = row.paid;
    in.generalExemption = kGeneralExemption;
    in.profitShare = row.profitShare;
    return in;
}

// What the run writes for an employee, as stored texts.
struct Written {
    fmt::FixedText tax, carriedOut, room1, room2;
};

Written flatRateWritten(double revenue)
{
    return {fmt::fixedText(flatRateTax(revenue), 2, 2), {}, {}, {}};
}

Written written(const MonthResult &out)
{
    return {fmt::fixedText(out.tax, 2, 2), fmt::fixedText(out.carriedOut, 2, 2),
            fmt::fixedText(out.room1, 1, 2),  // "0.00"
            fmt::fixedText(out.room2, 2, 2)}; // "00.00"
}

std::vector<MonthRow> readMonth(sqlite3 *db, std::string_view month, std::string_view year)
{
    std::vector<MonthRow> rows;
    Statement select(db, selectMonth());
    select.bind(1, year).bind(2, month);
    while (select.step())
        rows.push_back({std::string(select.text(0)), takesFlatRate(qtext(select, 1)), number(select, 2),
                        number(select, 3), number(select, 4)});
    return rows;
}

std::string keyText(const QString &key)
{
    return key.toStdString();
}

class Run {
public:
    Run(sqlite3 *db, int month, int year)
        : m_law(lawFor(year, month)), m_month(keyText(fmt::twoDigits(month))),
          m_previousMonth(month > 1 ? keyText(fmt::twoDigits(month - 1)) : std::string()),
          m_year(keyText(fmt::fourDigits(year))), m_sumRevenue(db, sumRevenue()), m_findExempt(db, findExempt()),
          m_findSlices(db, findSlices()), m_insertSlices(db, insertSlices()), m_updateSlices(db, updateSlices()),
          m_updateTax(db, updateTax()), m_updateExemptAndTax(db, updateExemptAndTax()),
          m_savepoint(db, "SAVEPOINT employee"), m_rollbackTo(db, "ROLLBACK TO employee"),
          m_release(db, "RELEASE employee")
    {
    }

    // One employee inside a savepoint of its own: when it fails, its writes
    // are undone and the error goes on to the caller. When they cannot be
    // undone, the run itself fails (RunLost) so that none of it is kept.
    void employee(const MonthRow &row)
    {
        m_savepoint.execute();
        try {
            compute(row);
            m_release.execute();
        } catch (const db::Error &e) {
            if (!m_rollbackTo.tryExecute() || !m_release.tryExecute())
                throw RunLost{row.employee, e};
            throw;
        }
    }

private:
    void compute(const MonthRow &row)
    {
        const std::string_view e = row.employee;
        key(m_sumRevenue, e, m_month, m_year).step();
        const double revenue = number(m_sumRevenue, 0);
        m_sumRevenue.reset();

        if (row.flatRate) {
            key(m_updateTax, e, m_month, m_year).bind(4, text(flatRateWritten(revenue).tax)).execute();
            return;
        }

        MonthInput in = monthInput(row, revenue);
        // A missing previous record carries nothing in.
        const bool carried = carries(m_law);
        if (carried && !m_previousMonth.empty()) {
            if (key(m_findExempt, e, m_previousMonth, m_year).step())
                in.carriedIn = number(m_findExempt, 0);
            m_findExempt.reset();
            if (key(m_findSlices, e, m_previousMonth, m_year).step()) {
                in.room1 = number(m_findSlices, 0);
                in.room2 = number(m_findSlices, 1);
            }
            m_findSlices.reset();
        }
        const Written out = written(computeMonth(m_law, in));

        if (carried) {
            const bool exists = key(m_findSlices, e, m_month, m_year).step();
            m_findSlices.reset();
            key(exists ? m_updateSlices : m_insertSlices, e, m_month, m_year)
                .bind(4, text(out.room1))
                .bind(5, text(out.room2))
                .execute();
        }
        key(m_updateExemptAndTax, e, m_month, m_year)
            .bind(4, text(out.carriedOut))
            .bind(5, text(out.tax))
            .execute();
    }

    const LawVersion &m_law;
    const std::string m_month;
    const std::string m_previousMonth; // empty in January
    const std::string m_year;
    Statement m_sumRevenue;
    Statement m_findExempt;
    Statement m_findSlices;
    Statement m_insertSlices;
    Statement m_updateSlices;
    Statement m_updateTax;
    Statement m_updateExemptAndTax;
    // The employee's savepoint, inside the run's transaction. It goes to the
    // engine directly like the other statements: through the connection's
    // guard it would cost as much as the employee's look-ups.
    Statement m_savepoint;
    Statement m_rollbackTo;
    Statement m_release;
};

// ---------------------------------------------------------------- on a server

// On a server the whole month is read in one statement and written in one:
// a statement per employee would wait for the network each time. The
// month's monthly records are locked as they are read, so a clerk's save of
// one of them during the run waits and lands after it (and marks the month
// changed since the run). The rules are those of the file's run above.

// Every selected employee with what the run reads of him: the previous
// month's carried exemption and bracket room ($3 is null in January).
const char *const kServerMonth =
    "SELECT s.emp_num, e.emp_status, s.este_tot, s.actual_payed, s.profit_share, p.exempt, ps.slice1_amt, "
    "ps.slice2_amt "
    "FROM emp_sal AS s INNER JOIN employees AS e ON e.emp_num = s.emp_num "
    "LEFT JOIN emp_sal AS p ON p.emp_num = s.emp_num AND p.month = $3 AND p.year = $1 "
    "LEFT JOIN slices AS ps ON ps.emp_num = s.emp_num AND ps.month = $3 AND ps.year = $1 "
    "WHERE s.year = $1 AND s.month = $2 ORDER BY s.emp_num FOR UPDATE OF s";

// The month's revenue items without the codes 01 and 02, in employee and
// code order, straight from the index of the month's items; the run adds
// each employee's up in code order, as the file's run does. (Summed by the
// server in that order, the sort of every employee's few items cost more
// than sending them.)
const char *const kServerRevenue = "SELECT emp_num, erad_amt FROM emp_eradat WHERE year = $1 AND month = $2 "
                                   "AND erad_code NOT IN ('01', '02') ORDER BY emp_num, erad_code";

// Every employee's results at once: tax (and, but for the flat rate, the
// exemption carried out) into the monthly record, and under the carrying
// rules ($9) the month's slices row, inserted or rewritten. A row that holds
// its figures already, to the bit, is left as it is: a run again of a month
// that changed little writes little, and a clerk who loaded a record the run
// left as it was can still update it (a record's version is its last write).
#define DIFFERS(a, b) "float8send(" a ") IS DISTINCT FROM float8send(" b ")"
const char *const kServerWrite =
    "WITH v AS (SELECT * FROM unnest($3::text[], $4::float8[], $5::float8[], $6::float8[], $7::float8[], $8::bool[]) "
    "AS v(emp_num, exempt, tax, room1, room2, flat)), "
    "t AS (UPDATE emp_sal AS s SET exempt = CASE WHEN v.flat THEN s.exempt ELSE v.exempt END, tax = v.tax FROM v "
    "WHERE s.emp_num = v.emp_num AND s.month = $2 AND s.year = $1 "
    "AND (" DIFFERS("s.tax", "v.tax") " OR (NOT v.flat AND " DIFFERS("s.exempt", "v.exempt") "))) "
    "INSERT INTO slices (emp_num, month, year, slice1_amt, slice2_amt) "
    "SELECT v.emp_num, $2, $1, v.room1, v.room2 FROM v WHERE NOT v.flat AND $9 "
    "ON CONFLICT (emp_num, month, year) DO UPDATE SET slice1_amt = excluded.slice1_amt, "
    "slice2_amt = excluded.slice2_amt "
    "WHERE " DIFFERS("slices.slice1_amt", "excluded.slice1_amt") " OR " DIFFERS("slices.slice2_amt", "excluded.slice2_amt");
#undef DIFFERS

// The server-side lock of a month's run: one run of a month at a time, held
// until the run's transaction ends or its connection drops.
constexpr int kRunLockSpace = 0x76726e74;

bool lockMonth(db::Connection &c, int month, int year)
{
    const db::ServerQuery lock(c, "SELECT pg_try_advisory_xact_lock($1::integer, $2::integer)",
                               {std::to_string(kRunLockSpace), std::to_string(year * 100 + month)});
    return lock.truth(0, 0);
}

// `read`: the employees whose records the run read.
void runOnServer(db::Connection &c, int month, int year, const BatchProgress &progress, BatchResult &result,
                 std::vector<std::string> &read)
{
    const LawVersion &law = lawFor(year, month);
    const std::string m = keyText(fmt::twoDigits(month)), y = keyText(fmt::fourDigits(year));
    const db::ServerQuery rows(c, kServerMonth,
                               {y, m, month > 1 ? std::optional(keyText(fmt::twoDigits(month - 1))) : std::nullopt});
    const db::ServerQuery items(c, kServerRevenue, {y, m});
    const int n = rows.rows(), itemCount = items.rows();
    int item = 0;
    result.selected = n;
    if (progress)
        progress(0, n);
    std::vector<Written> out(static_cast<size_t>(n));
    read.reserve(size_t(n));
    std::vector<std::string_view> exempt, tax, room1, room2, flat;
    for (int i = 0; i < n; ++i) {
        const MonthRow row{std::string(rows.text(i, 0)), takesFlatRate(QString::fromUtf8(rows.text(i, 1))),
                           rows.real(i, 2), rows.real(i, 3), rows.real(i, 4)};
        // Both in employee order, by the bytes of the number as the
        // server's texts compare.
        double revenue = 0;
        for (; item < itemCount && items.text(item, 0) < row.employee; ++item) {
        }
        for (; item < itemCount && items.text(item, 0) == row.employee; ++item)
            revenue += items.real(item, 1);
        Written &w = out[size_t(i)];
        if (row.flatRate) {
            w = flatRateWritten(revenue);
        } else {
            MonthInput in = monthInput(row, revenue);
            if (carries(law)) {
                in.carriedIn = rows.real(i, 5);
                in.room1 = rows.real(i, 6);
                in.room2 = rows.real(i, 7);
            }
            w = written(computeMonth(law, in));
        }
        read.push_back(row.employee);
        tax.push_back(text(w.tax));
        exempt.push_back(row.flatRate ? "0" : text(w.carriedOut));
        room1.push_back(row.flatRate ? "0" : text(w.room1));
        room2.push_back(row.flatRate ? "0" : text(w.room2));
        flat.push_back(row.flatRate ? "t" : "f");
    }
    if (n > 0)
        const db::ServerQuery write(c, kServerWrite,
                        {y, m, db::textArray(read), db::textArray(exempt), db::textArray(tax),
                         db::textArray(room1), db::textArray(room2), db::textArray(flat),
                         std::string(carries(law) ? "t" : "f")});
    result.computed = n;
    if (progress && n > 0)
        progress(n, n);
}

// ---------------------------------------------------------------- in a file

void runInFile(db::Connection &c, int month, int year, const BatchProgress &progress, BatchResult &result)
{
    auto *const db = static_cast<sqlite3 *>(c.engine());
    const std::vector<MonthRow> rows = readMonth(db, keyText(fmt::twoDigits(month)), keyText(fmt::fourDigits(year)));
    result.selected = int(rows.size());
    if (progress)
        progress(0, result.selected);
    Run compute(db, month, year);
    for (const MonthRow &row : rows) {
        try {
            compute.employee(row);
        } catch (const db::Error &e) {
            result.failure = BatchFailure{QString::fromStdString(row.employee), e};
            return;
        }
        ++result.computed;
        if (progress)
            progress(result.computed, result.selected);
    }
}

} // namespace

BatchResult calculate_dist_total_tax(db::Connection &c, int month, int year, const BatchProgress &progress)
{
    if (month < 1 || month > 12)
        throw std::invalid_argument("the month of a batch run is 1 to 12");
    if (year < 1 || year > 9999)
        throw std::invalid_argument("the year of a batch run has four digits");

    BatchResult result;
    try {
        db::Transaction run(c);
        if (c.isServer() && !lockMonth(c, month, year)) {
            result.busy = true;
            const QString mm = fmt::twoDigits(month), yyyy = fmt::fourDigits(year);
            result.failure = BatchFailure{
                QString(), db::Error::refusal(db::Error::Kind::RunUnderWay, QStringLiteral("PostgreSQL"),
                                              QStringLiteral("another tax run of %1/%2 is under way; nothing was written")
                                                  .arg(mm, yyyy),
                                              {mm, yyyy})};
            return result;
        }
        std::vector<std::string> read;
        if (c.isServer())
            runOnServer(c, month, year, progress, result, read);
        else
            runInFile(c, month, year, progress, result);
        // A run that went through every employee is the month's last run;
        // one that stopped leaves the month's state as it was (stale), and a
        // month without records changes nothing.
        if (result.ok() && result.selected > 0)
            db::recordRun(c, fmt::twoDigits(month), fmt::fourDigits(year), result.computed, read);
        // The employees before a failure keep their results.
        run.commit();
    } catch (const db::Error &e) {
        // The run itself failed (its start, its selection or its end):
        // nothing of it was kept.
        result.failure = BatchFailure{QString(), e};
        result.computed = 0;
    } catch (const RunLost &lost) {
        result.failure = BatchFailure{QString::fromStdString(lost.employee), lost.error};
        result.computed = 0;
    }
    return result;
}

} // namespace tax
