#pragma once
// The grid of the item and catalogue lists: three columns, a header row 0
// and a fixed serial-number column 0, a row count that includes the header
// and the trailing empty row, column widths in twips and centred cells.

#include <QTableWidget>

namespace ui {

class Grid : public QTableWidget {
    Q_OBJECT
public:
    Grid(const QString &objectName, QWidget *parent = nullptr);

    void setRowCount(int rows);
    int rowCount() const { return QTableWidget::rowCount(); }
    void setColumnWidthTwips(int column, int twips);
    int columnWidthTwips(int column) const;

    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const;

Q_SIGNALS:
    // A click on a row (the header row is 0).
    void rowClicked(int row);

private:
    void style(int row, int column, QTableWidgetItem *item) const;
    QHash<int, int> m_twips;
};

} // namespace ui
