#include "ui/geometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui {

QRect pxRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QRect placed(const QRect &r, int parentWidth, i18n::Lang lang)
{
    if (lang == i18n::Lang::English)
        return r;
    return QRect(parentWidth - r.x() - r.width(), r.y(), r.width(), r.height());
}

const QCursor &handCursor()
{
    static const QCursor cursor = [] {
        // A pointing hand in the dark blue of the menu strip.
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath hand;
        hand.addRoundedRect(QRectF(9, 1, 6, 17), 3, 3);   // index finger
        hand.addRoundedRect(QRectF(8, 13, 17, 15), 4, 4); // palm and folded fingers
        hand.addRoundedRect(QRectF(3, 14, 7, 10), 3, 3);  // thumb
        hand.setFillRule(Qt::WindingFill);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(0, 0, 128));
        p.drawPath(hand.simplified());
        p.end();
        return QCursor(pm, 12, 1);
    }();
    return cursor;
}

QPixmap emblem(int w, int h, const QColor &colour)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    const QPointF c(w / 2.0, h / 2.0);
    const double r = std::min(w, h) / 2.0 - 4;
    p.drawEllipse(c, r, r);
    p.drawLine(QPointF(c.x(), c.y() - r * 0.6), QPointF(c.x(), c.y() + r * 0.55));
    p.drawLine(QPointF(c.x() - r * 0.6, c.y() - r * 0.35), QPointF(c.x() + r * 0.6, c.y() - r * 0.35));
    for (int side : {-1, 1}) {
        const QPointF top(c.x() + side * r * 0.6, c.y() - r * 0.35);
        p.drawLine(top, top + QPointF(-r * 0.2, r * 0.45));
        p.drawLine(top, top + QPointF(r * 0.2, r * 0.45));
        p.drawArc(QRectF(top.x() - r * 0.22, top.y() + r * 0.25, r * 0.44, r * 0.4), 180 * 16, 180 * 16);
    }
    p.drawLine(QPointF(c.x() - r * 0.3, c.y() + r * 0.55), QPointF(c.x() + r * 0.3, c.y() + r * 0.55));
    return pm;
}

} // namespace ui
