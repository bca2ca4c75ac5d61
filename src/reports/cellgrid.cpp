#include "reports/cellgrid.h"

#include "ui/geometry.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace reports {

namespace {

// A cell's label takes the fixed size of its cell: the table's layout need
// not measure its text (to fill a report's cells stays quick).
class CellLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
    bool hasHeightForWidth() const override { return false; }
};

} // namespace

CellGrid::CellGrid(const QList<int> &columnTwips, QWidget *parent) : QWidget(parent), m_columns(int(columnTwips.size()))
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(1, 0, 1, 1);
    m_grid->setSpacing(0);
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
    for (int c = 0; c < m_columns; ++c) {
        m_widths << ui::px(columnTwips[c]);
        m_grid->setColumnMinimumWidth(c, m_widths[c]);
    }
}

void CellGrid::addRow(int row, int heightTwips)
{
    m_heights.insert(row, ui::px(heightTwips));
    m_grid->setRowMinimumHeight(row, ui::px(heightTwips));
    update();
}

void CellGrid::removeRows(int from, int to)
{
    for (int r = from; r < to; ++r) {
        for (int c = 0; c < m_columns; ++c)
            if (QLayoutItem *item = m_grid->itemAtPosition(r, c)) {
                QWidget *w = item->widget();
                m_grid->removeItem(item);
                delete item;
                delete w;
            }
        m_grid->setRowMinimumHeight(r, 0);
        m_heights.remove(r);
    }
    m_grid->invalidate();
    update();
}

QLabel *CellGrid::addCell(int row, int column, const QString &name, const QString &text)
{
    auto *l = new CellLabel(text, this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setContentsMargins(3, 0, 3, 0);
    l->setFixedSize(m_widths[column], m_heights.value(row, ui::px(400)));
    m_grid->addWidget(l, row, column);
    return l;
}

void CellGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    for (auto it = m_heights.cbegin(); it != m_heights.cend(); ++it)
        for (int c = 0; c < m_columns; ++c)
            // The layout gives the cells left to right; a right-to-left
            // table shows them mirrored.
            p.drawRect(QStyle::visualRect(layoutDirection(), rect(), m_grid->cellRect(it.key(), c)));
}

} // namespace reports
