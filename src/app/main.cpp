#include "app/application.h"
#include "app/startup.h"
#include "ui/emblem.h"
#include "ui/font.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    app::Application a(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varneth"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ui::emblemIcon(256))));
    QApplication::setFont(ui::programFont());
    // The main window ends the run through its Exit entry or its close box.
    QApplication::setQuitOnLastWindowClosed(false);
    app::Startup startup([](int status) { QCoreApplication::exit(status); });
    if (const int status = startup.start(QCoreApplication::applicationDirPath()))
        return status;
    return QApplication::exec();
}
