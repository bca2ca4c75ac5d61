#include "app/startup.h"

#include "app/mainwindow.h"
#include "app/splash.h"
#include "data/connection.h"
#include "ui/messagebox.h"

#include <QDir>

namespace app {

Startup::Startup(std::function<void(int)> quit, QObject *parent) : QObject(parent), m_quit(std::move(quit)) {}

Startup::~Startup()
{
    delete m_splash;
    m_main.reset();
    // The end of the run: the engine folds its log back into the file and
    // leaves nothing beside it.
    db::Connection::app().close();
}

QString Startup::databasePath(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("varneth.mdb"));
}

int Startup::start(const QString &programDir)
{
    if (!m_guard.acquire()) {
        ui::MessageBox::information(nullptr, i18n::kSecondCopy.in(i18n::Lang::Arabic));
        return 1;
    }
    try {
        db::Connection::app().open(databasePath(programDir));
    } catch (const db::Error &e) {
        ui::MessageBox::information(nullptr, e.description);
        return 1;
    }
    m_splash = new Splash();
    connect(m_splash, &Splash::chosen, this, &Startup::openMainWindow);
    connect(m_splash, &Splash::escaped, this, [this] { m_quit(0); });
    m_splash->show();
    return 0;
}

void Startup::openMainWindow(i18n::Lang lang)
{
    if (m_main)
        return;
    m_splash->deleteLater();
    m_main = std::make_unique<MainWindow>(lang);
    connect(m_main.get(), &MainWindow::exitRequested, this, [this] { m_quit(0); });
    m_main->show();
    Q_EMIT mainWindowOpened(m_main.get());
}

} // namespace app
