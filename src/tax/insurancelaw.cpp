#include "tax/insurancelaw.h"

#include "tax/dated.h"

#include "data/formats.h"

#include <QStringList>

namespace tax {

namespace {

// The pick lists' rates under Law 79/1975: the program's lists, which hold
// the employee's 14 % on basic and 11 % on variable wage of 2007 to 2019
// (MER-18, MER-19, CRS-19 in docs/insurance-sources.md). Under Law 148/2019
// the one rate, 11 % (MER-20, CRS-20, DEL-24, DEL-25), or 0 for an employee
// who is not insured.
constexpr double kBasicRates1975[] = {0, 13, 13.5, 14};
constexpr double kVariableRates1975[] = {0, 10, 11};
constexpr double kRates2019[] = {0, 11};

using L = InsuranceLaw;

// The short names of the sources are those of docs/insurance-sources.md.
constexpr InsurancePeriod kPeriods[] = {
    // The program's figures since 2005 (basic pay insured up to 700 a month,
    // variable pay up to 6,000 a year: the 600 and 660 a year at 10 and 11 %),
    // kept for every month no published source reaches.
    {2005, 1, L::Law79of1975, "Law 79/1975 as the program applied it since 2005", kBasicRates1975,
     kVariableRates1975, 700, 0, 6000, true, 0, 0, 0, "no published source found; the program's figures since 2005"},
    // January 2007: basic 700 (at least 84), variable 500 a month (the 1,200
    // of both less the basic 700): one source, the variable also EXP.
    {2007, 1, L::Law79of1975, "Law 79/1975, the limits of January 2007", kBasicRates1975, kVariableRates1975, 700,
     84, 500, false, 0, 0, 0, "SSA-07 (one source; the variable 500 also EXP)"},
    // 2008 to April 2013: no source reaches; the program's figures again.
    {2008, 1, L::Law79of1975, "Law 79/1975 as the program applied it since 2005", kBasicRates1975,
     kVariableRates1975, 700, 0, 6000, true, 0, 0, 0, "no published source found; the program's figures since 2005"},
    // May 2013: basic 987.50, variable 1,380 a month (two sources; the
    // minimum 138.25 one).
    {2013, 5, L::Law79of1975, "Law 79/1975, the limits raised from May 2013", kBasicRates1975, kVariableRates1975,
     987.50, 138.25, 1380, false, 0, 0, 0, "MAY-13, AFK (minimum: MAY-13 only)"},
    // January 2015: basic 1,012.50 (at least 141.75), variable 1,590 a month.
    {2015, 1, L::Law79of1975, "Law 79/1975, the limits in force in January 2015", kBasicRates1975,
     kVariableRates1975, 1012.50, 141.75, 1590, false, 0, 0, 0, "SSA-15 (one source)"},
    // January 2017: variable 29,118 a year (Decree 310/2017).
    {2017, 1, L::Law79of1975, "Law 79/1975, Decree 310/2017 (variable wage)", kBasicRates1975, kVariableRates1975,
     1012.50, 141.75, 29118, true, 0, 0, 0, "RR-17 (one source); basic as from January 2015"},
    // July 2017: basic 1,364 (at least 198).
    {2017, 7, L::Law79of1975, "Law 79/1975, Decree 310/2017 (basic wage from July 2017)", kBasicRates1975,
     kVariableRates1975, 1364, 198, 29118, true, 0, 0, 0, "RR-17 (one source)"},
    // July 2018: basic 1,510, variable 3,360 a month (MER-18's table of the
    // wages from 1 July 2018; the variable figure from it alone).
    {2018, 7, L::Law79of1975, "Law 79/1975, the limits from July 2018", kBasicRates1975, kVariableRates1975, 1510, 0,
     3360, false, 0, 0, 0, "MER-18, MER-19, CRS-19 (basic); MER-18 (variable, one source)"},
    // January 2019: variable 4,040 a month.
    {2019, 1, L::Law79of1975, "Law 79/1975, the variable limit of 2019", kBasicRates1975, kVariableRates1975, 1510, 0,
     4040, false, 0, 0, 0, "MER-19, CRS-19"},
    // July 2019: basic 1,670.
    {2019, 7, L::Law79of1975, "Law 79/1975, the basic limit from July 2019", kBasicRates1975, kVariableRates1975,
     1670, 0, 4040, false, 0, 0, 0, "CRS-19, SSA-19"},
    // Law 148/2019, in force 1 January 2020: one insurable wage, 11 %, the
    // year's limits from each 1 January.
    {2020, 1, L::Law148of2019, "Law 148/2019", kRates2019, {}, 0, 0, 0, false, 1000, 7000, 11, "MER-20, CRS-20, SHK"},
    {2021, 1, L::Law148of2019, "Law 148/2019, the limits of 2021", kRates2019, {}, 0, 0, 0, false, 1200, 8100, 11,
     "DNE-21, MOA-22 (maximum: MOA-22 only)"},
    {2022, 1, L::Law148of2019, "Law 148/2019, the limits of 2022", kRates2019, {}, 0, 0, 0, false, 1400, 9400, 11,
     "MOA-22, PS-23, ARC-23"},
    {2023, 1, L::Law148of2019, "Law 148/2019, the limits of 2023", kRates2019, {}, 0, 0, 0, false, 1700, 10900, 11,
     "PS-23, ENT-22, DEL-24"},
    {2024, 1, L::Law148of2019, "Law 148/2019, the limits of 2024", kRates2019, {}, 0, 0, 0, false, 2000, 12600, 11,
     "DEL-24, ADS-24, DEL-25"},
    {2025, 1, L::Law148of2019, "Law 148/2019, the limits of 2025", kRates2019, {}, 0, 0, 0, false, 2300, 14500, 11,
     "DEL-25, PS-25, MON-25"},
    {2026, 1, L::Law148of2019, "Law 148/2019, the limits of 2026", kRates2019, {}, 0, 0, 0, false, 2700, 16700, 11,
     "BAL-25, MSR-25"},
};

QString pounds(double x)
{
    return fmt::plainDecimal(x);
}

QString rates(std::span<const double> list)
{
    QStringList shown;
    for (const double r : list)
        shown << pounds(r);
    return shown.join(QLatin1Char('/')) + QLatin1Char('%');
}

} // namespace

std::span<const InsurancePeriod> insurancePeriods()
{
    return kPeriods;
}

const InsurancePeriod &insurancePeriodFor(int year, int month)
{
    return inForce(insurancePeriods(), year, month);
}

QString insuranceLine(const InsurancePeriod &p)
{
    QString line = QStringLiteral("%1-%2 %3: ").arg(p.fromYear).arg(p.fromMonth, 2, 10, QLatin1Char('0')).arg(
        QLatin1String(p.setBy));
    if (p.law == InsuranceLaw::Law148of2019)
        return line + QStringLiteral("one insurable wage a year at %1%, %2 to %3 a month; sources %4")
                          .arg(pounds(p.rate), pounds(p.wageMin), pounds(p.wageMax), QLatin1String(p.sources));
    line += QStringLiteral("basic wage at %1 up to %2 a month").arg(rates(p.basicRates), pounds(p.basicMax));
    if (p.basicMin > 0)
        line += QStringLiteral(" (at least %1)").arg(pounds(p.basicMin));
    return line + QStringLiteral(", variable wage at %1 up to %2 a %3; sources %4")
                      .arg(rates(p.variableRates), pounds(p.variableMax),
                           QLatin1String(p.variableYearly ? "year" : "month"), QLatin1String(p.sources));
}

} // namespace tax
