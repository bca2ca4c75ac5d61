#include "support/cli.h"
#include "support/files.h"
#include "data/connection.h"
#include "data/formats.h"
#include "data/monthstate.h"
#include "data/records.h"
#include "fixture.h"
#include "support/testdb.h"
#include "tax/batch.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// `check` found the file itself sound; the fixture's records keep totals of
// their own (no deduction items behind este_tot), which it names.
bool soundFile(const cli::Run &r)
{
    return r.status == 0 || (r.status == 1 && r.err.contains(QStringLiteral("are not those of its items"))
                             && !r.err.contains(QStringLiteral("damaged")));
}

using testfiles::hash;

// One month of one employee after a run, as a line: the stored tax and
// exempt ("empty" when null) and the slices row ("none" when missing), in the
// forms they are written in.
QString stored(db::Connection &c, const QString &emp, int month, int year = 2008)
{
    const QVariantList key{emp, fmt::twoDigits(month), fmt::fourDigits(year)};
    QString line = emp + " " + fmt::twoDigits(month);
    db::Rowset s = c.query("SELECT tax, exempt FROM emp_sal WHERE emp_num = ? AND month = ? AND year = ?", key);
    auto amount = [&](int i) { return s.field(i).isNull() ? QStringLiteral("empty") : fmt::amount00(s.number(i)); };
    line += s.atEnd() ? QStringLiteral(" no record") : " tax " + amount(0) + " exempt " + amount(1);
    db::Rowset b = c.query("SELECT slice1_amt, slice2_amt FROM slices WHERE emp_num = ? AND month = ? AND year = ?", key);
    line += b.atEnd() ? QStringLiteral(" slices none")
                      : " slices " + fmt::amount0(b.number(0)) + "/" + fmt::amount00(b.number(1));
    return line;
}

// Expected lines of a whole year for one employee.
struct Month {
    const char *tax; // nullptr: no monthly record
    const char *exempt;
    const char *slices;
};

QStringList expectedYear(const QString &emp, const Month (&months)[12])
{
    QStringList out;
    for (int m = 1; m <= 12; ++m) {
        const Month &e = months[m - 1];
        QString line = emp + " " + fmt::twoDigits(m);
        line += e.tax ? QStringLiteral(" tax %1 exempt %2").arg(e.tax, e.exempt) : QStringLiteral(" no record");
        line += QStringLiteral(" slices ") + e.slices;
        out << line;
    }
    return out;
}

} // namespace

class TstBatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void chain_data();
    void chain();
    void rerunGivesSameResults();
    void lawOfTheMonth_data();
    void lawOfTheMonth();
    void emptyMonthWritesNothing();
    void storedValuesReadAsFields_data();
    void storedValuesReadAsFields();
    void failureKeepsEarlierEmployees_data();
    void failureKeepsEarlierEmployees();
    void cliRefusesBadUse_data();
    void cliRefusesBadUse();
    void monthStateAfterChanges_data();
    void monthStateAfterChanges();
    void olderFileWithoutStateTables();
    void emptyTaxIsNotComputed_data();
    void emptyTaxIsNotComputed();

private:
    void yearFixture();

    QTemporaryDir *m_dir = nullptr;
    QString m_path;
    db::Connection *m_c = nullptr;
};

void TstBatch::init()
{
    m_dir = new QTemporaryDir();
    m_path = testdb::install(m_dir->path());
    m_c = new db::Connection("batch");
    m_c->open(m_path);
}

void TstBatch::cleanup()
{
    delete m_c;
    delete m_dir;
}

