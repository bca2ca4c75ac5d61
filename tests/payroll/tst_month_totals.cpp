// A month's items and the totals its record keeps beside them: the carry
// and the import take an item of either language's catalogue (a type added
// in the Arabic window is in the Arabic catalogue only) and say what they
// leave out; every add and delete on a month with a record sets its totals
// in the same transaction; `check` names a month whose totals are not its
// items' and `repair` puts it right, a backup kept first.

#include "data/catalogues.h"
#include "data/connection.h"
#include "data/formats.h"
#include "data/records.h"
#include "data/monthstate.h"
#include "data/safekeeping.h"
#include "payroll/carry.h"
#include "payroll/employermonth.h"
#include "payroll/import.h"
#include "payroll/itemrules.h"
#include "support/cli.h"
#include "support/testdb.h"
#include "tax/batch.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using db::TypeKind;
namespace items = payroll::items;

Q_DECLARE_METATYPE(db::TypeKind)
Q_DECLARE_METATYPE(payroll::items::Level)

namespace {

const QString kEmployee = QStringLiteral("00007");
const db::MonthKey kFebruary{kEmployee, QStringLiteral("02"), QStringLiteral("2008")};
const db::MonthKey kMarch{kEmployee, QStringLiteral("03"), QStringLiteral("2008")};

// Which catalogues name a type made for a test.
enum class Named { Arabic, English, Neither };

void addType(db::Connection &c, TypeKind kind, const QString &code, Named named)
{
    if (named == Named::Arabic)
        db::insertType(c, kind, false, code, QStringLiteral("بدل سفر خارجى"));
    else if (named == Named::English)
        db::insertType(c, kind, true, code, QStringLiteral("Travel abroad"));
}

items::AddResult add(db::Connection &c, TypeKind kind, const db::MonthKey &key, const QString &code,
                     const QString &amount, items::Level level = items::Level::Employer)
{
    items::ItemInput in = payroll::employerItemInput(c, key);
    in.month = QString::number(key.month.toInt());
    in.type = code;
    in.amount = amount;
    if (kind == TypeKind::Revenue)
        return items::addRevenue(c, level, i18n::Lang::English, in);
    return items::addDeduction(c, in);
}

// The stored totals of the month, in cents.
std::pair<long long, long long> storedTotals(db::Connection &c, const db::MonthKey &key)
{
    db::Rowset r = db::findMonth(c, key);
    return {fmt::cents(r.number(QStringLiteral("erad_totl"))), fmt::cents(r.number(QStringLiteral("este_tot")))};
}

QStringList codesOf(db::Connection &c, TypeKind kind, const db::MonthKey &key)
{
    QStringList codes;
    for (db::Rowset r = db::itemsWithNames(c, kind, true, key); !r.atEnd(); r.next())
        codes << r.text(kind == TypeKind::Revenue ? QStringLiteral("erad_code") : QStringLiteral("este_code"));
    return codes;
}

} // namespace

class TstMonthTotals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void carryTakesEitherCatalogue_data();
    void carryTakesEitherCatalogue();
    void carryOfComputedMonthIsNotComputed();
    void itemWritesSetTotals_data();
    void itemWritesSetTotals();
    void twoClerksAddingBothCounted();
    void importTakesEitherCatalogue();
    void importTakesRevenueAndDeductionOfOneCode();
    void checkNamesAndRepairPutsRight();

private:
    // February of employee 7 with a record: incentives 1,000 and union dues
    // 50, then `extra` as the row adds it.
    void february();

    QTemporaryDir *m_dir = nullptr;
    db::Connection *m_c = nullptr;
    QString m_db;
};

void TstMonthTotals::init()
{
    m_dir = new QTemporaryDir;
    m_c = &db::Connection::app();
    m_db = testdb::install(m_dir->path());
    m_c->open(m_db);
    db::insertEmployeeSeven(*m_c, {kEmployee, QStringLiteral("Ali"), QStringLiteral("1"), QStringLiteral("1"),
                                   QStringLiteral("14"), QStringLiteral("11"), QStringLiteral("1000.00")});
}

void TstMonthTotals::cleanup()
{
    m_c->close();
    delete m_dir;
}

void TstMonthTotals::february()
{
    QVERIFY(add(*m_c, TypeKind::Revenue, kFebruary, QStringLiteral("03"), QStringLiteral("1000")).ok());
    QVERIFY(add(*m_c, TypeKind::Deduction, kFebruary, QStringLiteral("05"), QStringLiteral("50")).ok());
    payroll::insertEmployerMonth(*m_c, kFebruary, {QStringLiteral("0"), 0, 0});
}

