// The versions of the salary tax law by date: which version a month takes,
// and the annual method of the later versions against published worked
// examples and the bounds of every band, tier and cut.

#include "support/cli.h"
#include "tax/laws.h"

#include <QString>
#include <QTest>

#include <cmath>

class TstLaws : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionOfAMonth_data();
    void versionOfAMonth();
    void workedExamples2018_data();
    void workedExamples2018();
    void annualTax_data();
    void annualTax();
    void annualTaxable_data();
    void annualTaxable();
    void annualMonth_data();
    void annualMonth();
    void halfPiastreRoundsUp_data();
    void halfPiastreRoundsUp();
    void everyTwelfthRoundsHalfUp();
    void shownExemptions_data();
    void shownExemptions();
    void versionsInOrder();
    void printedByTheCommandLine();
};

namespace {

const tax::LawVersion &law(const char *name)
{
    for (const tax::LawVersion &v : tax::lawVersions())
        if (QLatin1String(v.law) == QLatin1String(name))
            return v;
    qFatal("no version %s", name);
}

} // namespace

void TstLaws::versionOfAMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("law");
    // A month on each side of every change.
    const struct {
        int year, month;
        const char *law;
    } rows[] = {
        {2005, 1, "91/2005"},  {2008, 4, "91/2005"},  {2013, 5, "91/2005"},           {2013, 6, "11/2013"},
        {2015, 7, "11/2013"},  {2015, 8, "decree-law 96/2015"}, {2017, 6, "decree-law 96/2015"},
        {2017, 7, "82/2017"},  {2018, 6, "82/2017"},  {2018, 7, "97/2018"},           {2020, 6, "97/2018"},
        {2020, 7, "26/2020"},  {2023, 6, "26/2020"},  {2023, 7, "30/2023"},           {2023, 10, "30/2023"},
        {2023, 11, "175/2023"}, {2024, 2, "175/2023"}, {2024, 3, "7/2024"},           {2026, 12, "7/2024"},
    };
    for (const auto &r : rows)
        QTest::addRow("%d-%02d", r.year, r.month) << r.year << r.month << QString::fromLatin1(r.law);
}

void TstLaws::versionOfAMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, law);
    QCOMPARE(QString::fromLatin1(tax::lawFor(year, month).law), law);
}

// Monthly tax on a monthly salary under Law 97/2018, as published by Youm7 on
// 8 May 2020 ("من غير ما تحسب اعرف الضريبة على دخلك بعد الإعفاءات", the "old"
// column); each reproduces as 12 x salary - 7,000, the 2018 bands and the cut
// of the highest band reached (docs/law-sources.md, worked example 1).
void TstLaws::workedExamples2018_data()
{
    QTest::addColumn<double>("salary");
    QTest::addColumn<double>("tax");
    const double rows[][2] = {{2000, 11.25},    {2500, 18.75},    {3100, 102.21},   {3500, 135.21},
                              {4000, 176.46},   {5000, 466.35},   {6000, 651.35},   {7000, 836.35},
                              {8000, 1021.35},  {9000, 1206.35},  {10000, 1391.35}, {15000, 2316.35},
                              {20000, 3572.92}, {30000, 5822.92}};
    for (const auto &r : rows)
        QTest::addRow("%.0f", r[0]) << r[0] << r[1];
}

void TstLaws::workedExamples2018()
{
    QFETCH(double, salary);
    QFETCH(double, tax);
    QCOMPARE(tax::monthlyTax(tax::lawFor(2019, 1), salary), tax);
}