// A year of 2008 for four employees (figures in chain()), and rows the run
// must not read: a December 2007 record of 00001 with a large carried
// exemption and room, and monthly records of 00009, who has no master record.
void TstBatch::yearFixture()
{
    db::Connection &c = *m_c;
    db::Transaction t(c);
    fixture::employee(c, "00001", "1");
    fixture::employee(c, "00002", "4");
    fixture::employee(c, "00003", "0");
    fixture::employee(c, "00004", "2");
    for (int m = 1; m <= 12; ++m) {
        // 00001: paid 300 to private funds; 3000 of revenue (8000 in June,
        // 13000 in October) besides an item 01 of 200 that is not taxed.
        fixture::month(c, "00001", m, 2008, 333.33, 300);
        fixture::revenue(c, "00001", m, 2008, "00", 2000);
        fixture::revenue(c, "00001", m, 2008, "03", m == 6 ? 6000 : m == 10 ? 11000 : 1000);
        fixture::revenue(c, "00001", m, 2008, "01", 200);
        // 00002, flat rate: 1000 (1234.5 in June) besides an item 02 of 150.
        fixture::month(c, "00002", m, 2008);
        fixture::revenue(c, "00002", m, 2008, "03", m == 6 ? 1234.5 : 1000);
        fixture::revenue(c, "00002", m, 2008, "02", 150);
        // 00003: 500, 500, 2000 with a profit share of 100, 5000, 2000, then 1500.
        static const double c3[12] = {500, 500, 1900, 5000, 2000, 1500, 1500, 1500, 1500, 1500, 1500, 1500};
        fixture::month(c, "00003", m, 2008, 333.33, 0, m == 3 ? 100 : 0);
        fixture::revenue(c, "00003", m, 2008, "03", c3[m - 1]);
        if (m == 3)
            fixture::revenue(c, "00003", m, 2008, "09", 100);
        // 00004: 500 in January, no February record, then 2000.
        if (m != 2)
            fixture::month(c, "00004", m, 2008);
        fixture::revenue(c, "00004", m, 2008, m == 2 ? "03" : "00", m == 1 ? 500 : m == 2 ? 700 : 2000);
        fixture::month(c, "00009", m, 2008);
        fixture::revenue(c, "00009", m, 2008, "03", 3000);
    }
    fixture::month(c, "00001", 12, 2007);
    c.execute("UPDATE emp_sal SET exempt = 5000 WHERE emp_num = '00001' AND month = '12' AND year = '2007'");
    c.execute("INSERT INTO slices VALUES ('00001', '12', '2007', 9999, 9999)");
    t.commit();
}

void TstBatch::chain_data()
{
    QTest::addColumn<bool>("throughCli");
    QTest::newRow("engine") << false;
    QTest::newRow("varneth-cli") << true;
}

