#include "data/totals.h"

#include "data/formats.h"
#include "data/serverquery.h"
#include "data/sqlitestatement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace db {

namespace {

// The employees in key order, each with his monthly records of the range
// found through the emp_sal key (employee, month, year). The year is kept out
// of the index choice ("+s.year"): through the (year, month) index the engine
// would sum the whole range and sort it before the first group comes out.
const char *const kGroups =
    "SELECT e.emp_num, e.emp_name, sum(round(s.basic_sal * 100)), sum(round(s.este_tot * 100)), "
    "sum(round(s.actual_payed * 100)), sum(round(s.tax * 100)) "
    "FROM employees AS e CROSS JOIN emp_sal AS s ON s.emp_num = e.emp_num "
    "WHERE s.month BETWEEN ?1 AND ?2 AND +s.year = ?3 "
    "GROUP BY e.emp_num ORDER BY e.emp_num";

// An employee's revenue items of the range, found by key, of the months that
// have a monthly record (looked up by its key).
const char *const kRevenue =
    "SELECT sum(round(r.erad_amt * 100)) FROM emp_eradat AS r "
    "WHERE r.emp_num = ? AND r.month BETWEEN ? AND ? AND r.year = ? AND r.erad_code <> '00' "
    "AND EXISTS (SELECT 1 FROM emp_sal AS s WHERE s.emp_num = r.emp_num AND s.month = r.month AND s.year = r.year)";

// The whole range in table order (no index: every row of the range is read).
const char *const kAllMonths = "SELECT emp_num, month, round(basic_sal * 100), round(este_tot * 100), "
                               "round(actual_payed * 100), round(tax * 100) FROM emp_sal "
                               "WHERE +month BETWEEN ?1 AND ?2 AND +year = ?3";
const char *const kAllRevenue = "SELECT emp_num, month, round(erad_amt * 100) FROM emp_eradat "
                                "WHERE +month BETWEEN ?1 AND ?2 AND +year = ?3 AND erad_code <> '00'";
const char *const kEmployees = "SELECT emp_num, emp_name FROM employees ORDER BY emp_num";

// On a server. An amount in whole cents rounded as SQLite's round() rounds
// (half away from zero, in the same double arithmetic), so both engines give
// the same sums.
#define CENTS(x) "trunc(" x " * 100 + sign(" x ") * 0.5)"

// The revenue items of the range of an employee `e`, of the months that
// have a monthly record.
#define SERVER_REVENUE(e)                                                                                               \
    "SELECT sum(" CENTS("r.erad_amt") ") FROM emp_eradat AS r WHERE r.emp_num = " e " "                                 \
    "AND r.month BETWEEN $1 AND $2 AND r.year = $3 AND r.erad_code <> '00' AND EXISTS (SELECT 1 FROM emp_sal AS m "     \
    "WHERE m.emp_num = r.emp_num AND m.month = r.month AND m.year = r.year)"

// A page of $5 groups after the employee $4, each with its revenue.
constexpr int kPage = 200;
const char *const kServerPage =
    "SELECT e.emp_num, e.emp_name, sum(" CENTS("s.basic_sal") "), sum(" CENTS("s.este_tot") "), "
    "sum(" CENTS("s.actual_payed") "), sum(" CENTS("s.tax") "), (" SERVER_REVENUE("e.emp_num") ") "
    "FROM employees AS e INNER JOIN emp_sal AS s ON s.emp_num = e.emp_num "
    "WHERE s.month BETWEEN $1 AND $2 AND s.year = $3 AND e.emp_num > $4 "
    "GROUP BY e.emp_num, e.emp_name ORDER BY e.emp_num LIMIT $5";

// Every group of the range at once.
const char *const kServerAll =
    "SELECT e.emp_num, e.emp_name, s.basic, s.deductions, s.paid, s.tax, (" SERVER_REVENUE("e.emp_num") ") "
    "FROM employees AS e INNER JOIN (SELECT emp_num, sum(" CENTS("basic_sal") ") AS basic, "
    "sum(" CENTS("este_tot") ") AS deductions, sum(" CENTS("actual_payed") ") AS paid, sum(" CENTS("tax") ") AS tax "
    "FROM emp_sal WHERE month BETWEEN $1 AND $2 AND year = $3 GROUP BY emp_num) AS s ON s.emp_num = e.emp_num "
    "ORDER BY e.emp_num";

// A sum of whole cents; empty when it had no value to add.
using Cents = std::optional<long long>;

void add(Cents &sum, Cents value)
{
    if (value)
        sum = sum.value_or(0) + *value;
}

QString shown(Cents sum)
{
    return sum ? fmt::plainDecimal(double(*sum) / 100) : QStringLiteral("0.00");
}

Cents cents(const QVariant &v)
{
    return v.isNull() ? Cents() : Cents(std::llround(Rowset::asNumber(v)));
}

// The sums of one employee over the range.
struct Sums {
    bool found = false;       // a monthly record in the range
    std::uint16_t months = 0; // the months "01" to "12" among them, bit 1 to 12
    Cents basic, deductions, paid, tax, revenue;
};

TotalsLine makeLine(QString employee, QString name, const Sums &s)
{
    return {std::move(employee),
            std::move(name),
            fmt::plainDecimal(double(s.basic.value_or(0) + s.revenue.value_or(0)) / 100),
            shown(s.deductions),
            shown(s.paid),
            shown(s.tax),
            {s.basic.value_or(0) + s.revenue.value_or(0), s.deductions.value_or(0), s.paid.value_or(0),
             s.tax.value_or(0)}};
}

// ------------------------------------------------------------ C interface

Cents cents(const SqliteStatement &s, int c)
{
    return s.isNull(c) ? Cents() : Cents(std::llround(s.real(c)));
}

// The number of a key of `Digits` digits; -1 for any other key.
template <size_t Digits>
inline int numbered(std::string_view key)
{
    if (key.size() != Digits)
        return -1;
    int n = 0;
    for (size_t i = 0; i < Digits; ++i) {
        const unsigned d = unsigned(key[i]) - '0';
        if (d > 9)
            return -1;
        n = n * 10 + int(d);
    }
    return n;
}

// The bit of a month "01" to "12" in Sums::months, from the field's text
// without its length (asked for, the length is one more call into the engine
// for every row); 0 for any other text.
std::uint16_t monthBit(const char *month)
{
    if (!month || month[0] < '0' || month[0] > '9' || month[1] < '0' || month[1] > '9' || month[2] != '\0')
        return 0;
    const int m = (month[0] - '0') * 10 + (month[1] - '0');
    return m >= 1 && m <= 12 ? std::uint16_t(1u << m) : 0;
}

// The sums of every employee, found by his number: a five-digit number is a
// place in a table, any other key goes to a map.
class Tally {
public:
    Tally() : m_numbered(100000) {}
    Sums &at(std::string_view key)
    {
        const int n = numbered<5>(key);
        return n >= 0 ? m_numbered[size_t(n)] : m_other[std::string(key)];
    }
    // The monthly record of a row (employee and month in columns 0 and 1)
    // in the employee's sums `s`.
    void addMonth(Sums &s, const SqliteStatement &row)
    {
        s.found = true;
        if (const std::uint16_t bit = monthBit(row.cText(1)))
            s.months |= bit;
        else
            m_otherMonths.emplace(row.text(0), row.text(1));
    }
    // Whether the month of a row (as above) has a monthly record.
    bool hasMonth(const Sums &s, const SqliteStatement &row) const
    {
        if (const std::uint16_t bit = monthBit(row.cText(1)))
            return (s.months & bit) != 0;
        return m_otherMonths.count(std::pair<std::string, std::string>(row.text(0), row.text(1))) > 0;
    }

private:
    std::vector<Sums> m_numbered;
    std::map<std::string, Sums, std::less<>> m_other;
    // Months of another form than "01" to "12", by employee and month.
    std::set<std::pair<std::string, std::string>> m_otherMonths;
};

} // namespace

