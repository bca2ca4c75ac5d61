/*
 * Starts the program against good, missing, damaged and server databases and follows a run from
 * the splash to the main window and its end. Most tests call start() on an app::Startup inside the
 * test process: status 0 means the splash is up, another status means the run was refused with a
 * recorded message. The end of a run arrives through the callback given to Startup, which stores
 * its status in m_quit instead of ending the process. Where a second copy matters, child processes
 * are used, since the one-copy lock can only be tried between processes. Each test row gets a new
 * folder and a new Startup.
 */
#include "app/mainwindow.h"
#include "app/splash.h"
#include "app/startup.h"
#include "data/connection.h"
#include "support/smallfs.h"
#include "support/testdb.h"
#include "i18n/texts.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <optional>

using i18n::Lang;

class TstStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void refusedDatabase_data();
    void refusedDatabase();
    void unusableDatabaseRefused_data();
    void unusableDatabaseRefused();
    void connectionClosedAtTheEnd_data();
    void connectionClosedAtTheEnd();
    void folderWithBlanksAndArabic();

    void escEndsTheRun();
    void zonesChooseTheLanguage_data();
    void zonesChooseTheLanguage();
    void timerOpensArabicOnce();

    void secondCopyRefused();
    void serverSetting_data();
    void serverSetting();

private:
    QString programDir(const QString &name);

    QTemporaryDir m_runtime; // the per-user lock lives here during the tests
    // Made in init() and deleted in cleanup(), so no row sees the files of another.
    QTemporaryDir *m_dir = nullptr;
    // Empty until the run ends, which lets a test tell a run still going from one that ended with
    // status 0.
    std::optional<int> m_quit;
    // A raw pointer, because connectionClosedAtTheEnd() must destroy it halfway and look at the
    // files afterwards.
    app::Startup *m_startup = nullptr;
};

// The variable is set before any Startup exists, and child processes started later inherit it, so
// they share the tests' lock folder and not the one of the user's real session.
void TstStartup::initTestCase()
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    ui::MessageBox::setRecording(true);
}

// The recorded messages are cleared here, so a test may count them from zero.
void TstStartup::init()
{
    m_dir = new QTemporaryDir();
    m_quit.reset();
    ui::MessageBox::clearShown();
    m_startup = new app::Startup([this](int status) { m_quit = status; });
}

// Startup goes before the folder, while the database it may hold open still exists. Deleting a
// null m_startup does nothing, which connectionClosedAtTheEnd() relies on.
void TstStartup::cleanup()
{
    delete m_startup;
    delete m_dir;
}

// The name may hold several levels, such as "a/b"; the result is the folder to give to start(),
// not the path of the database file.
QString TstStartup::programDir(const QString &name)
{
    const QString dir = m_dir->filePath(name);
    testdb::install(dir);
    return dir;
}

void TstStartup::refusedDatabase_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << "unable to open";
    QTest::newRow("not a database") << QByteArray("this is a text file\n") << "not a database";
}

// A refused start must leave the disk as it was: a missing file stays missing and a foreign file
// keeps its bytes.
void TstStartup::refusedDatabase()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString dir = m_dir->path();
    const QString file = app::Startup::databasePath(dir);
    if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QVERIFY(m_startup->start(dir) != 0);
    QCOMPARE(ui::MessageBox::shown().size(), 1);
    QVERIFY2(ui::MessageBox::last().contains(message, Qt::CaseInsensitive), qPrintable(ui::MessageBox::last()));
    // After the engine's text, the file it is about.
    QVERIFY2(ui::MessageBox::last().endsWith(file), qPrintable(ui::MessageBox::last()));
    QVERIFY(!m_startup->splash());
    if (content.isEmpty()) {
        // SQLite can create an absent file when it opens one, and an empty database left behind
        // would change what the next start reports.
        QVERIFY(!QFile::exists(file));
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }
}

void TstStartup::unusableDatabaseRefused_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only file") << "read-only" << "readonly";
    QTest::newRow("slices with a column too many") << "extra column" << "slices";
}

