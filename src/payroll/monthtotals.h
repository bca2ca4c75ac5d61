#pragma once
// The totals a monthly record keeps beside its items: erad_totl is the sum of
// the month's revenue items, este_tot the fixed monthly deduction and the sum
// of its deduction items, each item to the cent. Every write of an item to a
// month with a record sets them again in the same transaction; a file
// written otherwise (by an older version, by hand) is found and put right
// here. No widgets.

#include "data/connection.h"
#include "data/records.h"

#include <QList>
#include <QString>

namespace payroll {

// Sets the month's stored totals from its items (nothing without a record).
void storeMonthTotals(db::Connection &c, const db::MonthKey &key);

// A month whose stored totals are not those of its items.
struct TotalsOff {
    db::MonthKey key;
    long long storedRevenueCents = 0, revenueCents = 0;
    long long storedDeductionCents = 0, deductionCents = 0;
};
QList<TotalsOff> monthsWithTotalsOff(db::Connection &c);
// "employee 00007, 04/2025: revenue total 17000.00, its items 28000.00"
// (and the deductions where they differ).
QString totalsOffLine(const TotalsOff &m);

// Sets every such month's totals from its items and marks it changed, in
// one transaction. Returns the months put right.
int repairMonthTotals(db::Connection &c);

} // namespace payroll
