// The social-insurance rules by date: the period a month falls in on each
// side of every change, the figures of each period as published, and the
// line that says them.

#include "tax/insurancelaw.h"

#include <QTest>

using tax::InsuranceLaw;
using tax::InsurancePeriod;

class TstInsuranceLaw : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void periodsInOrder();
    void periodOfMonth_data();
    void periodOfMonth();
    void figures_data();
    void figures();
    void line();
};

void TstInsuranceLaw::periodsInOrder()
{
    const auto periods = tax::insurancePeriods();
    QVERIFY(!periods.empty());
    QCOMPARE(periods.front().fromYear, 2005);
    QCOMPARE(periods.front().fromMonth, 1);
    for (size_t i = 1; i < periods.size(); ++i) {
        const InsurancePeriod &a = periods[i - 1], &b = periods[i];
        QVERIFY2(a.fromYear * 12 + a.fromMonth < b.fromYear * 12 + b.fromMonth, b.setBy);
        QVERIFY(b.fromMonth >= 1 && b.fromMonth <= 12);
        QVERIFY(qstrlen(b.sources) > 0);
    }
}

void TstInsuranceLaw::periodOfMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("fromYear");
    QTest::addColumn<int>("fromMonth");
    // Before the first period, the first; then a month on each side of every change.
    QTest::newRow("2004-12") << 2004 << 12 << 2005 << 1;
    const auto periods = tax::insurancePeriods();
    for (size_t i = 0; i < periods.size(); ++i) {
        const InsurancePeriod &p = periods[i];
        QTest::addRow("%d-%02d first month", p.fromYear, p.fromMonth) << p.fromYear << p.fromMonth << p.fromYear
                                                                     << p.fromMonth;
        if (i > 0) {
            const InsurancePeriod &before = periods[i - 1];
            const int y = p.fromMonth == 1 ? p.fromYear - 1 : p.fromYear, m = p.fromMonth == 1 ? 12 : p.fromMonth - 1;
            QTest::addRow("%d-%02d month before", y, m) << y << m << before.fromYear << before.fromMonth;
        }
    }
}

void TstInsuranceLaw::periodOfMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, fromYear);
    QFETCH(int, fromMonth);
    const InsurancePeriod &p = tax::insurancePeriodFor(year, month);
    QCOMPARE(p.fromYear, fromYear);
    QCOMPARE(p.fromMonth, fromMonth);
}

void TstInsuranceLaw::figures_data()
{
    // As published (docs/insurance-sources.md); a month inside each period.
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("single");       // Law 148/2019
    QTest::addColumn<double>("basicOrMin"); // basic maximum, or the wage's minimum
    QTest::addColumn<double>("variableOrMax");
    QTest::addColumn<bool>("yearly");
    // The program's own figures, for the months no source reaches.
    QTest::newRow("2006-05") << 2006 << 5 << false << 700.0 << 6000.0 << true;
    QTest::newRow("2007-06") << 2007 << 6 << false << 700.0 << 500.0 << false;
    QTest::newRow("2010-03") << 2010 << 3 << false << 700.0 << 6000.0 << true;
    QTest::newRow("2013-04") << 2013 << 4 << false << 700.0 << 6000.0 << true;
    QTest::newRow("2013-05") << 2013 << 5 << false << 987.5 << 1380.0 << false;
    QTest::newRow("2016-12") << 2016 << 12 << false << 1012.5 << 1590.0 << false;
    QTest::newRow("2017-01") << 2017 << 1 << false << 1012.5 << 29118.0 << true;
    QTest::newRow("2017-07") << 2017 << 7 << false << 1364.0 << 29118.0 << true;
    QTest::newRow("2018-07") << 2018 << 7 << false << 1510.0 << 3360.0 << false;
    QTest::newRow("2019-01") << 2019 << 1 << false << 1510.0 << 4040.0 << false;
    QTest::newRow("2019-12") << 2019 << 12 << false << 1670.0 << 4040.0 << false;
    QTest::newRow("2020-01") << 2020 << 1 << true << 1000.0 << 7000.0 << false;
    QTest::newRow("2021-06") << 2021 << 6 << true << 1200.0 << 8100.0 << false;
    QTest::newRow("2022-06") << 2022 << 6 << true << 1400.0 << 9400.0 << false;
    QTest::newRow("2023-06") << 2023 << 6 << true << 1700.0 << 10900.0 << false;
    QTest::newRow("2024-06") << 2024 << 6 << true << 2000.0 << 12600.0 << false;
    QTest::newRow("2025-04") << 2025 << 4 << true << 2300.0 << 14500.0 << false;
    QTest::newRow("2026-12") << 2026 << 12 << true << 2700.0 << 16700.0 << false;
}

void TstInsuranceLaw::figures()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, single);
    QFETCH(double, basicOrMin);
    QFETCH(double, variableOrMax);
    QFETCH(bool, yearly);
    const InsurancePeriod &p = tax::insurancePeriodFor(year, month);
    QCOMPARE(p.law == InsuranceLaw::Law148of2019, single);
    if (single) {
        QCOMPARE(p.wageMin, basicOrMin);
        QCOMPARE(p.wageMax, variableOrMax);
        QCOMPARE(p.rate, 11.0);
    } else {
        QCOMPARE(p.basicMax, basicOrMin);
        QCOMPARE(p.variableMax, variableOrMax);
        QCOMPARE(p.variableYearly, yearly);
    }
}

void TstInsuranceLaw::line()
{
    QCOMPARE(tax::insuranceLine(tax::insurancePeriodFor(2006, 5)),
             QStringLiteral("2005-01 Law 79/1975 as the program applied it since 2005: basic wage at 0/13/13.5/14% up "
                            "to 700 a month, variable wage at 0/10/11% up to 6000 a year; sources no published source "
                            "found; the program's figures since 2005"));
    QCOMPARE(tax::insuranceLine(tax::insurancePeriodFor(2025, 4)),
             QStringLiteral("2025-01 Law 148/2019, the limits of 2025: one insurable wage a year at 11%, 2300 to 14500 "
                            "a month; sources DEL-25, PS-25, MON-25"));
}

QTEST_GUILESS_MAIN(TstInsuranceLaw)
#include "tst_insurance_law.moc"
