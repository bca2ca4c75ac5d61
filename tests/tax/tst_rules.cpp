#include "data/formats.h"
#include "tax/rules.h"

#include <QTest>

// Shown figures are compared in the "0.00" form the panel shows them in.
static QString shown(double v)
{
    return fmt::amount0(v);
}

class TstRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void month_data();
    void month();
    void allowance_data();
    void allowance();
    void flatRate_data();
    void flatRate();
    void flatRateTax();
    void refund_data();
    void refund();
};

void TstRules::month_data()
{
    QTest::addColumn<double>("revenue");
    QTest::addColumn<double>("deductions");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("profitShare");
    QTest::addColumn<double>("carriedIn");
    QTest::addColumn<double>("room1");
    QTest::addColumn<double>("room2");
    // allowance, net, taxable base, carried out, tax, room1 out, room2 out
    QTest::addColumn<QStringList>("expected");

    // Net revenue 2666.67, 15 percent 400.0005, allowance 300, net 2366.67,
    // base 2366.67 - 416.66 = 1950.01; 700.01 above 1250 at 15 percent:
    // 125 + 105.0015 = 230.0015; second room 1666.66 - 700.01.
    QTest::newRow("january 3000 paid 300") << 3000.0 << 333.33 << 300.0 << 0.0 << 0.0 << 0.0 << 0.0
                                           << QStringList{"300.00", "2366.67", "1950.01", "0.00", "230.00", "0.00", "966.65"};
    // Paid 100: allowance 100, base 2150.01, 125 + 0.15 * 900.01 = 260.0015.
    QTest::newRow("january 3000 paid 100") << 3000.0 << 333.33 << 100.0 << 0.0 << 0.0 << 0.0 << 0.0
                                           << QStringList{"100.00", "2566.67", "2150.01", "0.00", "260.00", "0.00", "766.65"};
    // Base 800 (1549.99 - 333.33 - 416.66): 80, first room 1250 - 800 = 450.
    QTest::newRow("month 1 base 800") << 1549.99 << 333.33 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                      << QStringList{"0.00", "1216.66", "800.00", "0.00", "80.00", "450.00", "1666.66"};
    // Base 1600 after it: 350 above 1250 fits the carried 450 at 10 percent:
    // 125 + 35 = 160, first room 100, second room 1666.66 + 1666.66.
    QTest::newRow("month 2 base 1600, room 450") << 2349.99 << 333.33 << 0.0 << 0.0 << 0.0 << 450.0 << 1666.66
                                                 << QStringList{"0.00", "2016.66", "1600.00", "0.00", "160.00", "100.00", "3333.32"};
    // R = 1500: base 750.01, tax 75.001, rooms 1250 - 750.01 and 1666.66.
    QTest::newRow("january 1500") << 1500.0 << 333.33 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                  << QStringList{"0.00", "1166.67", "750.01", "0.00", "75.00", "499.99", "1666.66"};
    QTest::newRow("february 1500 after it") << 1500.0 << 333.33 << 0.0 << 0.0 << 0.0 << 499.99 << 1666.66
                                            << QStringList{"0.00", "1166.67", "750.01", "0.00", "75.00", "999.98", "3333.32"};
    // R = 500: exemptions exceed the net by 249.99, carried out; the month's
    // whole first bracket stays as room.
    QTest::newRow("january 500 carries exemption") << 500.0 << 333.33 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                                   << QStringList{"0.00", "166.67", "0.00", "249.99", "0.00", "1250.00", "1666.66"};
    // Negative net (-333.33) adds to the carried 100: 333.33 + 516.66.
    QTest::newRow("negative net") << 0.0 << 333.33 << 0.0 << 0.0 << 100.0 << 20.0 << 30.0
                                  << QStringList{"0.00", "-333.33", "0.00", "849.99", "0.00", "1270.00", "1696.66"};
    // Carried 249.99 and profit share 100 raise the exemptions to 766.65:
    // base 2000 - 333.33 - 766.65 = 900.02.
    QTest::newRow("carried in and profit share") << 2000.0 << 333.33 << 0.0 << 100.0 << 249.99 << 0.0 << 0.0
                                                 << QStringList{"0.00", "1666.67", "900.02", "0.00", "90.00", "349.98", "1666.66"};
    // Base exactly 1250 (arithmetic leaves 1250.0000000000002) stays in the
    // first band: 125, and the carried first room is untouched.
    QTest::newRow("base exactly 1250") << 1999.99 << 333.33 << 0.0 << 0.0 << 0.0 << 100.0 << 0.0
                                       << QStringList{"0.00", "1666.66", "1250.00", "0.00", "125.00", "100.00", "1666.66"};
    // Base exactly 2916.66: the whole 1666.66 at 15 percent, 125 + 249.999.
    QTest::newRow("base exactly 2916.66") << 3666.65 << 333.33 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                          << QStringList{"0.00", "3333.32", "2916.66", "0.00", "375.00", "0.00", "0.00"};
    // Above 2916.66, 2000.01 above 1250 within the carried first room 2500:
    // 125 + 200.001, first room 499.99.
    QTest::newRow("top band within first room") << 4000.0 << 333.33 << 0.0 << 0.0 << 0.0 << 2500.0 << 0.0
                                                << QStringList{"0.00", "3666.67", "3250.01", "0.00", "325.00", "499.99", "1666.66"};
    // First room 500 used up, 1500.01 of the 1666.66 second room at 15
    // percent: 125 + 50 + 225.0015.
    QTest::newRow("top band within second room") << 4000.0 << 333.33 << 0.0 << 0.0 << 0.0 << 500.0 << 0.0
                                                 << QStringList{"0.00", "3666.67", "3250.01", "0.00", "400.00", "0.00", "166.65"};
    // Carried second room 1000: 2000.01 within 2666.66, 125 + 300.0015.
    QTest::newRow("top band, carried second room") << 4000.0 << 333.33 << 0.0 << 0.0 << 0.0 << 0.0 << 1000.0
                                                   << QStringList{"0.00", "3666.67", "3250.01", "0.00", "425.00", "0.00", "666.65"};
    // R = 4000 in January: 125 + 0.15 * 1666.66 + 0.2 * 333.35 = 441.669.
    QTest::newRow("january 4000 reaches 20 percent") << 4000.0 << 333.33 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                                     << QStringList{"0.00", "3666.67", "3250.01", "0.00", "441.67", "0.00", "0.00"};
    // With carried rooms 100 / 200: 125 + 10 + 0.15 * 1866.66 + 0.2 * 33.35.
    QTest::newRow("20 percent after carried rooms") << 4000.0 << 333.33 << 0.0 << 0.0 << 0.0 << 100.0 << 200.0
                                                    << QStringList{"0.00", "3666.67", "3250.01", "0.00", "421.67", "0.00", "0.00"};
}

