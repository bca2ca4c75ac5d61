// Draws the program's icon from its emblem, for the desktop's menu.
//
//   varneth-icon PATH.png SIZE

#include "ui/emblem.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Drawn without any display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = args.size() == 3;
    const int size = ok ? args[2].toInt(&ok) : 0;
    if (!ok || size < 16 || size > 1024) {
        QTextStream(stderr) << "usage: varneth-icon PATH.png SIZE (16 to 1024)\n";
        return 2;
    }
    if (!ui::emblemIcon(size).save(args[1], "PNG")) {
        QTextStream(stderr) << "varneth-icon: cannot write " << args[1] << "\n";
        return 1;
    }
    return 0;
}