void TstBatch::chain()
{
    QFETCH(bool, throughCli);
    yearFixture();
    for (int m = 1; m <= 12; ++m) {
        const int employees = m == 2 ? 3 : 4; // 00004 has no February record; 00009 no master record
        if (throughCli) {
            const cli::Run r = cli::run({"compute", m_path, QString::number(m), "2008"});
            QVERIFY2(r.status == 0, qPrintable(r.err));
            QCOMPARE(r.err, QString());
            QCOMPARE(r.out, QStringLiteral("computed %1 employees for %2/2008\n").arg(employees).arg(fmt::twoDigits(m)));
        } else {
            QList<QPair<int, int>> progress;
            const tax::BatchResult r =
                tax::calculate_dist_total_tax(*m_c, m, 2008, [&](int done, int total) { progress.append({done, total}); });
            QVERIFY(r.ok());
            QCOMPARE(r.computed, employees);
            QCOMPARE(progress.first(), qMakePair(0, employees));
            QCOMPARE(progress.last(), qMakePair(employees, employees));
        }
    }

    // 00001, kind 1. Net revenue 3000 - 333.33 = 2666.67, 15 percent
    // 400.0005, allowance 300, base 2366.67 - 416.66 = 1950.01. 700.01 above
    // 1250 and no first room carried: 125 + 0.15 * 700.01 = 230.0015, and the
    // second room grows by 1666.66 - 700.01 = 966.65 a month.
    // June, 8000: base 7666.67 - 300 - 416.66 = 6950.01, 5700.01 above 1250,
    // within the second room 4833.25 + 1666.66 = 6499.91:
    // 125 + 0.15 * 5700.01 = 980.0015; room 6499.91 - 5700.01 = 799.90.
    // October, 13000: base 11950.01, 10700.01 above 1250, second room
    // 3699.85 + 1666.66 = 5366.51: 125 + 0.15 * 5366.51 + 0.2 * 5333.50
    // = 125 + 804.9765 + 1066.70 = 1996.6765; both rooms used up.
    // The December 2007 record is never read.
    const Month e1[12] = {
        {"230.00", "00.00", "0.00/966.65"},  {"230.00", "00.00", "0.00/1933.30"}, {"230.00", "00.00", "0.00/2899.95"},
        {"230.00", "00.00", "0.00/3866.60"}, {"230.00", "00.00", "0.00/4833.25"}, {"980.00", "00.00", "0.00/799.90"},
        {"230.00", "00.00", "0.00/1766.55"}, {"230.00", "00.00", "0.00/2733.20"}, {"230.00", "00.00", "0.00/3699.85"},
        {"1996.68", "00.00", "0.00/00.00"}, {"230.00", "00.00", "0.00/966.65"},  {"230.00", "00.00", "0.00/1933.30"},
    };
    // 00002, kind 4: 10 percent of 1000 (the item 02 left out), 1234.5 in
    // June; exempt and slices never written.
    Month e2[12];
    for (Month &m : e2)
        m = {"100.00", "empty", "none"};
    e2[5] = {"123.45", "empty", "none"};
    // 00003, kind 0.
    // Jan: 500 - 333.33 - 416.66 = -249.99: carried 249.99, rooms 1250 / 1666.66.
    // Feb: 166.67 - 416.66 - 249.99 = -499.98: carried 499.98, rooms 2500 / 3333.32.
    // Mar: 2000 (profit share item 09 included), exemptions 416.66 + 100 +
    //      499.98 = 1016.64, base 1666.67 - 1016.64 = 650.03: 65.003;
    //      rooms 1250 + 2500 - 650.03 = 3099.97 / 4999.98.
    // Apr: base 5000 - 749.99 = 4250.01, 3000.01 above 1250 within the first
    //      room 3099.97: 125 + 300.001; rooms 99.96 / 6666.64.
    // May: base 1250.01, 0.01 within the first room: 125.001; 99.95 / 8333.30.
    // Jun-Dec: base 750.01: 75.001; first room + 499.99, second + 1666.66.
    const Month e3[12] = {
        {"00.00", "249.99", "1250.00/1666.66"}, {"00.00", "499.98", "2500.00/3333.32"},
        {"65.00", "00.00", "3099.97/4999.98"},  {"425.00", "00.00", "99.96/6666.64"},
        {"125.00", "00.00", "99.95/8333.30"},   {"75.00", "00.00", "599.94/9999.96"},
        {"75.00", "00.00", "1099.93/11666.62"}, {"75.00", "00.00", "1599.92/13333.28"},
        {"75.00", "00.00", "2099.91/14999.94"}, {"75.00", "00.00", "2599.90/16666.60"},
        {"75.00", "00.00", "3099.89/18333.26"}, {"75.00", "00.00", "3599.88/19999.92"},
    };
    // 00004, kind 2. January carries 249.99 and leaves rooms 1250 / 1666.66,
    // but without a February record March starts from nothing: base 1250.01,
    // 0.01 above 1250 with no first room: 125 + 0.0015; rooms 0 / 1666.65.
    // Every later month the same, the second room growing by 1666.65.
    const Month e4[12] = {
        {"00.00", "249.99", "1250.00/1666.66"}, {nullptr, nullptr, "none"},
        {"125.00", "00.00", "0.00/1666.65"},    {"125.00", "00.00", "0.00/3333.30"},
        {"125.00", "00.00", "0.00/4999.95"},    {"125.00", "00.00", "0.00/6666.60"},
        {"125.00", "00.00", "0.00/8333.25"},    {"125.00", "00.00", "0.00/9999.90"},
        {"125.00", "00.00", "0.00/11666.55"},   {"125.00", "00.00", "0.00/13333.20"},
        {"125.00", "00.00", "0.00/14999.85"},   {"125.00", "00.00", "0.00/16666.50"},
    };

    QStringList got, expected;
    for (int m = 1; m <= 12; ++m)
        got << stored(*m_c, "00001", m);
    expected << expectedYear("00001", e1);
    for (int m = 1; m <= 12; ++m)
        got << stored(*m_c, "00002", m);
    expected << expectedYear("00002", e2);
    for (int m = 1; m <= 12; ++m)
        got << stored(*m_c, "00003", m);
    expected << expectedYear("00003", e3);
    for (int m = 1; m <= 12; ++m)
        got << stored(*m_c, "00004", m);
    expected << expectedYear("00004", e4);
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(got[i], expected[i]);

    // Untouched: the employee without a master record and the earlier year.
    QCOMPARE(m_c->query("SELECT COUNT(*) FROM emp_sal WHERE emp_num = '00009' AND tax IS NOT NULL").number(0), 0.0);
    QCOMPARE(m_c->query("SELECT COUNT(*) FROM slices WHERE emp_num = '00009'").number(0), 0.0);
    QCOMPARE(m_c->query("SELECT tax IS NULL FROM emp_sal WHERE emp_num = '00001' AND year = '2007'").number(0), 1.0);
}

