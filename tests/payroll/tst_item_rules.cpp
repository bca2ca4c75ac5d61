// The item rules shared by both levels, without a window: the dependent
// deductions a revenue delete takes along at each level and in each
// language, the amounts the two levels refuse, the variable-pay insurance cap
// with the year's ceiling, and the all-or-nothing revenue delete.

#include "data/connection.h"
#include "data/records.h"
#include "payroll/itemrules.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <QTest>

using payroll::items::Level;
using i18n::Lang;
namespace items = payroll::items;

Q_DECLARE_METATYPE(i18n::Lang)
Q_DECLARE_METATYPE(payroll::items::Level)
Q_DECLARE_METATYPE(payroll::items::Refusal)

namespace {

const db::MonthKey kKey{QStringLiteral("00007"), QStringLiteral("04"), QStringLiteral("2008")};

bool has(db::Connection &c, db::TypeKind kind, const QString &code)
{
    return db::itemExists(c, kind, kKey, code);
}

} // namespace

class TstItemRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void revenueDeleteTakesItsDeductions_data();
    void revenueDeleteTakesItsDeductions();
    void revenueDeleteIsAllOrNothing();
    void zeroRevenue_data();
    void zeroRevenue();
    void variableInsurance_data();
    void variableInsurance();

private:
    QTemporaryDir *m_dir = nullptr;
    db::Connection *m_c = nullptr;
};

void TstItemRules::init()
{
    m_dir = new QTemporaryDir;
    m_c = &db::Connection::app();
    m_c->open(testdb::install(m_dir->path()));
}

void TstItemRules::cleanup()
{
    m_c->close();
    delete m_dir;
}

void TstItemRules::revenueDeleteTakesItsDeductions_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("revenueRows");   // as the grids stood before the delete
    QTest::addColumn<int>("deductionRows");
    QTest::addColumn<bool>("basicGoes");    // deduction 01
    QTest::addColumn<bool>("variableGoes"); // deduction 02

    const Level E = Level::Employee, R = Level::Employer;
    const Lang A = Lang::Arabic, N = Lang::English;
    // Employee level: the Arabic window counts the deduction grid, the
    // English one the revenue grid.
    QTest::newRow("emp ar 05, two deductions") << E << A << "05" << 6 << 4 << false << true;
    QTest::newRow("emp ar 05, three deductions") << E << A << "05" << 4 << 5 << false << false;
    QTest::newRow("emp en 05, two revenues") << E << N << "05" << 4 << 6 << false << true;
    QTest::newRow("emp en 05, three revenues") << E << N << "05" << 5 << 4 << false << false;
    // Revenue 00 takes deduction 01 in the English window only, never 02.
    QTest::newRow("emp en 00") << E << N << "00" << 4 << 4 << true << false;
    QTest::newRow("emp ar 00") << E << A << "00" << 4 << 4 << false << false;
    // Employer level: the revenue grid counts; 00 never takes 01; 01 keeps
    // 02 in the Arabic window.
    QTest::newRow("dist ar 01") << R << A << "01" << 4 << 6 << false << false;
    QTest::newRow("dist en 01") << R << N << "01" << 4 << 6 << false << true;
    QTest::newRow("dist ar 05") << R << A << "05" << 4 << 6 << false << true;
    QTest::newRow("dist ar 05, three revenues") << R << A << "05" << 5 << 4 << false << false;
    QTest::newRow("dist en 00") << R << N << "00" << 4 << 4 << false << false;
}

void TstItemRules::revenueDeleteTakesItsDeductions()
{
    QFETCH(Level, level);
    QFETCH(Lang, lang);
    QFETCH(QString, code);
    QFETCH(int, revenueRows);
    QFETCH(int, deductionRows);
    QFETCH(bool, basicGoes);
    QFETCH(bool, variableGoes);

    for (const char *rev : {"00", "01", "05"})
        db::insertItem(*m_c, db::TypeKind::Revenue, kKey, QString::fromLatin1(rev), QStringLiteral("100.00"));
    for (const char *ded : {"01", "02"})
        db::insertItem(*m_c, db::TypeKind::Deduction, kKey, QString::fromLatin1(ded), QStringLiteral("10.00"));

    const items::Deleted d = items::deleteRevenue(*m_c, level, lang, {kKey, code, revenueRows, deductionRows});

    QVERIFY(!has(*m_c, db::TypeKind::Revenue, code));
    QCOMPARE(d.basicInsurance, basicGoes);
    QCOMPARE(d.variableInsurance, variableGoes);
    QCOMPARE(has(*m_c, db::TypeKind::Deduction, QStringLiteral("01")), !basicGoes);
    QCOMPARE(has(*m_c, db::TypeKind::Deduction, QStringLiteral("02")), !variableGoes);
}

