#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication a(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varneth"));
    // The main window ends the run through its Exit entry only.
    QApplication::setQuitOnLastWindowClosed(false);
    app::Startup startup([](int status) { QCoreApplication::exit(status); });
    if (const int status = startup.start(QCoreApplication::applicationDirPath()))
        return status;
    return QApplication::exec();
}
