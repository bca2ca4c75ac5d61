#include "ui/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionProgressBar>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {

// Room on the title bar besides the title: its icon, close box and margins.
constexpr int kTitleBarRoom = 120;
// A progress dialog is at least this wide, so that its bar reads well.
constexpr int kProgressWidth = 360;
// The progress dialog is brought up to date at most this often, so that a
// large piece of work does not spend its time repainting.
constexpr qint64 kStepMs = 50;
// How long the dialog waits for the window system to show it.
constexpr qint64 kExposeWaitMs = 300;

// Keeps a progress dialog of work that cannot be stopped on the screen: its
// close box and Escape do nothing.
class Unclosable : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        return e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape;
    }
};

// The program's style for a progress bar: a bar filled from the right (in a
// right-to-left window) gets its percentage drawn here, dark on the empty
// part and light on the filled part, as a bar filled from the left has it.
// Fusion draws it the other way round there, so that 0 % cannot be seen.
class BarStyle : public QProxyStyle {
public:
    BarStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) { setParent(qApp); }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option);
        const bool fromRight = bar && (bar->direction == Qt::RightToLeft) != bar->invertedAppearance;
        if (element != CE_ProgressBarLabel || !fromRight || !(bar->state & State_Horizontal)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QRect r = bar->rect;
        const qint64 steps = std::max<qint64>(1, qint64(bar->maximum) - bar->minimum);
        const int filled = int(std::clamp<qint64>(qint64(bar->progress) - bar->minimum, 0, steps) * r.width() / steps);
        const QRect done(r.right() - filled + 1, r.top(), filled, r.height());
        painter->save();
        for (const bool inDone : {false, true}) {
            painter->setClipRegion(inDone ? QRegion(done) : QRegion(r).subtracted(done));
            painter->setPen(bar->palette.color(inDone ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(r, Qt::AlignCenter, bar->text);
        }
        painter->restore();
    }
};

} // namespace

Qt::WindowFlags dialogFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

int titleBarWidth(const QWidget &window)
{
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarRoom;
}

Progress::Progress(QWidget *window, const QString &name, const QString &title, const QString &label,
                   const QString &cancel)
    : m_dialog(std::make_unique<QProgressDialog>(label, QString(), 0, 1, window, dialogFlags()))
{
    QProgressDialog &d = *m_dialog;
    d.setObjectName(name);
    d.setWindowTitle(title);
    d.setWindowModality(Qt::WindowModal);
    // A window of its own: it takes the window's direction explicitly.
    d.setLayoutDirection(window->layoutDirection());
    d.setAutoClose(false);
    d.setAutoReset(false);
    if (cancel.isEmpty()) {
        d.installEventFilter(new Unclosable(&d));
    } else {
        d.setCancelButtonText(cancel);
        // Escape rejects the dialog: the work stops as on Cancel.
        QObject::connect(&d, &QDialog::rejected, &d, &QProgressDialog::cancel);
    }
    static BarStyle *const barStyle = new BarStyle;
    d.findChild<QProgressBar *>()->setStyle(barStyle);
    // Whole and of one size: the window system draws no resize handle.
    const QSize hint = d.sizeHint();
    d.setFixedSize(std::max({hint.width(), kProgressWidth, titleBarWidth(d)}), hint.height());
}

Progress::~Progress() = default;

void Progress::start(int total)
{
    QProgressDialog &d = *m_dialog;
    d.setMaximum(std::max(total, 1));
    d.setValue(0);
    m_wasActive = QApplication::activeWindow();
    d.show();
    QElapsedTimer shown;
    shown.start();
    while (!d.windowHandle()->isExposed() && shown.elapsed() < kExposeWaitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    m_shown.start();
}

void Progress::setTotal(int total)
{
    m_dialog->setMaximum(std::max(total, 1));
    show(0);
}

void Progress::finish()
{
    m_dialog->hide();
    // Not every window system gives the activation back by itself.
    if (m_wasActive)
        m_wasActive->activateWindow();
}

bool Progress::step(int done)
{
    if (done < m_dialog->maximum() && m_shown.elapsed() < kStepMs)
        return !cancelled();
    show(done);
    return !cancelled();
}

bool Progress::cancelled() const
{
    return m_dialog->wasCanceled();
}

void Progress::show(int done)
{
    m_dialog->setValue(done);
    // The windows repaint; the dialog refuses the clerk's clicks on them.
    QApplication::processEvents();
    m_shown.restart();
}

} // namespace ui
