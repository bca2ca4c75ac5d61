#include "data/connection.h"
#include "data/formats.h"
#include "fixture.h"
#include "support/testdb.h"
#include "tax/insurance.h"

#include <QTemporaryDir>
#include <QTest>

using tax::InsuranceWrite;

Q_DECLARE_METATYPE(tax::InsuranceWrite)

class TstInsurance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void written_data();
    void written();
    void updateRewritesAndPaidSumFollows();
    void insertReplacesAnExistingRecord();

private:
    // The insurance rows of employee 00001, February 2008: "basic/variable".
    QStringList records();

    QTemporaryDir *m_dir = nullptr;
    db::Connection *m_c = nullptr;
};

void TstInsurance::init()
{
    m_dir = new QTemporaryDir();
    m_c = new db::Connection("insurance");
    m_c->open(testdb::install(m_dir->path()));
    // Items of other months, years and employees that must not leak in.
    fixture::deduction(*m_c, "00001", 1, 2008, "01", 500);
    fixture::deduction(*m_c, "00001", 2, 2007, "02", 400);
    fixture::deduction(*m_c, "00002", 2, 2008, "02", 300);
}

void TstInsurance::cleanup()
{
    delete m_c;
    delete m_dir;
}

QStringList TstInsurance::records()
{
    QStringList out;
    for (db::Rowset r = m_c->query("SELECT basic_insurance_amt, var_insurance_amt FROM Insurance "
                                   "WHERE emp_num = '00001' AND month = '02' AND year = '2008'");
         !r.atEnd(); r.next())
        out << fmt::amount00(r.number(0)) + "/" + fmt::amount00(r.number(1));
    return out;
}

void TstInsurance::written_data()
{
    QTest::addColumn<QStringList>("items"); // "code=amount"
    QTest::addColumn<InsuranceWrite>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no items 01 and 02") << QStringList{"03=50"} << InsuranceWrite::Insert << "00.00/00.00";
    QTest::newRow("items 01 and 02") << QStringList{"01=98", "02=35", "03=12"} << InsuranceWrite::Insert
                                     << "98.00/35.00";
    QTest::newRow("only 02") << QStringList{"02=20"} << InsuranceWrite::Insert << "00.00/20.00";
    // The update of a missing record inserts it.
    QTest::newRow("update of a missing record") << QStringList{"01=98", "02=35"} << InsuranceWrite::Update
                                                << "98.00/35.00";
}

void TstInsurance::written()
{
    QFETCH(QStringList, items);
    QFETCH(InsuranceWrite, mode);
    QFETCH(QString, expected);
    for (const QString &item : items) {
        const QStringList codeAmount = item.split('=');
        fixture::deduction(*m_c, "00001", 2, 2008, codeAmount[0], codeAmount[1].toDouble());
    }
    // The keys as a field gives them, unpadded.
    tax::writeInsurance(*m_c, "1", "2", "2008", mode);
    QCOMPARE(records(), QStringList{expected});
    QCOMPARE(m_c->query("SELECT COUNT(*) FROM Insurance").number(0), 1.0);
}

void TstInsurance::updateRewritesAndPaidSumFollows()
{
    // Nothing paid yet in the year: the empty sum reads 0.
    QCOMPARE(tax::paidVariableInsurance(*m_c, "00001", "2008"), 0.0);
    fixture::deduction(*m_c, "00001", 1, 2008, "02", 35);
    tax::writeInsurance(*m_c, "00001", "01", "2008", InsuranceWrite::Insert);
    tax::writeInsurance(*m_c, "00001", "02", "2008", InsuranceWrite::Insert);
    QCOMPARE(records(), QStringList{"00.00/00.00"});
    QCOMPARE(fmt::amount00(tax::paidVariableInsurance(*m_c, "1", "2008")), QString("35.00"));

    // An item 02 of 20 added after the save reaches the record with the update.
    fixture::deduction(*m_c, "00001", 2, 2008, "02", 20);
    tax::writeInsurance(*m_c, "00001", "02", "2008", InsuranceWrite::Update);
    QCOMPARE(records(), QStringList{"00.00/20.00"});
    QCOMPARE(fmt::amount00(tax::paidVariableInsurance(*m_c, "00001", "2008")), QString("55.00"));
    // Other years and employees stay apart.
    QCOMPARE(tax::paidVariableInsurance(*m_c, "00001", "2007"), 0.0);
    QCOMPARE(tax::paidVariableInsurance(*m_c, "00002", "2008"), 0.0);
}

void TstInsurance::insertReplacesAnExistingRecord()
{
    // A record left over for the month gives way to the month's items.
    tax::writeInsurance(*m_c, "00001", "02", "2008", InsuranceWrite::Insert);
    fixture::deduction(*m_c, "00001", 2, 2008, "02", 20);
    tax::writeInsurance(*m_c, "00001", "02", "2008", InsuranceWrite::Insert);
    QCOMPARE(records(), QStringList{"00.00/20.00"});
}

QTEST_GUILESS_MAIN(TstInsurance)
#include "tst_insurance.moc"
