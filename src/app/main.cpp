#include "app/application.h"
#include "app/startup.h"
#include "ui/emblem.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

int main(int argc, char *argv[])
{
    app::Application a(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varneth"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ui::emblemIcon(256))));
    // A face with Latin and Arabic letters; Qt takes the Arabic glyphs from
    // its Arabic twin where needed.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans"), 9));
    // The main window ends the run through its Exit entry or its close box.
    QApplication::setQuitOnLastWindowClosed(false);
    app::Startup startup([](int status) { QCoreApplication::exit(status); });
    if (const int status = startup.start(QCoreApplication::applicationDirPath()))
        return status;
    return QApplication::exec();
}
