#include "ui/emblem.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ui {

namespace {

const QColor kYellow(255, 255, 128);
const QColor kStripBlue(0, 0, 128);

void paintEmblem(QPainter &p, const QRectF &area, const QColor &colour, qreal pen)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, pen));
    p.setBrush(Qt::NoBrush);
    const QPointF c = area.center();
    const double r = std::min(area.width(), area.height()) / 2.0 - 2 * pen;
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
}

} // namespace

QPixmap emblem(int width, int height, const QColor &colour)
{
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintEmblem(p, QRectF(0, 0, width, height), colour, 2);
    return pm;
}

QImage emblemIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, size, size);
    QPainterPath ground;
    ground.addRoundedRect(square.adjusted(1, 1, -1, -1), size * 0.18, size * 0.18);
    p.fillPath(ground, kStripBlue);
    paintEmblem(p, square.adjusted(size * 0.1, size * 0.1, -size * 0.1, -size * 0.1), kYellow,
                std::max(2.0, size / 40.0));
    return image;
}

} // namespace ui