void TstBatch::rerunGivesSameResults()
{
    yearFixture();
    auto dump = [&] {
        QStringList rows;
        for (db::Rowset r = m_c->query("SELECT * FROM emp_sal ORDER BY year, month, emp_num"); !r.atEnd(); r.next())
            rows << QStringList{r.text(0), r.text(1), r.text(2), r.text("exempt"), r.text("tax")}.join(' ');
        for (db::Rowset r = m_c->query("SELECT * FROM slices ORDER BY year, month, emp_num"); !r.atEnd(); r.next())
            rows << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}.join(' ');
        return rows;
    };
    QVERIFY(tax::calculate_dist_total_tax(*m_c, 1, 2008).ok());
    QVERIFY(tax::calculate_dist_total_tax(*m_c, 2, 2008).ok());
    const QStringList first = dump();
    // The second run of February rewrites the slices rows it inserted,
    // 3333.32 keeping its decimals.
    const tax::BatchResult again = tax::calculate_dist_total_tax(*m_c, 2, 2008);
    QVERIFY(again.ok());
    QCOMPARE(again.computed, 3);
    QCOMPARE(dump(), first);
    QVERIFY(first.contains("00003 02 2008 2500 3333.32"));
    // One row per employee and month: 00001, 00003, 00004 in January, 00001
    // and 00003 in February.
    const db::Rowset count =
        m_c->query("SELECT COUNT(*), COUNT(DISTINCT emp_num || month) FROM slices WHERE year = '2008'");
    QCOMPARE(count.number(0), 5.0);
    QCOMPARE(count.number(1), 5.0);
}

// Each month under the law in force for it. 00001 earns 6,000 a month with
// no deduction items; 00002 is taxed at the flat rate. A month under the
// annual method carries nothing in or out, whatever the month before left:
// May 2013 carries out an exemption and writes bracket room, June 2013 (the
// first month of 11/2013) takes neither and writes no room of its own.
void TstBatch::lawOfTheMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("expected");
    // 12 x 6,000 - 7,000 = 65,000: 2,500 + 2,250 + 20,000 x 20 %, a twelfth.
    QTest::newRow("2013-06 first month of 11/2013")
        << 2013 << 6 << QStringList{"00001 06 tax 729.17 exempt 00.00 slices none", "00002 06 tax 100.00 exempt empty slices none"};
    // 72,000 - 15,000 = 57,000: 1,500 + 12,000 x 15 %.
    QTest::newRow("2024-02 under 175/2023")
        << 2024 << 2 << QStringList{"00001 02 tax 275.00 exempt 00.00 slices none", "00002 02 tax 100.00 exempt empty slices none"};
    // 72,000 - 20,000 = 52,000: 12,000 x 10 %.
    QTest::newRow("2024-03 first month of 7/2024")
        << 2024 << 3 << QStringList{"00001 03 tax 100.00 exempt 00.00 slices none", "00002 03 tax 100.00 exempt empty slices none"};
    QTest::newRow("2025-07 under 7/2024")
        << 2025 << 7 << QStringList{"00001 07 tax 100.00 exempt 00.00 slices none", "00002 07 tax 100.00 exempt empty slices none"};
}

