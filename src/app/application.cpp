#include "app/application.h"

#include "data/connection.h"
#include "ui/failure.h"
#include "ui/messagebox.h"

#include <QWidget>

namespace app {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Error &e) {
        QWidget *const window = QApplication::activeWindow();
        ui::MessageBox::information(window, ui::failureText(e, window));
        return true;
    }
}

} // namespace app