// The year's tax at the bounds of the bands, tiers and cuts, worked by hand
// from each version's published table.
void TstLaws::annualTax_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("tax");
    const struct {
        const char *law;
        double taxable, tax;
    } rows[] = {
        // 2013: 10 % to 30,000, 15 % to 45,000, 20 % to 250,000, 25 % above.
        {"11/2013", 5000, 0},
        {"11/2013", 30000, 2500},
        {"11/2013", 45000, 4750},
        {"11/2013", 250000, 45750},
        {"11/2013", 250010, 45752.5},
        // 2015: the zero band to 6,500, 22.5 % above 200,000.
        {"decree-law 96/2015", 6500, 0},
        {"decree-law 96/2015", 200000, 2350 + 2250 + 31000},
        {"decree-law 96/2015", 200010, 35600 + 2.25},
        // 2017: the cut of the highest band reached: 80 %, 40 %, 5 %, none.
        {"82/2017", 30000, 2280 * 0.2},
        {"82/2017", 30010, (2280 + 1.5) * 0.6},
        {"82/2017", 45010, (2280 + 2250 + 2) * 0.95},
        {"82/2017", 200010, 2280 + 2250 + 31000 + 2.25},
        // 2020: 2.5 % from 15,000; the tiers above 600,000 and 1,000,000.
        {"26/2020", 15000, 0},
        {"26/2020", 30000, 375},
        {"26/2020", 600000, 375 + 1500 + 2250 + 28000 + 45000 + 50000},
        {"26/2020", 600010, 750 + 1500 + 2250 + 28000 + 45000 + 50002.5},
        {"26/2020", 700010, 4500 + 2250 + 28000 + 45000 + 75002.5},
        {"26/2020", 1000010, 90000 + 150002.5},
        // July 2023: 27.5 % above 1,200,000; from 900,000 to 1,200,000 the
        // first 200,000 at 20 %, above it the first 1,200,000 at 25 %.
        {"30/2023", 21000, 0},
        {"30/2023", 900000, 9000 + 28000 + 45000 + 125000},
        {"30/2023", 1200000, 40000 + 45000 + 200000},
        {"30/2023", 1200010, 300000 + 2.75},
        // November 2023: the zero band to 30,000, no 2.5 % band.
        {"175/2023", 30000, 0},
        {"175/2023", 45000, 1500},
        {"175/2023", 600010, 4500 + 2250 + 28000 + 45000 + 50002.5},
        // 2024: the zero band to 40,000; each tier at its threshold and just above.
        {"7/2024", 40000, 0},
        {"7/2024", 55000, 1500},
        {"7/2024", 70000, 3750},
        {"7/2024", 200000, 29750},
        {"7/2024", 400000, 74750},
        {"7/2024", 600000, 124750},
        {"7/2024", 600010, 5500 + 2250 + 26000 + 45000 + 50002.5},
        {"7/2024", 700010, 10500 + 26000 + 45000 + 75002.5},
        {"7/2024", 800010, 40000 + 45000 + 100002.5},
        {"7/2024", 900010, 90000 + 125002.5},
        {"7/2024", 1200000, 90000 + 200000},
        {"7/2024", 1200010, 300000 + 2.75},
    };
    for (const auto &r : rows)
        QTest::addRow("%s %.0f", r.law, r.taxable) << QString::fromLatin1(r.law) << r.taxable << r.tax;
}

void TstLaws::annualTax()
{
    QFETCH(QString, law);
    QFETCH(double, taxable);
    QFETCH(double, tax);
    QCOMPARE(std::round(tax::annualTax(::law(law.toLatin1().constData()), taxable) * 100) / 100, tax);
}

void TstLaws::annualTaxable_data()
{
    QTest::addColumn<double>("salary");
    QTest::addColumn<double>("taxable");
    // Under 7/2024: 12 x salary - 20,000, rounded down to a whole 10 pounds.
    QTest::newRow("exact") << 5000.0 << 40000.0;
    QTest::newRow("rounded down") << 5000.83 << 40000.0;
    QTest::newRow("next ten") << 5000.84 << 40010.0;
    QTest::newRow("below the exemption") << 1000.0 << 0.0;
}

void TstLaws::annualTaxable()
{
    QFETCH(double, salary);
    QFETCH(double, taxable);
    QCOMPARE(tax::annualTaxable(tax::lawFor(2025, 1), salary), taxable);
}

// A month's figures under the annual method: the deductions total carries the
// fixed 333.33, which the method takes out again; the allowance and the
// profit share come off the month before it is made annual; nothing is
// carried, whatever came in.
void TstLaws::annualMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<double>("revenue");
    QTest::addColumn<double>("deductions");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("profit");
    QTest::addColumn<double>("tax");
    QTest::addColumn<double>("taxableBase");
    // 72,000 - 20,000 = 52,000: 12,000 at 10 %, a twelfth of 1,200.
    QTest::newRow("no items") << 2025 << 6000.0 << 333.33 << 0.0 << 0.0 << 100.0 << 52000.0 / 12;
    // 66,000 - 20,000 = 46,000: 600 a year.
    QTest::newRow("a deduction") << 2025 << 6000.0 << 833.33 << 0.0 << 0.0 << 50.0 << 46000.0 / 12;
    // Net revenue 5,500, allowance 15 % = 825: 56,100 - 20,000 below the zero band.
    QTest::newRow("private fund") << 2025 << 6000.0 << 833.33 << 1000.0 << 0.0 << 0.0 << 36100.0 / 12;
    // 5,300 a month: 43,600 taxable, 360 a year.
    QTest::newRow("profit share") << 2025 << 6000.0 << 833.33 << 0.0 << 200.0 << 30.0 << 43600.0 / 12;
    // Deductions above the revenue: nothing taxed, nothing carried.
    QTest::newRow("negative net") << 2025 << 0.0 << 1333.33 << 0.0 << 0.0 << 0.0 << 0.0;
    // The 2018 worked example of 5,000 a month (Youm7, 8 May 2020) through
    // the month's deductions total.
    QTest::newRow("2018 example") << 2019 << 5000.0 << 333.33 << 0.0 << 0.0 << 466.35 << 53000.0 / 12;
    // An allowance of 15 % of 6,004.90 = 900.735 leaves 5,104.165, made
    // 5,104.17 (a half piastre up) before x 12: 61,250.04 - 20,000 = 41,250,
    // 1,250 at 10 %. Taken unrounded (x 12 = 61,249.98) it would fall to 41,240.
    QTest::newRow("allowance of a half piastre") << 2025 << 6004.90 << 333.33 << 1000.0 << 0.0 << 10.42 << 41250.0 / 12;
}

