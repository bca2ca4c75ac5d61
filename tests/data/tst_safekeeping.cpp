// The care of the data file: a compressed backup before a run's first write
// (none for a run that writes nothing), the keeping rule over a set clock,
// the integrity check, and `varneth-cli check` and `restore` on sound,
// damaged, compressed and missing files.

#include "data/connection.h"
#include "data/safekeeping.h"
#include "support/cli.h"
#include "support/files.h"
#include "support/testdb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <map>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testfiles::hash;

namespace {

// A type row written and read back, to tell the copies apart.
void addType(db::Connection &c, const QString &code)
{
    c.execute(QStringLiteral("INSERT INTO eradat VALUES (?, 'x')"), {code});
}

// Whether a database file, or a backup of any kind, holds a type.
bool hasType(const QString &file, const QString &code)
{
    const db::Expanded expanded(file);
    db::Connection c(QStringLiteral("reader"));
    c.open(expanded.path());
    const bool found = !c.query(QStringLiteral("SELECT 1 FROM eradat WHERE erad_code = ?"), {code}).atEnd();
    c.close();
    return found;
}

// One employee with an employer-level month of 01/2008, so that `compute`
// of that month writes.
void addMonth(const QString &file)
{
    db::Connection c(QStringLiteral("month"));
    c.open(file);
    c.execute(QStringLiteral("INSERT INTO employees (emp_num, emp_name, sector, emp_status, basic_insureance_percent, "
                             "var_insureance_percent, basic_sal) VALUES ('00001', 'A', '1', '1', '14', '11', '900.00')"));
    c.execute(QStringLiteral("INSERT INTO emp_sal (emp_num, month, year, carenccy, erad_totl, este_tot, actual_payed, "
                             "profit_share, free_section, basic_sal) "
                             "VALUES ('00001', '01', '2008', '0', '900.00', '0.00', '0.00', '0.00', '416.66', '900.00')"));
    c.close();
}

// A year of employees with twelve monthly records each, figures drawn at
// random: a file worth compressing, of which a run rewrites a month.
void addYear(const QString &file, int employees)
{
    db::Connection c(QStringLiteral("year"));
    c.open(file);
    QRandomGenerator random(7);
    db::Transaction t(c);
    for (int e = 1; e <= employees; ++e) {
        const QString num = QStringLiteral("%1").arg(e, 5, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO employees (emp_num, emp_name, sector, emp_status, basic_insureance_percent, "
                                 "var_insureance_percent, basic_sal) VALUES (?, ?, '1', '1', '14', '11', '900.00')"),
                  {num, QStringLiteral("Employee %1").arg(random.bounded(100000))});
        for (int m = 1; m <= 12; ++m)
            c.execute(QStringLiteral("INSERT INTO emp_sal (emp_num, month, year, carenccy, erad_totl, este_tot, "
                                     "actual_payed, profit_share, free_section, basic_sal) "
                                     "VALUES (?, ?, '2008', '0', ?, '0.00', '0.00', '0.00', '416.66', '900.00')"),
                      {num, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')),
                       QString::number(random.bounded(100000) / 100.0, 'f', 2)});
    }
    t.commit();
    c.close();
}

// The hash of a file's bytes, a compressed backup's expanded.
QByteArray expandedHash(const QString &path)
{
    const db::Expanded expanded(path);
    return hash(expanded.path());
}

// The room the files of a folder take.
qint64 folderSize(const QString &folder)
{
    qint64 n = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        n += f.size();
    return n;
}

// A file begins as zstd's frames do.
bool compressed(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("\x28\xb5\x2f\xfd", 4);
}

// The files in a database file's backups folder.
// The files of the backups folder but the newest backup's twin.
QStringList backupFolderFiles(const QString &database)
{
    QStringList files = QDir(db::backupFolder(database)).entryList(QDir::Files | QDir::Hidden);
    files.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".twin")); });
    return files;
}

// What a file is made into before a check or a restore. A crashed file is
// the file and its log as a run left them when it stopped: under a rollback
// journal in the middle of writing type 40 (pages of it already in the
// file), under a write-ahead log with type 40 committed to the log only. A
// linked file is a symbolic link to a sound file in a folder beside it.
enum class Made { Sound, Damaged, DamagedHeader, Text, Missing, Crashed, CrashedWal, Linked, Folder, Pipe };

