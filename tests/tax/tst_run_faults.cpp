// The batch run and varneth-cli when the file or the disk fails: the status,
// the engine's own first message, nothing half written, and the connection
// closed when the program ends.

#include "support/cli.h"
#include "support/files.h"
#include "data/connection.h"
#include "fixture.h"
#include "support/smallfs.h"
#include "support/testdb.h"
#include "tax/batch.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// January 2008 of `count` employees, each with one revenue item.
void month(db::Connection &c, int count)
{
    db::Transaction t(c);
    for (int i = 1; i <= count; ++i) {
        const QString e = fmt::fiveDigits(QString::number(i));
        fixture::employee(c, e, "1");
        fixture::month(c, e, 1, 2008);
        fixture::revenue(c, e, 1, 2008, "03", 1500 + i);
    }
    t.commit();
}

} // namespace

class TstRunFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void batchReportsFirstEngineError();
    void cliReportsFirstEngineError_data();
    void cliReportsFirstEngineError();
    void cliStatus_data();
    void cliStatus();
    void cliOnReadOnlyFile_data();
    void cliOnReadOnlyFile();
    void cliClosesTheConnection();
    void cliReportNotWritten_data();
    void cliReportNotWritten();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_path;
};

void TstRunFaults::init()
{
    m_dir = new QTemporaryDir();
    m_path = testdb::install(m_dir->filePath("db"));
}

void TstRunFaults::cleanup()
{
    delete m_dir;
}

void TstRunFaults::batchReportsFirstEngineError()
{
    db::Connection c("faults");
    c.open(m_path);
    month(c, 300);
    // The file may not grow: the first slices row that needs a new page
    // fails, and the engine undoes the whole run.
    c.query(QString("PRAGMA max_page_count = %1").arg(int(c.query("PRAGMA page_count").number(0))));
    const tax::BatchResult r = tax::calculate_dist_total_tax(c, 1, 2008);
    QVERIFY(!r.ok());
    QCOMPARE(r.failure->error.description, QString("database or disk is full"));
    QCOMPARE(r.computed, 0);
    QCOMPARE(c.query("SELECT count(*) FROM slices").number(0), 0.0);
    QCOMPARE(c.query("SELECT count(*) FROM emp_sal WHERE tax IS NOT NULL").number(0), 0.0);
}

void TstRunFaults::cliReportsFirstEngineError_data()
{
    QTest::addColumn<bool>("fullDisk"); // else every file is limited in size
    QTest::addColumn<QString>("message");
    QTest::newRow("full disk") << true << "database or disk is full";
    QTest::newRow("I/O error") << false << "disk I/O error";
}

void TstRunFaults::cliReportsFirstEngineError()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, message);
    {
        db::Connection c("faults");
        c.open(m_path);
        month(c, 3000);
    }
    const qint64 size = QFileInfo(m_path).size();
    QString path = m_path;
    std::unique_ptr<testdb::SmallFs> fs;
    qint64 limit = 0;
    if (fullDisk) {
        // Room for the file and a little more: the run's journal fills it.
        fs = std::make_unique<testdb::SmallFs>(m_dir->filePath("small"), size + 64 * 1024);
        if (!fs->mounted())
            QSKIP("mounting a small file system needs root");
        path = m_dir->filePath("small/varneth.mdb");
        QVERIFY(QFile::copy(m_path, path));
    } else {
        limit = 64 * 1024; // far less than the run writes to its journal
    }
    const QByteArray before = testfiles::hash(path);

    const cli::Run r = cli::run({"compute", path, "1", "2008"}, {}, limit);
    QCOMPARE(r.status, 1);
    // The run's backup fails on the same file system first and says so on a
    // line of its own; the run's own line gives the engine's first error.
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() <= 2 && lines.last().contains(message) && !lines.last().contains("backup"),
             qPrintable(r.err));
    QCOMPARE(r.out, QString());
    // Undone: the file is as it was, whole.
    QCOMPARE(testfiles::hash(path), before);
    QVERIFY(!QFile::exists(path + "-journal"));
    db::Connection check("check");
    check.open(path);
    QCOMPARE(check.query("PRAGMA integrity_check").text(0), QString("ok"));
}

