// Every statement on an employee's records finds them through the
// employee's key: the engine's plan of each statement a function of
// data/records.h runs for one employee searches its tables by emp_num, never
// through the (year, month) index of emp_sal nor by scanning a table. The
// statements are caught as the engine runs them, so the plans are those of
// the program's own texts. Inserts search nothing and are left out.

#include "data/connection.h"
#include "data/records.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <functional>

using Call = std::function<void(db::Connection &)>;
Q_DECLARE_METATYPE(Call)

namespace {

const db::MonthKey kKey{QStringLiteral("00007"), QStringLiteral("04"), QStringLiteral("2008")};
const QString kSeven = QStringLiteral("00007");

// The catalogues, the only tables a statement may read without the key.
bool catalogue(const QString &table)
{
    return QStringList{"eradat", "eradat_eng", "esteqaa", "esteqaa_eng"}.contains(table);
}

int caught(unsigned, void *texts, void *statement, void *)
{
    *static_cast<QStringList *>(texts) << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
    return 0;
}

// The plan's lines that read a table ("SCAN t", "SEARCH t USING ...").
QStringList plan(sqlite3 *engine, const QString &sql)
{
    QStringList lines;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(engine, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        return {QStringLiteral("not prepared: ") + QString::fromUtf8(sqlite3_errmsg(engine))};
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 3)));
        if (detail.startsWith(QLatin1String("SCAN ")) || detail.startsWith(QLatin1String("SEARCH ")))
            lines << detail;
    }
    sqlite3_finalize(s);
    return lines;
}

} // namespace

class TstKeyPlans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchByTheEmployeesKey_data();
    void searchByTheEmployeesKey();
};

void TstKeyPlans::searchByTheEmployeesKey_data()
{
    using db::TypeKind;
    QTest::addColumn<Call>("call");
    const QVariantList six{"Ali", "1", "1", "14", "11", "1000"};
    const QVariantList seven{"0", "1100", "300", "0", "0", "416.66", "1000"};
    QTest::newRow("findEmployee") << Call([](db::Connection &c) { db::findEmployee(c, kSeven); });
    QTest::newRow("updateEmployee") << Call([six](db::Connection &c) { db::updateEmployee(c, kSeven, six + QVariantList{"0", "00"}); });
    QTest::newRow("updateEmployeeSix") << Call([six](db::Connection &c) { db::updateEmployeeSix(c, kSeven, six); });
    QTest::newRow("findMonth") << Call([](db::Connection &c) { db::findMonth(c, kKey); });
    QTest::newRow("yearFreeSection") << Call([](db::Connection &c) { db::yearFreeSection(c, kSeven, kKey.year); });
    QTest::newRow("yearTax") << Call([](db::Connection &c) { db::yearTax(c, kSeven, kKey.year); });
    QTest::newRow("updateMonth") << Call([seven](db::Connection &c) { db::updateMonth(c, kKey, seven + QVariantList{"0", "0"}); });
    QTest::newRow("updateMonthTotalsFromItems") << Call([](db::Connection &c) { db::updateMonthTotalsFromItems(c, kKey, 33333); });
    QTest::newRow("latestCurrency") << Call([](db::Connection &c) { db::latestCurrency(c, kKey); });
    QTest::newRow("updateMonthSeven") << Call([seven](db::Connection &c) { db::updateMonthSeven(c, kKey, seven); });
    QTest::newRow("deleteMonth") << Call([](db::Connection &c) { db::deleteMonth(c, kKey); });
    for (TypeKind kind : {TypeKind::Revenue, TypeKind::Deduction}) {
        const QString k = kind == TypeKind::Revenue ? QStringLiteral(" revenue") : QStringLiteral(" deduction");
        for (bool english : {false, true})
            QTest::newRow(qPrintable("itemsWithNames" + k + (english ? " en" : " ar")))
                << Call([kind, english](db::Connection &c) { db::itemsWithNames(c, kind, english, kKey); });
        QTest::newRow(qPrintable("itemExists" + k)) << Call([kind](db::Connection &c) { db::itemExists(c, kind, kKey, "03"); });
        QTest::newRow(qPrintable("deleteItem" + k)) << Call([kind](db::Connection &c) { db::deleteItem(c, kind, kKey, "03"); });
    }
    QTest::newRow("variableWageItems") << Call([](db::Connection &c) { db::variableWageItems(c, kKey); });
    QTest::newRow("monthTaxedRevenue") << Call([](db::Connection &c) { db::monthTaxedRevenue(c, kKey); });
    QTest::newRow("findSlices") << Call([](db::Connection &c) { db::findSlices(c, kKey); });
    QTest::newRow("updateSlices") << Call([](db::Connection &c) { db::updateSlices(c, kKey, "100", "200"); });
}

void TstKeyPlans::searchByTheEmployeesKey()
{
    QFETCH(Call, call);
    QTemporaryDir dir;
    db::Connection c(QStringLiteral("plans"));
    c.open(testdb::install(dir.path()));
    auto *engine = static_cast<sqlite3 *>(c.engine());
    QStringList statements;
    sqlite3_trace_v2(engine, SQLITE_TRACE_STMT, caught, &statements);
    call(c);
    sqlite3_trace_v2(engine, 0, nullptr, nullptr);

    int reads = 0;
    for (const QString &sql : std::as_const(statements))
        for (const QString &line : plan(engine, sql)) {
            const QString table = line.section(QLatin1Char(' '), 1, 1);
            if (catalogue(table) || line == QLatin1String("SCAN CONSTANT ROW"))
                continue;
            ++reads;
            // The month's state is kept by month: its tables are searched by
            // month and year.
            const bool byMonth = table == QLatin1String("tax_runs") || table == QLatin1String("month_changes");
            QVERIFY2(line.startsWith(QLatin1String("SEARCH "))
                         && line.contains(byMonth ? QLatin1String("(month=") : QLatin1String("(emp_num=")),
                     qPrintable(line + QStringLiteral(" in: ") + sql));
        }
    QVERIFY2(reads > 0, qPrintable(statements.join(QLatin1String(" | "))));
    c.close();
}

QTEST_GUILESS_MAIN(TstKeyPlans)
#include "tst_key_plans.moc"