void TstBatch::lawOfTheMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QStringList, expected);
    {
        db::Transaction t(*m_c);
        fixture::employee(*m_c, "00001", "1");
        fixture::employee(*m_c, "00002", "4");
        // The month before: deductions beyond the revenue, an exemption to carry.
        fixture::month(*m_c, "00001", month - 1, year, 7333.33);
        fixture::revenue(*m_c, "00001", month - 1, year, "03", 6000);
        for (const char *emp : {"00001", "00002"}) {
            fixture::month(*m_c, emp, month, year);
            fixture::revenue(*m_c, emp, month, year, "03", QLatin1String(emp) == QLatin1String("00001") ? 6000 : 1000);
        }
        t.commit();
    }
    QVERIFY(tax::calculate_dist_total_tax(*m_c, month - 1, year).ok());
    QVERIFY(tax::calculate_dist_total_tax(*m_c, month, year).ok());
    QCOMPARE((QStringList{stored(*m_c, "00001", month, year), stored(*m_c, "00002", month, year)}), expected);
    if (year == 2013)
        QCOMPARE(stored(*m_c, "00001", month - 1, year), QStringLiteral("00001 05 tax 00.00 exempt 1749.99 slices 1250.00/1666.66"));
}

void TstBatch::emptyMonthWritesNothing()
{
    VARNETH_FILE_ONLY();
    yearFixture();
    const QByteArray before = hash(m_path);
    QList<QPair<int, int>> progress;
    const tax::BatchResult r =
        tax::calculate_dist_total_tax(*m_c, 1, 2009, [&](int done, int total) { progress.append({done, total}); });
    QVERIFY(r.ok());
    QCOMPARE(r.computed, 0);
    QCOMPARE(progress, (QList<QPair<int, int>>{{0, 0}}));
    QCOMPARE(hash(m_path), before);
    QCOMPARE(cli::run({"compute", m_path, "1", "2009"}).out, QString("computed 0 employees for 01/2009\n"));
    QCOMPARE(hash(m_path), before);
}

// Values the program did not store as numbers are read as the fields read
// them: empty as 0, "(x)" as -x, a kind by its first digit after blanks.
void TstBatch::storedValuesReadAsFields_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("tax");
    // January, revenue 1500 and deductions 333.33: 750.01 above the
    // exemption, 75.00.
    QTest::newRow("as stored") << QString() << "75.00";
    // 1500 - 416.66 = 1083.34.
    QTest::newRow("deductions empty") << "UPDATE emp_sal SET este_tot = NULL" << "108.33";
    QTest::newRow("profit share in brackets") << "UPDATE emp_sal SET profit_share = '(100)'" << "85.00";
    QTest::newRow("kind empty") << "UPDATE employees SET emp_status = NULL" << "75.00";
    QTest::newRow("kind after a blank") << "UPDATE employees SET emp_status = ' 4'" << "150.00";
}

void TstBatch::storedValuesReadAsFields()
{
    QFETCH(QString, change);
    QFETCH(QString, tax);
    // A server's amount columns hold numbers only.
    if (testdb::onServer() && change.contains("'("))
        QSKIP("a text in an amount column is a file's");
    fixture::employee(*m_c, "00001", "1");
    fixture::month(*m_c, "00001", 1, 2008);
    fixture::revenue(*m_c, "00001", 1, 2008, "03", 1500);
    if (!change.isEmpty())
        m_c->execute(change);
    QVERIFY(tax::calculate_dist_total_tax(*m_c, 1, 2008).ok());
    QCOMPARE(fmt::amount00(m_c->query("SELECT tax FROM emp_sal").number(0)), tax);
}

