#include "tax/batch.h"

#include "data/amounts.h"
#include "data/formats.h"
#include "data/monthstate.h"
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
            key(m_updateTax, e, m_month, m_year).bind(4, text(fmt::fixedText(flatRateTax(revenue), 2, 2))).execute();
            return;
        }

        MonthInput in;
        in.revenue = revenue;
        in.deductions = row.deductions;
        in.paid = row.paid;
        in.generalExemption = kGeneralExemption;
        in.profitShare = row.profitShare;
        // Only the 2005 rules carry exemption and bracket room from month to
        // month; a missing previous record carries nothing in.
        const bool carries = m_law.method == Method::Monthly2005;
        if (carries && !m_previousMonth.empty()) {
            if (key(m_findExempt, e, m_previousMonth, m_year).step())
                in.carriedIn = number(m_findExempt, 0);
            m_findExempt.reset();
            if (key(m_findSlices, e, m_previousMonth, m_year).step()) {
                in.room1 = number(m_findSlices, 0);
                in.room2 = number(m_findSlices, 1);
            }
            m_findSlices.reset();
        }
        const MonthResult out = computeMonth(m_law, in);

        if (carries) {
            const bool exists = key(m_findSlices, e, m_month, m_year).step();
            m_findSlices.reset();
            const fmt::FixedText room1 = fmt::fixedText(out.room1, 1, 2); // "0.00"
            const fmt::FixedText room2 = fmt::fixedText(out.room2, 2, 2); // "00.00"
            key(exists ? m_updateSlices : m_insertSlices, e, m_month, m_year)
                .bind(4, text(room1))
                .bind(5, text(room2))
                .execute();
        }
        key(m_updateExemptAndTax, e, m_month, m_year)
            .bind(4, text(fmt::fixedText(out.carriedOut, 2, 2)))
            .bind(5, text(fmt::fixedText(out.tax, 2, 2)))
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
        auto *const db = static_cast<sqlite3 *>(c.engine());
        const std::vector<MonthRow> rows =
            readMonth(db, keyText(fmt::twoDigits(month)), keyText(fmt::fourDigits(year)));
        result.selected = int(rows.size());
        if (progress)
            progress(0, result.selected);
        Run compute(db, month, year);
        for (const MonthRow &row : rows) {
            try {
                compute.employee(row);
            } catch (const db::Error &e) {
                result.failure = BatchFailure{QString::fromStdString(row.employee), e};
                break;
            }
            ++result.computed;
            if (progress)
                progress(result.computed, result.selected);
        }
        // A run that went through every employee is the month's last run;
        // one that stopped leaves the month's state as it was (stale), and a
        // month without records changes nothing.
        if (result.ok() && result.selected > 0)
            db::recordRun(c, fmt::twoDigits(month),
                          fmt::fourDigits(year), result.computed);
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
