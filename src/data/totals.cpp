#include "data/totals.h"

#include "data/formats.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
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

// An employee's revenue items of the range, found by key.
const char *const kRevenue = "SELECT sum(round(erad_amt * 100)) FROM emp_eradat "
                             "WHERE emp_num = ? AND month BETWEEN ? AND ? AND year = ? AND erad_code <> '00'";

// The whole range in table order (no index: every row of the range is read).
const char *const kAllMonths = "SELECT emp_num, round(basic_sal * 100), round(este_tot * 100), "
                               "round(actual_payed * 100), round(tax * 100) FROM emp_sal "
                               "WHERE +month BETWEEN ?1 AND ?2 AND +year = ?3";
const char *const kAllRevenue = "SELECT emp_num, round(erad_amt * 100) FROM emp_eradat "
                                "WHERE +month BETWEEN ?1 AND ?2 AND +year = ?3 AND erad_code <> '00'";
const char *const kEmployees = "SELECT emp_num, emp_name FROM employees ORDER BY emp_num";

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
    bool found = false; // a monthly record in the range
    Cents basic, deductions, paid, tax, revenue;
};

TotalsLine makeLine(QString employee, QString name, const Sums &s)
{
    return {std::move(employee),
            std::move(name),
            fmt::plainDecimal(double(s.basic.value_or(0) + s.revenue.value_or(0)) / 100),
            shown(s.deductions),
            shown(s.paid),
            shown(s.tax)};
}

// ------------------------------------------------------------ C interface

class Step {
public:
    Step(sqlite3 *db, const char *sql, const QStringList &params = {}) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr) != SQLITE_OK)
            fail();
        for (int i = 0; i < params.size(); ++i) {
            const QByteArray text = params[i].toUtf8();
            sqlite3_bind_text(m_s, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    ~Step() { sqlite3_finalize(m_s); }
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;

    bool row()
    {
        const int rc = sqlite3_step(m_s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail();
        return rc == SQLITE_ROW;
    }
    std::string_view bytes(int c) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_s, c));
        return text ? std::string_view(text, size_t(sqlite3_column_bytes(m_s, c))) : std::string_view();
    }
    QString text(int c) const
    {
        const std::string_view b = bytes(c);
        return QString::fromUtf8(b.data(), qsizetype(b.size()));
    }
    Cents cents(int c) const
    {
        return sqlite3_column_type(m_s, c) == SQLITE_NULL ? Cents() : Cents(std::llround(sqlite3_column_double(m_s, c)));
    }

private:
    [[noreturn]] void fail() { throw Error(QStringLiteral("SQLite"), QString::fromUtf8(sqlite3_errmsg(m_db))); }
    sqlite3 *m_db;
    sqlite3_stmt *m_s = nullptr;
};

// The sums of every employee, found by his number: a five-digit number is a
// place in a table, any other key goes to a map.
class Tally {
public:
    Tally() : m_numbered(100000) {}
    Sums &at(std::string_view key)
    {
        if (key.size() == 5 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            size_t n = 0;
            for (char c : key)
                n = n * 10 + size_t(c - '0');
            return m_numbered[n];
        }
        return m_other[std::string(key)];
    }

private:
    std::vector<Sums> m_numbered;
    std::map<std::string, Sums, std::less<>> m_other;
};

} // namespace

TotalsReader::TotalsReader(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year)
    : m_range{fromMonth, toMonth, year}
{
    m_revenue = c.prepare(QString::fromLatin1(kRevenue));
    m_groups = c.query(QString::fromLatin1(kGroups), m_range);
}

TotalsLine TotalsReader::next()
{
    const QString employee = m_groups.text(0);
    Sums s;
    s.basic = cents(m_groups.field(2));
    s.deductions = cents(m_groups.field(3));
    s.paid = cents(m_groups.field(4));
    s.tax = cents(m_groups.field(5));
    s.revenue = cents(m_revenue.query(QVariantList{employee} + m_range).field(0));
    TotalsLine line = makeLine(employee, m_groups.text(1), s);
    m_groups.next();
    return line;
}

void readAllTotals(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year,
                   const std::function<bool(const TotalsLine &)> &line)
{
    auto *db = static_cast<sqlite3 *>(c.engine());
    const QStringList range{fromMonth, toMonth, year};
    Tally tally;
    {
        Step months(db, kAllMonths, range);
        while (months.row()) {
            Sums &s = tally.at(months.bytes(0));
            s.found = true;
            add(s.basic, months.cents(1));
            add(s.deductions, months.cents(2));
            add(s.paid, months.cents(3));
            add(s.tax, months.cents(4));
        }
    }
    {
        Step items(db, kAllRevenue, range);
        while (items.row())
            add(tally.at(items.bytes(0)).revenue, items.cents(1));
    }
    Step employees(db, kEmployees);
    while (employees.row()) {
        const Sums &s = tally.at(employees.bytes(0));
        if (s.found && !line(makeLine(employees.text(0), employees.text(1), s)))
            return;
    }
}

} // namespace db
