#include "ui/grid.h"

#include "ui/geometry.h"

#include <QHeaderView>

namespace ui {

Grid::Grid(const QString &objectName, QWidget *parent) : QTableWidget(0, 3, parent)
{
    setObjectName(objectName);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    // The serial-number column is narrower than the header's default minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) { Q_EMIT rowClicked(row); });
}

void Grid::setRowCount(int rows)
{
    const int before = rowCount();
    QTableWidget::setRowCount(rows);
    for (int r = before; r < rows; ++r)
        for (int c = 0; c < columnCount(); ++c)
            setCell(r, c, QString());
}

void Grid::setColumnWidthTwips(int column, int twips)
{
    m_twips[column] = twips;
    setColumnWidth(column, px(twips));
}

int Grid::columnWidthTwips(int column) const
{
    return m_twips.value(column);
}

void Grid::style(int row, int column, QTableWidgetItem *item) const
{
    item->setTextAlignment(Qt::AlignCenter);
    // The header row and the serial-number column are fixed.
    if (row == 0 || column == 0) {
        item->setBackground(palette().button());
        item->setFlags(Qt::ItemIsEnabled);
    } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

void Grid::setCell(int row, int column, const QString &text)
{
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem();
        style(row, column, it);
        setItem(row, column, it);
    }
    it->setText(text);
}

QString Grid::cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

} // namespace ui
