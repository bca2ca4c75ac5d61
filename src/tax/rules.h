#pragma once
// The month's tax rules, shared by the employee-level tax command and the
// employer batch run: plain numbers in, a result out. No SQL, no widgets.
//
// Every figure is a monthly amount. Intermediate values keep their full
// precision (the 15-percent figure of a net revenue of 2666.67 is 400.0005);
// only the shown and stored figures are rounded, by the callers, through the
// amount formats. Where an amount decides a branch it is compared in whole
// cents, so a base that arithmetic leaves at 1250.0000000002 still counts as
// exactly 1250.

#include <QString>

namespace tax {

inline constexpr double kAllowanceShare = 0.15;    // of the net revenue
inline constexpr double kAllowanceFloor = 250;     // the ceiling never falls below it
inline constexpr double kGeneralExemption = 416.66; // an ordinary month (5000 a year)
inline constexpr double kBracket1 = 1250;          // new first-bracket room each month, at 10 percent
inline constexpr double kBracket2 = 1666.66;       // new second-bracket room each month, at 15 percent
inline constexpr double kBracket2Top = 2916.66;    // kBracket1 + kBracket2
inline constexpr double kRate1 = 0.1;
inline constexpr double kRate2 = 0.15;
inline constexpr double kRate3 = 0.2;              // above both brackets
inline constexpr double kFlatRate = 0.1;
// The refund estimate uses whole-number thresholds, unlike kBracket2Top.
inline constexpr double kRefundThreshold1 = 1250;
inline constexpr double kRefundThreshold2 = 2917;

// ---------------------------------------------------------------- the single rules

// Private-fund allowance: the amount paid to private funds and life-insurance
// premiums is allowed up to a ceiling of 15 percent of the net revenue, and
// never less than 250. Nothing paid, nothing allowed: the 15-percent figure is
// then 0 and the allowance 0.
struct Allowance {
    double fifteenPercent = 0;
    double ceiling = 0;   // the larger of the 15-percent figure and 250
    double allowance = 0; // the smaller of the amount paid and the ceiling
};
Allowance privateFundAllowance(double netRevenue, double paid);

// Carried exemption: the month's exemptions are the general exemption, the
// profit share and the exemption carried in from the month before. What they
// leave of the net is the taxable base; when they exceed the net, the base is
// 0 and the unused part is carried out into the next month (a negative net
// adds its amount to it).
struct Exemption {
    double exemptions = 0;
    double taxableBase = 0;
    double carriedOut = 0;
};
Exemption carriedExemption(double net, double generalExemption, double profitShare, double carriedIn);

// Brackets with the room carried from the earlier months of the year. Each
// month brings 1250 of first-bracket room (10 percent) and 1666.66 of
// second-bracket room (15 percent). The base uses, in order, the month's own
// 1250, the first-bracket room carried in, then the month's 1666.66 together
// with the second-bracket room carried in, and only then the 20 percent rate.
// room1/room2 in: what the previous month left (0 in January); out: what this
// month leaves for the next.
struct Brackets {
    double tax = 0;
    double room1 = 0;
    double room2 = 0;
};
Brackets bracketTax(double base, double room1, double room2);

// Whether a kind of employment (the stored one-digit code, or the pick-list
// item that starts with it) is taxed at the flat rate instead of the brackets:
// kinds 3 to 6 (non-residents, outsourced staff, others). Kinds 0, 1 and 2 take
// the brackets, and so does an empty kind: a master record without a kind has
// nothing chosen, and the employee-level panel computes such an employee with
// the brackets. The batch run asks the same question, so both levels agree for
// every code the pick lists can hold.
bool takesFlatRate(const QString &kind);

// 10 percent of the revenue, unrounded.
double flatRateTax(double revenue);

// Resignation refund: an estimate of the tax on the exemption carried out of
// the month (10 percent below 1250, 15 percent up to 2917, 20 percent above),
// never more than the tax paid so far in the year.
struct Refund {
    double estimate = 0;
    double refund = 0;
};
Refund refundEstimate(double carriedExemption, double taxPaid);

// ---------------------------------------------------------------- the month

struct MonthInput {
    double revenue = 0;          // revenue items of the month, codes 01 and 02 left out
    double deductions = 0;       // total deductions, the fixed 333.33 included
    double paid = 0;             // paid to private funds and life-insurance premiums
    double generalExemption = kGeneralExemption;
    double profitShare = 0;
    double carriedIn = 0;        // exemption carried out of the previous month
    double room1 = 0;            // bracket room left by the previous month
    double room2 = 0;
};

struct MonthResult {
    double netRevenue = 0;     // revenue - deductions
    double fifteenPercent = 0;
    double ceiling = 0;
    double allowance = 0;
    double net = 0;            // net revenue - allowance; may be negative
    double exemptions = 0;
    double taxableBase = 0;
    double carriedOut = 0;
    double tax = 0;
    double room1 = 0;          // bracket room left for the next month
    double room2 = 0;
};

// Allowance, carried exemption and brackets, in that order.
MonthResult computeMonth(const MonthInput &in);

} // namespace tax
