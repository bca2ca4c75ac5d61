#pragma once
// The program's application object. A database statement that fails inside
// a command with no handling of its own reaches the clerk as the engine's
// message; the program goes on with the next command.

#include <QApplication>

namespace app {

class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace app