void TstRunFaults::cliStatus_data()
{
    QTest::addColumn<QString>("database"); // LOCKED: the database, locked by another connection
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty path") << QString() << 2 << "";
    QTest::newRow("blank path") << QString("  ") << 2 << "";
    // A temporary state of a good file, not a bad argument.
    QTest::newRow("locked file") << QString("LOCKED") << 1 << "locked";
}

void TstRunFaults::cliStatus()
{
    QFETCH(QString, database);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir cwd;
    QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
    QSqlQuery lock;
    if (database == "LOCKED") {
        database = m_path;
        holder.setDatabaseName(m_path);
        QVERIFY(holder.open());
        lock = QSqlQuery(holder);
        QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
        QVERIFY(lock.exec("INSERT INTO employees (emp_num) VALUES ('00001')"));
    }
    const cli::Run r = cli::run({"compute", database, "1", "2008"}, cwd.path());
    if (holder.isOpen()) {
        lock.exec("ROLLBACK");
        lock = QSqlQuery();
        holder.close();
    }
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase("holder");

    QCOMPARE(r.status, status);
    QVERIFY2(r.err.startsWith("varneth-cli: ") && r.err.contains(message) && r.err.count('\n') == 1,
             qPrintable(r.err));
    // Nothing made in the working folder.
    QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TstRunFaults::cliOnReadOnlyFile_data()
{
    QTest::addColumn<QStringList>("args"); // after the path
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // The run would fail at its first write: refused at the start.
    QTest::newRow("compute") << QStringList{"1", "2008"} << 1 << "readonly";
    // A report only reads.
    QTest::newRow("totals") << QStringList{"1", "3", "2008"} << 0 << "";
}

void TstRunFaults::cliOnReadOnlyFile()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    std::unique_ptr<testdb::SmallFs> fs;
    const QString path = testdb::readOnlyCopy(m_path, m_dir->filePath("read-only"), fs);
    if (path.isEmpty())
        QSKIP("no way to make a file this process cannot write");
    const QString command = args.size() == 2 ? "compute" : "totals";
    const cli::Run r = cli::run(QStringList{command, path} + args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

void TstRunFaults::cliClosesTheConnection()
{
    {
        db::Connection c("faults");
        c.open(m_path);
        QCOMPARE(c.query("PRAGMA journal_mode = WAL").text(0), QString("wal"));
        month(c, 3);
    }
    QVERIFY(!QFile::exists(m_path + "-wal"));
    const cli::Run r = cli::run({"compute", m_path, "1", "2008"});
    QCOMPARE(r.status, 0);
    // The engine folds the log back into the file when the last connection closes.
    QVERIFY(!QFile::exists(m_path + "-wal"));
    QVERIFY(!QFile::exists(m_path + "-shm"));
}

Q_DECLARE_METATYPE(cli::Output)

void TstRunFaults::cliReportNotWritten_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<cli::Output>("output");
    for (const char *command : {"compute", "totals", "check", "restore"}) {
        QTest::addRow("%s, output full", command) << QString(command) << cli::Output::Full;
        QTest::addRow("%s, output closed", command) << QString(command) << cli::Output::Closed;
    }
}

// A report that could not be written is a failure of the command: status 1
// and the reason on standard error.
void TstRunFaults::cliReportNotWritten()
{
    QFETCH(QString, command);
    QFETCH(cli::Output, output);
    QStringList args{command, m_path};
    if (command == "compute")
        args << "1" << "2008";
    else if (command == "totals")
        args << "1" << "3" << "2008";
    else if (command == "restore")
        args << m_dir->filePath("restored.mdb");
    const cli::Run r = cli::run(args, {}, 0, output);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("could not be written to standard output") && r.err.count('\n') == 1, qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TstRunFaults)
#include "tst_run_faults.moc"
