#include "data/connection.h"
#include "data/formats.h"
#include "data/schema.h"
#include "support/smallfs.h"
#include "support/testdb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using db::Connection;

class TstDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void columnsInOrder_data();
    void columnsInOrder();
    void cataloguesFilled();
    void installNeverOverwrites();

    void refusedFiles_data();
    void refusedFiles();
    void lockedFileRefused();
    void readOnlyFileRefused();
    void blankPathRefused_data();
    void blankPathRefused();
    void insuranceMayHaveColumnsOfItsOwn();
    void folderWithBlanksAndArabic();

    void reopenRule();
    void failingStatementCarriesEngineMessage();
    void rowsets();
    void valuesKeepTheirForms();
    void transactionAllOrNothing();
    void nestedGuardKeepsEarlierWork();
    void transactionLostKeepsFirstError();
    void connectionLostInTransactionFailsWhole();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_path;
    Connection *m_c = nullptr;
};

void TstDatabase::init()
{
    m_dir = new QTemporaryDir();
    m_path = testdb::install(m_dir->path());
    m_c = new Connection(QStringLiteral("test"));
}

void TstDatabase::cleanup()
{
    delete m_c;
    delete m_dir;
}

void TstDatabase::columnsInOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    const QStringList key{"emp_num", "month", "year"};
    QTest::newRow("employees") << "employees"
                               << QStringList{"emp_num", "emp_name", "sector", "emp_status", "basic_insureance_percent",
                                              "var_insureance_percent", "basic_sal", "work_period", "leave_month"};
    QTest::newRow("emp_sal") << "emp_sal"
                             << key + QStringList{"carenccy", "erad_totl", "este_tot", "actual_payed", "profit_share",
                                                  "exempt", "free_section", "tax", "basic_sal"};
    QTest::newRow("emp_eradat") << "emp_eradat" << key + QStringList{"erad_code", "erad_amt"};
    QTest::newRow("emp_esteqaa") << "emp_esteqaa" << key + QStringList{"este_code", "este_amt"};
    QTest::newRow("eradat") << "eradat" << QStringList{"erad_code", "erad_name"};
    QTest::newRow("eradat_eng") << "eradat_eng" << QStringList{"erad_code", "erad_name"};
    QTest::newRow("esteqaa") << "esteqaa" << QStringList{"esteq_code", "esteq_name"};
    QTest::newRow("esteqaa_eng") << "esteqaa_eng" << QStringList{"esteq_code", "esteq_name"};
    QTest::newRow("slices") << "slices" << key + QStringList{"slice1_amt", "slice2_amt"};
    QTest::newRow("Insurance") << "Insurance" << key + QStringList{"basic_insurance_amt", "var_insurance_amt"};
}

void TstDatabase::columnsInOrder()
{
    VARNETH_FILE_ONLY();
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    m_c->open(m_path);
    QStringList found, types;
    for (db::Rowset r = m_c->query("SELECT name, type FROM pragma_table_info(?) ORDER BY cid", {table}); !r.atEnd(); r.next()) {
        found << r.text(0);
        types << r.text(1);
    }
    QCOMPARE(found, columns);
    // Keys and codes are text, amounts are numbers.
    for (int i = 0; i < found.size(); ++i) {
        const bool amount = found[i].endsWith("_amt") || found[i].contains("percent") || found[i] == "basic_sal"
                            || (table == "emp_sal" && i >= 4);
        QCOMPARE(types[i], amount ? QString("REAL") : QString("TEXT"));
    }
}

void TstDatabase::cataloguesFilled()
{
    m_c->open(m_path);
    // The codes of a catalogue; a code without a name is left out, so it
    // shows as missing.
    auto codes = [&](const QString &sql) {
        QStringList out;
        for (db::Rowset r = m_c->query(sql); !r.atEnd(); r.next())
            if (!r.text(1).trimmed().isEmpty())
                out << r.text(0);
        return out;
    };
    QStringList revenue;
    for (int i = 0; i <= 22; ++i)
        revenue << fmt::twoDigits(i);
    QCOMPARE(codes("SELECT * FROM eradat ORDER BY erad_code"), revenue);
    QCOMPARE(codes("SELECT * FROM eradat_eng ORDER BY erad_code"), revenue);
    const QStringList ar = codes("SELECT * FROM esteqaa ORDER BY esteq_code");
    QCOMPARE(codes("SELECT * FROM esteqaa_eng ORDER BY esteq_code"), ar);
    for (const char *code : {"01", "02", "07"})
        QVERIFY2(ar.contains(code), code);
    // Arabic names in the Arabic catalogue, Latin names in the English one.
    QVERIFY(m_c->query("SELECT erad_name FROM eradat WHERE erad_code = '00'").text(0).front().script() == QChar::Script_Arabic);
    QCOMPARE(m_c->query("SELECT erad_name FROM eradat_eng WHERE erad_code = '09'").text(0), QString("Share in profits"));
}

