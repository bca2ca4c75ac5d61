#pragma once
// The item grids of both levels: filling one from the month's stored items
// with its totals box, appending the row of an item just added, and the grid
// selection a delete acts on.

#include "data/catalogues.h"
#include "data/records.h"

#include <QString>

class QComboBox;
class QLineEdit;

namespace ui {
class Grid;
}

namespace payroll {

// The widths in twips of the serial, type and amount columns.
inline constexpr int kItemColumnTwips[3] = {500, 3000, 1900};
// The width that shows the three columns whole, the frame included.
int itemGridWidth(const ui::Grid *grid);

// The month's items of a kind, joined with the catalogue of the window's
// language, written into the emptied grid in the order the engine returns
// them (serial number, code "-" name, the amount as stored or "0.00"). Their
// sum, starting at `start` (the fixed monthly exemption for deductions),
// goes into `total` formatted "00.00". An item whose code the catalogue
// lacks is neither shown nor counted.
void fillItemGrid(ui::Grid *grid, QLineEdit *total, db::TypeKind kind, bool english, const db::MonthKey &key,
                  double start);

// Appends the row of an item just added: serial number, the pick list's
// text and the amount formatted "0.00". Without a type or an amount nothing
// changes and the result is false.
bool appendItemRow(ui::Grid *grid, const QComboBox *type, const QLineEdit *amount);

// The item a delete acts on: the code of the last valid click on the grid.
struct GridSelection {
    QString code;
    bool selected = false;
};

// A click on row `row` of the grid. Only an item row is valid (not the
// header, not the trailing empty row): it sets the selection to the row's
// code and returns true; any other click leaves the selection and returns
// false (the caller shows its message).
bool selectItemRow(const ui::Grid *grid, int row, GridSelection &selection);

} // namespace payroll
