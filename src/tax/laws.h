#pragma once
// The versions of the salary tax law by date: one value per version, the
// month computed under the newest version whose first month is not after it.
// Plain data and plain numbers: no SQL, no widgets.
//
// The 2005 version keeps the monthly method of rules.h (carried bracket room
// and carried exemption). The later versions use the annual method: the
// month's amount, rounded to the piastre (a half up), is made annual (x 12),
// the personal exemption is taken off, the result is rounded down to a whole
// 10 pounds, the year's tax comes from the version's brackets (with its tiers
// or its cut), and the month's tax is a twelfth of it, rounded to the piastre
// with a half always up. The method is computed in whole numbers (piastres
// and basis points), so no binary fraction decides a rounding.

#include "tax/rules.h"

#include <QString>

#include <span>

namespace tax {

enum class Method {
    Monthly2005, // computeMonth of rules.h
    Annual,
};

// An annual band: income up to `upTo` (after the bands below it) at `rate`.
// The last band has no upper bound (upTo 0).
struct Band {
    double upTo;
    double rate;
};

// Higher incomes lose the lower bands: an annual taxable amount above
// `above` pays `rate` on its first `firstUpTo` pounds, in place of the bands
// below `firstUpTo`, and the bands above as usual.
struct Tier {
    double above;
    double firstUpTo;
    double rate;
};

// The year's tax is cut by `share` when the highest band the taxable amount
// reaches has the rate `topRate`.
struct Cut {
    double topRate;
    double share;
};

struct LawVersion {
    int fromYear;
    int fromMonth;       // the first salary month the version applies to
    const char *law;     // the law that made it
    const char *gazette; // the date of its Official Gazette issue
    Method method;
    double personalExemption; // annual
    std::span<const Band> bands;
    std::span<const Tier> tiers;
    std::span<const Cut> cuts;
    const char *sources; // where the figures were checked
};

// Every version, oldest first.
std::span<const LawVersion> lawVersions();

// The version in force for a salary month (1 to 12). Months before the
// first version take the first.
const LawVersion &lawFor(int year, int month);

// The annual taxable amount of a month's amount under an annual version: 12
// times the amount (in whole piastres, a half up), less the personal
// exemption, rounded down to a whole 10 pounds, never below 0.
double annualTaxable(const LawVersion &v, double monthlyAmount);

// The year's tax on an annual taxable amount: bands, then the tier or the
// cut the amount reaches.
double annualTax(const LawVersion &v, double annualTaxable);

// The month's tax of a month's amount under an annual version: a twelfth of
// the year's tax, rounded to cents, an exact half cent up. Every annual month
// (the panel, the batch run on a file or a server) is computed through it.
double monthlyTax(const LawVersion &v, double monthlyAmount);

// ------------------------------------------------------------ the month

// The fixed monthly exemption inside every deductions total: the 2005
// version's personal exemption (4,000 a year) spread over the months. The
// totals keep it under every version; the annual method takes it out again
// and takes off the version's own personal exemption, once a year.
inline constexpr double kFixedDeduction = 333.33;

// A month under an annual version. The month's amount is its revenue less its
// deductions without the fixed 333.33, less the private-fund allowance (the
// rule of rules.h: no later version changed it) and the exempt profit share.
// Nothing is carried in or out: carriedIn, room1 and room2 are not read, and
// carriedOut, room1 and room2 come out 0. `exemptions` is the month's share
// of the personal exemption with the profit share; `taxableBase` the month's
// share of the annual taxable amount (after the exemption and the rounding
// down to 10 pounds).
MonthResult computeAnnualMonth(const LawVersion &v, const MonthInput &in);

// The month under the version in force: the 2005 monthly method (its general
// exemption as the caller gives it) or the annual method.
MonthResult computeMonth(const LawVersion &v, const MonthInput &in);

// What a panel shows for a month under a version as the fixed monthly
// exemption and as the general exemption: a twelfth of the personal
// exemption and of the zero band, in cents as the 2005 figures are
// ("333.33" and "416.66": a twelfth cut down to the cent).
double monthlyPersonalExemption(const LawVersion &v);
double monthlyZeroBand(const LawVersion &v);
// The general exemption a monthly record stores when the work period gives
// the ordinary one, as text: "416.66" under the 2005 rules.
QString ordinaryFreeSection(const LawVersion &v);

// One line that says what the program applies under a version: the law,
// its first month, the method, the personal exemption, the bands and any
// tiers or cut (amounts annual, in pounds).
QString lawLine(const LawVersion &v);

} // namespace tax