void TstDatabase::installNeverOverwrites()
{
    VARNETH_FILE_ONLY();
    m_c->open(m_path);
    m_c->execute("INSERT INTO employees (emp_num, emp_name) VALUES (?, ?)", {"00007", "Clerk's data"});
    m_c->close();
    QVERIFY(!db::schema::install(m_path));
    m_c->open(m_path);
    QCOMPARE(m_c->query("SELECT emp_name FROM employees WHERE emp_num = ?", {"00007"}).text(0), QString("Clerk's data"));
    // No stray temporary files beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"varneth.mdb"});
}

void TstDatabase::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << "unable to open";
    QTest::newRow("text file") << QByteArray("name;amount\nAhmed;1500\n") << "not a database";
    QTest::newRow("database without the tables") << QByteArray("sqlite") << "table";
    // Written by position: a column too many would fail every write.
    QTest::newRow("slices with a column too many") << QByteArray("extra column") << "slices";
}

void TstDatabase::refusedFiles()
{
    VARNETH_FILE_ONLY();
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_dir->filePath("other.mdb");
    if (content == "sqlite") {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "plain");
        d.setDatabaseName(path);
        QVERIFY(d.open());
        QSqlQuery(d).exec("CREATE TABLE employees (emp_num TEXT)");
        d.close();
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase("plain");
    } else if (content == "extra column") {
        QVERIFY(QFile::copy(m_path, path));
        m_c->open(path);
        m_c->execute("ALTER TABLE slices ADD COLUMN note TEXT");
        m_c->close();
    } else if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QByteArray before = QFile::exists(path) ? QCryptographicHash::hash([&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }(), QCryptographicHash::Sha256) : QByteArray();

    try {
        m_c->open(path);
        QFAIL("opened");
    } catch (const db::Error &e) {
        QCOMPARE(e.source, QString("SQLite"));
        QVERIFY2(e.description.contains(message, Qt::CaseInsensitive), qPrintable(e.description));
        // The message names the file it is about.
        QVERIFY2(e.description.contains(path), qPrintable(e.description));
    }
    QVERIFY(!m_c->isOpen());
    if (content.isEmpty()) {
        QVERIFY2(!QFile::exists(path), "a missing file must never be created");
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), before);
    }
}

void TstDatabase::lockedFileRefused()
{
    VARNETH_FILE_ONLY();
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "holder");
    other.setDatabaseName(m_path);
    QVERIFY(other.open());
    QSqlQuery q(other);
    QVERIFY(q.exec("BEGIN EXCLUSIVE"));
    QVERIFY(q.exec("INSERT INTO employees (emp_num) VALUES ('00001')"));
    try {
        m_c->open(m_path);
        QFAIL("opened a locked file");
    } catch (const db::Error &e) {
        QVERIFY2(e.description.contains("locked"), qPrintable(e.description));
    }
    q.exec("ROLLBACK");
    q.finish();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("holder");
}

void TstDatabase::readOnlyFileRefused()
{
    VARNETH_FILE_ONLY();
    std::unique_ptr<testdb::SmallFs> fs;
    const QString path = testdb::readOnlyCopy(m_path, m_dir->filePath("read-only"), fs);
    if (path.isEmpty())
        QSKIP("no way to make a file this process cannot write");
    const QByteArray before = QCryptographicHash::hash([&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }(), QCryptographicHash::Sha256);
    try {
        m_c->open(path);
        QFAIL("opened a file that cannot be written");
    } catch (const db::Error &e) {
        QVERIFY2(e.description.contains("readonly") && e.description.contains(path), qPrintable(e.description));
    }
    QVERIFY(!m_c->isOpen());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), before);
}

void TstDatabase::blankPathRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QString("   ");
}