void TstMonthTotals::carryTakesEitherCatalogue_data()
{
    QTest::addColumn<TypeKind>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<Named>("named");
    QTest::addColumn<bool>("carried");
    QTest::newRow("revenue named in Arabic only") << TypeKind::Revenue << "23" << Named::Arabic << true;
    QTest::newRow("deduction named in English only") << TypeKind::Deduction << "30" << Named::English << true;
    QTest::newRow("revenue named nowhere") << TypeKind::Revenue << "40" << Named::Neither << false;
}

void TstMonthTotals::carryTakesEitherCatalogue()
{
    QFETCH(TypeKind, kind);
    QFETCH(QString, code);
    QFETCH(Named, named);
    QFETCH(bool, carried);
    addType(*m_c, kind, code, named);
    QVERIFY(add(*m_c, kind, kFebruary, code, QStringLiteral("1500")).ok());
    february();

    const payroll::CarryPlan plan = payroll::planCarry(*m_c, 3, 2008);
    const payroll::CarryResult r = payroll::carryMonth(*m_c, plan, 3, 2008);
    QCOMPARE(r.created, 1);
    QCOMPARE(codesOf(*m_c, kind, kMarch).contains(code), carried);
    // What is not carried is counted, so the clerk is told.
    QCOMPARE(r.itemsLeftOut, carried ? 0 : 1);
    const long long extra = carried ? 150000 : 0;
    const auto [revenue, deductions] = storedTotals(*m_c, kMarch);
    QCOMPARE(revenue, 100000 + (kind == TypeKind::Revenue ? extra : 0));
    QCOMPARE(deductions, 33333 + 5000 + (kind == TypeKind::Deduction ? extra : 0));
}

void TstMonthTotals::carryOfComputedMonthIsNotComputed()
{
    // February computed, with a tax and a carried exemption: March carried
    // from it has neither until its own run.
    february();
    QVERIFY(tax::calculate_dist_total_tax(*m_c, 2, 2008).ok());
    QVERIFY(!db::findMonth(*m_c, kFebruary).field(QStringLiteral("tax")).isNull());
    payroll::carryMonth(*m_c, payroll::planCarry(*m_c, 3, 2008), 3, 2008);
    db::Rowset march = db::findMonth(*m_c, kMarch);
    QVERIFY(!march.atEnd());
    QVERIFY(march.field(QStringLiteral("tax")).isNull());
    QVERIFY(march.field(QStringLiteral("exempt")).isNull());
    march.close();
    const db::MonthState s = db::monthState(*m_c, QStringLiteral("03"), QStringLiteral("2008"));
    QVERIFY(!s.run);
    QVERIFY(s.uncomputed);
    QVERIFY(s.stale());
}

void TstMonthTotals::itemWritesSetTotals_data()
{
    QTest::addColumn<items::Level>("level");
    QTest::addColumn<int>("step");
    QTest::addColumn<long long>("revenue");
    QTest::addColumn<long long>("deductions");
    for (const items::Level level : {items::Level::Employer, items::Level::Employee}) {
        const char *l = level == items::Level::Employer ? "dist" : "emp";
        QTest::addRow("%s revenue added", l) << level << 0 << 100000LL + 1100000 << 38333LL;
        QTest::addRow("%s deduction added", l) << level << 1 << 100000LL << 38333LL + 2575;
        QTest::addRow("%s revenue deleted", l) << level << 2 << 0LL << 38333LL;
        QTest::addRow("%s deduction deleted", l) << level << 3 << 100000LL << 33333LL;
    }
}

void TstMonthTotals::itemWritesSetTotals()
{
    QFETCH(items::Level, level);
    QFETCH(int, step);
    QFETCH(long long, revenue);
    QFETCH(long long, deductions);
    february();
    switch (step) {
    case 0:
        QVERIFY(add(*m_c, TypeKind::Revenue, kFebruary, QStringLiteral("08"), QStringLiteral("11000"), level).ok());
        break;
    case 1:
        QVERIFY(add(*m_c, TypeKind::Deduction, kFebruary, QStringLiteral("06"), QStringLiteral("25.75"), level).ok());
        break;
    case 2:
        items::deleteRevenue(*m_c, level, i18n::Lang::English, {kFebruary, QStringLiteral("03"), 3, 3});
        break;
    default:
        items::deleteDeduction(*m_c, kFebruary, QStringLiteral("05"));
    }
    QCOMPARE(storedTotals(*m_c, kFebruary), std::make_pair(revenue, deductions));
}

