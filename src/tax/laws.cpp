#include "tax/laws.h"

#include "tax/dated.h"

#include "data/formats.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tax {

namespace {

// docs/law-sources.md holds the excerpts each figure below was checked
// against; the short names are its own.

// Law 91/2005 (Gazette No. 23 bis, 9 June 2005: hamdyabdelghany.net
// book2_D1; Andersen Tax Alert 103 and 117). Exemption 4,000 (sidc.com.eg Tax
// Laws; Lexis Middle East 2013-10-24); 0-5,000 at 0 (sidc.com.eg); 10 % to
// 20,000, 15 % to 40,000, 20 % above (Daily News Egypt 2013-05-13, the
// scheme before 2013). Its months are computed by the monthly method.
constexpr Band k2005[] = {{5000, 0}, {20000, 0.10}, {40000, 0.15}, {0, 0.20}};

// Law 11/2013 (Gazette No. 20 bis, 18 May 2013: hamdyabdelghany.net; signed
// 21 May per regfollower). From the June 2013 salaries (al-Shorfa via
// thanwya.com). Exemption 7,000 (regfollower "Egypt new tax law"; Lexis
// Middle East 2013). Bands: Ahram Online (masress 71378), Daily News Egypt
// 2013-05-13, Lexis Middle East 2013.
constexpr Band k2013[] = {{5000, 0}, {30000, 0.10}, {45000, 0.15}, {250000, 0.20}, {0, 0.25}};

// Decree-law 96/2015 (Gazette No. 24 bis, 20 August 2015: regfollower
// "reduced income tax rates published"). Bands: Daily News Egypt 2015-08-24,
// Bloomberg BNA 2015, MEES 2015-09-04. Exemption 7,000: the 13,500 exempt in
// all (Reuters via Nasdaq, 2017-06-19) less the 6,500 zero band.
constexpr Band k2015[] = {{6500, 0}, {30000, 0.10}, {45000, 0.15}, {200000, 0.20}, {0, 0.225}};

// Law 82/2017 (Gazette No. 24 bis (c), 21 June 2017: hamdyabdelghany.net),
// from July 2017 (ASGS "The new income tax law"). Bands and cut: Reuters via
// Nasdaq 2017-06-19, ASGS, Andersen Tax Alert 103, Youm7 2018-06-05.
constexpr Band k2017[] = {{7200, 0}, {30000, 0.10}, {45000, 0.15}, {200000, 0.20}, {0, 0.225}};
constexpr Cut k2017Cut[] = {{0.10, 0.80}, {0.15, 0.40}, {0.20, 0.05}};

// Law 97/2018 (Gazette No. 25 bis, 23 June 2018: hamdyabdelghany.net,
// Andersen Tax Alert 103), from July 2018 (CRS News Flash 2018-07-03, Mercans
// 2018). Exemption 7,000 (PwC Worldwide Tax Summaries, 2018 copy; CRS 2020;
// Baker McKenzie 2020). Bands and cut: Andersen Tax Alert 103, Riad & Riad,
// Mercans 2018, PwC (2018 copy), Youm7 2018-06-05.
constexpr Band k2018[] = {{8000, 0}, {30000, 0.10}, {45000, 0.15}, {200000, 0.20}, {0, 0.225}};
constexpr Cut k2018Cut[] = {{0.10, 0.85}, {0.15, 0.45}, {0.20, 0.075}};

// Law 26/2020 (7 May 2020: Baker McKenzie, CRS News Flash 2020-05-28,
// Andersen Tax Alert 117), from July 2020 (same sources). Exemption 9,000
// (Baker McKenzie, CRS, Adsero 2020-06-01, PwC 2020 copy). Bands and tiers:
// Andersen Tax Alert 117, PwC (2020 copy), Adsero; the cut is abolished (CRS,
// Adsero).
constexpr Band k2020[] = {{15000, 0},      {30000, 0.025},  {45000, 0.10}, {60000, 0.15},
                          {200000, 0.20},  {400000, 0.225}, {0, 0.25}};
constexpr Tier k2020Tiers[] = {{600000, 30000, 0.025},
                               {700000, 45000, 0.10},
                               {800000, 60000, 0.15},
                               {900000, 200000, 0.20},
                               {1000000, 400000, 0.225}};

// Law 30/2023 (Gazette 20 June 2023 per Mercans, 15 June per CRS), from July
// 2023 (Mercans 2023-06-26, Deloitte "New amendments to the income tax
// law"). Exemption 15,000 (Mercans, Deloitte, PaySpace, CRS). Bands: Mercans
// 2023-06-26 in full, the 21,000 zero band and 2.5 % band also PaySpace and
// CRS, the 27.5 % above 1.2 million also Deloitte. Tiers: Mercans 2023-06-26
// only (no step at 1 million).
constexpr Band k2023[] = {{21000, 0},      {30000, 0.025},  {45000, 0.10},    {60000, 0.15},
                          {200000, 0.20},  {400000, 0.225}, {1200000, 0.25}, {0, 0.275}};
constexpr Tier k2023Tiers[] = {{600000, 30000, 0.025},
                               {700000, 45000, 0.10},
                               {800000, 60000, 0.15},
                               {900000, 200000, 0.20},
                               {1200000, 1200000, 0.25}};

// Law 175/2023 (Gazette 1 November 2023: Mercans 2023-11-07, CRS News Flash
// 2023-11-21), from November 2023 (PaySpace, Mercans, CRS, Deloitte
// "Amendment introduced to tax brackets"). Exemption 15,000 (PaySpace, CRS).
// Bands and tiers: Deloitte, Mercans, PaySpace.
constexpr Band k2023Nov[] = {{30000, 0},       {45000, 0.10},    {60000, 0.15}, {200000, 0.20},
                             {400000, 0.225},  {1200000, 0.25},  {0, 0.275}};
constexpr Tier k2023NovTiers[] = {{600000, 45000, 0.10},
                                  {700000, 60000, 0.15},
                                  {800000, 200000, 0.20},
                                  {900000, 400000, 0.225},
                                  {1200000, 1200000, 0.25}};

// Law 7/2024 (issued 21 February 2024, Gazette 22 February: Deloitte
// "Amendment to tax brackets and annual personal exemption", Mercans
// 2024), from March 2024 (same sources). Exemption 20,000 (Deloitte,
// Mercans, PwC 2024, Fawry PayDay 2025 settlement). Bands and tiers:
// Deloitte, Mercans, PwC 2024, Fawry PayDay.
constexpr Band k2024[] = {{40000, 0},      {55000, 0.10},    {70000, 0.15}, {200000, 0.20},
                          {400000, 0.225}, {1200000, 0.25},  {0, 0.275}};
constexpr Tier k2024Tiers[] = {{600000, 55000, 0.10},
                               {700000, 70000, 0.15},
                               {800000, 200000, 0.20},
                               {900000, 400000, 0.225},
                               {1200000, 1200000, 0.25}};

constexpr LawVersion kVersions[] = {
    {2005, 7, "91/2005", "2005-06-09", Method::Monthly2005, 4000, k2005, {}, {},
     "hamdyabdelghany.net; Andersen 103, 117; sidc.com.eg; Lexis Middle East 2013; Daily News Egypt 2013"},
    {2013, 6, "11/2013", "2013-05-18", Method::Annual, 7000, k2013, {}, {},
     "hamdyabdelghany.net; regfollower; Lexis Middle East 2013; Ahram Online 2013; Daily News Egypt 2013"},
    {2015, 8, "decree-law 96/2015", "2015-08-20", Method::Annual, 7000, k2015, {}, {},
     "regfollower 2015; Daily News Egypt 2015; Bloomberg BNA 2015; MEES 2015; Reuters 2017"},
    {2017, 7, "82/2017", "2017-06-21", Method::Annual, 7000, k2017, {}, k2017Cut,
     "hamdyabdelghany.net; Reuters 2017; ASGS; Andersen 103; Youm7 2018"},
    {2018, 7, "97/2018", "2018-06-23", Method::Annual, 7000, k2018, {}, k2018Cut,
     "hamdyabdelghany.net; Andersen 103; CRS 2018; Mercans 2018; Riad & Riad; PwC 2018; Youm7 2020 examples"},
    {2020, 7, "26/2020", "2020-05-07", Method::Annual, 9000, k2020, k2020Tiers, {},
     "Baker McKenzie 2020; CRS 2020; Andersen 117; Adsero 2020; PwC 2020"},
    {2023, 7, "30/2023", "2023-06-20", Method::Annual, 15000, k2023, k2023Tiers, {},
     "Mercans 2023-06; Deloitte 2023-06; PaySpace 2023-11; CRS 2023-11 (tiers: Mercans only)"},
    {2023, 11, "175/2023", "2023-11-01", Method::Annual, 15000, k2023Nov, k2023NovTiers, {},
     "Deloitte 2023-10; Mercans 2023-11; PaySpace 2023-11; CRS 2023-11"},
    {2024, 3, "7/2024", "2024-02-22", Method::Annual, 20000, k2024, k2024Tiers, {},
     "Deloitte 2024; Mercans 2024; PwC 2024; Fawry PayDay 2025"},
};

// The annual method in whole numbers, so that no binary fraction decides a
// rounding (1 - 0.4 is a hair under 0.6 as a double): amounts in piastres
// (cents), rates and cut shares in basis points (22.5 % is 2250). A year's
// tax is then a whole number of cents x basis points x basis points, 10^-10
// of a pound.
using Wide = __int128;

constexpr long long kBasis = 10000;           // basis points in a whole
constexpr Wide kTaxUnitsPerCent = Wide(kBasis) * kBasis;

// A month's amount is clamped to this: far above any salary, it keeps 12
// times the amount at the highest rate and the cut well inside Wide (about
// 3 x 10^25 of 1.7 x 10^38), and its cents inside a long long.
constexpr double kLargestAmount = 1e15;

long long basisPoints(double rate)
{
    return std::llround(rate * kBasis);
}

// The figures of the table (whole pounds) in cents.
Wide tableCents(double pounds)
{
    return std::llround(pounds * 100);
}

// A month's amount in whole piastres, a half piastre up, as the amount forms
// round: the allowance can leave a fraction (15 % of 2,666.67 is 400.0005).
long long monthCents(double amount)
{
    return fmt::cents(std::clamp(amount, -kLargestAmount, kLargestAmount));
}

// 12 x the month's amount less the personal exemption, down to a whole 10
// pounds, never below 0; in cents.
Wide taxableCents(const LawVersion &v, long long monthCents)
{
    const Wide annual = Wide(monthCents) * 12 - tableCents(v.personalExemption);
    constexpr Wide kTenPounds = 1000;
    return annual <= 0 ? 0 : annual / kTenPounds * kTenPounds;
}

// The tax of the bands on the part of `amount` above `from`, in cents x
// basis points.
Wide bandTax(std::span<const Band> bands, Wide amount, Wide from)
{
    Wide tax = 0;
    Wide lower = 0;
    for (const Band &b : bands) {
        const bool open = b.upTo <= 0; // the last band has no upper bound
        const Wide upper = open ? std::max(amount, lower) : tableCents(b.upTo);
        const Wide start = std::max(lower, from);
        if (amount > start && upper > start)
            tax += (std::min(amount, upper) - start) * basisPoints(b.rate);
        lower = upper;
    }
    return tax;
}

// The rate of the band the amount's last pound falls in, in basis points.
long long topRate(std::span<const Band> bands, Wide amount)
{
    for (const Band &b : bands)
        if (b.upTo <= 0 || amount <= tableCents(b.upTo))
            return basisPoints(b.rate);
    return 0;
}

// The year's tax on a taxable amount in cents: bands, then the tier or the
// cut the amount reaches; in 10^-10 of a pound (kTaxUnitsPerCent a cent).
Wide yearTax(const LawVersion &v, Wide taxable)
{
    if (taxable <= 0)
        return 0;
    // The highest tier the amount is above, if any.
    const Tier *tier = nullptr;
    for (const Tier &t : v.tiers)
        if (taxable > tableCents(t.above))
            tier = &t;
    const Wide tax = tier ? std::min(taxable, tableCents(tier->firstUpTo)) * basisPoints(tier->rate)
                                + bandTax(v.bands, taxable, tableCents(tier->firstUpTo))
                          : bandTax(v.bands, taxable, 0);
    // What the cut of the highest band reached leaves of it.
    long long kept = kBasis;
    const long long reached = topRate(v.bands, taxable);
    for (const Cut &c : v.cuts)
        if (basisPoints(c.topRate) == reached) {
            kept = kBasis - basisPoints(c.share);
            break;
        }
    return tax * kept;
}

// A twelfth of a year's tax in cents, a half cent up.
Wide twelfthCents(Wide yearTax)
{
    const Wide divisor = 12 * kTaxUnitsPerCent;
    return (yearTax + divisor / 2) / divisor;
}

// Whole cents as pounds: the pounds and the cents converted apart, as a
// count of cents can be beyond a double's whole numbers.
double pounds(Wide cents)
{
    return double(cents / 100) + double(cents % 100) / 100;
}

} // namespace

