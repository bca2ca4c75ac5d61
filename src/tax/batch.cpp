#include "tax/batch.h"

#include "data/formats.h"
#include "tax/rules.h"

#include <stdexcept>
#include <vector>

namespace tax {

namespace {

// ---------------------------------------------------------------- statements

// The month's employees: monthly record joined with the master record, in
// employee-number order so that "the employees before a failure" is a fixed
// set. Uses the (year, month) index of emp_sal and the key of employees.
QString selectMonth()
{
    return QStringLiteral("SELECT s.emp_num, e.emp_status, s.este_tot, s.actual_payed, s.profit_share "
                          "FROM emp_sal AS s INNER JOIN employees AS e ON e.emp_num = s.emp_num "
                          "WHERE s.year = ? AND s.month = ? ORDER BY s.emp_num");
}

// The month's revenue without the codes 01 and 02 (null when there is none).
QString sumRevenue()
{
    return QStringLiteral("SELECT SUM(erad_amt) FROM emp_eradat "
                          "WHERE emp_num = ? AND month = ? AND year = ? AND erad_code NOT IN ('01', '02')");
}

QString findExempt()
{
    return QStringLiteral("SELECT exempt FROM emp_sal WHERE emp_num = ? AND month = ? AND year = ?");
}

QString findSlices()
{
    return QStringLiteral("SELECT slice1_amt, slice2_amt FROM slices WHERE emp_num = ? AND month = ? AND year = ?");
}

// Columns by position: emp_num, month, year, slice1_amt, slice2_amt.
QString insertSlices()
{
    return QStringLiteral("INSERT INTO slices VALUES (?, ?, ?, ?, ?)");
}

QString updateSlices()
{
    return QStringLiteral("UPDATE slices SET slice1_amt = ?, slice2_amt = ? WHERE emp_num = ? AND month = ? AND year = ?");
}

QString updateTax()
{
    return QStringLiteral("UPDATE emp_sal SET tax = ? WHERE emp_num = ? AND month = ? AND year = ?");
}

QString updateExemptAndTax()
{
    return QStringLiteral("UPDATE emp_sal SET exempt = ?, tax = ? WHERE emp_num = ? AND month = ? AND year = ?");
}

// ---------------------------------------------------------------- the run

// One selected monthly record, read in full before anything is written.
struct MonthRow {
    QString employee;
    QString kind;
    double deductions = 0;
    double paid = 0;
    double profitShare = 0;
};

std::vector<MonthRow> readMonth(db::Connection &c, const QString &month, const QString &year)
{
    std::vector<MonthRow> rows;
    for (db::Rowset r = c.query(selectMonth(), {year, month}); !r.atEnd(); r.next())
        rows.push_back({r.text(0), r.text(1), r.number(2), r.number(3), r.number(4)});
    return rows;
}

class Run {
public:
    Run(db::Connection &c, int month, int year)
        : m_month(fmt::twoDigits(month)), m_previousMonth(month > 1 ? fmt::twoDigits(month - 1) : QString()),
          m_year(fmt::fourDigits(year)), m_sumRevenue(c.prepare(sumRevenue())), m_findExempt(c.prepare(findExempt())),
          m_findSlices(c.prepare(findSlices())), m_insertSlices(c.prepare(insertSlices())),
          m_updateSlices(c.prepare(updateSlices())), m_updateTax(c.prepare(updateTax())),
          m_updateExemptAndTax(c.prepare(updateExemptAndTax())), m_c(c)
    {
    }

    // One employee inside a savepoint of its own: its writes are undone when
    // it fails, and the error goes on to the caller.
    void employee(const MonthRow &row)
    {
        db::Transaction one(m_c);
        compute(row);
        one.commit();
    }

private:
    void compute(const MonthRow &row)
    {
        const QString &e = row.employee;
        db::Rowset r = m_sumRevenue.query({e, m_month, m_year});
        const double revenue = r.number(0);
        r.close();

        if (takesFlatRate(row.kind)) {
            m_updateTax.execute({fmt::amount00(flatRateTax(revenue)), e, m_month, m_year});
            return;
        }

        MonthInput in;
        in.revenue = revenue;
        in.deductions = row.deductions;
        in.paid = row.paid;
        in.generalExemption = kGeneralExemption;
        in.profitShare = row.profitShare;
        if (!m_previousMonth.isEmpty()) {
            // A missing previous record carries nothing in.
            r = m_findExempt.query({e, m_previousMonth, m_year});
            in.carriedIn = r.number(0);
            r.close();
            r = m_findSlices.query({e, m_previousMonth, m_year});
            in.room1 = r.number(0);
            in.room2 = r.number(1);
            r.close();
        }
        const MonthResult out = computeMonth(in);

        r = m_findSlices.query({e, m_month, m_year});
        const bool exists = !r.atEnd();
        r.close();
        const QString room1 = fmt::amount0(out.room1);
        const QString room2 = fmt::amount00(out.room2);
        if (exists)
            m_updateSlices.execute({room1, room2, e, m_month, m_year});
        else
            m_insertSlices.execute({e, m_month, m_year, room1, room2});
        m_updateExemptAndTax.execute({fmt::amount00(out.carriedOut), fmt::amount00(out.tax), e, m_month, m_year});
    }

    const QString m_month;
    const QString m_previousMonth; // empty in January
    const QString m_year;
    db::Statement m_sumRevenue;
    db::Statement m_findExempt;
    db::Statement m_findSlices;
    db::Statement m_insertSlices;
    db::Statement m_updateSlices;
    db::Statement m_updateTax;
    db::Statement m_updateExemptAndTax;
    db::Connection &m_c;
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
        const std::vector<MonthRow> rows = readMonth(c, fmt::twoDigits(month), fmt::fourDigits(year));
        result.selected = int(rows.size());
        if (progress)
            progress(0, result.selected);
        Run compute(c, month, year);
        for (const MonthRow &row : rows) {
            try {
                compute.employee(row);
            } catch (const db::Error &e) {
                result.failure = BatchFailure{row.employee, e};
                break;
            }
            ++result.computed;
            if (progress)
                progress(result.computed, result.selected);
        }
        // The employees before a failure keep their results.
        run.commit();
    } catch (const db::Error &e) {
        // The run itself failed (its start, its selection or its end):
        // nothing of it was kept.
        result.failure = BatchFailure{QString(), e};
        result.computed = 0;
    }
    return result;
}

} // namespace tax
