#include "ui/form.h"

#include "data/formats.h"
#include "ui/geometry.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFrame>

namespace ui {

namespace {

// Keeps a text box's text shown from its start while the clerk is not in
// it: setting a text leaves the cursor, and with it the view, at its end. A
// dialog or another program over the window, or a menu over the box, does
// not take the clerk out of it: his place and selection stay, as the box
// itself keeps its selection then.
class StartShown : public QObject {
public:
    explicit StartShown(QLineEdit *box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &StartShown::update);
    }

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
            if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
                return false;
        }
        if (e->type() == QEvent::FocusOut && !m_box->hasFocus())
            m_box->setCursorPosition(0);
        if (e->type() == QEvent::FocusOut || e->type() == QEvent::Resize || e->type() == QEvent::Show)
            update();
        return false;
    }

private:
    void update()
    {
        // A text the clerk types is left where he types it.
        if (!m_box->hasFocus() && !m_box->isModified())
            m_box->setCursorPosition(0);
        QStyleOptionFrame opt;
        opt.initFrom(m_box);
        opt.rect = m_box->rect();
        opt.lineWidth = m_box->hasFrame() ? m_box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, m_box) : 0;
        const QRect contents = m_box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, m_box);
        // QLineEdit keeps two pixels free at each side of the text.
        const int room = contents.width() - m_box->textMargins().left() - m_box->textMargins().right() - 4;
        const QString text = m_box->text();
        m_box->setToolTip(m_box->fontMetrics().horizontalAdvance(text) > room ? text : QString());
    }

    QLineEdit *m_box;
};

} // namespace

Panel::Panel(const QString &objectName, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    setFixedWidth(px(11175));
    setFrameShape(QFrame::NoFrame);
}

void Panel::hideEvent(QHideEvent *e)
{
    if (!e->spontaneous())
        if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
            f->clearFocus();
    QFrame::hideEvent(e);
}

void Panel::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(70, 120, 200));
    g.setColorAt(0.55, QColor(190, 210, 240));
    g.setColorAt(1, Qt::white);
    p.fillRect(rect(), g);
    QFrame::paintEvent(e);
}

QFrame *band(QWidget *parent, const QString &objectName)
{
    auto *f = new QFrame(parent);
    f->setObjectName(objectName);
    f->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    return f;
}

QLabel *caption(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

QLineEdit *textBox(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(objectName);
    new StartShown(e);
    return e;
}

QComboBox *pickList(QWidget *parent, const QString &objectName, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

QPushButton *command(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QString chosen(const QComboBox *list)
{
    return list->currentIndex() < 0 ? QString() : list->currentText();
}

QString amount00(const QLineEdit *field)
{
    return fmt::amount00(fmt::number(field->text()));
}

QString amount0(const QLineEdit *field)
{
    return fmt::amount0(fmt::number(field->text()));
}

} // namespace ui
