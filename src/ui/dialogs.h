#pragma once
// What the program's dialogs share: their frame, and the progress dialog of
// a long piece of work.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <Qt>

#include <memory>

class QProgressDialog;

namespace ui {

// The frame of a dialog and of the windows beside the main window: a title
// and a close box, no minimise or maximise box.
Qt::WindowFlags dialogFlags();

// The width a window needs to show its whole title on the title bar, besides
// the bar's icon, close box and margins. The title bar's font is the
// desktop's: the window's own font made bold stands for it.
int titleBarWidth(const QWidget &window);

// The progress of a long piece of work over a window: a window-modal dialog
// with the dialog frame, in the window's direction, showing its percentage
// from its first frame on (0 % until the work is measured), of a fixed size
// that shows it whole, title included. Each step brings it up to date at
// most every 50 ms and lets the windows repaint; the dialog keeps the
// clerk's clicks off the windows below meanwhile.
class Progress {
public:
    // A dialog named `name`, titled `title`, saying `label`, not shown yet;
    // with a Cancel button captioned `cancel` when that is not empty.
    // Without one, the work cannot be stopped: the close box and Escape do
    // nothing.
    Progress(QWidget *window, const QString &name, const QString &title, const QString &label,
             const QString &cancel = QString());
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // Shows the dialog, up and painted when this returns, at 0 of `total`
    // (0: the size of the work is not known yet).
    void start(int total = 0);
    // The size of the work, none of it done yet.
    void setTotal(int total);
    // `done` of the total is done. False once the clerk has cancelled (the
    // Cancel button, Escape or the close box).
    bool step(int done);
    bool cancelled() const;
    // The work is over: the dialog goes, and the window that was active
    // before it is active again.
    void finish();

    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    void show(int done);

    std::unique_ptr<QProgressDialog> m_dialog;
    QPointer<QWidget> m_wasActive;
    QElapsedTimer m_shown;
};

} // namespace ui