const QStringList kLogs{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// The logs beside a database file.
QStringList logsBeside(const QString &path)
{
    QStringList found;
    for (const QString &log : kLogs)
        if (QFileInfo::exists(path + log))
            found << log;
    return found;
}

void make(const QString &path, Made how)
{
    switch (how) {
    case Made::Missing:
        return;
    case Made::Text: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("names and numbers\n");
        return;
    }
    case Made::Sound:
    case Made::Damaged:
    case Made::DamagedHeader: {
        // A real database in a folder of its own, copied into place.
        QTemporaryDir made;
        QVERIFY(QFile::copy(testdb::install(made.path()), path));
        if (how == Made::Damaged)
            QVERIFY(testfiles::damagePage(path, 3));
        if (how == Made::DamagedHeader) // after the engine's name: the page size and on
            QVERIFY(testfiles::overwrite(path, 16, QByteArray(64, '\xff')));
        return;
    }
    case Made::Folder:
        QVERIFY(QDir().mkpath(path));
        return;
    case Made::Pipe:
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        return;
    case Made::Linked: {
        const QString real = QFileInfo(path).dir().filePath(QStringLiteral("real/payroll.mdb"));
        QVERIFY(QDir().mkpath(QFileInfo(real).path()));
        make(real, Made::Sound);
        QVERIFY(QFile::link(real, path));
        return;
    }
    case Made::Crashed:
    case Made::CrashedWal: {
        QTemporaryDir made;
        const QString source = testdb::install(made.path());
        db::Connection c(QStringLiteral("crash"));
        c.open(source);
        if (how == Made::CrashedWal) {
            c.query(QStringLiteral("PRAGMA journal_mode = WAL"));
            addType(c, QStringLiteral("40"));
        } else {
            c.begin();
            c.query(QStringLiteral("PRAGMA cache_size = 10")); // a long name spills into the file
            c.execute(QStringLiteral("INSERT INTO eradat VALUES ('40', ?)"), {QString(200000, QLatin1Char('x'))});
        }
        // Copied while the run holds them, as a crash leaves them.
        for (const QString &log : QStringList{QString()} + logsBeside(source))
            QVERIFY(QFile::copy(source + log, path + log));
        if (c.inTransaction())
            c.rollback();
        c.close();
        QCOMPARE(logsBeside(path).isEmpty(), false);
        return;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Made)

class TstSafekeeping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void backupBeforeFirstWrite_data();
    void backupBeforeFirstWrite();
    void runWithoutWritesLeavesNoBackup_data();
    void runWithoutWritesLeavesNoBackup();
    void keepingRule_data();
    void keepingRule();
    void compressedBackups();
    void backupOrderIgnoresTheClock_data();
    void backupOrderIgnoresTheClock();
    void leftoversRemoved_data();
    void leftoversRemoved();
    void backupCannotBeWritten_data();
    void backupCannotBeWritten();

    void cliComputeKeepsBackups();

    void weekOfBackupsTakesTheFilesRoom();
    void damagedBackupTakesOnlyWhatNamesIt_data();
    void damagedBackupTakesOnlyWhatNamesIt();
    void betweenTwoRuns_data();
    void betweenTwoRuns();
    void everyKeptStateRestores_data();
    void everyKeptStateRestores();
    void removeFromTheMiddle_data();
    void removeFromTheMiddle();
    void interruptedReencode_data();
    void interruptedReencode();
    void olderBackupsStillRestore();

    void checkFile_data();
    void checkFile();
    void cliCheck_data();
    void cliCheck();
    void cliRestore_data();
    void cliRestore();
    void damagedCopyIsNoBackup();
    void installRefusesWhatIsNoFile_data();
    void installRefusesWhatIsNoFile();
    void restoreTakesTheJournalAlong_data();
    void restoreTakesTheJournalAlong();

private:
    // The state each backup holds: the hash of the file as it was when it
    // was made.
    std::map<QString, QByteArray> m_states;

    // A week of work on a year of employees: three runs a day for seven
    // days, each rewriting a month's figures.
    void week()
    {
        addYear(m_file, 400);
        const QDateTime first(QDate(2008, 2, 4), QTime(7, 0));
        for (int day = 0; day < 7; ++day)
            for (int r = 0; r < 3; ++r) {
                db::setBackupClockForTests(first.addDays(day).addSecs(7200 * r).toUTC());
                const QByteArray before = hash(m_file);
                db::Connection &c = run();
                c.execute(QStringLiteral("UPDATE emp_sal SET erad_totl = ? WHERE month = ?"),
                          {QString::number(day * 10 + r + 0.25, 'f', 2),
                           QStringLiteral("%1").arg((day * 3 + r) % 12 + 1, 2, 10, QLatin1Char('0'))});
                m_c.reset();
                m_states[db::newestBackup(m_file)] = before;
            }
        QCOMPARE(m_failures, QStringList());
    }

    // Every backup in the folder holds the state it was made with.
    void verifyStates()
    {
        const QStringList all = db::backups(m_file);
        QVERIFY(!all.isEmpty());
        for (const QString &backup : all) {
            QVERIFY2(m_states.count(backup), qPrintable(backup));
            QVERIFY2(expandedHash(backup) == m_states[backup], qPrintable(backup));
        }
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
    QStringList m_failures;
    std::unique_ptr<db::Connection> m_c;

    // A run of the program on the file: opened, backups kept.
    db::Connection &run()
    {
        m_c = std::make_unique<db::Connection>(QStringLiteral("run"));
        m_c->open(m_file);
        m_c->keepBackups([this](const QString &folder, const QString &reason) { m_failures << folder + " | " + reason; });
        return *m_c;
    }
};

void TstSafekeeping::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = testdb::install(m_dir->path());
    m_failures.clear();
    m_states.clear();
}

void TstSafekeeping::cleanup()
{
    m_c.reset();
    m_dir.reset();
    db::setBackupClockForTests(QDateTime());
}

void TstSafekeeping::backupBeforeFirstWrite_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<bool>("otherWrites"); // another connection writes type 39 after the run's start
    QTest::newRow("insert") << 0 << false;
    QTest::newRow("transaction") << 1 << false;
    QTest::newRow("prepared statement") << 2 << false;
    QTest::newRow("another connection wrote first") << 1 << true;
}

// Reading makes no backup; the first write of a run makes one of the file as
// it was right before it (also after another connection wrote), later writes
// of the run none; the next run makes its own.
void TstSafekeeping::backupBeforeFirstWrite()
{
    QFETCH(int, path);
    QFETCH(bool, otherWrites);
    db::Connection &c = run();
    QVERIFY(!c.query(QStringLiteral("SELECT * FROM eradat")).atEnd());
    c.close();
    QVERIFY(c.query(QStringLiteral("SELECT * FROM employees")).atEnd()); // the reopen rule
    QCOMPARE(db::backups(m_file), QStringList());
    if (otherWrites) {
        db::Connection other(QStringLiteral("other"));
        other.open(m_file);
        addType(other, QStringLiteral("39"));
    }

    switch (path) {
    case 0:
        addType(c, QStringLiteral("40"));
        break;
    case 1: {
        db::Transaction t(c);
        addType(c, QStringLiteral("40"));
        t.commit();
        break;
    }
    case 2:
        c.prepare(QStringLiteral("INSERT INTO eradat VALUES ('40', 'x')")).execute({});
        break;
    }
    addType(c, QStringLiteral("41"));
    QStringList made = db::backups(m_file);
    QCOMPARE(made.size(), 1);
    QCOMPARE(QFileInfo(made[0]).dir().dirName(), QStringLiteral("backups"));
    QVERIFY(QFileInfo(made[0]).fileName().startsWith(QStringLiteral("varneth-")));
    QCOMPARE(db::checkFile(made[0], db::CheckDepth::Full).health, db::Health::Sound);
    QVERIFY(!hasType(made[0], QStringLiteral("40")));
    QCOMPARE(hasType(made[0], QStringLiteral("39")), otherWrites);
    QVERIFY(hasType(m_file, QStringLiteral("41")));

    run();
    addType(*m_c, QStringLiteral("42"));
    made = db::backups(m_file);
    QCOMPARE(made.size(), 2);
    QCOMPARE(db::newestBackup(m_file), made[0]);
    QVERIFY(hasType(made[0], QStringLiteral("41")));
    QVERIFY(!hasType(made[0], QStringLiteral("42")));
    QCOMPARE(m_failures, QStringList());
}