void TstBatch::failureKeepsEarlierEmployees_data()
{
    QTest::addColumn<bool>("throughCli");
    QTest::newRow("engine") << false;
    QTest::newRow("varneth-cli") << true;
}

void TstBatch::failureKeepsEarlierEmployees()
{
    VARNETH_FILE_ONLY();
    QFETCH(bool, throughCli);
    // Stored out of number order: the run still goes by employee number.
    for (const char *e : {"00005", "00001", "00004", "00003", "00002"}) {
        fixture::employee(*m_c, e, "1");
        fixture::month(*m_c, e, 1, 2008);
        fixture::revenue(*m_c, e, 1, 2008, "03", 1500);
    }
    // 00003's monthly record refuses the run's write, after its slices row
    // was inserted.
    testdb::refuse(*m_c, "UPDATE", "emp_sal", "refused", "new.emp_num = '00003'");

    if (throughCli) {
        const cli::Run r = cli::run({"compute", m_path, "01", "2008"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains("00003") && r.err.contains("refused"), qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), 1);
    } else {
        QList<QPair<int, int>> progress;
        const tax::BatchResult r =
            tax::calculate_dist_total_tax(*m_c, 1, 2008, [&](int done, int total) { progress.append({done, total}); });
        QVERIFY(!r.ok());
        QCOMPARE(r.computed, 2);
        QCOMPARE(r.failure->employee, QString("00003"));
        QCOMPARE(r.failure->error.description, QString("refused"));
        QCOMPARE(progress, (QList<QPair<int, int>>{{0, 5}, {1, 5}, {2, 5}}));
    }

    // Read through a connection of its own: what was kept is committed.
    db::Connection check("check");
    check.open(m_path);
    const QStringList got{stored(check, "00001", 1), stored(check, "00002", 1), stored(check, "00003", 1),
                          stored(check, "00004", 1), stored(check, "00005", 1)};
    const QStringList expected{
        "00001 01 tax 75.00 exempt 00.00 slices 499.99/1666.66",
        "00002 01 tax 75.00 exempt 00.00 slices 499.99/1666.66",
        "00003 01 tax empty exempt empty slices none",
        "00004 01 tax empty exempt empty slices none",
        "00005 01 tax empty exempt empty slices none",
    };
    QCOMPARE(got, expected);
}

void TstBatch::cliRefusesBadUse_data()
{
    // DB stands for the database, TEXT for a text file, MISSING for a path
    // where there is no file.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"report", "DB", "1", "2008"};
    QTest::newRow("too few arguments") << QStringList{"compute", "DB", "1"};
    QTest::newRow("too many arguments") << QStringList{"compute", "DB", "1", "2008", "x"};
    QTest::newRow("month 0") << QStringList{"compute", "DB", "0", "2008"};
    QTest::newRow("month 13") << QStringList{"compute", "DB", "13", "2008"};
    QTest::newRow("month not a number") << QStringList{"compute", "DB", "feb", "2008"};
    QTest::newRow("year of two digits") << QStringList{"compute", "DB", "1", "08"};
    QTest::newRow("year of five digits") << QStringList{"compute", "DB", "1", "20080"};
    // The years served run from 2005 to the year after the current one.
    QTest::newRow("year 2004") << QStringList{"compute", "DB", "1", "2004"};
    QTest::newRow("year after next") << QStringList{"compute", "DB", "1", QString::number(QDate::currentDate().year() + 2)};
    QTest::newRow("missing file") << QStringList{"compute", "MISSING", "1", "2008"};
    QTest::newRow("text file") << QStringList{"compute", "TEXT", "1", "2008"};
}

