#pragma once
// Every message of the program goes through here. In the program it shows a
// standard modal box over the window; tests switch on recording, read the
// texts shown and set the answers, so no modal loop blocks them.

#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

class MessageBox {
public:
    enum Answer { Ok, Yes, No, Cancel };

    // A message with a single OK button.
    static void information(QWidget *parent, const QString &text);
    // A question with Yes, No and Cancel; the title is the window's unless
    // one is given. Enter gives `byDefault` (Yes, No or Cancel).
    static Answer question(QWidget *parent, const QString &text, const QString &title = QString(),
                           Answer byDefault = Yes);

    // Test seam.
    static void setRecording(bool on);
    static bool recording();
    static QStringList shown();
    static QString last();
    static void clearShown();
    // The answer the next questions get while recording (Yes by default).
    static void setNextAnswer(Answer answer);
};

} // namespace ui