void TstSafekeeping::runWithoutWritesLeavesNoBackup_data()
{
    QTest::addColumn<QString>("run");
    QTest::newRow("reads only") << "reads";
    QTest::newRow("a transaction that changes nothing") << "empty transaction";
    QTest::newRow("compute of a month without employees") << "compute";
}

// A run that changes nothing leaves no backup, nor anything else in the
// folder; the backups there stay.
void TstSafekeeping::runWithoutWritesLeavesNoBackup()
{
    QFETCH(QString, run);
    const QString before = db::writeBackup(m_file);
    if (run == "compute") {
        const cli::Run r = cli::run({QStringLiteral("compute"), m_file, QStringLiteral("3"), QStringLiteral("2008")});
        QVERIFY2(r.status == 0 && r.out.startsWith(QStringLiteral("computed 0 employees")), qPrintable(r.err));
    } else {
        db::Connection &c = this->run();
        QVERIFY(!c.query(QStringLiteral("SELECT * FROM eradat")).atEnd());
        if (run == "empty transaction") {
            db::Transaction t(c);
            c.execute(QStringLiteral("DELETE FROM eradat WHERE erad_code = 'none'"));
            t.commit();
        }
        m_c.reset(); // the run ends
    }
    QCOMPARE(db::backups(m_file), QStringList{before});
    QCOMPARE(backupFolderFiles(m_file), QStringList{QFileInfo(before).fileName()});
    QCOMPARE(m_failures, QStringList());
}