void TotalsSum::add(const TotalsLine &line)
{
    for (int i = 0; i < 4; ++i)
        m_cents[i] += line.cents[i];
}

TotalsLine TotalsSum::shown() const
{
    TotalsLine l;
    QString *figures[4] = {&l.revenues, &l.deductions, &l.paid, &l.tax};
    for (int i = 0; i < 4; ++i) {
        l.cents[i] = m_cents[i];
        *figures[i] = fmt::plainDecimal(double(m_cents[i]) / 100);
    }
    return l;
}

TotalsReader::TotalsReader(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year)
    : m_c(c), m_range{fromMonth, toMonth, year}
{
    if (c.isServer()) {
        nextPage(QStringLiteral(""));
        return;
    }
    m_revenue = c.prepare(QString::fromLatin1(kRevenue));
    m_groups = c.query(QString::fromLatin1(kGroups), m_range);
}

void TotalsReader::nextPage(const QString &after)
{
    m_groups = m_c.query(QString::fromLatin1(kServerPage), m_range + QVariantList{after, kPage});
    m_pageRows = 0;
}

TotalsLine TotalsReader::next()
{
    const QString employee = m_groups.text(0);
    Sums s;
    s.basic = cents(m_groups.field(2));
    s.deductions = cents(m_groups.field(3));
    s.paid = cents(m_groups.field(4));
    s.tax = cents(m_groups.field(5));
    s.revenue = cents(m_c.isServer() ? m_groups.field(6) : m_revenue.query(QVariantList{employee} + m_range).field(0));
    TotalsLine line = makeLine(employee, m_groups.text(1), s);
    m_groups.next();
    // A full page may have more after it.
    if (m_c.isServer() && ++m_pageRows == kPage && m_groups.atEnd())
        nextPage(employee);
    return line;
}

