#include "app/startup.h"

#include "app/mainwindow.h"
#include "app/splash.h"
#include "data/connection.h"
#include "data/safekeeping.h"
#include "data/server.h"
#include "i18n/safekeeping_texts.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>

namespace app {

namespace {

// A path as one word of a shell command, whatever letters it holds.
QString shellWord(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// A damaged file is refused in one message, in both languages (none is
// chosen yet), naming its newest sound backup and how to put it in place;
// nothing is written. `health`: what the engine's quick check found.
// `unusable`: the open refused the file as none of the program's databases;
// when the engine cannot read it as a database at all while it has backups,
// it was the program's database and its first page is damaged.
bool refuseDamaged(const QString &programDir, db::Health health, bool unusable)
{
    const QString path = Startup::databasePath(programDir);
    const bool damaged = health == db::Health::Damaged ||
                         (unusable && health == db::Health::NotDatabase && QFileInfo(path).isFile() &&
                          !db::backups(path).isEmpty());
    if (!damaged)
        return false;
    namespace tx = i18n::safekeeping;
    const QString backup = db::newestSoundBackup(path);
    const i18n::Text &none = db::backups(path).isEmpty() ? tx::kNoBackup : tx::kNoSoundBackup;
    const QString restore = QDir(programDir).filePath(QStringLiteral("varneth-cli")) + QStringLiteral(" restore ") +
                            shellWord(backup) + QLatin1Char(' ') + shellWord(path);
    QStringList parts;
    for (const i18n::Lang lang : {i18n::Lang::Arabic, i18n::Lang::English})
        parts << tx::kDamaged.in(lang).arg(path) + QLatin1Char('\n') +
                     (backup.isEmpty() ? none.in(lang) : tx::kNewestBackup.in(lang).arg(backup, restore));
    db::Connection::app().dropBackups();
    if (db::Connection::app().isOpen())
        db::Connection::app().close();
    ui::MessageBox::information(nullptr, parts.join(QStringLiteral("\n\n")));
    return true;
}

} // namespace

Startup::Startup(std::function<void(int)> quit, QObject *parent) : QObject(parent), m_quit(std::move(quit)) {}

Startup::~Startup()
{
    if (m_check)
        m_check->wait();
    delete m_splash;
    m_main.reset();
    // The end of the run: a backup copy the run did not need goes; the
    // engine folds its log back into the file and leaves nothing beside it.
    db::Connection::app().dropBackups();
    db::Connection::app().close();
}

QString Startup::databasePath(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("varneth.mdb"));
}

QString Startup::settingsPath(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("varneth.ini"));
}

QString Startup::database(const QString &programDir)
{
    const QString settings = settingsPath(programDir);
    if (QFileInfo::exists(settings)) {
        // A URI with a comma reads as a list: it is joined again.
        const QVariant value = QSettings(settings, QSettings::IniFormat).value(QStringLiteral("database/server"));
        const QString server = (value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                                         : value.toString())
                                   .trimmed();
        if (!server.isEmpty())
            return server;
    }
    return databasePath(programDir);
}

int Startup::start(const QString &programDir)
{
    const QString database = Startup::database(programDir);
    if (database != databasePath(programDir)) {
        if (!db::isServerUri(database)) {
            ui::MessageBox::information(nullptr, i18n::kNoServerSetting.in(i18n::Lang::Arabic).arg(settingsPath(programDir))
                                                     + QStringLiteral("\n\n")
                                                     + i18n::kNoServerSetting.in(i18n::Lang::English)
                                                           .arg(settingsPath(programDir)));
            return 1;
        }
        // Several clerks share a server: no guard, no file check, and the
        // backups are the server's own.
        try {
            db::Connection::app().open(database);
        } catch (const db::Error &e) {
            ui::MessageBox::information(nullptr, e.description);
            return 1;
        }
        m_programDir = programDir;
        showSplash();
        return 0;
    }
    // One copy per database file, wherever it was started from. A file that
    // cannot be opened is left to the open below and its message.
    if (m_databaseLock < 0) {
        m_databaseLock = db::lockDatabaseFile(database);
        if (m_databaseLock < 0 && errno == EWOULDBLOCK) {
            ui::MessageBox::information(nullptr, i18n::kSecondCopy.in(i18n::Lang::Arabic));
            return 1;
        }
    }
    try {
        db::Connection::app().open(database);
    } catch (const db::Error &e) {
        if (!refuseDamaged(programDir, db::checkFile(database, db::CheckDepth::Quick).health, e.unusableFile))
            ui::MessageBox::information(nullptr, e.description);
        return 1;
    }
    m_programDir = programDir;
    keepBackups();
    // The check reads the whole file: it runs while the clerk chooses.
    m_check.reset(QThread::create([this, database] {
        m_damaged = db::checkFile(database, db::CheckDepth::Quick).health == db::Health::Damaged;
    }));
    connect(m_check.get(), &QThread::finished, this, &Startup::refusedAfterCheck);
    m_check->start();
    showSplash();
    return 0;
}

void Startup::showSplash()
{
    m_splash = new Splash();
    connect(m_splash, &Splash::chosen, this, &Startup::openMainWindow);
    connect(m_splash, &Splash::escaped, this, [this] { m_quit(0); });
    m_splash->show();
}

bool Startup::refusedAfterCheck()
{
    if (!m_check)
        return false;
    m_check->wait();
    if (!m_damaged || m_refused)
        return m_refused;
    m_refused = true;
    if (m_splash) {
        m_splash->close();
        m_splash->deleteLater();
    }
    refuseDamaged(m_programDir, db::Health::Damaged, false);
    m_quit(1);
    return true;
}

void Startup::openMainWindow(i18n::Lang lang)
{
    if (m_main || refusedAfterCheck())
        return;
    m_splash->deleteLater();
    m_lang = lang;
    m_main = std::make_unique<MainWindow>(lang);
    connect(m_main.get(), &MainWindow::exitRequested, this, [this] { m_quit(0); });
    m_main->show();
    Q_EMIT mainWindowOpened(m_main.get());
}

// The backup of the file as it was before the run's first write, copied
// from now on; one that cannot be written is said over the main window and
// the work goes on.
void Startup::keepBackups()
{
    db::Connection::app().keepBackups([this](const QString &folder, const QString &reason) {
        ui::MessageBox::information(m_main.get(), i18n::safekeeping::kBackupFailed.in(m_lang).arg(folder, reason));
    });
}

} // namespace app