void TstLaws::annualMonth()
{
    QFETCH(int, year);
    QFETCH(double, revenue);
    QFETCH(double, deductions);
    QFETCH(double, paid);
    QFETCH(double, profit);
    QFETCH(double, tax);
    QFETCH(double, taxableBase);
    tax::MonthInput in;
    in.revenue = revenue;
    in.deductions = deductions;
    in.paid = paid;
    in.profitShare = profit;
    in.carriedIn = 500;
    in.room1 = 1250;
    in.room2 = 1666.66;
    const tax::MonthResult out = tax::computeMonth(tax::lawFor(year, 1), in);
    QCOMPARE(out.tax, tax);
    QCOMPARE(std::round(out.taxableBase * 100), std::round(taxableBase * 100));
    QCOMPARE(out.carriedOut, 0.0);
    QCOMPARE(out.room1, 0.0);
    QCOMPARE(out.room2, 0.0);
}

// A month whose year's tax makes a twelfth of exactly half a piastre: the
// half goes up under every annual version (the 2015 bands never give one).
// The month's amount is the revenue: the deductions are the fixed 333.33.
void TstLaws::halfPiastreRoundsUp_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<double>("revenue");
    QTest::addColumn<double>("tax");
    const struct {
        const char *name;
        int year, month;
        double revenue, tax;
    } rows[] = {
        // 257,030.04 - 7,000 -> 250,030: 45,750 + 7.50, a twelfth 3,813.125.
        {"2013 25 %", 2013, 6, 21419.17, 3813.13},
        // 42,495.96 - 7,000 -> 35,490: (2,280 + 823.50) x 0.6 = 1,862.10, a
        // twelfth 155.175.
        {"2017 15 % cut 40 %", 2017, 7, 3541.33, 155.18},
        // 52,240.08 - 7,000 -> 45,240: (2,280 + 2,250 + 48) x 0.95 = 4,349.10,
        // a twelfth 362.425.
        {"2017 20 % cut 5 %", 2018, 1, 4353.34, 362.43},
        // 15,020.04 - 7,000 -> 8,020: 2 x 0.15 = 0.30, a twelfth 0.025.
        {"2018 10 % cut 85 %", 2018, 7, 1251.67, 0.03},
        // 52,010.04 - 7,000 -> 45,010: (2,200 + 2,250 + 2) x 0.925 = 4,118.10,
        // a twelfth 343.175.
        {"2018 20 % cut 7.5 %", 2019, 1, 4334.17, 343.18},
        // 24,060 - 9,000 = 15,060: 60 at 2.5 % = 1.50, a twelfth 0.125.
        {"2020 2.5 %", 2020, 7, 2005.00, 0.13},
        // 1,009,030.08 - 9,000 -> 1,000,030: 90,000 + 150,007.50, a twelfth
        // 20,000.625.
        {"2020 top tier", 2021, 1, 84085.84, 20000.63},
        // 36,060 - 15,000 = 21,060: 60 at 2.5 % = 1.50.
        {"July 2023 2.5 %", 2023, 7, 3005.00, 0.13},
        // 60,010.08 - 15,000 -> 45,010: 1,500 + 1.50, a twelfth 125.125.
        {"November 2023 15 %", 2023, 11, 5000.84, 125.13},
        // 75,010.08 - 20,000 -> 55,010: 1,500 + 1.50.
        {"2024 15 %", 2024, 3, 6250.84, 125.13},
        // 1,220,060.04 - 20,000 -> 1,200,060: 300,000 + 16.50, a twelfth
        // 25,001.375.
        {"2024 27.5 %", 2025, 1, 101671.67, 25001.38},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.year << r.month << r.revenue << r.tax;
}

