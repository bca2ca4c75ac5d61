#include "tax/rules.h"

#include "data/formats.h"

#include <algorithm>
#include <cmath>

namespace tax {

namespace {

using fmt::cents;

// The positive constants in whole cents.
constexpr long long constCents(double amount)
{
    return static_cast<long long>(amount * 100 + 0.5);
}

constexpr long long kBracket1Cents = constCents(kBracket1);
constexpr long long kBracket2TopCents = constCents(kBracket2Top);
constexpr long long kAllowanceFloorCents = constCents(kAllowanceFloor);
constexpr long long kRefundThreshold1Cents = constCents(kRefundThreshold1);
constexpr long long kRefundThreshold2Cents = constCents(kRefundThreshold2);
static_assert(kBracket2TopCents == 291666 && kBracket1Cents == 125000);

} // namespace

Allowance privateFundAllowance(double netRevenue, double paid)
{
    Allowance a;
    a.fifteenPercent = cents(paid) == 0 ? 0.0 : kAllowanceShare * netRevenue;
    a.ceiling = cents(a.fifteenPercent) > kAllowanceFloorCents ? a.fifteenPercent : kAllowanceFloor;
    a.allowance = cents(a.ceiling) > cents(paid) ? paid : a.ceiling;
    return a;
}

Exemption carriedExemption(double net, double generalExemption, double profitShare, double carriedIn)
{
    Exemption e;
    e.exemptions = generalExemption + profitShare + carriedIn;
    const double base = net - e.exemptions;
    if (cents(base) > 0) {
        e.taxableBase = base;
        e.carriedOut = 0;
    } else {
        e.taxableBase = 0;
        e.carriedOut = -base;
    }
    return e;
}

Brackets bracketTax(double base, double room1, double room2)
{
    Brackets b;
    const long long baseCents = cents(base);
    const double above1 = base - kBracket1; // the part above the month's own first bracket
    if (baseCents <= kBracket1Cents) {
        b.tax = kRate1 * base;
        b.room1 = kBracket1 + room1 - base;
        b.room2 = room2 + kBracket2;
    } else if (baseCents <= kBracket2TopCents) {
        if (cents(above1) >= cents(room1)) {
            // The carried first-bracket room is used up; the rest falls in the
            // second bracket, which this band can never overrun.
            b.tax = kRate1 * kBracket1 + kRate1 * room1 + kRate2 * (above1 - room1);
            b.room1 = 0;
            b.room2 = room2 + kBracket2 - (above1 - room1);
        } else {
            b.tax = kRate1 * kBracket1 + kRate1 * above1;
            b.room1 = room1 - above1;
            b.room2 = room2 + kBracket2;
        }
    } else {
        if (cents(above1) <= cents(room1)) {
            b.tax = kRate1 * kBracket1 + kRate1 * above1;
            b.room1 = room1 - above1;
            b.room2 = room2 + kBracket2;
        } else {
            const double rest = above1 - room1;       // beyond the first-bracket room
            const double second = room2 + kBracket2;  // second-bracket room of the month
            if (cents(rest) <= cents(second)) {
                b.tax = kRate1 * kBracket1 + kRate1 * room1 + kRate2 * rest;
                b.room1 = 0;
                b.room2 = second - rest;
            } else {
                b.tax = kRate1 * kBracket1 + kRate1 * room1 + kRate2 * second + kRate3 * (rest - second);
                b.room1 = 0;
                b.room2 = 0;
            }
        }
    }
    return b;
}

bool takesFlatRate(const QString &kind)
{
    const QString k = kind.trimmed();
    if (k.isEmpty())
        return false;
    const QChar c = k.front();
    return c >= QLatin1Char('3') && c <= QLatin1Char('6');
}

double flatRateTax(double revenue)
{
    return kFlatRate * revenue;
}

Refund refundEstimate(double carriedExemption, double taxPaid)
{
    Refund r;
    const double a = carriedExemption;
    const long long aCents = cents(a);
    if (aCents < kRefundThreshold1Cents)
        r.estimate = kRate1 * a;
    else if (aCents < kRefundThreshold2Cents)
        r.estimate = kRate1 * kRefundThreshold1 + kRate2 * (a - kRefundThreshold1);
    else
        r.estimate = kRate1 * kRefundThreshold1 + kRate2 * (kRefundThreshold2 - kRefundThreshold1)
                     + kRate3 * (a - kRefundThreshold2);
    r.refund = cents(r.estimate) <= cents(taxPaid) ? r.estimate : taxPaid;
    return r;
}

MonthResult computeMonth(const MonthInput &in)
{
    MonthResult r;
    r.netRevenue = in.revenue - in.deductions;
    const Allowance a = privateFundAllowance(r.netRevenue, in.paid);
    r.fifteenPercent = a.fifteenPercent;
    r.ceiling = a.ceiling;
    r.allowance = a.allowance;
    r.net = r.netRevenue - r.allowance;
    const Exemption e = carriedExemption(r.net, in.generalExemption, in.profitShare, in.carriedIn);
    r.exemptions = e.exemptions;
    r.taxableBase = e.taxableBase;
    r.carriedOut = e.carriedOut;
    const Brackets b = bracketTax(r.taxableBase, in.room1, in.room2);
    r.tax = b.tax;
    r.room1 = b.room1;
    r.room2 = b.room2;
    return r;
}

} // namespace tax
