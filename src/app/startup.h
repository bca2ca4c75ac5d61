#pragma once
// The start of a run: one copy per database file, the database beside the
// program, the splash, then the main window in the chosen language.

#include <QObject>
#include <QPointer>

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

    // Refuses a second copy, opens `programDir`/varneth.mdb and shows the
    // splash. Returns 0 when the run goes on, else the exit status: the
    // reason has been shown in a message box.
    int start(const QString &programDir);

    Splash *splash() const { return m_splash; }
    MainWindow *mainWindow() const { return m_main.get(); }

    // The database file of a program folder.
    static QString databasePath(const QString &programDir);

Q_SIGNALS:
    void mainWindowOpened(MainWindow *window);

private:
    void openMainWindow(i18n::Lang lang);
    void keepBackups(i18n::Lang lang);

    std::function<void(int)> m_quit;
    // The descriptor holding the exclusive lock on the database file, kept
    // open until the process ends: closing any descriptor of the file would
    // drop SQLite's own locks on it while the connection has it open.
    int m_databaseLock = -1;
    QPointer<Splash> m_splash;
    std::unique_ptr<MainWindow> m_main;
};

} // namespace app