void TstMonthTotals::twoClerksAddingBothCounted()
{
    if (!testdb::onServer())
        QSKIP("clerks share a server");
    february();
    // Each clerk's add in a transaction of its own; the second one's totals
    // wait for the first one's commit and must count its item.
    db::Transaction mine(*m_c);
    QVERIFY(add(*m_c, TypeKind::Revenue, kFebruary, QStringLiteral("08"), QStringLiteral("11000")).ok());
    bool added = false;
    std::unique_ptr<QThread> other(QThread::create([this, &added] {
        db::Connection c(QStringLiteral("other-clerk"));
        c.open(m_db);
        db::Transaction theirs(c);
        added = add(c, TypeKind::Revenue, kFebruary, QStringLiteral("06"), QStringLiteral("1700")).ok();
        theirs.commit();
        c.close();
    }));
    other->start();
    // Watched from a connection of its own: inside a transaction the
    // server's activity view stands still.
    db::Connection watch(QStringLiteral("watch"));
    watch.open(m_db);
    bool waits = false;
    for (int i = 0; i < 500 && !waits; ++i) {
        waits = watch.query(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"))
                    .number(0) > 0;
        if (!waits)
            QThread::msleep(10);
    }
    watch.close();
    mine.commit();
    QVERIFY(other->wait(30000));
    QVERIFY(waits);
    QVERIFY(added);
    QCOMPARE(storedTotals(*m_c, kFebruary).first, 100000LL + 1100000 + 170000);
}

void TstMonthTotals::importTakesEitherCatalogue()
{
    addType(*m_c, TypeKind::Revenue, QStringLiteral("23"), Named::Arabic);
    const payroll::ImportFile file = payroll::parseImportFile("employee,kind,code,amount\n7,revenue,23,1500\n");
    QVERIFY(file.error.isEmpty());
    const payroll::ImportResult r = payroll::importMonth(*m_c, file.lines, 2, 2008);
    QVERIFY2(r.ok(), r.ok() ? "" : qPrintable(payroll::refusalLine(r.refused.first())));
    QCOMPARE(codesOf(*m_c, TypeKind::Revenue, kFebruary), QStringList{QStringLiteral("23")});
    QCOMPARE(storedTotals(*m_c, kFebruary).first, 150000LL);
}

void TstMonthTotals::importTakesRevenueAndDeductionOfOneCode()
{
    // A revenue and a deduction share a code and are no duplicate.
    const payroll::ImportFile file =
        payroll::parseImportFile("employee,kind,code,amount\n7,revenue,05,800\n7,deduction,05,40\n");
    const payroll::ImportResult r = payroll::importMonth(*m_c, file.lines, 2, 2008);
    QVERIFY2(r.ok(), r.ok() ? "" : qPrintable(payroll::refusalLine(r.refused.first())));
    QCOMPARE(r.items, 2);
    QCOMPARE(codesOf(*m_c, TypeKind::Revenue, kFebruary), QStringList{QStringLiteral("05")});
    QCOMPARE(codesOf(*m_c, TypeKind::Deduction, kFebruary), QStringList{QStringLiteral("05")});
}

void TstMonthTotals::checkNamesAndRepairPutsRight()
{
    february();
    // As an older version left it: an item added after the record was written.
    db::insertItem(*m_c, TypeKind::Revenue, kFebruary, QStringLiteral("08"), QStringLiteral("11000.00"));
    m_c->close();

    const cli::Run found = cli::run({QStringLiteral("check"), m_db});
    QCOMPARE(found.status, 1);
    QVERIFY2(found.err.contains(QStringLiteral("employee 00007, 02/2008: revenue total 1000.00, its items 12000.00")),
             qPrintable(found.err));

    const cli::Run repaired = cli::run({QStringLiteral("repair"), m_db});
    QVERIFY2(repaired.status == 0, qPrintable(repaired.err));
    QVERIFY2(repaired.out.contains(QStringLiteral("1 month")), qPrintable(repaired.out));
    if (!testdb::onServer())
        QCOMPARE(db::backups(m_db).size(), 1);

    const cli::Run sound = cli::run({QStringLiteral("check"), m_db});
    QVERIFY2(sound.status == 0, qPrintable(sound.err));
    m_c->open(m_db);
    QCOMPARE(storedTotals(*m_c, kFebruary), std::make_pair(1200000LL, 38333LL));
}

QTEST_GUILESS_MAIN(TstMonthTotals)
#include "tst_month_totals.moc"
