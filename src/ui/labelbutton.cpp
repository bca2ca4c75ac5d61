#include "ui/labelbutton.h"

#include "ui/geometry.h"

#include <QMouseEvent>

namespace ui {

LabelButton::LabelButton(const QString &objectName, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setObjectName(objectName);
    setCursor(handCursor());
}

void LabelButton::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void LabelButton::mouseReleaseEvent(QMouseEvent *e)
{
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    e->accept();
    if (click && isEnabled())
        Q_EMIT clicked();
}

} // namespace ui