void TstSafekeeping::keepingRule_data()
{
    // When each run wrote, in hours after the first; which runs' backups stay
    // (counted from 0, the first run).
    QTest::addColumn<QList<int>>("hours");
    QTest::addColumn<QList<int>>("kept");
    QList<int> twelve, tenDays, threeADay, sparse;
    for (int i = 0; i < 12; ++i)
        twelve << i;
    for (int d = 0; d < 10; ++d)
        tenDays << 24 * d;
    for (int d = 0; d < 8; ++d)
        threeADay << 24 * d << 24 * d + 2 << 24 * d + 4;
    for (int i = 0; i < 9; ++i)
        sparse << 24 * 30 * i;
    QTest::newRow("twelve runs in a day") << twelve << QList<int>{0, 9, 10, 11};
    QTest::newRow("a run a day for ten days") << tenDays << QList<int>{3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("three runs a day for eight days")
        << threeADay << QList<int>{3, 6, 9, 12, 15, 18, 21, 22, 23};
    QTest::newRow("days without writes do not count") << sparse << QList<int>{2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("two runs") << QList<int>{0, 1} << QList<int>{0, 1};
}

// Runs that write at the set times: the newest three runs' backups and the
// first of each of the newest seven days with writes stay, the others go;
// other files in the folder are left alone.
void TstSafekeeping::keepingRule()
{
    QFETCH(QList<int>, hours);
    QFETCH(QList<int>, kept);
    QVERIFY(QDir().mkpath(db::backupFolder(m_file)));
    const QString foreign = QDir(db::backupFolder(m_file)).filePath(QStringLiteral("varneth-copy.mdb"));
    QVERIFY(QFile::copy(m_file, foreign));
    // Mornings in the local zone, so that the hours of a day stay in it.
    const QDateTime first(QDate(2008, 2, 4), QTime(7, 0));
    QStringList made; // run by run
    for (int i = 0; i < hours.size(); ++i) {
        db::setBackupClockForTests(first.addSecs(3600LL * hours[i]).toUTC());
        addType(run(), QString::number(100 + i));
        m_c.reset();
        made << db::newestBackup(m_file);
        QVERIFY(hasType(made.last(), QString::number(99 + i)) || i == 0);
        QVERIFY(!hasType(made.last(), QString::number(100 + i)));
    }
    QStringList expected;
    for (int i = hours.size() - 1; i >= 0; --i)
        if (kept.contains(i))
            expected << made[i];
    QCOMPARE(db::backups(m_file), expected);
    QVERIFY(QFileInfo::exists(foreign));
    QCOMPARE(m_failures, QStringList());
}

// Backups are compressed to well under the file's size; `check` and
// `restore` read them; a damaged one is refused.
void TstSafekeeping::compressedBackups()
{
    addMonth(m_file);
    {
        db::Connection c(QStringLiteral("bulk")); // something worth compressing
        c.open(m_file);
        for (int i = 0; i < 300; ++i)
            addType(c, QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    const QStringList compute{QStringLiteral("compute"), m_file, QStringLiteral("1"), QStringLiteral("2008")};
    QCOMPARE(cli::run(compute).status, 0);
    const QString backup = db::newestBackup(m_file);
    QVERIFY2(backup.endsWith(QStringLiteral(".mdb.zst")) && compressed(backup), qPrintable(backup));
    QVERIFY(QFileInfo(backup).size() * 3 < QFileInfo(m_file).size());

    cli::Run r = cli::run({QStringLiteral("check"), backup});
    QVERIFY2(r.status == 0 && r.out.contains(QStringLiteral("sound")), qPrintable(r.err));
    addType(run(), QStringLiteral("40"));
    m_c.reset();
    r = cli::run({QStringLiteral("restore"), backup, m_file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(hasType(m_file, QStringLiteral("t299")) && !hasType(m_file, QStringLiteral("40")));
    QCOMPARE(db::checkFile(m_file, db::CheckDepth::Full).health, db::Health::Sound);
    // The copy restore kept of the replaced file is compressed too.
    const QString kept = db::newestBackup(m_file);
    QVERIFY(compressed(kept) && hasType(kept, QStringLiteral("40")));

    // A byte changed in the middle of a compressed backup.
    QFile f(backup);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QString damaged = m_dir->filePath(QStringLiteral("damaged.mdb.zst"));
    QFile d(damaged);
    QVERIFY(d.open(QIODevice::WriteOnly));
    QByteArray changed = bytes;
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x55);
    d.write(changed);
    d.close();
    QCOMPARE(db::checkFile(damaged, db::CheckDepth::Full).health, db::Health::Damaged);
    const QByteArray before = hash(m_file);
    for (const QString &command : {QStringLiteral("check"), QStringLiteral("restore")}) {
        r = cli::run(command == "check" ? QStringList{command, damaged} : QStringList{command, damaged, m_file});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("damaged")) && r.err.count(QLatin1Char('\n')) == 1, qPrintable(r.err));
    }
    QCOMPARE(hash(m_file), before);
}

void TstSafekeeping::backupOrderIgnoresTheClock_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("oldNames"); // the ten named as before, by the local time
    QTest::newRow("compute") << "compute" << false;
    QTest::newRow("restore") << "restore" << false;
    QTest::newRow("compute after old names") << "compute" << true;
}

// Backups made with the clock ahead (in a zone 14 hours east, or ten old
// names stamped at the end of 2099), then a run in a zone 11 hours west: its
// backup, or the copy restore keeps, is the newest, and the newest before it
// stay.
void TstSafekeeping::backupOrderIgnoresTheClock()
{
    QFETCH(QString, command);
    QFETCH(bool, oldNames);
    const QByteArray zone = qgetenv("TZ");
    const auto resetZone = qScopeGuard([&] {
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
    });
    addMonth(m_file);
    const QStringList compute{QStringLiteral("compute"), m_file, QStringLiteral("1"), QStringLiteral("2008")};
    const QDir folder(db::backupFolder(m_file));
    if (oldNames) {
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        for (int i = 0; i < 10; ++i)
            QVERIFY(QFile::copy(m_file, folder.filePath(QStringLiteral("varneth-20991231-2359%1-000.mdb").arg(i, 2, 10, QLatin1Char('0')))));
    } else {
        qputenv("TZ", "<+14>-14");
        for (int i = 0; i < db::kRunsKept; ++i)
            QCOMPARE(cli::run(compute).status, 0);
    }
    const QStringList before = db::backups(m_file);

    qputenv("TZ", "<-11>11");
    const cli::Run r = cli::run(command == "compute" ? compute : QStringList{command, before.last(), m_file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QStringList after = db::backups(m_file);
    QCOMPARE(after.mid(1, db::kRunsKept - 1), before.mid(0, db::kRunsKept - 1));
    QVERIFY(!before.contains(after[0]) && QFileInfo::exists(after[0]));
    if (command == "restore")
        QVERIFY2(r.out.contains(after[0]), qPrintable(r.out));
}

void TstSafekeeping::leftoversRemoved_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("backup") << "compute";
    QTest::newRow("restore") << "restore";
}

// What interrupted backups and restores left is removed by the next backup
// or restore; a part still held by its writer and other files stay.
void TstSafekeeping::leftoversRemoved()
{
    QFETCH(QString, command);
    addMonth(m_file);
    const QString backup = db::writeBackup(m_file);
    const QDir folder(db::backupFolder(m_file));
    QStringList left{m_file + QStringLiteral(".restoring")};
    for (const QString &name : {QStringLiteral("varneth-000007-20080214-093012Z.mdb.part"),
                                QStringLiteral("varneth-20080214-093012-250.mdb.part")})
        for (const QString &log : QStringList{QString()} + kLogs)
            left << folder.filePath(name + log);
    const QString held = folder.filePath(QStringLiteral("varneth-000008-20080214-093012Z.mdb.part"));
    const QString foreign = folder.filePath(QStringLiteral("notes.part"));
    for (const QString &path : left + QStringList{held, foreign}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(16, 'x'));
    }
    testfiles::HeldLock writer(held);
    QVERIFY(writer.held());

    const cli::Run r = cli::run(command == "compute" ? QStringList{command, m_file, "1", "2008"}
                                                     : QStringList{command, backup, m_file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    for (const QString &path : left)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    QVERIFY(QFileInfo::exists(held) && QFileInfo::exists(foreign));
    QCOMPARE(db::backups(m_file).size(), 2);
}

void TstSafekeeping::backupCannotBeWritten_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("a file named backups") << false;
}

// The failure is told once, with the folder and the reason; the writes go on.
void TstSafekeeping::backupCannotBeWritten()
{
    QFETCH(bool, readOnlyFolder);
    const QString folder = db::backupFolder(m_file);
    if (readOnlyFolder) {
        if (::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    } else {
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    db::Connection &c = run();
    addType(c, QStringLiteral("40"));
    addType(c, QStringLiteral("41"));
    QCOMPARE(m_failures.size(), 1);
    QVERIFY2(m_failures[0].startsWith(folder + " | ") && m_failures[0].size() > folder.size() + 4,
             qPrintable(m_failures[0]));
    QVERIFY(hasType(m_file, QStringLiteral("41")));
    if (readOnlyFolder) {
        QVERIFY(QDir(folder).isEmpty());
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

// Each run of the batch that writes is a run of its own: a backup each; one
// that cannot be written is said on one line and the run goes on. A damaged
// file is not computed.
void TstSafekeeping::cliComputeKeepsBackups()
{
    addMonth(m_file);
    const QStringList args{QStringLiteral("compute"), m_file, QStringLiteral("1"), QStringLiteral("2008")};
    for (int i = 1; i <= 2; ++i) {
        const cli::Run r = cli::run(args);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(db::backups(m_file).size(), i);
    }
    QVERIFY(QDir(db::backupFolder(m_file)).removeRecursively());
    QFile blocker(db::backupFolder(m_file));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    const cli::Run r = cli::run(args);
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.startsWith(QStringLiteral("varneth-cli: no backup could be written to ") + db::backupFolder(m_file)),
             qPrintable(r.err));
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QVERIFY(r.out.startsWith(QStringLiteral("computed 1 employee ")));
    QVERIFY(blocker.remove());

    // A damaged file is left as it is.
    QVERIFY(testfiles::damagePage(m_file, 3));
    const QByteArray before = hash(m_file);
    const cli::Run damaged = cli::run(args);
    QCOMPARE(damaged.status, 1);
    QVERIFY2(damaged.err.contains(QStringLiteral("is damaged")), qPrintable(damaged.err));
    QCOMPARE(hash(m_file), before);
    QVERIFY(!QFileInfo::exists(db::backupFolder(m_file)));
}

// Kept are the states before each of the last three runs and the first of
// each day, and all of them take about the file's own room.
void TstSafekeeping::weekOfBackupsTakesTheFilesRoom()
{
    week();
    QCOMPARE(db::backups(m_file).size(), 9);
    const qint64 room = folderSize(db::backupFolder(m_file)), file = QFileInfo(m_file).size();
    QVERIFY2(room <= file, qPrintable(QStringLiteral("%1 bytes of backups for a file of %2").arg(room).arg(file)));
}

void TstSafekeeping::damagedBackupTakesOnlyWhatNamesIt_data()
{
    QTest::addColumn<int>("damaged"); // counted from the newest
    QTest::addColumn<bool>("twinToo");
    QTest::addColumn<int>("sound"); // how many of the newest still restore; -1 all
    // The newest is kept twice: one of its files damaged, every state
    // restores.
    QTest::newRow("newest") << 0 << false << -1;
    QTest::newRow("newest and its twin") << 0 << true << 0;
    QTest::newRow("the run before") << 1 << false << 1;
    QTest::newRow("three runs back") << 2 << false << 2;
}

// A damaged backup loses its own state and those of the patches behind it,
// never the states of the newer ones; the newest is lost only with its twin.
void TstSafekeeping::damagedBackupTakesOnlyWhatNamesIt()
{
    QFETCH(int, damaged);
    QFETCH(bool, twinToo);
    QFETCH(int, sound);
    week();
    const QStringList all = db::backups(m_file);
    QVERIFY(QFileInfo::exists(all[0] + QStringLiteral(".twin")));
    QStringList files{all[damaged]};
    if (twinToo)
        files << all[damaged] + QStringLiteral(".twin");
    for (const QString &f : files)
        QVERIFY(testfiles::overwrite(f, QFileInfo(f).size() / 2, QByteArray(64, '\xff')));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const bool restores = sound < 0 || i < sound;
        QCOMPARE(db::checkFile(all[i], db::CheckDepth::Full).health == db::Health::Sound, restores);
        if (restores)
            QVERIFY2(expandedHash(all[i]) == m_states[all[i]], qPrintable(all[i]));
    }
    QCOMPARE(db::newestSoundBackup(m_file), sound == 0 ? QString() : all[0]);
}

void TstSafekeeping::betweenTwoRuns_data()
{
    QTest::addColumn<QString>("between");
    QTest::newRow("the file grows") << "grow";
    QTest::newRow("the file shrinks") << "shrink";
    QTest::newRow("the newest backup's index damaged") << "index";
    QTest::newRow("a chunk of the newest backup damaged") << "chunk";
}

// A run's copy is compared with the newest backup as it streams, and the
// newest becomes a patch against the copy: whatever came between the two
// runs, every kept state restores, and only the newest is whole.
void TstSafekeeping::betweenTwoRuns()
{
    QFETCH(QString, between);
    addYear(m_file, 3000); // a file of several chunks
    const QDateTime first(QDate(2008, 2, 4), QTime(7, 0));
    auto runOnce = [&](int i) {
        db::setBackupClockForTests(first.addSecs(600 * i).toUTC());
        const QByteArray before = hash(m_file);
        run().execute(QStringLiteral("UPDATE emp_sal SET erad_totl = ? WHERE month = '03'"), {QString::number(i)});
        m_c.reset();
        m_states[db::newestBackup(m_file)] = before;
    };
    runOnce(1);
    runOnce(2);
    const qint64 size = QFileInfo(m_file).size();
    const QString newest = db::newestBackup(m_file);
    if (between == "grow" || between == "shrink") {
        db::Connection c(QStringLiteral("between")); // keeps no backup
        c.open(m_file);
        if (between == "grow") {
            c.execute(QStringLiteral("UPDATE employees SET emp_name = emp_name || ?"), {QString(600, QLatin1Char('g'))});
        } else {
            c.execute(QStringLiteral("DELETE FROM emp_sal WHERE month > '04'"));
            c.execute(QStringLiteral("VACUUM"));
        }
        c.close();
        const qint64 now = QFileInfo(m_file).size();
        QVERIFY2(between == "grow" ? now > size + (1 << 20) : now < size - (1 << 20), qPrintable(QString::number(now)));
    } else {
        // The index ends the file, its length last; the chunks come first.
        const qint64 room = QFileInfo(newest).size();
        QVERIFY(testfiles::overwrite(newest, between == "index" ? room - 4 : room / 4, QByteArray(4, '\xff')));
    }
    runOnce(3);
    runOnce(4);
    QCOMPARE(m_failures, QStringList());
    verifyStates();
    const QStringList all = db::backups(m_file);
    QCOMPARE(all.size(), 4);
    QVERIFY(compressed(all[0]) && QFileInfo::exists(all[0] + QStringLiteral(".twin")));
    for (qsizetype i = 1; i < all.size(); ++i)
        QVERIFY2(!compressed(all[i]), qPrintable(all[i])); // a patch begins with its header
}

void TstSafekeeping::everyKeptStateRestores_data()
{
    QTest::addColumn<int>("which"); // counted from the newest; -1 the oldest
    QTest::newRow("newest") << 0;
    QTest::newRow("the run before") << 1;
    QTest::newRow("three runs back") << 2;
    QTest::newRow("the first of a day in the middle of the week") << 5;
    QTest::newRow("oldest") << -1;
}

// `restore` puts back the very bytes of the file as the backup's run found
// it, and `check` finds the backup sound.
void TstSafekeeping::everyKeptStateRestores()
{
    QFETCH(int, which);
    week();
    const QStringList all = db::backups(m_file);
    const QString backup = which < 0 ? all.last() : all[which];
    cli::Run r = cli::run({QStringLiteral("check"), backup});
    QVERIFY2(r.status == 0 && r.out.contains(QStringLiteral("sound")), qPrintable(r.err));
    const QString target = m_dir->filePath(QStringLiteral("restored/varneth.mdb"));
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    r = cli::run({QStringLiteral("restore"), backup, target});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(hash(target), m_states[backup]);
    QCOMPARE(db::backups(m_file), all);
    QCOMPARE(db::newestSoundBackup(m_file), all[0]);
}

void TstSafekeeping::removeFromTheMiddle_data()
{
    QTest::addColumn<int>("which"); // counted from the newest; -1 the oldest
    QTest::newRow("newest") << 0;
    QTest::newRow("the run before") << 1;
    QTest::newRow("in the middle") << 4;
    QTest::newRow("oldest") << -1;
}

// A backup removed from anywhere: the others keep their states.
void TstSafekeeping::removeFromTheMiddle()
{
    QFETCH(int, which);
    week();
    QStringList all = db::backups(m_file);
    const QString removed = all.takeAt(which < 0 ? all.size() - 1 : which);
    db::removeBackup(m_file, removed);
    QCOMPARE(db::backups(m_file), all);
    verifyStates();
    QCOMPARE(backupFolderFiles(m_file).size(), all.size());
}

void TstSafekeeping::interruptedReencode_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("killAfterUs"); // a process re-encoding killed after so long
    QTest::newRow("temporary left behind") << "part" << 0;
    QTest::newRow("re-encoded, the one removed still there") << "renamed" << 0;
    QTest::newRow("killed at once") << "kill" << 0;
    QTest::newRow("killed after 3 ms") << "kill" << 3000;
    QTest::newRow("killed after 15 ms") << "kill" << 15000;
    QTest::newRow("killed after 60 ms") << "kill" << 60000;
}

// A re-encode stopped at any point leaves every state restorable, and the
// next run sets the folder right.
void TstSafekeeping::interruptedReencode()
{
    QFETCH(QString, how);
    QFETCH(int, killAfterUs);
    week();
    const QStringList all = db::backups(m_file);
    const QString middle = all[3];
    if (how == "part") {
        // Half of a re-encode of the backup older than the one removed.
        QFile whole(all[4]);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile part(all[4] + QStringLiteral(".part"));
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write(whole.read(whole.size() / 2));
    } else if (how == "renamed") {
        // The same removal done on a copy of the folder; its re-encode of the
        // older neighbour put in place, the one removed not yet gone.
        const QString copy = m_dir->filePath(QStringLiteral("copy/varneth.mdb"));
        QVERIFY(QDir().mkpath(db::backupFolder(copy)));
        for (const QString &backup : all)
            QVERIFY(QFile::copy(backup, QDir(db::backupFolder(copy)).filePath(QFileInfo(backup).fileName())));
        const QString older = QDir(db::backupFolder(copy)).filePath(QFileInfo(all[4]).fileName());
        const QByteArray before = hash(older);
        db::removeBackup(copy, QDir(db::backupFolder(copy)).filePath(QFileInfo(middle).fileName()));
        QVERIFY(hash(older) != before);
        QVERIFY(QFile::remove(all[4]) && QFile::copy(older, all[4]));
    } else {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            db::removeBackup(m_file, middle);
            ::_exit(0);
        }
        ::usleep(useconds_t(killAfterUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    verifyStates();

    db::setBackupClockForTests(QDateTime(QDate(2008, 2, 10), QTime(20, 0)).toUTC());
    const QByteArray before = hash(m_file);
    addType(run(), QStringLiteral("40"));
    m_c.reset();
    m_states[db::newestBackup(m_file)] = before;
    verifyStates();
    for (const QString &name : backupFolderFiles(m_file))
        QVERIFY2(!name.endsWith(QStringLiteral(".part")), qPrintable(name));
}

// Backups of the former kinds, plain ones and a compressed one without
// patches behind it, count and restore among the new ones.
void TstSafekeeping::olderBackupsStillRestore()
{
    addYear(m_file, 100);
    const QDir folder(db::backupFolder(m_file));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    db::Connection c(QStringLiteral("edit"));
    const QStringList plain{folder.filePath(QStringLiteral("varneth-20080201-090000-000.mdb")),
                            folder.filePath(QStringLiteral("varneth-000001-20080202-090000Z.mdb"))};
    for (int i = 0; i < plain.size(); ++i) {
        QVERIFY(QFile::copy(m_file, plain[i]));
        m_states[plain[i]] = hash(m_file);
        c.open(m_file);
        addType(c, QStringLiteral("3%1").arg(i));
        c.close();
    }
    db::setBackupClockForTests(QDateTime(QDate(2008, 2, 3), QTime(9, 0)).toUTC());
    m_states[db::writeBackup(m_file)] = hash(m_file);
    for (int i = 0; i < 3; ++i) {
        db::setBackupClockForTests(QDateTime(QDate(2008, 2, 4), QTime(9, i)).toUTC());
        const QByteArray before = hash(m_file);
        addType(run(), QStringLiteral("4%1").arg(i));
        m_c.reset();
        m_states[db::newestBackup(m_file)] = before;
    }
    QCOMPARE(db::backups(m_file).size(), 6);
    verifyStates();
    for (const QString &p : plain) {
        const cli::Run r = cli::run({QStringLiteral("check"), p});
        QVERIFY2(r.status == 0, qPrintable(r.err));
    }
}

void TstSafekeeping::checkFile_data()
{
    QTest::addColumn<Made>("made");
    QTest::addColumn<db::CheckDepth>("depth");
    QTest::addColumn<db::Health>("health");
    QTest::newRow("sound, quick") << Made::Sound << db::CheckDepth::Quick << db::Health::Sound;
    QTest::newRow("sound, full") << Made::Sound << db::CheckDepth::Full << db::Health::Sound;
    QTest::newRow("damaged page, quick") << Made::Damaged << db::CheckDepth::Quick << db::Health::Damaged;
    QTest::newRow("damaged page, full") << Made::Damaged << db::CheckDepth::Full << db::Health::Damaged;
    QTest::newRow("damaged header") << Made::DamagedHeader << db::CheckDepth::Quick << db::Health::Damaged;
    QTest::newRow("text file") << Made::Text << db::CheckDepth::Quick << db::Health::NotDatabase;
    QTest::newRow("missing") << Made::Missing << db::CheckDepth::Quick << db::Health::NotDatabase;
    QTest::newRow("unfinished transaction") << Made::Crashed << db::CheckDepth::Full << db::Health::Unfinished;
}

// The check reads only: the file keeps every byte.
void TstSafekeeping::checkFile()
{
    QFETCH(Made, made);
    QFETCH(db::CheckDepth, depth);
    QFETCH(db::Health, health);
    const QString path = m_dir->filePath(QStringLiteral("checked.mdb"));
    make(path, made);
    const QByteArray before = hash(path);
    const db::Checkup checkup = db::checkFile(path, depth);
    QCOMPARE(checkup.health, health);
    QCOMPARE(checkup.findings.isEmpty(), health == db::Health::Sound);
    QCOMPARE(hash(path), before);
    QCOMPARE(QFileInfo::exists(path), made != Made::Missing);
}

void TstSafekeeping::cliCheck_data()
{
    QTest::addColumn<Made>("made");
    QTest::addColumn<int>("extra"); // arguments beyond the one file
    QTest::addColumn<int>("status");
    QTest::newRow("sound") << Made::Sound << 0 << 0;
    QTest::newRow("damaged") << Made::Damaged << 0 << 1;
    QTest::newRow("damaged header") << Made::DamagedHeader << 0 << 1;
    QTest::newRow("missing") << Made::Missing << 0 << 2;
    QTest::newRow("not a database") << Made::Text << 0 << 2;
    QTest::newRow("two files") << Made::Sound << 1 << 2;
    QTest::newRow("named pipe") << Made::Pipe << 0 << 2;
    QTest::newRow("unfinished transaction") << Made::Crashed << 0 << 1;
}

void TstSafekeeping::cliCheck()
{
    QFETCH(Made, made);
    QFETCH(int, extra);
    QFETCH(int, status);
    const QString path = m_dir->filePath(QStringLiteral("ملف الرواتب.mdb"));
    make(path, made);
    const QByteArray before = hash(path);
    QStringList args{QStringLiteral("check"), path};
    for (int i = 0; i < extra; ++i)
        args << path;
    const cli::Run r = cli::run(args);
    QCOMPARE(r.status, status);
    QCOMPARE(hash(path), before);
    if (status == 0)
        QVERIFY2(r.out.contains(QStringLiteral("sound")), qPrintable(r.out));
    else
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1); // one line that says why
    if (made == Made::Damaged)
        QVERIFY2(r.err.contains(QStringLiteral("damaged")) && r.err.contains(QStringLiteral("Page 3")),
                 qPrintable(r.err));
    // A sound file with the journal of a run that stopped is no foreign file.
    if (made == Made::Crashed)
        QVERIFY2(r.err.contains(QStringLiteral("unfinished transaction")) &&
                     !r.err.contains(QStringLiteral("not a database")),
                 qPrintable(r.err));
}

void TstSafekeeping::cliRestore_data()
{
    QTest::addColumn<Made>("backup");
    QTest::addColumn<Made>("database");
    QTest::addColumn<bool>("programRunning");
    QTest::addColumn<int>("status");
    QTest::newRow("over a sound file") << Made::Sound << Made::Sound << false << 0;
    QTest::newRow("over a damaged file") << Made::Sound << Made::Damaged << false << 0;
    QTest::newRow("over a missing file") << Made::Sound << Made::Missing << false << 0;
    QTest::newRow("through a symbolic link") << Made::Sound << Made::Linked << false << 0;
    QTest::newRow("while the program runs") << Made::Sound << Made::Sound << true << 1;
    QTest::newRow("damaged backup") << Made::Damaged << Made::Sound << false << 1;
    QTest::newRow("missing backup") << Made::Missing << Made::Sound << false << 2;
    QTest::newRow("backup not a database") << Made::Text << Made::Sound << false << 2;
    QTest::newRow("backup a named pipe") << Made::Pipe << Made::Sound << false << 2;
    QTest::newRow("over a named pipe") << Made::Sound << Made::Pipe << false << 2;
    QTest::newRow("over a folder") << Made::Sound << Made::Folder << false << 2;
}

// A restore puts the backup's bytes in place and keeps the replaced file's
// bytes as the newest backup; a refused one changes nothing.
void TstSafekeeping::cliRestore()
{
    QFETCH(Made, backup);
    QFETCH(Made, database);
    QFETCH(bool, programRunning);
    QFETCH(int, status);

    const QString target = m_dir->filePath(QStringLiteral("work dir/varneth.mdb"));
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    make(target, database);
    // The backup: a database with a type the target does not have.
    QString copy = m_dir->filePath(QStringLiteral("copy.mdb"));
    if (backup == Made::Sound) {
        db::Connection c(QStringLiteral("maker"));
        c.open(m_file);
        addType(c, QStringLiteral("40"));
        c.close();
        copy = m_file;
    } else {
        make(copy, backup);
    }
    const QByteArray targetBefore = hash(target);
    const QByteArray backupBefore = hash(copy);
    const QStringList backupsBefore = db::backups(target);

    std::unique_ptr<testfiles::HeldLock> program;
    if (programRunning) {
        program = std::make_unique<testfiles::HeldLock>(target);
        QVERIFY(program->held());
    }
    const cli::Run r = cli::run({QStringLiteral("restore"), copy, target});
    QVERIFY2(r.status == status, qPrintable(r.err));
    QCOMPARE(hash(copy), backupBefore);
    if (status != 0) {
        QCOMPARE(hash(target), targetBefore);
        QCOMPARE(db::backups(target), backupsBefore);
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        for (const Made made : {backup, database})
            if (made == Made::Pipe || made == Made::Folder)
                QVERIFY2(r.err.contains(QStringLiteral("not a regular file")), qPrintable(r.err));
        return;
    }
    QCOMPARE(hash(target), backupBefore);
    QCOMPARE(QFileInfo(target).isSymLink(), database == Made::Linked); // the file it points to is restored
    QVERIFY(hasType(target, QStringLiteral("40")));
    const QStringList after = db::backups(target);
    const QString kept = r.out.section(QStringLiteral(" kept as "), 1).trimmed();
    if (database == Made::Missing) {
        QCOMPARE(after, backupsBefore);
        QVERIFY2(kept.isEmpty(), qPrintable(r.out));
    } else {
        QCOMPARE(expandedHash(kept), targetBefore);
        // A damaged file is kept under a name that says so, never as a backup.
        QCOMPARE(QFileInfo(kept).fileName().contains(QStringLiteral("damaged")), database == Made::Damaged);
        QCOMPARE(after, database == Made::Damaged ? backupsBefore : QStringList{kept} + backupsBefore);
    }
    QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList{QStringLiteral("varneth.mdb")});
}

// The copy of a damaged file that a restore keeps pushes no backup out of
// those kept.
void TstSafekeeping::damagedCopyIsNoBackup()
{
    for (int i = 0; i < db::kRunsKept; ++i)
        db::writeBackup(m_file);
    const QStringList sound = db::backups(m_file);
    QVERIFY(testfiles::damagePage(m_file, 3));
    const QByteArray damaged = hash(m_file);
    const db::Kept kept = db::restoreBackup(sound[0], m_file);
    QVERIFY(kept.damaged);
    QCOMPARE(hash(kept.path), damaged);
    QCOMPARE(db::backups(m_file), sound);
    QCOMPARE(hash(m_file), expandedHash(sound[0]));
}

void TstSafekeeping::installRefusesWhatIsNoFile_data()
{
    QTest::addColumn<Made>("made");
    QTest::addColumn<QString>("path"); // empty: made in the test's folder
    QTest::newRow("folder") << Made::Folder << QString();
    QTest::newRow("named pipe") << Made::Pipe << QString();
    QTest::newRow("device") << Made::Missing << QStringLiteral("/dev/full");
}

// Nothing is written where no regular file can be; status 2 says why.
void TstSafekeeping::installRefusesWhatIsNoFile()
{
    QFETCH(Made, made);
    QFETCH(QString, path);
    if (path.isEmpty()) {
        path = m_dir->filePath(QStringLiteral("place"));
        make(path, made);
    }
    const cli::Run r = cli::start(QStringLiteral(VARNETH_INSTALL), {path});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(QStringLiteral("not a regular file")) && r.err.count(QLatin1Char('\n')) == 1,
             qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("varneth.mdb")});
    if (made == Made::Folder)
        QVERIFY(QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TstSafekeeping::restoreTakesTheJournalAlong_data()
{
    QTest::addColumn<Made>("replaced");
    QTest::addColumn<bool>("keptHas40"); // the replaced file's state with its log folded in
    QTest::newRow("rollback journal") << Made::Crashed << false;
    QTest::newRow("write-ahead log") << Made::CrashedWal << true;
}

// A log left beside the replaced file would be played into the restored one
// at its next opening: it is folded into the kept copy, and the restored file
// has none.
void TstSafekeeping::restoreTakesTheJournalAlong()
{
    QFETCH(Made, replaced);
    QFETCH(bool, keptHas40);
    const QString target = m_dir->filePath(QStringLiteral("target/varneth.mdb"));
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    make(target, replaced);

    const cli::Run r = cli::run({QStringLiteral("restore"), m_file, target});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(logsBeside(target), QStringList());
    QCOMPARE(hash(target), hash(m_file));
    QCOMPARE(db::checkFile(target, db::CheckDepth::Full).health, db::Health::Sound);
    QVERIFY(!hasType(target, QStringLiteral("40")));

    const QString kept = db::newestBackup(target);
    QVERIFY2(r.out.contains(kept), qPrintable(r.out));
    QCOMPARE(logsBeside(kept), QStringList());
    QCOMPARE(db::checkFile(kept, db::CheckDepth::Full).health, db::Health::Sound);
    QCOMPARE(hasType(kept, QStringLiteral("40")), keptHas40);
}

QTEST_GUILESS_MAIN(TstSafekeeping)
#include "tst_safekeeping.moc"
