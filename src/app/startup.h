#pragma once
// The start of a run: one copy per database file, the database beside the
// program (or the server its settings name), the splash, then the main window
// in the chosen language. While
// the splash waits, the file is checked and its backup copied, each on a
// thread of its own; a damaged file is refused before any main window.

#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>

#include "app/splash.h"
#include "i18n/texts.h"

namespace app {

class MainWindow;

class Startup : public QObject {
    Q_OBJECT
public:
    // `quit` ends the run (the event loop in the program, a recorder in tests).
    explicit Startup(std::function<void(int)> quit, QObject *parent = nullptr);
    // Ends the run's windows and closes the database connection.
    ~Startup() override;

    // Refuses a second copy, opens `programDir`/varneth.mdb (or the server
    // of the settings: several copies may use it), starts its check and
    // shows the splash. Returns 0 when the run goes on, else the exit
    // status: the reason has been shown in a message box. A damaged file
    // found by the check ends the run later with status 1 through `quit`.
    int start(const QString &programDir);

    Splash *splash() const { return m_splash; }
    MainWindow *mainWindow() const { return m_main.get(); }

    // The database file of a program folder.
    static QString databasePath(const QString &programDir);
    // The database a program folder's run uses: the server named by the
    // settings file beside the program (varneth.ini, "server" in the group
    // "database", a libpq URI), else the file beside the program.
    static QString database(const QString &programDir);
    static QString settingsPath(const QString &programDir);

Q_SIGNALS:
    void mainWindowOpened(MainWindow *window);

private:
    void showSplash();
    void openMainWindow(i18n::Lang lang);
    void keepBackups();
    // Waits for the check; a damaged file is refused (once) and the run
    // ends. Returns whether it was.
    bool refusedAfterCheck();

    std::function<void(int)> m_quit;
    // The descriptor holding the exclusive lock on the database file, kept
    // open until the process ends: closing any descriptor of the file would
    // drop SQLite's own locks on it while the connection has it open.
    int m_databaseLock = -1;
    QPointer<Splash> m_splash;
    std::unique_ptr<MainWindow> m_main;
    QString m_programDir;
    // The engine's quick check of the file, and what it found.
    std::unique_ptr<QThread> m_check;
    bool m_damaged = false;
    bool m_refused = false;
    i18n::Lang m_lang = i18n::Lang::Arabic; // of the backup's message, once chosen
};

} // namespace app
