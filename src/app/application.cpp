#include "app/application.h"

#include "data/connection.h"
#include "ui/messagebox.h"

#include <QWidget>

namespace app {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Error &e) {
        ui::MessageBox::information(QApplication::activeWindow(), e.source + QStringLiteral(": ") + e.description);
        return true;
    }
}

} // namespace app
