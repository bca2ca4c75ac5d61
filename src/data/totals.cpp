#include "data/totals.h"

#include "data/formats.h"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <unordered_map>

namespace db {

namespace {

// The employees in key order, each with his monthly records of the range
// found through the emp_sal key (employee, month, year). The year is kept out
// of the index choice ("+s.year"): through the (year, month) index the engine
// would sum the whole range and sort it before the first group comes out.
const char *const kGroups =
    "SELECT e.emp_num, e.emp_name, sum(s.basic_sal), sum(s.este_tot), sum(s.actual_payed), sum(s.tax) "
    "FROM employees AS e CROSS JOIN emp_sal AS s ON s.emp_num = e.emp_num "
    "WHERE s.month BETWEEN ?1 AND ?2 AND +s.year = ?3 "
    "GROUP BY e.emp_num ORDER BY e.emp_num";

// An employee's revenue items of the range, found by key.
const char *const kRevenue = "SELECT erad_amt FROM emp_eradat "
                             "WHERE emp_num = ? AND month BETWEEN ? AND ? AND year = ? AND erad_code <> '00'";

// Every revenue item of the range, in the order of the table.
const char *const kAllRevenue = "SELECT emp_num, erad_amt FROM emp_eradat "
                                "WHERE +month BETWEEN ?1 AND ?2 AND +year = ?3 AND erad_code <> '00'";

QString shown(std::optional<double> sum)
{
    return sum ? fmt::plainDecimal(*sum) : QStringLiteral("0.00");
}

TotalsLine makeLine(QString employee, QString name, double basic, long long revenueCents,
                    std::optional<double> deductions, std::optional<double> paid, std::optional<double> tax)
{
    return {std::move(employee),
            std::move(name),
            fmt::plainDecimal(basic + double(revenueCents) / 100),
            shown(deductions),
            shown(paid),
            shown(tax)};
}

std::optional<double> sum(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(Rowset::asNumber(v));
}

// ------------------------------------------------------------ C interface

class Step {
public:
    Step(sqlite3 *db, const char *sql, const QString &from, const QString &to, const QString &year) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr) != SQLITE_OK)
            fail();
        int i = 1;
        for (const QString &v : {from, to, year}) {
            const QByteArray text = v.toUtf8();
            sqlite3_bind_text(m_s, i++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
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
    std::string bytes(int c) const
    {
        return std::string(reinterpret_cast<const char *>(sqlite3_column_text(m_s, c)), size_t(sqlite3_column_bytes(m_s, c)));
    }
    QString text(int c) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_s, c)), sqlite3_column_bytes(m_s, c));
    }
    double number(int c) const { return sqlite3_column_double(m_s, c); }
    std::optional<double> sum(int c) const
    {
        return sqlite3_column_type(m_s, c) == SQLITE_NULL ? std::nullopt : std::optional<double>(number(c));
    }

private:
    [[noreturn]] void fail() { throw Error(QStringLiteral("SQLite"), QString::fromUtf8(sqlite3_errmsg(m_db))); }
    sqlite3 *m_db;
    sqlite3_stmt *m_s = nullptr;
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
    long long cents = 0;
    const QString employee = m_groups.text(0);
    for (Rowset r = m_revenue.query(QVariantList{employee} + m_range); !r.atEnd(); r.next())
        cents += fmt::cents(r.number(0));
    TotalsLine line = makeLine(employee, m_groups.text(1), m_groups.number(2), cents, sum(m_groups.field(3)),
                               sum(m_groups.field(4)), sum(m_groups.field(5)));
    m_groups.next();
    return line;
}

void readAllTotals(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year,
                   const std::function<bool(const TotalsLine &)> &line)
{
    auto *db = static_cast<sqlite3 *>(c.engine());
    std::unordered_map<std::string, long long> revenue;
    {
        Step items(db, kAllRevenue, fromMonth, toMonth, year);
        while (items.row())
            revenue[items.bytes(0)] += fmt::cents(items.number(1));
    }
    Step groups(db, kGroups, fromMonth, toMonth, year);
    while (groups.row()) {
        const auto found = revenue.find(groups.bytes(0));
        if (!line(makeLine(groups.text(0), groups.text(1), groups.number(2), found == revenue.end() ? 0 : found->second,
                           groups.sum(3), groups.sum(4), groups.sum(5))))
            return;
    }
}

} // namespace db
