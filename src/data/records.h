#pragma once
// The statements on the employee records, the monthly salary records and the
// revenue and deduction items, one small function per statement family. Keys
// go in padded ("00007", "02", "2008"); values as the texts of their forms.

#include "data/catalogues.h"
#include "data/connection.h"

#include <QString>
#include <QVariantList>

namespace db {

// An employee's month: the key of emp_sal, emp_eradat, emp_esteqaa, slices
// and Insurance.
struct MonthKey {
    QString employee; // five digits
    QString month;    // two digits
    QString year;     // four digits
    QVariantList values() const { return {employee, month, year}; }
};
// The key from the texts of the fields ("7", "2", "2008").
MonthKey monthKey(const QString &employee, const QString &month, const QString &year);

// ---------------------------------------------------------------- employees

Rowset findEmployee(Connection &c, const QString &employee);
// Every employee's number, name and sector, by number.
Rowset employeeList(Connection &c);
// All nine columns, in their order.
void insertEmployee(Connection &c, const QVariantList &nine);
// Columns 2 to 9 of the employee's record.
void updateEmployee(Connection &c, const QString &employee, const QVariantList &eight);
// The employer level names the first seven columns and leaves the work
// period and leave month empty.
void insertEmployeeSeven(Connection &c, const QVariantList &seven);
// Name, sector, kind, both percentages and the basic salary.
void updateEmployeeSix(Connection &c, const QString &employee, const QVariantList &six);

// ---------------------------------------------------------------- emp_sal

Rowset findMonth(Connection &c, const MonthKey &k);

// A record's version as it is read now: on a server the row's version (it
// changes with every write of the row), empty in a file (one copy of the
// program writes it) and when there is no record.
QString employeeVersion(Connection &c, const QString &employee);
QString monthVersion(Connection &c, const MonthKey &k);
// Inside the transaction of an update or delete of the record: Error with
// `changed` set when the record is not the version loaded (another clerk
// wrote or deleted it since); on a server the record is then held until the
// transaction ends, so no other write comes between.
void checkEmployeeUnchanged(Connection &c, const QString &employee, const QString &loaded);
void checkMonthUnchanged(Connection &c, const MonthKey &k, const QString &loaded);
// The year's sums of an employee; an empty sum is 0.
double yearFreeSection(Connection &c, const QString &employee, const QString &year);
double yearTax(Connection &c, const QString &employee, const QString &year);
// All twelve columns, in their order.
void insertMonth(Connection &c, const QVariantList &twelve);
// carenccy, erad_totl, este_tot, actual_payed, profit_share, exempt,
// free_section, tax, basic_sal.
void updateMonth(Connection &c, const MonthKey &k, const QVariantList &nine);
// The stored month's revenue and deduction totals set from its items, each
// item to the cent: erad_totl their revenue sum, este_tot `fixedCents` and
// their deduction sum. Nothing when the month has no record. On a server the
// record is held first, so that of two clerks changing the month's items the
// later one sums what the earlier one committed.
void updateMonthTotalsFromItems(Connection &c, const MonthKey &k, long long fixedCents);
// The monthly records whose totals differ from their items by a cent or
// more, by year, month and employee: emp_num, month, year, the stored
// erad_totl and este_tot, and the items' sums in cents (revenue_cents,
// deduction_cents; the deductions' with `fixedCents`).
Rowset monthsWithTotalsOffItems(Connection &c, long long fixedCents);
// The employer level: carenccy, erad_totl, este_tot, actual_payed,
// profit_share, free_section, basic_sal (exempt and tax stay).
void insertMonthSeven(Connection &c, const MonthKey &k, const QVariantList &seven);
void updateMonthSeven(Connection &c, const MonthKey &k, const QVariantList &seven);
// The monthly record and the insurance record of the month.
void deleteMonth(Connection &c, const MonthKey &k);
// The numbers of the employees with a monthly record of the month (two
// digits) of the year, in number order: emp_num.
Rowset monthEmployees(Connection &c, const QString &month, const QString &year);

// The latest month (two digits) before the key's month of its year in which
// the employee has a monthly record; empty when there is none.
QString latestMonthBefore(Connection &c, const MonthKey &k);
// The currency code of the employee's latest monthly record before the
// key's month (of any earlier year too); empty when there is none.
QString latestCurrency(Connection &c, const MonthKey &k);
// Whether the month has an item of either kind.
bool monthHasItems(Connection &c, const MonthKey &k);

// The employees with a monthly record in the month before `month` (2 to 12)
// of the year, in number order, with what a carry into the month decides on:
// `entered` is 1 when the month is on file already, `left_before` is 1 when
// the work period is a pension or a resignation whose leave month is before
// the month.
Rowset monthsToCarry(Connection &c, int month, int year);

// ---------------------------------------------------------------- items

// The month's items in code order, each with its name in the catalogue of
// the language: code, name and amount by name ("erad_code"/"este_code",
// "erad_name"/"esteq_name", "erad_amt"/"este_amt"). An item whose type that
// catalogue lacks is there too, its name empty.
Rowset itemsWithNames(Connection &c, TypeKind kind, bool english, const MonthKey &k);
// The name of the item a row of itemsWithNames stands on; its code where the
// catalogue has no name for it.
QString itemName(const Rowset &r, TypeKind kind);
// The month's item of the code, its amount by its column name (erad_amt /
// este_amt); at its end when the month has none.
Rowset findItem(Connection &c, TypeKind kind, const MonthKey &k, const QString &code);
bool itemExists(Connection &c, TypeKind kind, const MonthKey &k, const QString &code);
void insertItem(Connection &c, TypeKind kind, const MonthKey &k, const QString &code, const QString &amount);
void deleteItem(Connection &c, TypeKind kind, const MonthKey &k, const QString &code);
// The revenue items that carry variable-pay insurance: every code but 00,
// 06, 09 and 10 to 22.
Rowset variableWageItems(Connection &c, const MonthKey &k);

// ---------------------------------------------------------------- the month's tax

// The month's revenue on which the tax is computed: the sum of its revenue
// items without the codes 01 and 02 (0 when there is none).
double monthTaxedRevenue(Connection &c, const MonthKey &k);
// The month's bracket usage record: slice1_amt, slice2_amt by name.
Rowset findSlices(Connection &c, const MonthKey &k);
// All five columns, in their order.
void insertSlices(Connection &c, const MonthKey &k, const QString &slice1, const QString &slice2);
void updateSlices(Connection &c, const MonthKey &k, const QString &slice1, const QString &slice2);

} // namespace db
