#include "payroll/itemgrid.h"

#include "data/formats.h"
#include "ui/geometry.h"
#include "ui/grid.h"

#include <QComboBox>
#include <QLineEdit>

namespace payroll {

namespace {

// Writes a data row into the trailing empty row and adds a new empty one.
void appendRow(ui::Grid *grid, const QString &item, const QString &amount)
{
    const int row = grid->rowCount() - 1;
    grid->setCell(row, 0, QString::number(row));
    grid->setCell(row, 1, item);
    grid->setCell(row, 2, amount);
    grid->setRowCount(grid->rowCount() + 1);
}

} // namespace

void fillItemGrid(ui::Grid *grid, QLineEdit *total, db::TypeKind kind, bool english, const db::MonthKey &key,
                  double start)
{
    const bool revenue = kind == db::TypeKind::Revenue;
    const QString code = QLatin1String(revenue ? "erad_code" : "este_code");
    const QString name = QLatin1String(revenue ? "erad_name" : "esteq_name");
    const QString amount = QLatin1String(revenue ? "erad_amt" : "este_amt");
    double sum = start;
    db::Rowset r = db::itemsWithNames(db::Connection::app(), kind, english, key);
    for (; !r.atEnd(); r.next()) {
        const QString text = r.field(amount).isNull() ? QStringLiteral("0.00") : r.text(amount);
        // A type the window's catalogue does not name shows by its code.
        const QString named = r.text(name);
        appendRow(grid, named.isEmpty() ? r.text(code) : r.text(code) + QLatin1Char('-') + named, text);
        sum += fmt::number(text);
    }
    r.close();
    total->setText(fmt::amount00(sum));
}

int itemGridWidth(const ui::Grid *grid)
{
    int width = 2 * grid->frameWidth();
    for (int twips : kItemColumnTwips)
        width += ui::px(twips);
    return width;
}

bool appendItemRow(ui::Grid *grid, const QComboBox *type, const QLineEdit *amount)
{
    if (type->currentIndex() < 0 || amount->text().isEmpty())
        return false;
    appendRow(grid, type->currentText(), fmt::amount0(fmt::number(amount->text())));
    return true;
}

bool selectItemRow(const ui::Grid *grid, int row, GridSelection &selection)
{
    if (row < 1 || row > grid->rowCount() - 2)
        return false;
    selection.code = fmt::twoDigits(grid->cell(row, 1).left(2));
    selection.selected = true;
    return true;
}

} // namespace payroll
