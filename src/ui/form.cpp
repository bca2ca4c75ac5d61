#include "ui/form.h"

#include "ui/geometry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace ui {

Panel::Panel(const QString &objectName, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    setFixedWidth(px(11175));
    setFrameShape(QFrame::NoFrame);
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

} // namespace ui
