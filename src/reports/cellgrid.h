#pragma once
// The ruled table of a report window: lines of cells, each cell a label
// inside a ruled box, columns of fixed widths in twips, each line of its own
// height. The rules are drawn by the table itself, so a cell whose label is
// hidden still shows its empty box. Rows that were never added take no room,
// so a line below lines that grow can sit at a high row number. In a
// right-to-left window column 0 is at the right edge.

#include <QHash>
#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace reports {

class CellGrid : public QWidget {
    Q_OBJECT
public:
    CellGrid(const QList<int> &columnTwips, QWidget *parent = nullptr);

    // Adds an empty ruled line of the given height at row `row`.
    void addRow(int row, int heightTwips);
    // Takes the rows from `from` up to `to` (not included) away, with their
    // labels.
    void removeRows(int from, int to);
    // A label in the cell, named `name`.
    QLabel *addCell(int row, int column, const QString &name, const QString &text = QString());

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QGridLayout *m_grid;
    QList<int> m_widths; // pixels
    int m_columns;
    QHash<int, int> m_heights;
};

} // namespace reports