void TstBatch::cliRefusesBadUse()
{
    VARNETH_FILE_ONLY();
    QFETCH(QStringList, args);
    yearFixture();
    const QString text = m_dir->filePath("notes.mdb");
    const QString missing = m_dir->filePath("missing.mdb");
    {
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("name;amount\nAhmed;1500\n");
    }
    const QByteArray before = hash(m_path), textBefore = hash(text);
    for (QString &a : args)
        a = a == "DB" ? m_path : a == "TEXT" ? text : a == "MISSING" ? missing : a;

    const cli::Run r = cli::run(args);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.startsWith("varneth-cli: ") && r.err.count('\n') == 1, qPrintable(r.err));
    QCOMPARE(hash(m_path), before);
    QCOMPARE(hash(text), textBefore);
    QVERIFY(!QFile::exists(missing));
}


// March 2008 of the year fixture: five records, four computed (00009 has no
// master record), then a write of a level, then the next run.
void TstBatch::monthStateAfterChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("changed");
    QTest::addRow("none") << "none" << 5 << 0;
    QTest::addRow("Update of the monthly record") << "update" << 5 << 1;
    QTest::addRow("item added") << "add" << 5 << 1;
    QTest::addRow("item deleted") << "delete item" << 5 << 1;
    QTest::addRow("record deleted") << "delete" << 4 << 1;
    QTest::addRow("new record saved") << "save" << 6 << 1;
    QTest::addRow("two writes of one employee") << "update twice" << 5 << 1;
    QTest::addRow("a change of another month") << "april" << 5 << 0;
}

void TstBatch::monthStateAfterChanges()
{
    QFETCH(QString, change);
    QFETCH(int, records);
    QFETCH(int, changed);
    yearFixture();
    db::Connection &c = *m_c;
    db::MonthState before = db::monthState(c, "03", "2008");
    QCOMPARE(before.records, 5);
    QVERIFY(!before.run);
    QVERIFY(before.stale()); // never computed
    QVERIFY(tax::calculate_dist_total_tax(c, 3, 2008).ok());
    db::MonthState s = db::monthState(c, "03", "2008");
    QVERIFY(s.run);
    QCOMPARE(s.computed, 4);
    QCOMPARE(s.changed, 0);
    QVERIFY(!s.stale());
    QVERIFY(qAbs(s.runAt.secsTo(QDateTime::currentDateTime())) < 60);

    const db::MonthKey k{"00001", "03", "2008"};
    const QVariantList seven{"0", "3200", "333.33", "300", "0", "416.66", "2000"};
    {
        db::Transaction t(c);
        if (change == "update" || change == "update twice")
            db::updateMonthSeven(c, k, seven);
        if (change == "update twice")
            db::insertItem(c, db::TypeKind::Revenue, k, "04", "100.00");
        if (change == "add")
            db::insertItem(c, db::TypeKind::Deduction, k, "05", "10.00");
        if (change == "delete item")
            db::deleteItem(c, db::TypeKind::Revenue, k, "03");
        if (change == "delete")
            db::deleteMonth(c, k);
        if (change == "save") {
            fixture::employee(c, "00005", "0");
            db::insertMonthSeven(c, {"00005", "03", "2008"}, seven);
        }
        if (change == "april")
            db::updateMonthSeven(c, {"00001", "04", "2008"}, seven);
        t.commit();
    }
    s = db::monthState(c, "03", "2008");
    QCOMPARE(s.records, records);
    QCOMPARE(s.changed, changed);
    QCOMPARE(s.stale(), changed > 0);
    // The other months were never computed.
    const QList<int> stale = db::staleMonths(c, "01", "12", "2008");
    QCOMPARE(stale.contains(3), changed > 0);
    QCOMPARE(stale.size(), changed > 0 ? 12 : 11);

    // The next run computes the month again and clears its changes.
    QVERIFY(tax::calculate_dist_total_tax(c, 3, 2008).ok());
    s = db::monthState(c, "03", "2008");
    QCOMPARE(s.changed, 0);
    QCOMPARE(s.computed, records - 1);
    QVERIFY(!s.stale());
}

