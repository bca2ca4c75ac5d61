#pragma once
// The social-insurance rules by date: one period per change of the
// employee's rates or of the insurable wage's bounds, a month taking the
// newest period whose first month is not after it. Plain data and plain
// numbers: no SQL, no widgets. Each period names the law, the decree or
// notice that set its figures and where they were checked (docs/).
//
// Under Law 79/1975 (until December 2019) the employee pays one rate on the
// basic wage, up to its monthly maximum, and another on the variable wage, up
// to its maximum (a month's or a year's, as the figures were published).
// Under Law 148/2019 (from January 2020) he pays one rate on one insurable
// wage a year, held between the year's minimum and maximum.
//
// Not read by the item rules yet: they cap the insurance items with the
// figures of the first period (payroll/itemrules.h) in every month.

#include <QString>

#include <span>

namespace tax {

enum class InsuranceLaw {
    Law79of1975,  // basic and variable wage, each with its rate and maximum
    Law148of2019, // one insurable wage a year, one rate
};

struct InsurancePeriod {
    int fromYear;
    int fromMonth;     // the first salary month the figures apply to
    InsuranceLaw law;
    const char *setBy; // the law, decree or notice that set the figures
    // The employee's rates (percent) the basic and variable pick lists offer.
    std::span<const double> basicRates;
    std::span<const double> variableRates;
    double basicMax;      // Law 79/1975: the monthly insurable basic wage at most
    double basicMin;      // and at least (0: none published)
    double variableMax;   // Law 79/1975: the insurable variable wage at most
    bool variableYearly;  // ... a year's (true) or a month's (false)
    double wageMin;       // Law 148/2019: the monthly insurable wage at least
    double wageMax;       // and at most
    double rate;          // Law 148/2019: the employee's one rate (percent)
    const char *sources;  // where the figures were checked
};

// Every period, oldest first.
std::span<const InsurancePeriod> insurancePeriods();

// The period in force for a salary month (1 to 12). Months before the first
// period take the first.
const InsurancePeriod &insurancePeriodFor(int year, int month);

// One line that says what the program applies in a period, as `varneth-cli
// insurance` prints it.
QString insuranceLine(const InsurancePeriod &p);

} // namespace tax