// Files that open but on which the program would fail later are refused at
// the start, as a missing table is.
void TstStartup::unusableDatabaseRefused()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QString dir = programDir("p");
    // Declared outside the branch so that whatever readOnlyCopy() puts in it lives until the start
    // below has been checked.
    std::unique_ptr<testdb::SmallFs> fs;
    if (fault == "read-only") {
        const QString copy = testdb::readOnlyCopy(app::Startup::databasePath(dir), m_dir->filePath("ro"), fs);
        // A process run as root can write to a file despite its permission bits, so this case is
        // not possible on every machine.
        if (copy.isEmpty())
            QSKIP("no way to make a file this process cannot write");
        // start() takes the folder, so the path of the copy is cut back to the folder it lies in.
        dir = QFileInfo(copy).absolutePath();
    } else {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "alter");
        d.setDatabaseName(app::Startup::databasePath(dir));
        QVERIFY(d.open());
        // The query is a temporary and is gone at the end of the statement, so nothing holds the
        // connection when it is closed.
        QVERIFY(QSqlQuery(d).exec("ALTER TABLE slices ADD COLUMN note TEXT"));
        d.close();
        // Qt keeps a named connection in use while a handle to it exists; the handle is emptied
        // before the name is removed.
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase("alter");
    }
    QVERIFY(m_startup->start(dir) != 0);
    QCOMPARE(ui::MessageBox::shown().size(), 1);
    const QString shown = ui::MessageBox::last();
    QVERIFY2(shown.contains(message) && shown.endsWith(app::Startup::databasePath(dir)), qPrintable(shown));
    QVERIFY(!m_startup->splash());
}

// The run ends by the Exit entry or by the main window's close box.
void TstStartup::connectionClosedAtTheEnd_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("exit entry") << false;
    QTest::newRow("close box") << true;
}

// The engine folds its write-ahead log back into the file and removes it
// when the connection is closed at the end of the run.
void TstStartup::connectionClosedAtTheEnd()
{
    QFETCH(bool, closeBox);
    const QString dir = programDir("p");
    const QString file = app::Startup::databasePath(dir);
    {
        // WAL mode is recorded in the database file itself, so the program's own connection will
        // use it without being told.
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "wal");
        d.setDatabaseName(file);
        QVERIFY(d.open());
        QSqlQuery q(d);
        QVERIFY(q.exec("PRAGMA journal_mode = WAL") && q.next() && q.value(0).toString() == "wal");
        q = QSqlQuery();
        d.close();
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase("wal");
    }
    QCOMPARE(m_startup->start(dir), 0);
    QTest::mouseClick(m_startup->splash()->findChild<QWidget *>("Label2"), Qt::LeftButton);
    QVERIFY(m_startup->mainWindow());
    // Without this check the test would pass even if no log had ever been made.
    QVERIFY(QFile::exists(file + "-wal"));
    app::MainWindow *main = m_startup->mainWindow();
    if (closeBox)
        main->close();
    else
        QTest::mouseClick(main->findChild<QWidget *>("lbl_exit"), Qt::LeftButton);
    QCOMPARE(m_quit, std::optional<int>(0));
    // The files are looked at only after Startup is destroyed. The pointer is then set to null, or
    // cleanup() would delete it a second time.
    delete m_startup;
    m_startup = nullptr;
    QVERIFY(!QFile::exists(file + "-wal"));
    QVERIFY(!QFile::exists(file + "-shm"));
}

// The folder is nested and mixes Arabic letters with a blank; the connection must report the very
// same path, with nothing escaped or lost.
void TstStartup::folderWithBlanksAndArabic()
{
    const QString dir = programDir(QStringLiteral("مجلد البرنامج/pay roll"));
    QCOMPARE(m_startup->start(dir), 0);
    QVERIFY(ui::MessageBox::shown().isEmpty());
    QCOMPARE(db::Connection::app().path(), dir + QStringLiteral("/varneth.mdb"));
    QVERIFY(db::Connection::app().isOpen());
    QVERIFY(m_startup->splash()->isVisible());
}

// An ordinary key is tried first, to show that it is Escape and not just any key that ends the
// run.
void TstStartup::escEndsTheRun()
{
    QCOMPARE(m_startup->start(programDir("p")), 0);
    app::Splash *splash = m_startup->splash();
    QTest::keyClick(splash, Qt::Key_A);
    QVERIFY(!m_quit);
    QTest::keyClick(splash, Qt::Key_Escape);
    QCOMPARE(m_quit, std::optional<int>(0));
    QVERIFY(!m_startup->mainWindow());
}

void TstStartup::zonesChooseTheLanguage_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QPoint>("at"); // pixels, within the splash
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    // Arabic zone: 5880..8415 x 6360..7215 twips; English zone: 0..2535.
    QTest::newRow("Arabic, lower right") << "Label1" << QPoint(450, 450) << "frm_Emp_Data" << QStringLiteral("المرتبات وما فى حكمها");
    QTest::newRow("English, lower left") << "Label2" << QPoint(20, 450) << "frm_Emp_Data_Eng"
                                         << "Wages and Salaries Income Tax calculator";
}

