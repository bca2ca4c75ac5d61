#include "payroll/monthtotals.h"

#include "data/formats.h"
#include "data/monthstate.h"
#include "tax/laws.h"

#include <cmath>

namespace payroll {

namespace {

long long fixedCents()
{
    return fmt::cents(tax::kFixedDeduction);
}

QString amountOfCents(long long cents)
{
    return fmt::amount0(double(cents) / 100);
}

} // namespace

void storeMonthTotals(db::Connection &c, const db::MonthKey &key)
{
    db::updateMonthTotalsFromItems(c, key, fixedCents());
}

QList<TotalsOff> monthsWithTotalsOff(db::Connection &c)
{
    QList<TotalsOff> off;
    for (db::Rowset r = db::monthsWithTotalsOffItems(c, fixedCents()); !r.atEnd(); r.next())
        off.append({{r.text(QStringLiteral("emp_num")), r.text(QStringLiteral("month")), r.text(QStringLiteral("year"))},
                    fmt::cents(r.number(QStringLiteral("erad_totl"))),
                    std::llround(r.number(QStringLiteral("revenue_cents"))),
                    fmt::cents(r.number(QStringLiteral("este_tot"))),
                    std::llround(r.number(QStringLiteral("deduction_cents")))});
    return off;
}

QString totalsOffLine(const TotalsOff &m)
{
    QStringList parts;
    if (m.storedRevenueCents != m.revenueCents)
        parts << QStringLiteral("revenue total %1, its items %2")
                     .arg(amountOfCents(m.storedRevenueCents), amountOfCents(m.revenueCents));
    if (m.storedDeductionCents != m.deductionCents)
        parts << QStringLiteral("deductions total %1, its items and the fixed deduction %2")
                     .arg(amountOfCents(m.storedDeductionCents), amountOfCents(m.deductionCents));
    return QStringLiteral("employee %1, %2/%3: ").arg(m.key.employee, m.key.month, m.key.year)
           + parts.join(QStringLiteral("; "));
}

int repairMonthTotals(db::Connection &c)
{
    db::Transaction all(c);
    const QList<TotalsOff> off = monthsWithTotalsOff(c);
    for (const TotalsOff &m : off) {
        storeMonthTotals(c, m.key);
        db::markChanged(c, m.key);
    }
    all.commit();
    return int(off.size());
}

} // namespace payroll
