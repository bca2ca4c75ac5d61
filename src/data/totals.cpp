#include "data/totals.h"

#include "data/formats.h"

namespace db {

namespace {

// The employees in key order, each with his monthly records of the range
// found through the emp_sal key (employee, month, year). The year is kept out
// of the index choice ("+s.year"): through the (year, month) index the engine
// would sum the whole range and sort it before the first group comes out.
const QString kGroups = QStringLiteral(
    "SELECT e.emp_num, e.emp_name, sum(s.basic_sal), sum(s.este_tot), sum(s.actual_payed), sum(s.tax) "
    "FROM employees AS e CROSS JOIN emp_sal AS s ON s.emp_num = e.emp_num "
    "WHERE s.month BETWEEN ? AND ? AND +s.year = ? "
    "GROUP BY e.emp_num ORDER BY e.emp_num");

const QString kRevenue = QStringLiteral(
    "SELECT sum(erad_amt) FROM emp_eradat "
    "WHERE emp_num = ? AND month BETWEEN ? AND ? AND year = ? AND erad_code <> '00'");

QString shown(const QVariant &sum)
{
    return sum.isNull() ? QStringLiteral("0.00") : fmt::plainDecimal(Rowset::asNumber(sum));
}

} // namespace

TotalsReader::TotalsReader(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year)
    : m_range{fromMonth, toMonth, year}
{
    m_revenue = c.prepare(kRevenue);
    m_groups = c.query(kGroups, m_range);
}

TotalsLine TotalsReader::next()
{
    TotalsLine line;
    line.employee = m_groups.text(0);
    line.name = m_groups.text(1);
    const double basic = m_groups.number(2);
    line.deductions = shown(m_groups.field(3));
    line.paid = shown(m_groups.field(4));
    line.tax = shown(m_groups.field(5));
    const double revenue = m_revenue.query(QVariantList{line.employee} + m_range).number(0);
    line.revenues = fmt::plainDecimal(basic + revenue);
    m_groups.next();
    return line;
}

} // namespace db
