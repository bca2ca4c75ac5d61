// The employee-level item grids: fill, appended rows and the selection.

#include "employee/employeepanel.h"

#include "i18n/employee_texts.h"
#include "data/formats.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>

namespace employee {

namespace tx = i18n::employee;

void EmployeePanel::connectGrids()
{
    connect(m_revenueGrid, &ui::Grid::rowClicked, this, [this](int row) { gridClicked(1, row); });
    connect(m_deductionGrid, &ui::Grid::rowClicked, this, [this](int row) { gridClicked(2, row); });
}

void EmployeePanel::fill_grid(int kind)
{
    if (kind != 1 && kind != 2)
        return;
    clear_grid(kind);
    const bool revenue = kind == 1;
    fillItemGrid(grid(kind), revenue ? m_revenueTotal : m_deductionTotal,
                 revenue ? db::TypeKind::Revenue : db::TypeKind::Deduction, !arabic(), monthKey(),
                 revenue ? 0.0 : fmt::number(QString::fromLatin1(tx::kFixedMonthlyExemption)));
    db::Connection::app().close();
}

bool EmployeePanel::add_grid_row(int kind)
{
    if (kind == 1)
        return appendItemRow(m_revenueGrid, m_revenueType, m_revenueAmount);
    return appendItemRow(m_deductionGrid, m_deductionType, m_deductionAmount);
}

void EmployeePanel::gridClicked(int kind, int row)
{
    GridSelection &selection = kind == 1 ? m_revenueSelection : m_deductionSelection;
    if (!selectItemRow(grid(kind), row, selection))
        ui::MessageBox::information(this, tx::kInvalidRecord.in(m_lang));
}

} // namespace employee