void TstLaws::halfPiastreRoundsUp()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(double, revenue);
    QFETCH(double, tax);
    tax::MonthInput in;
    in.revenue = revenue;
    in.deductions = tax::kFixedDeduction;
    QCOMPARE(tax::computeMonth(tax::lawFor(year, month), in).tax, tax);
}

// Every annual taxable amount up to above the highest tier, through the
// smallest month's amount that reaches it: the month's tax is the year's
// tax (exact to 1/100,000 of a pound at these amounts) divided by 12 and
// rounded to the piastre, a half up, in whole numbers.
void TstLaws::everyTwelfthRoundsHalfUp()
{
    int ties = 0;
    for (const tax::LawVersion &v : tax::lawVersions()) {
        if (v.method != tax::Method::Annual)
            continue;
        const long long exemptionCents = std::llround(v.personalExemption * 100);
        for (long long taxable = 0; taxable <= 1300000; taxable += 10) {
            const long long monthCents = (taxable * 100 + exemptionCents + 11) / 12; // rounded up
            const double amount = double(monthCents) / 100;
            const long long year = std::llround(tax::annualTax(v, double(taxable)) * 100000);
            const long long expected = (year + 6000) / 12000;
            ties += year % 12000 == 6000;
            const long long got = std::llround(tax::monthlyTax(v, amount) * 100);
            if (tax::annualTaxable(v, amount) != double(taxable) || got != expected)
                QFAIL(qPrintable(QStringLiteral("%1, month's amount %2: taxable %3, tax %4 cents, not %5")
                                     .arg(QLatin1String(v.law))
                                     .arg(amount, 0, 'f', 2)
                                     .arg(tax::annualTaxable(v, amount), 0, 'f', 2)
                                     .arg(got)
                                     .arg(expected)));
        }
    }
    QVERIFY(ties > 0);
}

void TstLaws::shownExemptions_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<double>("personal");
    QTest::addColumn<double>("zeroBand");
    QTest::newRow("2008") << 2008 << 333.33 << 416.66;
    QTest::newRow("2019") << 2019 << 583.33 << 666.66;
    QTest::newRow("2025") << 2025 << 1666.66 << 3333.33;
}

void TstLaws::shownExemptions()
{
    QFETCH(int, year);
    QFETCH(double, personal);
    QFETCH(double, zeroBand);
    QCOMPARE(tax::monthlyPersonalExemption(tax::lawFor(year, 1)), personal);
    QCOMPARE(tax::monthlyZeroBand(tax::lawFor(year, 1)), zeroBand);
}

void TstLaws::versionsInOrder()
{
    // Each version starts after the one before, and only the first keeps the
    // monthly method.
    const auto versions = tax::lawVersions();
    QCOMPARE(versions.front().method, tax::Method::Monthly2005);
    for (size_t i = 1; i < versions.size(); ++i) {
        QVERIFY(versions[i].fromYear * 12 + versions[i].fromMonth > versions[i - 1].fromYear * 12 + versions[i - 1].fromMonth);
        QCOMPARE(versions[i].method, tax::Method::Annual);
        QVERIFY(versions[i].bands.back().upTo == 0);
    }
}

void TstLaws::printedByTheCommandLine()
{
    const cli::Run r = cli::run({QStringLiteral("laws")});
    QCOMPARE(r.status, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), qsizetype(tax::lawVersions().size()));
    QCOMPARE(lines.front(), QStringLiteral("91/2005 from 2005-07 (gazette 2005-06-09), monthly method, personal exemption "
                                           "4000; bands 0-5000: 0%; 5000-20000: 10%; 20000-40000: 15%; above 40000: 20%"));
    QVERIFY2(lines.back().startsWith(QStringLiteral("7/2024 from 2024-03 (gazette 2024-02-22), annual method, personal "
                                                    "exemption 20000; bands 0-40000: 0%; 40000-55000: 10%;")),
             qPrintable(lines.back()));
    QVERIFY(lines.back().endsWith(QStringLiteral("above 1200000 the first 1200000 at 25%")));
    QVERIFY(lines[4].endsWith(QStringLiteral("tax cut 85% in the 10% band, 45% in the 15% band, 7.5% in the 20% band")));
}

QTEST_MAIN(TstLaws)
#include "tst_laws.moc"