std::span<const LawVersion> lawVersions()
{
    return kVersions;
}

const LawVersion &lawFor(int year, int month)
{
    return inForce(lawVersions(), year, month);
}

double annualTaxable(const LawVersion &v, double monthlyAmount)
{
    return pounds(taxableCents(v, monthCents(monthlyAmount)));
}

double annualTax(const LawVersion &v, double taxable)
{
    const Wide units = yearTax(v, tableCents(std::clamp(taxable, 0.0, 12 * kLargestAmount)));
    const Wide perPound = 100 * kTaxUnitsPerCent;
    return double(units / perPound) + double(units % perPound) / double(perPound);
}

QString lawLine(const LawVersion &v)
{
    const auto number = [](double x) { return fmt::plainDecimal(x); };
    const auto percent = [](double rate) -> QString { return fmt::plainDecimal(rate * 100) + QLatin1Char('%'); };
    QStringList bands;
    double lower = 0;
    for (const Band &b : v.bands) {
        bands << (b.upTo > 0 ? QStringLiteral("%1-%2: %3").arg(number(lower), number(b.upTo), percent(b.rate))
                             : QStringLiteral("above %1: %2").arg(number(lower), percent(b.rate)));
        lower = b.upTo;
    }
    QString line = QStringLiteral("%1 from %2-%3 (gazette %4), %5 method, personal exemption %6; bands %7")
                       .arg(QLatin1String(v.law))
                       .arg(v.fromYear)
                       .arg(v.fromMonth, 2, 10, QLatin1Char('0'))
                       .arg(QLatin1String(v.gazette),
                            QLatin1String(v.method == Method::Monthly2005 ? "monthly" : "annual"),
                            number(v.personalExemption), bands.join(QStringLiteral("; ")));
    if (!v.tiers.empty()) {
        QStringList tiers;
        for (const Tier &t : v.tiers)
            tiers << QStringLiteral("above %1 the first %2 at %3").arg(number(t.above), number(t.firstUpTo), percent(t.rate));
        line += QStringLiteral("; tiers ") + tiers.join(QStringLiteral(", "));
    }
    if (!v.cuts.empty()) {
        QStringList cuts;
        for (const Cut &c : v.cuts)
            cuts << QStringLiteral("%1 in the %2 band").arg(percent(c.share), percent(c.topRate));
        line += QStringLiteral("; tax cut ") + cuts.join(QStringLiteral(", "));
    }
    return line;
}