void TstStartup::zonesChooseTheLanguage()
{
    QFETCH(QString, zone);
    QFETCH(QPoint, at);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QCOMPARE(m_startup->start(programDir("p")), 0);
    app::Splash *splash = m_startup->splash();
    QCOMPARE(splash->size(), QSize(500, 500));
    QWidget *label = splash->findChild<QWidget *>(zone);
    QVERIFY(label);
    // At 15 twips to a pixel, 2535 x 855 twips make 169 x 57 pixels, and 6360 / 15 = 424 is the
    // distance from the top. The Arabic zone begins at 5880 / 15 = 392 and so runs past the right
    // edge of the 500-pixel splash.
    QCOMPARE(label->size(), QSize(169, 57));
    QCOMPARE(label->y(), 424);
    // The click below is sent straight to the label, so only this line would notice another widget
    // lying over it.
    QCOMPARE(splash->childAt(at), label);
    QCOMPARE(label->cursor().shape(), Qt::BitmapCursor);
    // A click outside both zones does nothing.
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(250, 300));
    QVERIFY(!m_startup->mainWindow());

    // The click position must be in the label's own coordinates: (450, 450) on the splash is (58,
    // 26) in the Arabic zone, whose corner is at (392, 424).
    QTest::mouseClick(label, Qt::LeftButton, {}, label->mapFrom(splash, at));
    app::MainWindow *w = m_startup->mainWindow();
    QVERIFY(w);
    QCOMPARE(w->objectName(), window);
    QCOMPARE(w->windowTitle(), caption);
    QVERIFY(w->isVisible());
    QCOMPARE(w->layoutDirection(), window == "frm_Emp_Data" ? Qt::RightToLeft : Qt::LeftToRight);
    // The splash may outlive the click and go only when the event loop runs, so its end is waited
    // for.
    QTRY_VERIFY(!m_startup->splash());
}

void TstStartup::timerOpensArabicOnce()
{
    QCOMPARE(m_startup->start(programDir("p")), 0);
    QSignalSpy opened(m_startup, &app::Startup::mainWindowOpened);
    // The timer and the label may be deleted along with the splash; a QPointer then turns null
    // instead of dangling.
    QPointer<QTimer> timer = m_startup->splash()->findChild<QTimer *>("Timer1");
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(timer->isActive());
    QPointer<QWidget> english = m_startup->splash()->findChild<QWidget *>("Label2");
    // Changing the interval of a running timer restarts it, so the tick comes after 20 ms and not
    // after ten seconds.
    timer->setInterval(20);
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(m_startup->mainWindow()->lang(), Lang::Arabic);
    QVERIFY(!timer || !timer->isActive());
    // A click that comes after the tick finds no splash and changes nothing.
    if (english)
        QTest::mouseClick(english, Qt::LeftButton);
    // Five of the shortened intervals, time enough for a second tick to show itself.
    QTest::qWait(100);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(m_startup->mainWindow()->lang(), Lang::Arabic);
}

namespace {

// Whether the process holds a flock() lock (Linux lists them in /proc/locks).
bool holdsLock(qint64 pid)
{
    // A held lock reads like "1: FLOCK ADVISORY WRITE 1234 ...", so field 1 is the kind and field
    // 4 the process. A process still waiting for a lock has "->" in field 1 and is not counted.
    QFile f("/proc/locks");
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // The size test also passes over the empty piece after the last line break.
        if (parts.size() > 4 && parts[1] == "FLOCK" && parts[4] == QByteArray::number(pid))
            return true;
    }
    return false;
}

} // namespace

