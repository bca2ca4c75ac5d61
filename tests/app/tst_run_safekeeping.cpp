// A run of the program and its data file: the integrity check while the
// splash waits, and the backup before the run's first Save (none for a run
// without one).

#include "app/mainwindow.h"
#include "app/splash.h"
#include "app/startup.h"
#include "data/connection.h"
#include "data/records.h"
#include "data/safekeeping.h"
#include "employee/employeepanel.h"
#include "support/files.h"
#include "support/testdb.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using i18n::Lang;

Q_DECLARE_METATYPE(i18n::Lang)

class TstRunSafekeeping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void damagedFileRefused_data();
    void damagedFileRefused();
    void backupBeforeFirstSave_data();
    void backupBeforeFirstSave();

private:
    QTemporaryDir m_runtime; // the per-user lock lives here during the tests
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
    std::optional<int> m_quit;
    std::unique_ptr<app::Startup> m_startup;
};

void TstRunSafekeeping::initTestCase()
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    ui::MessageBox::setRecording(true);
}

void TstRunSafekeeping::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = testdb::install(m_dir->path());
    m_quit.reset();
    ui::MessageBox::clearShown();
    m_startup = std::make_unique<app::Startup>([this](int status) { m_quit = status; });
}

void TstRunSafekeeping::cleanup()
{
    m_startup.reset();
    db::Connection::app().close();
    m_dir.reset();
}

void TstRunSafekeeping::damagedFileRefused_data()
{
    QTest::addColumn<int>("backups");
    QTest::addColumn<int>("damagedNewest"); // how many of the newest backups are damaged too
    QTest::addColumn<bool>("twinToo");      // and the newest one's twin
    QTest::addColumn<qint64>("at"); // where the file is damaged
    QTest::addColumn<bool>("chooseAtOnce"); // a language is chosen as soon as the splash is up
    QTest::addColumn<int>("named"); // the backup the message names; -1 none
    QTest::newRow("two backups") << 2 << 0 << false << qint64(8192) << false << 0;
    QTest::newRow("two backups, language chosen at once") << 2 << 0 << false << qint64(8192) << true << 0;
    QTest::newRow("no backup") << 0 << 0 << false << qint64(8192) << false << -1;
    // Read from its twin.
    QTest::newRow("newest backup damaged") << 2 << 1 << false << qint64(8192) << false << 0;
    // The older one is a patch leading to it.
    QTest::newRow("newest backup and its twin damaged") << 2 << 1 << true << qint64(8192) << false << -1;
    QTest::newRow("no sound backup") << 1 << 1 << true << qint64(8192) << true << -1;
    // The engine then calls the file no database at all.
    QTest::newRow("first page, two backups") << 2 << 0 << false << qint64(0) << false << 0;
    QTest::newRow("header after its name, no backup") << 0 << 0 << false << qint64(16) << false << -1;
}

// A page the engine cannot read: the run is refused, while the splash waits
// or when a language is chosen and before any main window, in one message
// that names the file and its newest sound backup; the file keeps every byte.
// A header the engine cannot read is refused at once, before the splash.
void TstRunSafekeeping::damagedFileRefused()
{
    QFETCH(int, backups);
    QFETCH(int, damagedNewest);
    QFETCH(bool, twinToo);
    QFETCH(qint64, at);
    QFETCH(bool, chooseAtOnce);
    QFETCH(int, named);
    for (int i = 0; i < backups; ++i)
        db::writeBackup(m_file);
    const QStringList made = db::backups(m_file);
    for (int i = 0; i < damagedNewest; ++i)
        QVERIFY(testfiles::damagePage(made[i], 3));
    if (twinToo)
        QVERIFY(testfiles::damagePage(made[0] + QStringLiteral(".twin"), 3));
    QVERIFY(testfiles::overwrite(m_file, at, QByteArray(64, '\xff')));
    const QByteArray before = testfiles::hash(m_file);

    QSignalSpy opened(m_startup.get(), &app::Startup::mainWindowOpened);
    if (at < 100) {
        QCOMPARE(m_startup->start(m_dir->path()), 1);
        QVERIFY(!m_startup->splash());
    } else {
        QCOMPARE(m_startup->start(m_dir->path()), 0);
        QVERIFY(m_startup->splash());
        if (chooseAtOnce)
            Q_EMIT m_startup->splash()->chosen(Lang::English);
        QTRY_COMPARE(m_quit, std::optional<int>(1));
        QTRY_VERIFY(!m_startup->splash());
    }
    QCOMPARE(opened.size(), 0);
    QVERIFY(!m_startup->mainWindow());
    const QStringList shown = ui::MessageBox::shown();
    QCOMPARE(shown.size(), 1);
    const QString message = shown[0];
    QVERIFY2(message.contains(QStringLiteral("The database file is damaged")) && message.contains(m_file),
             qPrintable(message));
    for (int i = 0; i < backups; ++i)
        QCOMPARE(message.contains(made[i]), i == named);
    if (named >= 0)
        QVERIFY(message.contains(QStringLiteral("varneth-cli restore '%1' '%2'").arg(made[named], m_file)));
    else if (backups)
        QVERIFY2(message.contains(QStringLiteral("There is no sound backup of it.")), qPrintable(message));
    else
        QVERIFY2(message.contains(QStringLiteral("There is no backup of it.")), qPrintable(message));
    QCOMPARE(testfiles::hash(m_file), before);
    QCOMPARE(db::backups(m_file), made);
}