void TstDatabase::blankPathRefused()
{
    QFETCH(QString, path);
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    bool refused = false;
    try {
        m_c->open(path);
    } catch (const db::Error &) {
        refused = true;
    }
    QDir::setCurrent(before);
    QVERIFY(refused);
    QVERIFY(!m_c->isOpen());
    QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TstDatabase::insuranceMayHaveColumnsOfItsOwn()
{
    // Insurance is written by named columns only.
    m_c->open(m_path);
    m_c->execute("ALTER TABLE Insurance ADD COLUMN note TEXT");
    m_c->close();
    m_c->open(m_path);
    QVERIFY(m_c->isOpen());
}

void TstDatabase::folderWithBlanksAndArabic()
{
    VARNETH_FILE_ONLY();
    const QString folder = m_dir->filePath(QStringLiteral("برنامج المرتبات 2008/my program"));
    const QString path = testdb::install(folder);
    m_c->open(path);
    m_c->execute("INSERT INTO employees (emp_num) VALUES (?)", {"00001"});
    m_c->close();
    QCOMPARE(m_c->query("SELECT count(*) FROM employees").number(0), 1.0);
    QCOMPARE(m_c->path(), path);
}

void TstDatabase::reopenRule()
{
    m_c->open(m_path);
    m_c->close();
    QVERIFY(testdb::released(*m_c));
    m_c->execute("INSERT INTO employees (emp_num) VALUES (?)", {"00001"});
    QVERIFY(m_c->isOpen());
    m_c->close();
    QCOMPARE(m_c->query("SELECT emp_num FROM employees").text("emp_num"), QString("00001"));
    QVERIFY(m_c->isOpen());
}

void TstDatabase::failingStatementCarriesEngineMessage()
{
    m_c->open(m_path);
    try {
        m_c->query("SELECT * FROM no_such_table");
        QFAIL("no error");
    } catch (const db::Error &e) {
        QCOMPARE(e.source, QString(testdb::onServer() ? "PostgreSQL" : "SQLite"));
        QVERIFY2(e.description.contains(testdb::onServer() ? "does not exist" : "no such table"), qPrintable(e.description));
    }
}

void TstDatabase::rowsets()
{
    m_c->open(m_path);
    QVERIFY(m_c->query("SELECT * FROM employees").atEnd());
    m_c->execute("INSERT INTO emp_sal (emp_num, month, year, tax) VALUES (?, ?, ?, ?)", {"00001", "01", "2008", "75.00"});
    m_c->execute("INSERT INTO emp_sal (emp_num, month, year) VALUES (?, ?, ?)", {"00002", "01", "2008"});
    db::Rowset r = m_c->query("SELECT emp_num, tax, exempt FROM emp_sal ORDER BY emp_num");
    QVERIFY(!r.atEnd());
    QCOMPARE(r.text(0), QString("00001"));
    QCOMPARE(r.number("tax"), 75.0);
    r.next();
    // An employer-level record has empty exempt and tax: read as nothing / 0.
    QCOMPARE(r.text("tax"), QString());
    QCOMPARE(r.number("exempt"), 0.0);
    r.next();
    QVERIFY(r.atEnd());
    // A sum over no rows is null.
    QCOMPARE(m_c->query("SELECT sum(tax) AS prev_tax FROM emp_sal WHERE year = ?", {"2009"}).number("prev_tax"), 0.0);
}

void TstDatabase::valuesKeepTheirForms()
{
    m_c->open(m_path);
    m_c->execute("INSERT INTO employees VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {fmt::fiveDigits("7"), "Ahmed", "1", "1", fmt::percentage(13.5), fmt::percentage(11), fmt::amount00(1500),
                  "0", "00"});
    m_c->execute("INSERT INTO slices VALUES (?, ?, ?, ?, ?)", {"00007", "01", "2008", fmt::amount0(0), fmt::amount00(1666.66)});
    db::Rowset e = m_c->query("SELECT * FROM employees WHERE emp_num = ?", {fmt::fiveDigits("7")});
    QVERIFY(!e.atEnd());
    QCOMPARE(e.text("emp_num"), QString("00007"));
    QCOMPARE(e.text("basic_insureance_percent"), QString("13.5"));
    QCOMPARE(e.text("var_insureance_percent"), QString("11"));
    QCOMPARE(e.number("basic_sal"), 1500.0);
    QCOMPARE(e.text("leave_month"), QString("00"));
    QCOMPARE(m_c->query("SELECT slice2_amt FROM slices").text(0), QString("1666.66"));
    // Months compare as text.
    QCOMPARE(m_c->query("SELECT count(*) FROM slices WHERE month BETWEEN '01' AND '12'").number(0), 1.0);
}