void TstRules::month()
{
    QFETCH(double, revenue);
    QFETCH(double, deductions);
    QFETCH(double, paid);
    QFETCH(double, profitShare);
    QFETCH(double, carriedIn);
    QFETCH(double, room1);
    QFETCH(double, room2);
    QFETCH(QStringList, expected);

    tax::MonthInput in;
    in.revenue = revenue;
    in.deductions = deductions;
    in.paid = paid;
    in.generalExemption = 416.66;
    in.profitShare = profitShare;
    in.carriedIn = carriedIn;
    in.room1 = room1;
    in.room2 = room2;
    const tax::MonthResult r = tax::computeMonth(in);
    const QStringList got{shown(r.allowance), shown(r.net),   shown(r.taxableBase), shown(r.carriedOut),
                          shown(r.tax),       shown(r.room1), shown(r.room2)};
    QCOMPARE(got, expected);
}

void TstRules::allowance_data()
{
    QTest::addColumn<double>("netRevenue");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("fifteenPercent");
    QTest::addColumn<double>("ceiling");
    QTest::addColumn<double>("allowance");

    QTest::newRow("ceiling 400.0005, paid 300") << 2666.67 << 300.0 << 400.0005 << 400.0005 << 300.0;
    QTest::newRow("ceiling 400.0005, paid 500") << 2666.67 << 500.0 << 400.0005 << 400.0005 << 400.0005;
    QTest::newRow("N 2000, P 400: ceiling 300") << 2000.0 << 400.0 << 300.0 << 300.0 << 300.0;
    QTest::newRow("N 1000, P 400: floor 250") << 1000.0 << 400.0 << 150.0 << 250.0 << 250.0;
    QTest::newRow("N 1000, P 100: paid below floor") << 1000.0 << 100.0 << 150.0 << 250.0 << 100.0;
    QTest::newRow("nothing paid, nothing allowed") << 2666.67 << 0.0 << 0.0 << 250.0 << 0.0;
    QTest::newRow("negative net revenue") << -500.0 << 100.0 << -75.0 << 250.0 << 100.0;
}