double monthlyTax(const LawVersion &v, double monthlyAmount)
{
    return pounds(twelfthCents(yearTax(v, taxableCents(v, monthCents(monthlyAmount)))));
}

MonthResult computeAnnualMonth(const LawVersion &v, const MonthInput &in)
{
    MonthResult r;
    r.netRevenue = in.revenue - (in.deductions - kFixedDeduction);
    const Allowance a = privateFundAllowance(r.netRevenue, in.paid);
    r.fifteenPercent = a.fifteenPercent;
    r.ceiling = a.ceiling;
    r.allowance = a.allowance;
    r.net = r.netRevenue - r.allowance;
    const double amount = r.net - in.profitShare;
    r.exemptions = v.personalExemption / 12 + in.profitShare;
    r.taxableBase = annualTaxable(v, amount) / 12;
    r.tax = monthlyTax(v, amount);
    return r;
}

MonthResult computeMonth(const LawVersion &v, const MonthInput &in)
{
    return v.method == Method::Monthly2005 ? computeMonth(in) : computeAnnualMonth(v, in);
}

namespace {

// A twelfth of an annual amount cut down to the cent.
double twelfth(double annual)
{
    return std::floor(annual * 100 / 12 + 1e-9) / 100;
}

} // namespace

double monthlyPersonalExemption(const LawVersion &v)
{
    return twelfth(v.personalExemption);
}

QString ordinaryFreeSection(const LawVersion &v)
{
    return fmt::amount0(monthlyZeroBand(v));
}

double monthlyZeroBand(const LawVersion &v)
{
    return twelfth(v.bands.front().rate == 0 ? v.bands.front().upTo : 0);
}

} // namespace tax
