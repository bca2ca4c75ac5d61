#include "data/records.h"

#include "data/formats.h"
#include "data/monthstate.h"

namespace db {

namespace {

// Item tables and their code and amount columns. Table and column names come
// from these fixed texts only.
struct ItemTable {
    const char *table;
    const char *code;
    const char *amount;
    const char *catalogueCode;
    const char *catalogueName;
};

const ItemTable &items(TypeKind kind)
{
    static const ItemTable revenue{"emp_eradat", "erad_code", "erad_amt", "erad_code", "erad_name"};
    static const ItemTable deduction{"emp_esteqaa", "este_code", "este_amt", "esteq_code", "esteq_name"};
    return kind == TypeKind::Revenue ? revenue : deduction;
}

const QString kKey = QStringLiteral("emp_num = ? AND month = ? AND year = ?");
// An employee's year: in a file the year is kept out of the index choice
// ("+year"), so that SQLite searches by the employee's key rather than
// reading the whole year through the (year, month) index of emp_sal; a
// server's planner weighs both itself.
QString yearOf(const Connection &c)
{
    return c.isServer() ? QStringLiteral("emp_num = ? AND year = ?") : QStringLiteral("emp_num = ? AND +year = ?");
}

} // namespace

MonthKey monthKey(const QString &employee, const QString &month, const QString &year)
{
    return {fmt::fiveDigits(employee), fmt::twoDigits(month), fmt::fourDigits(year)};
}

Rowset findEmployee(Connection &c, const QString &employee)
{
    return c.query(QStringLiteral("SELECT * FROM employees WHERE emp_num = ?"), {employee});
}

Rowset employeeList(Connection &c)
{
    return c.query(QStringLiteral("SELECT emp_num, emp_name, sector FROM employees ORDER BY emp_num"));
}

void insertEmployee(Connection &c, const QVariantList &nine)
{
    c.execute(QStringLiteral("INSERT INTO employees VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"), nine);
}

void updateEmployee(Connection &c, const QString &employee, const QVariantList &eight)
{
    c.execute(QStringLiteral("UPDATE employees SET emp_name = ?, sector = ?, emp_status = ?, basic_insureance_percent = ?, "
                             "var_insureance_percent = ?, basic_sal = ?, work_period = ?, leave_month = ? WHERE emp_num = ?"),
              eight + QVariantList{employee});
}

void insertEmployeeSeven(Connection &c, const QVariantList &seven)
{
    c.execute(QStringLiteral("INSERT INTO employees (emp_num, emp_name, sector, emp_status, basic_insureance_percent, "
                             "var_insureance_percent, basic_sal) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              seven);
}

void updateEmployeeSix(Connection &c, const QString &employee, const QVariantList &six)
{
    c.execute(QStringLiteral("UPDATE employees SET emp_name = ?, sector = ?, emp_status = ?, basic_insureance_percent = ?, "
                             "var_insureance_percent = ?, basic_sal = ? WHERE emp_num = ?"),
              six + QVariantList{employee});
}

Rowset findMonth(Connection &c, const MonthKey &k)
{
    return c.query(QStringLiteral("SELECT * FROM emp_sal WHERE ") + kKey, k.values());
}

namespace {

// The version of the one row of `table` with the key, locked when asked.
QString rowVersion(Connection &c, const char *table, const QString &where, const QVariantList &key, bool lock)
{
    if (!c.isServer())
        return QString();
    return c.query(QStringLiteral("SELECT xmin::text FROM %1 WHERE %2%3")
                       .arg(QLatin1String(table), where, lock ? QStringLiteral(" FOR UPDATE") : QString()),
                   key)
        .text(0);
}

void checkUnchanged(const QString &now, const QString &loaded, Error::Changed what, const QString &record,
                    const QStringList &key)
{
    if (now == loaded)
        return;
    Error e = Error::refusal(Error::Kind::RecordChanged, QStringLiteral("PostgreSQL"),
                             QStringLiteral("%1 was changed by another connection since it was loaded").arg(record), key);
    e.changed = what;
    throw e;
}

} // namespace

QString employeeVersion(Connection &c, const QString &employee)
{
    return rowVersion(c, "employees", QStringLiteral("emp_num = ?"), {employee}, false);
}

QString monthVersion(Connection &c, const MonthKey &k)
{
    return rowVersion(c, "emp_sal", kKey, k.values(), false);
}

void checkEmployeeUnchanged(Connection &c, const QString &employee, const QString &loaded)
{
    if (c.isServer())
        checkUnchanged(rowVersion(c, "employees", QStringLiteral("emp_num = ?"), {employee}, true), loaded,
                       Error::Changed::Employee, QStringLiteral("the master record of employee %1").arg(employee),
                       {employee});
}

void checkMonthUnchanged(Connection &c, const MonthKey &k, const QString &loaded)
{
    if (c.isServer())
        checkUnchanged(rowVersion(c, "emp_sal", kKey, k.values(), true), loaded, Error::Changed::Month,
                       QStringLiteral("the monthly record of employee %1 for %2/%3").arg(k.employee, k.month, k.year),
                       {k.employee, k.month, k.year});
}

double yearFreeSection(Connection &c, const QString &employee, const QString &year)
{
    return c.query(QStringLiteral("SELECT sum(free_section) FROM emp_sal WHERE ") + yearOf(c), {employee, year}).number(0);
}

double yearTax(Connection &c, const QString &employee, const QString &year)
{
    return c.query(QStringLiteral("SELECT sum(tax) AS prev_tax FROM emp_sal WHERE ") + yearOf(c), {employee, year})
        .number(QStringLiteral("prev_tax"));
}

void insertMonth(Connection &c, const QVariantList &twelve)
{
    c.execute(QStringLiteral("INSERT INTO emp_sal VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), twelve);
    markChanged(c, {twelve.value(0).toString(), twelve.value(1).toString(), twelve.value(2).toString()});
}

void updateMonth(Connection &c, const MonthKey &k, const QVariantList &nine)
{
    c.execute(QStringLiteral("UPDATE emp_sal SET carenccy = ?, erad_totl = ?, este_tot = ?, actual_payed = ?, profit_share = ?, "
                             "exempt = ?, free_section = ?, tax = ?, basic_sal = ? WHERE ")
                  + kKey,
              nine + k.values());
    markChanged(c, k);
}

namespace {

// An item table's sum in whole cents, each amount to the cent, read from
// the table: the select list and FROM clause of a subquery (0 without items).
QString centsSum(TypeKind kind)
{
    return QStringLiteral("coalesce(sum(round(%1 * 100)), 0) AS cents FROM %2")
        .arg(QLatin1String(items(kind).amount), QLatin1String(items(kind).table));
}

// That sum for each month, as a subquery's text.
QString itemCents(TypeKind kind)
{
    return QStringLiteral("SELECT emp_num, month, year, %1 GROUP BY emp_num, month, year").arg(centsSum(kind));
}

} // namespace

void updateMonthTotalsFromItems(Connection &c, const MonthKey &k, long long fixedCents)
{
    // Read committed: the update's sums see what was committed before it
    // began, so the record is held first and the sums read after.
    if (c.isServer() && c.query(QStringLiteral("SELECT 1 FROM emp_sal WHERE ") + kKey + QStringLiteral(" FOR UPDATE"),
                                k.values())
                            .atEnd())
        return;
    const auto sum = [](TypeKind kind) { return QStringLiteral("(SELECT %1 WHERE %2)").arg(centsSum(kind), kKey); };
    c.execute(QStringLiteral("UPDATE emp_sal SET erad_totl = %1 / 100.0, este_tot = (? + %2) / 100.0 WHERE ")
                      .arg(sum(TypeKind::Revenue), sum(TypeKind::Deduction))
                  + kKey,
              k.values() + QVariantList{fixedCents} + k.values() + k.values());
}

Rowset monthsWithTotalsOffItems(Connection &c, long long fixedCents)
{
    return c.query(QStringLiteral("SELECT s.emp_num, s.month, s.year, s.erad_totl, s.este_tot, "
                                  "coalesce(r.cents, 0) AS revenue_cents, ? + coalesce(d.cents, 0) AS deduction_cents "
                                  "FROM emp_sal AS s "
                                  "LEFT JOIN (%1) AS r ON r.emp_num = s.emp_num AND r.month = s.month AND r.year = s.year "
                                  "LEFT JOIN (%2) AS d ON d.emp_num = s.emp_num AND d.month = s.month AND d.year = s.year "
                                  "WHERE round(coalesce(s.erad_totl, 0) * 100) <> coalesce(r.cents, 0) "
                                  "OR round(coalesce(s.este_tot, 0) * 100) <> ? + coalesce(d.cents, 0) "
                                  "ORDER BY s.year, s.month, s.emp_num")
                       .arg(itemCents(TypeKind::Revenue), itemCents(TypeKind::Deduction)),
                   {fixedCents, fixedCents});
}

void insertMonthSeven(Connection &c, const MonthKey &k, const QVariantList &seven)
{
    c.execute(QStringLiteral("INSERT INTO emp_sal (emp_num, month, year, carenccy, erad_totl, este_tot, actual_payed, "
                             "profit_share, free_section, basic_sal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              k.values() + seven);
    markChanged(c, k);
}

void updateMonthSeven(Connection &c, const MonthKey &k, const QVariantList &seven)
{
    c.execute(QStringLiteral("UPDATE emp_sal SET carenccy = ?, erad_totl = ?, este_tot = ?, actual_payed = ?, profit_share = ?, "
                             "free_section = ?, basic_sal = ? WHERE ")
                  + kKey,
              seven + k.values());
    markChanged(c, k);
}

void deleteMonth(Connection &c, const MonthKey &k)
{
    c.execute(QStringLiteral("DELETE FROM emp_sal WHERE ") + kKey, k.values());
    c.execute(QStringLiteral("DELETE FROM Insurance WHERE ") + kKey, k.values());
    markChanged(c, k);
}

Rowset monthEmployees(Connection &c, const QString &month, const QString &year)
{
    return c.query(QStringLiteral("SELECT DISTINCT emp_num FROM emp_sal WHERE month = ? AND year = ? ORDER BY emp_num"),
                   {month, year});
}

QString latestMonthBefore(Connection &c, const MonthKey &k)
{
    return c.query(QStringLiteral("SELECT max(month) FROM emp_sal WHERE ") + yearOf(c) + QStringLiteral(" AND month < ?"),
                   {k.employee, k.year, k.month})
        .text(0);
}

QString latestCurrency(Connection &c, const MonthKey &k)
{
    // Year and month joined ("200803") order the months of every year.
    return c.query(QStringLiteral("SELECT carenccy FROM emp_sal WHERE emp_num = ? AND year || month = "
                                  "(SELECT max(year || month) FROM emp_sal WHERE emp_num = ? AND year || month < ?)"),
                   QVariantList{k.employee, k.employee, QString(k.year + k.month)})
        .text(0);
}

bool monthHasItems(Connection &c, const MonthKey &k)
{
    return c.query(QStringLiteral("SELECT EXISTS (SELECT 1 FROM emp_eradat WHERE ") + kKey +
                       QStringLiteral(") OR EXISTS (SELECT 1 FROM emp_esteqaa WHERE ") + kKey + QStringLiteral(")"),
                   k.values() + k.values())
               .number(0) != 0;
}

Rowset monthsToCarry(Connection &c, int month, int year)
{
    const QString previous = fmt::twoDigits(month - 1), current = fmt::twoDigits(month), y = fmt::fourDigits(year);
    // The month an employee left, read as SQLite reads a text as a whole
    // number (its leading digits, 0 without any), on a server too.
    const QString leaveMonth = c.isServer()
                                   ? QStringLiteral("COALESCE(substring(e.leave_month from "
                                                    "'^[[:space:]]*([+-]?[0-9]{1,9})')::integer, 0)")
                                   : QStringLiteral("CAST(e.leave_month AS INTEGER)");
    return c.query(QStringLiteral("SELECT s.emp_num, "
                                  "EXISTS (SELECT 1 FROM emp_sal AS n WHERE n.emp_num = s.emp_num AND n.month = ? "
                                  "AND n.year = ?) AS entered, "
                                  "(e.work_period IN ('1', '3') AND %1 BETWEEN 1 AND ?) "
                                  "AS left_before "
                                  "FROM emp_sal AS s INNER JOIN employees AS e ON e.emp_num = s.emp_num "
                                  "WHERE s.month = ? AND s.year = ? ORDER BY s.emp_num")
                       .arg(leaveMonth),
                   {current, y, month - 1, previous, y});
}

Rowset itemsWithNames(Connection &c, TypeKind kind, bool english, const MonthKey &k)
{
    // Every item of the month, named or not: a type added in the other
    // language's window only has no name in this one.
    const ItemTable &t = items(kind);
    return c.query(QStringLiteral("SELECT i.*, %2.%5 FROM %1 AS i LEFT JOIN %2 ON i.%3 = %2.%4 "
                                  "WHERE i.emp_num = ? AND i.month = ? AND i.year = ? ORDER BY i.%3")
                       .arg(QLatin1String(t.table), catalogueTable(kind, english), QLatin1String(t.code),
                            QLatin1String(t.catalogueCode), QLatin1String(t.catalogueName)),
                   k.values());
}

QString itemName(const Rowset &r, TypeKind kind)
{
    const ItemTable &t = items(kind);
    const QString name = r.text(QLatin1String(t.catalogueName));
    return name.isEmpty() ? r.text(QLatin1String(t.code)) : name;
}

Rowset findItem(Connection &c, TypeKind kind, const MonthKey &k, const QString &code)
{
    const ItemTable &t = items(kind);
    return c.query(QStringLiteral("SELECT * FROM %1 WHERE %2 AND %3 = ?").arg(QLatin1String(t.table), kKey, QLatin1String(t.code)),
                   k.values() + QVariantList{code});
}

bool itemExists(Connection &c, TypeKind kind, const MonthKey &k, const QString &code)
{
    return !findItem(c, kind, k, code).atEnd();
}

void insertItem(Connection &c, TypeKind kind, const MonthKey &k, const QString &code, const QString &amount)
{
    c.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?)").arg(QLatin1String(items(kind).table)),
              k.values() + QVariantList{code, amount});
    markChanged(c, k);
}

void deleteItem(Connection &c, TypeKind kind, const MonthKey &k, const QString &code)
{
    const ItemTable &t = items(kind);
    c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3 = ?").arg(QLatin1String(t.table), kKey, QLatin1String(t.code)),
              k.values() + QVariantList{code});
    markChanged(c, k);
}

Rowset variableWageItems(Connection &c, const MonthKey &k)
{
    return c.query(QStringLiteral("SELECT * FROM emp_eradat WHERE ") + kKey
                       + QStringLiteral(" AND erad_code NOT IN ('00', '06', '09', '10', '11', '12', '13', '14', '15', "
                                        "'16', '17', '18', '19', '20', '21', '22')"),
                   k.values());
}

double monthTaxedRevenue(Connection &c, const MonthKey &k)
{
    return c.query(QStringLiteral("SELECT sum(erad_amt) FROM emp_eradat WHERE ") + kKey
                       + QStringLiteral(" AND erad_code NOT IN ('01', '02')"),
                   k.values())
        .number(0);
}

Rowset findSlices(Connection &c, const MonthKey &k)
{
    return c.query(QStringLiteral("SELECT slice1_amt, slice2_amt FROM slices WHERE ") + kKey, k.values());
}

void insertSlices(Connection &c, const MonthKey &k, const QString &slice1, const QString &slice2)
{
    c.execute(QStringLiteral("INSERT INTO slices VALUES (?, ?, ?, ?, ?)"), k.values() + QVariantList{slice1, slice2});
}

void updateSlices(Connection &c, const MonthKey &k, const QString &slice1, const QString &slice2)
{
    c.execute(QStringLiteral("UPDATE slices SET slice1_amt = ?, slice2_amt = ? WHERE ") + kKey,
              QVariantList{slice1, slice2} + k.values());
}

} // namespace db