namespace {

void readAllOnServer(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year,
                     const std::function<bool(const TotalsLine &)> &line)
{
    const ServerQuery all(c, kServerAll, {fromMonth.toStdString(), toMonth.toStdString(), year.toStdString()});
    const auto sum = [&](int row, int column) {
        return all.isNull(row, column) ? Cents() : Cents(std::llround(all.real(row, column)));
    };
    for (int i = 0; i < all.rows(); ++i) {
        Sums s;
        s.basic = sum(i, 2);
        s.deductions = sum(i, 3);
        s.paid = sum(i, 4);
        s.tax = sum(i, 5);
        s.revenue = sum(i, 6);
        const auto text = [&](int column) {
            const std::string_view t = all.text(i, column);
            return QString::fromUtf8(t.data(), qsizetype(t.size()));
        };
        if (!line(makeLine(text(0), text(1), s)))
            return;
    }
}

} // namespace

void readAllTotals(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year,
                   const std::function<bool(const TotalsLine &)> &line)
{
    if (c.isServer())
        return readAllOnServer(c, fromMonth, toMonth, year, line);
    auto *db = static_cast<sqlite3 *>(c.engine());
    // The range as ?1 to ?3 of its statements, bound without a copy.
    const std::string from = fromMonth.toStdString(), to = toMonth.toStdString(), inYear = year.toStdString();
    Tally tally;
    {
        SqliteStatement months(db, kAllMonths);
        months.bind(1, from).bind(2, to).bind(3, inYear);
        while (months.step()) {
            Sums &s = tally.at(months.text(0));
            tally.addMonth(s, months);
            add(s.basic, cents(months, 2));
            add(s.deductions, cents(months, 3));
            add(s.paid, cents(months, 4));
            add(s.tax, cents(months, 5));
        }
    }
    {
        SqliteStatement items(db, kAllRevenue);
        items.bind(1, from).bind(2, to).bind(3, inYear);
        // Only the items of a month on record count.
        while (items.step()) {
            Sums &s = tally.at(items.text(0));
            if (tally.hasMonth(s, items))
                add(s.revenue, cents(items, 2));
        }
    }
    SqliteStatement employees(db, kEmployees);
    while (employees.step()) {
        const Sums &s = tally.at(employees.text(0));
        if (s.found && !line(makeLine(employees.string(0), employees.string(1), s)))
            return;
    }
}

} // namespace db
