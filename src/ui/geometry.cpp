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

} // namespace ui