void TstDatabase::transactionAllOrNothing()
{
    m_c->open(m_path);
    try {
        db::Transaction t(*m_c);
        m_c->execute("INSERT INTO emp_sal (emp_num, month, year) VALUES ('00001', '01', '2008')");
        m_c->execute("INSERT INTO Insurance (emp_num, month, year, nope) VALUES ('00001', '01', '2008', 1)");
        t.commit();
        QFAIL("no error");
    } catch (const db::Error &) {
    }
    QCOMPARE(m_c->query("SELECT count(*) FROM emp_sal").number(0), 0.0);
    {
        db::Transaction t(*m_c);
        m_c->execute("INSERT INTO emp_sal (emp_num, month, year) VALUES ('00001', '01', '2008')");
        m_c->execute("INSERT INTO Insurance (emp_num, month, year) VALUES ('00001', '01', '2008')");
        t.commit();
    }
    m_c->close();
    QCOMPARE(m_c->query("SELECT count(*) FROM emp_sal").number(0), 1.0);
    QCOMPARE(m_c->query("SELECT count(*) FROM Insurance").number(0), 1.0);
}

void TstDatabase::nestedGuardKeepsEarlierWork()
{
    m_c->open(m_path);
    db::Transaction run(*m_c);
    for (const char *num : {"00001", "00002", "00001"}) {
        try {
            db::Transaction one(*m_c);
            m_c->execute("INSERT INTO slices (emp_num, month, year) VALUES (?, '01', '2008')", {QString(num)});
            m_c->execute("INSERT INTO employees (emp_num) VALUES (?)", {QString(num)});
            one.commit();
        } catch (const db::Error &e) {
            // The unique key refuses the second 00001; its slices row goes too.
            QVERIFY2(e.description.contains(testdb::onServer() ? "duplicate key" : "UNIQUE"), qPrintable(e.description));
        }
    }
    run.commit();
    QCOMPARE(m_c->query("SELECT count(*) FROM slices").number(0), 2.0);
    QCOMPARE(m_c->query("SELECT count(*) FROM employees").number(0), 2.0);
}

void TstDatabase::transactionLostKeepsFirstError()
{
    VARNETH_FILE_ONLY();
    // The engine undoes a whole transaction itself on some errors (a full
    // disk, an I/O error): the guard reports that error, not the failure of
    // the commit that follows, and writes nothing outside the transaction.
    m_c->open(m_path);
    m_c->execute("CREATE TABLE filler (x)");
    const int pages = int(m_c->query("PRAGMA page_count").number(0));
    m_c->query(QString("PRAGMA max_page_count = %1").arg(pages + 1));
    QString first, reported;
    try {
        db::Transaction t(*m_c);
        m_c->execute("INSERT INTO employees (emp_num) VALUES ('00001')");
        try {
            db::Transaction one(*m_c);
            m_c->execute("INSERT INTO filler VALUES (zeroblob(100000))");
            one.commit();
        } catch (const db::Error &e) {
            first = e.description;
        }
        try {
            m_c->execute("INSERT INTO employees (emp_num) VALUES ('00002')");
        } catch (const db::Error &) {
        }
        t.commit();
        QFAIL("committed");
    } catch (const db::Error &e) {
        reported = e.description;
    }
    QCOMPARE(first, QString("database or disk is full"));
    QCOMPARE(reported, first);
    QCOMPARE(m_c->query("SELECT count(*) FROM employees").number(0), 0.0);
    // The connection works on after it.
    db::Transaction t(*m_c);
    m_c->execute("INSERT INTO employees (emp_num) VALUES ('00003')");
    t.commit();
    QCOMPARE(m_c->query("SELECT count(*) FROM employees").number(0), 1.0);
}

void TstDatabase::connectionLostInTransactionFailsWhole()
{
    if (!testdb::onServer())
        QSKIP("a server's connection");
    // The server ends the connection between a save's two statements: the
    // second one fails, and no connection made again may carry it on alone.
    m_c->open(m_path);
    const QVariant pid = m_c->query("SELECT pg_backend_pid()").field(0);
    bool failed = false;
    try {
        db::Transaction t(*m_c);
        m_c->execute("INSERT INTO employees (emp_num) VALUES ('00001')");
        {
            Connection other(QStringLiteral("other"));
            other.open(m_path);
            other.query("SELECT pg_terminate_backend(CAST(? AS integer))", {pid});
            other.close();
        }
        m_c->execute("INSERT INTO employees (emp_num) VALUES ('00002')");
        t.commit();
    } catch (const db::Error &) {
        failed = true;
    }
    QVERIFY(failed);
    // The next command finds the server again, and nothing of the save.
    QCOMPARE(m_c->query("SELECT count(*) FROM employees").number(0), 0.0);
}

QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