void TstStartup::secondCopyRefused()
{
    // The real program, copied into a folder whose path holds blanks and
    // Arabic letters, with its database beside it, started from a desktop
    // session.
    const QString dir = programDir(QStringLiteral("برنامج الضرائب/bin dir"));
    const QString exe = dir + "/varneth";
    QVERIFY(QFile::copy(VARNETH_EXE, exe));
    QFile::setPermissions(exe, QFile::permissions(VARNETH_EXE));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());

    // If a check below fails and returns early, the destructor of QProcess kills the program.
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(exe, {});
    QVERIFY(first.waitForStarted());
    // A started process has not yet reached its lock; a probe sent before that could win the lock
    // itself.
    QTRY_VERIFY_WITH_TIMEOUT(holdsLock(first.processId()), 10000);

    // A copy of the start-up on `folder`, from a session whose runtime
    // folder is `runtime` (none when empty): its status and what it shows.
    auto runProbe = [&](const QString &folder, const QString &runtime) -> QString {
        QProcessEnvironment probeEnv = env;
        if (runtime.isEmpty())
            probeEnv.remove("XDG_RUNTIME_DIR");
        else
            probeEnv.insert("XDG_RUNTIME_DIR", runtime);
        QProcess probe;
        probe.setProcessEnvironment(probeEnv);
        probe.start(STARTUP_PROBE, {folder});
        // A probe that hangs gives an empty string, which matches no expected answer.
        if (!probe.waitForFinished(10000))
            return QString();
        return QString::number(probe.exitCode()) + QLatin1Char(' ') + QString::fromUtf8(probe.readAllStandardOutput());
    };
    // Refused from the same session, from another one, and from a remote
    // shell without a runtime folder: the database file is taken.
    const QString refused = QStringLiteral("1 message: لا يمكن فتح اكثر من نسخة فى نفس الوقت\n");
    QTemporaryDir otherSession;
    for (const QString &runtime : {m_runtime.path(), otherSession.path(), QString()})
        QCOMPARE(runProbe(dir, runtime), refused);
    // The refused copies must not have disturbed the one that holds the lock.
    QCOMPARE(first.state(), QProcess::Running);
    // Another database file is another clerk's: that copy runs.
    QCOMPARE(runProbe(programDir(QStringLiteral("other program")), otherSession.path()), QStringLiteral("0 splash\n"));

    // A copy that crashed leaves no lock behind.
    ::kill(pid_t(first.processId()), SIGKILL);
    // SIGKILL gives the program no chance to tidy up; the kernel drops the flock() as the process
    // ends, so that end is awaited before the next probe.
    QVERIFY(first.waitForFinished(5000));
    QCOMPARE(runProbe(dir, m_runtime.path()), QStringLiteral("0 splash\n"));
}

void TstStartup::serverSetting_data()
{
    // The "server" of varneth.ini: a database on a server (SERVER), one on
    // no server at all, or no URI; what the start shows, or "splash".
    QTest::addColumn<QString>("server");
    // The beginning of the expected message, or the word "splash" for a start that succeeds; "INI"
    // is replaced by the path of the settings file.
    QTest::addColumn<QString>("shown");
    QTest::newRow("server") << "SERVER" << "splash";
    QTest::newRow("no such server") << "postgresql:///payroll?host=/nonexistent" << "postgresql:///payroll?host=/nonexistent: ";
    QTest::newRow("no URI") << "/home/clerk/varneth.mdb"
                            << i18n::kNoServerSetting.in(Lang::Arabic).arg("INI");
}

void TstStartup::serverSetting()
{
    QFETCH(QString, server);
    QFETCH(QString, shown);
    // No file beside the program: the setting decides.
    const QString dir = m_dir->filePath("program");
    QVERIFY(QDir().mkpath(dir));
    // The address is known only when the database has been created, so the row carries a
    // placeholder word.
    if (server == "SERVER") {
        server = testdb::server().createDatabase("startup");
        QVERIFY(db::schema::installOnServer(server));
    }
    {
        QFile ini(app::Startup::settingsPath(dir));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[database]\nserver=" + server.toUtf8() + "\n");
    }
    shown.replace("INI", app::Startup::settingsPath(dir));
    if (shown != "splash") {
        QVERIFY(m_startup->start(dir) != 0);
        QVERIFY(!m_startup->splash());
        QVERIFY2(ui::MessageBox::last().startsWith(shown), qPrintable(ui::MessageBox::last()));
        // A bad setting must not make the program fall back on a database file of its own.
        QVERIFY(!QFile::exists(app::Startup::databasePath(dir)));
        return;
    }
    QCOMPARE(m_startup->start(dir), 0);
    QVERIFY(m_startup->splash());
    QVERIFY(db::Connection::app().isServer());
    QCOMPARE(db::Connection::app().path(), server);
    // Another copy of the program on the same server starts too.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess probe;
    probe.setProcessEnvironment(env);
    // The probe inherits this test's runtime folder while m_startup is still running, so it counts
    // as the same session and yet must not be refused.
    probe.start(STARTUP_PROBE, {dir});
    QVERIFY(probe.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), QStringLiteral("splash\n"));
    QCOMPARE(probe.exitCode(), 0);
    QVERIFY(!QFile::exists(app::Startup::databasePath(dir)));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
