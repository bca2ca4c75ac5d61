#pragma once
// Every message of the program goes through here. In the program it shows a
// standard modal box over the window, in the window's direction, wide enough
// for its title and with no minimise or maximise box; tests switch on
// recording, read the texts shown and set the answers, so no modal loop
// blocks them.

#include <QString>
#include <QStringList>

#include <memory>

class QMessageBox;
class QWidget;

namespace ui {

class MessageBox {
public:
    enum Answer { Ok, Yes, No, Cancel };
    enum class Kind { Information, Question, Confirmation };

    // A message with a single OK button.
    static void information(QWidget *parent, const QString &text);
    // A question with Yes, No and Cancel; the title is the window's unless
    // one is given. Enter gives `byDefault` (Yes, No or Cancel).
    static Answer question(QWidget *parent, const QString &text, const QString &title = QString(),
                           Answer byDefault = Yes);

    // A question with Yes and No, No the default button: true on Yes. For a
    // command that cannot be undone.
    static bool confirm(QWidget *parent, const QString &text);

    // The box a message (OK), a question (Yes, No and Cancel) or a
    // confirmation (Yes and No, No the default) shows, built and not yet
    // shown; the title is the window's unless one is given.
    static std::unique_ptr<QMessageBox> build(QWidget *parent, const QString &text, Kind kind = Kind::Information,
                                              const QString &title = QString());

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