void TstRunSafekeeping::backupBeforeFirstSave_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("blocked"); // the backups folder cannot be made
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("en, reads only") << Lang::English << false << false << QStringList();
    QTest::newRow("en, saves") << Lang::English << true << false << QStringList{"Record hased successfully"};
    QTest::newRow("ar, saves, no backup possible")
        << Lang::Arabic << true << true << QStringList{"تعذر حفظ نسخة احتياطية", "تم حفظ البيان"};
}

// A clerk's run: the employee's month is loaded and, when `save`, saved.
void TstRunSafekeeping::backupBeforeFirstSave()
{
    QFETCH(Lang, lang);
    QFETCH(bool, save);
    QFETCH(bool, blocked);
    QFETCH(QStringList, messages);

    {
        db::Connection setup(QStringLiteral("setup"));
        setup.open(m_file);
        db::insertEmployee(setup, {"00007", "Ali", "1", "1", "13.5", "11", "1234.50", "0", "00"});
        setup.close();
    }
    const QString folder = db::backupFolder(m_file);
    if (blocked) {
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    QCOMPARE(m_startup->start(m_dir->path()), 0);
    Q_EMIT m_startup->splash()->chosen(lang);
    app::MainWindow *w = m_startup->mainWindow();
    QVERIFY(w);
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("lbl_main_menu")), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("lbl_emp_data")), Qt::LeftButton);
    employee::EmployeePanel *panel = w->employeePanel();
    QVERIFY(panel->isVisible());
    panel->findChild<QComboBox *>(QStringLiteral("cmb_month"))->setCurrentIndex(3);
    panel->findChild<QComboBox *>(QStringLiteral("cmb_year"))->setCurrentIndex(3);
    auto *number = panel->findChild<QLineEdit *>(QStringLiteral("txt_emp_num"));
    number->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(number->hasFocus());
    QTest::keyClicks(number, QStringLiteral("7"));
    QTest::keyClick(number, Qt::Key_Tab);
    QTRY_VERIFY(!number->hasFocus());
    QCOMPARE(panel->findChild<QLineEdit *>(QStringLiteral("txt_emp_name"))->text(), QStringLiteral("Ali"));
    if (save) {
        // The month is stored once its tax is computed.
        QTest::mouseClick(panel->findChild<QWidget *>(QStringLiteral("Command1")), Qt::LeftButton);
        panel->findChild<QComboBox *>(QStringLiteral("cmb_currency"))->setCurrentIndex(0);
        QTest::mouseClick(panel->findChild<QWidget *>(QStringLiteral("lbl_save")), Qt::LeftButton);
    }

    const QStringList shown = ui::MessageBox::shown();
    QCOMPARE(shown.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(shown[i].startsWith(messages[i]), qPrintable(shown[i]));
    if (blocked)
        QVERIFY2(shown[0].contains(folder), qPrintable(shown[0]));
    const bool saved = !db::Connection::app()
                            .query(QStringLiteral("SELECT 1 FROM emp_sal WHERE emp_num = '00007' AND month = '04'"))
                            .atEnd();
    QCOMPARE(saved, save);
    // The run ends: a run without a Save leaves nothing in the folder.
    m_startup.reset();
    QCOMPARE(QFileInfo(folder).isFile(), blocked);
    const QStringList made = db::backups(m_file);
    QCOMPARE(made.size(), save && !blocked ? 1 : 0);
    // The newest backup is kept with its twin.
    if (!blocked)
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), made.size() * 2);
    if (save && !blocked) {
        const db::Expanded expanded(made[0]);
        db::Connection copy(QStringLiteral("copy"));
        copy.open(expanded.path());
        QVERIFY(copy.query(QStringLiteral("SELECT 1 FROM emp_sal")).atEnd()); // taken before the Save
        QVERIFY(!copy.query(QStringLiteral("SELECT 1 FROM employees")).atEnd());
        copy.close();
    }
}

QTEST_MAIN(TstRunSafekeeping)
#include "tst_run_safekeeping.moc"