// A file made before the month's state was kept: it opens, reads and is
// written without the new tables, and gets them with its first run.
void TstBatch::emptyTaxIsNotComputed_data()
{
    QTest::addColumn<QVariant>("tax");
    QTest::addColumn<bool>("uncomputed");
    QTest::addColumn<bool>("fileOnly"); // a server's tax column holds numbers only
    QTest::newRow("null") << QVariant() << true << false;
    QTest::newRow("empty text") << QVariant(QString("")) << true << true;
    QTest::newRow("zero") << QVariant(QString("0")) << false << false;
}

void TstBatch::emptyTaxIsNotComputed()
{
    QFETCH(QVariant, tax);
    QFETCH(bool, uncomputed);
    QFETCH(bool, fileOnly);
    if (fileOnly && testdb::onServer())
        QSKIP("a file's text in a number column");
    fixture::employee(*m_c, "00001", "1");
    fixture::month(*m_c, "00001", 3, 2008);
    m_c->execute("UPDATE emp_sal SET tax = ?", {tax});
    const db::MonthState s = db::monthState(*m_c, "03", "2008");
    QCOMPARE(s.uncomputed, uncomputed);
    QCOMPARE(s.stale(), uncomputed);
}

void TstBatch::olderFileWithoutStateTables()
{
    VARNETH_FILE_ONLY();
    yearFixture();
    m_c->execute("DROP TABLE tax_runs");
    m_c->execute("DROP TABLE month_changes");
    m_c->close();
    QVERIFY(soundFile(cli::run({"check", m_path})));

    db::Connection read("older-read");
    read.open(m_path, db::Connection::Use::ReadOnly);
    const QByteArray before = hash(m_path);
    QVERIFY(db::monthState(read, "03", "2008").stale());
    QCOMPARE(db::staleMonths(read, "03", "03", "2008"), (QList<int>{3}));
    read.close();
    QCOMPARE(hash(m_path), before);

    m_c->open(m_path);
    {
        db::Transaction t(*m_c);
        db::updateMonthSeven(*m_c, {"00001", "03", "2008"}, {"0", "3200", "333.33", "300", "0", "416.66", "2000"});
        t.commit();
    }
    QVERIFY(m_c->lacks("tax_runs"));
    QVERIFY(tax::calculate_dist_total_tax(*m_c, 3, 2008).ok());
    QVERIFY(!m_c->lacks("tax_runs"));
    const db::MonthState s = db::monthState(*m_c, "03", "2008");
    QVERIFY(s.run);
    QCOMPARE(s.computed, 4);
    QVERIFY(!s.stale());
    {
        db::Transaction t(*m_c);
        db::insertItem(*m_c, db::TypeKind::Revenue, {"00001", "03", "2008"}, "05", "50.00");
        t.commit();
    }
    QCOMPARE(db::monthState(*m_c, "03", "2008").changed, 1);
    m_c->close();
    QVERIFY(soundFile(cli::run({"check", m_path})));

    // Opened while the file lacked them, the tables made by another run
    // meanwhile count: a change after that run is marked.
    m_c->execute("DROP TABLE tax_runs");
    m_c->execute("DROP TABLE month_changes");
    m_c->close();
    m_c->open(m_path);
    QVERIFY(m_c->lacks("tax_runs"));
    {
        db::Connection other("other-run");
        other.open(m_path);
        QVERIFY(tax::calculate_dist_total_tax(other, 3, 2008).ok());
    }
    {
        db::Transaction t(*m_c);
        db::insertItem(*m_c, db::TypeKind::Revenue, {"00002", "03", "2008"}, "05", "50.00");
        t.commit();
    }
    m_c->close();
    db::Connection next("next-run");
    next.open(m_path);
    QCOMPARE(db::monthState(next, "03", "2008").changed, 1);
}

QTEST_GUILESS_MAIN(TstBatch)
#include "tst_batch.moc"