void TstItemRules::revenueDeleteIsAllOrNothing()
{
    db::insertItem(*m_c, db::TypeKind::Revenue, kKey, QStringLiteral("05"), QStringLiteral("100.00"));
    db::insertItem(*m_c, db::TypeKind::Deduction, kKey, QStringLiteral("02"), QStringLiteral("10.00"));
    testdb::refuse(*m_c, "DELETE", "emp_esteqaa", "refused");

    QVERIFY_THROWS_EXCEPTION(db::Error, items::deleteRevenue(*m_c, Level::Employee, Lang::Arabic,
                                                             {kKey, QStringLiteral("05"), 4, 4}));
    // The revenue item stays with the deduction that depends on it.
    QVERIFY(has(*m_c, db::TypeKind::Revenue, QStringLiteral("05")));
    QVERIFY(has(*m_c, db::TypeKind::Deduction, QStringLiteral("02")));
    QVERIFY(!m_c->inTransaction());
}

void TstItemRules::zeroRevenue_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("stored");

    QTest::newRow("emp en") << Level::Employee << Lang::English << true;
    QTest::newRow("emp ar") << Level::Employee << Lang::Arabic << false;
    QTest::newRow("dist en") << Level::Employer << Lang::English << false;
    QTest::newRow("dist ar") << Level::Employer << Lang::Arabic << false;
}

void TstItemRules::zeroRevenue()
{
    QFETCH(Level, level);
    QFETCH(Lang, lang);
    QFETCH(bool, stored);

    items::ItemInput in;
    in.employee = QStringLiteral("7");
    in.month = QStringLiteral("4");
    in.year = QStringLiteral("2008");
    in.type = QStringLiteral("05 - Special raises");
    in.amount = QStringLiteral("00.00");
    const items::AddResult r = items::addRevenue(*m_c, level, lang, in);

    QCOMPARE(r.refusal, stored ? items::Refusal::None : items::Refusal::NoAmount);
    QCOMPARE(has(*m_c, db::TypeKind::Revenue, QStringLiteral("05")), stored);
    // An empty amount is refused everywhere.
    in.type = QStringLiteral("03 - Incentives");
    in.amount.clear();
    QCOMPARE(items::addRevenue(*m_c, level, lang, in).refusal, items::Refusal::NoAmount);
}

void TstItemRules::variableInsurance_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("entered");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<double>("amount");

    // Variable wages of 3000 in every row.
    QTest::newRow("share and room") << 10.0 << 0.0 << 400.0 << false << 300.0;
    QTest::newRow("room left 20") << 10.0 << 580.0 << 400.0 << false << 20.0;
    QTest::newRow("entered below both") << 11.0 << 0.0 << 50.0 << false << 50.0;
    QTest::newRow("one cent left at 11") << 11.0 << 659.99 << 400.0 << false << 0.01;
    QTest::newRow("ceiling exactly paid") << 10.0 << 600.0 << 400.0 << true << 0.0;
    // Paid beyond the ceiling (an earlier rate, a record rewritten by hand):
    // reached as well, never a negative amount.
    QTest::newRow("paid above the ceiling") << 10.0 << 610.0 << 400.0 << true << 0.0;
    QTest::newRow("paid above at 11") << 11.0 << 700.0 << 400.0 << true << 0.0;
    // Rate 0 has no ceiling: nothing to reach, and its amount is 0.
    QTest::newRow("rate 0, nothing paid") << 0.0 << 0.0 << 100.0 << false << 0.0;
    QTest::newRow("rate 0, paid before") << 0.0 << 100.0 << 100.0 << false << 0.0;
}

void TstItemRules::variableInsurance()
{
    QFETCH(double, rate);
    QFETCH(double, paid);
    QFETCH(double, entered);
    QFETCH(bool, reached);
    QFETCH(double, amount);

    QCOMPARE(items::variableCeilingReached(rate, paid), reached);
    QCOMPARE(qRound64(items::variableInsuranceAmount(entered, rate, 3000, paid) * 100), qRound64(amount * 100));
}

QTEST_GUILESS_MAIN(TstItemRules)
#include "tst_item_rules.moc"
