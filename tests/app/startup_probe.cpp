// A copy of the program's start that records its messages instead of
// showing them, for the tests that start two real processes.
//
//   startup_probe PROGRAM_FOLDER
//
// Prints "message: <text>" for every message shown, "splash" when the splash
// is up, and exits with the start-up status.

#include "app/startup.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication a(argc, argv);
    ui::MessageBox::setRecording(true);
    app::Startup startup([](int) {});
    const int status = startup.start(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString &m : ui::MessageBox::shown())
        out << "message: " << m << "\n";
    if (startup.splash() && startup.splash()->isVisible())
        out << "splash\n";
    return status;
}