void TstRules::allowance()
{
    QFETCH(double, netRevenue);
    QFETCH(double, paid);
    QFETCH(double, fifteenPercent);
    QFETCH(double, ceiling);
    QFETCH(double, allowance);
    const tax::Allowance a = tax::privateFundAllowance(netRevenue, paid);
    // Four decimals: the 15-percent figure is kept unrounded.
    QCOMPARE(QString::number(a.fifteenPercent, 'f', 4), QString::number(fifteenPercent, 'f', 4));
    QCOMPARE(QString::number(a.ceiling, 'f', 4), QString::number(ceiling, 'f', 4));
    QCOMPARE(QString::number(a.allowance, 'f', 4), QString::number(allowance, 'f', 4));
}

void TstRules::flatRate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("flat");
    QTest::newRow("0 contract") << "0" << false;
    QTest::newRow("1 permanent") << "1" << false;
    QTest::newRow("2 seasonal") << "2" << false;
    QTest::newRow("3 non resident") << "3" << true;
    QTest::newRow("4 outsourcing") << "4" << true;
    QTest::newRow("5 resident outsourcing") << "5" << true;
    QTest::newRow("6 other") << "6" << true;
    QTest::newRow("pick-list item") << "4-Non Resident Out Sourcing" << true;
    QTest::newRow("empty: nothing chosen") << "" << false;
    QTest::newRow("blank") << " " << false;
}

void TstRules::flatRate()
{
    QFETCH(QString, kind);
    QFETCH(bool, flat);
    QCOMPARE(tax::takesFlatRate(kind), flat);
}

void TstRules::flatRateTax()
{
    // 10 percent, unrounded: the panel shows it as plain decimal text.
    QCOMPARE(fmt::plainDecimal(tax::flatRateTax(1234.5)), QString("123.45"));
    QCOMPARE(fmt::plainDecimal(tax::flatRateTax(2000)), QString("200"));
}

void TstRules::refund_data()
{
    QTest::addColumn<double>("carried");
    QTest::addColumn<double>("taxPaid");
    QTest::addColumn<QString>("estimate");
    QTest::addColumn<QString>("refund");
    // 125 + 0.15 * 1667 + 0.2 * 83 = 125 + 250.05 + 16.6
    QTest::newRow("3000, paid 500") << 3000.0 << 500.0 << "391.65" << "391.65";
    QTest::newRow("3000, paid 100: capped") << 3000.0 << 100.0 << "391.65" << "100.00";
    QTest::newRow("nothing paid") << 3000.0 << 0.0 << "391.65" << "00.00";
    QTest::newRow("below 1250") << 1000.0 << 500.0 << "100.00" << "100.00";
    QTest::newRow("exactly 1250") << 1250.0 << 500.0 << "125.00" << "125.00";
    QTest::newRow("between: 2000") << 2000.0 << 500.0 << "237.50" << "237.50";
    QTest::newRow("just below 2917") << 2916.99 << 500.0 << "375.05" << "375.05";
    QTest::newRow("exactly 2917") << 2917.0 << 500.0 << "375.05" << "375.05";
    QTest::newRow("no exemption carried") << 0.0 << 500.0 << "00.00" << "00.00";
}

void TstRules::refund()
{
    QFETCH(double, carried);
    QFETCH(double, taxPaid);
    QFETCH(QString, estimate);
    QFETCH(QString, refund);
    const tax::Refund r = tax::refundEstimate(carried, taxPaid);
    // The refund is shown and stored in the "00.00" form.
    QCOMPARE(fmt::amount00(r.estimate), estimate);
    QCOMPARE(fmt::amount00(r.refund), refund);
}

QTEST_GUILESS_MAIN(TstRules)
#include "tst_rules.moc"
