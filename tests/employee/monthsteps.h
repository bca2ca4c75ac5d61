#pragma once
// The moves of a clerk on the month's bands of the employee-level panel (an
// item added, a grid row clicked) and the rows they leave in the database.

#include "employeewindow.h"

#include "ui/grid.h"

#include <QAbstractItemView>

namespace employeetest {

// The employee every month test works with: number 00007, April 2008.
inline const QString kNumber = QStringLiteral("00007");
inline const QString kMonth = QStringLiteral("04");
inline const QString kYear = QStringLiteral("2008");

inline QString typeList(bool revenue)
{
    return revenue ? QStringLiteral("cmb_erad_type") : QStringLiteral("cmb_esteqta3_type");
}

// Chooses the type of the code, types the amount and clicks the add command.
inline void addItem(const EmployeeWindow &w, bool revenue, const QString &code, const QString &amount)
{
    w.choose(typeList(revenue), code + QStringLiteral(" - "));
    w.type(revenue ? QStringLiteral("txt_erad_amount") : QStringLiteral("txt_esteqta3_amount"), amount);
    w.click(revenue ? QStringLiteral("cmd_erad_add") : QStringLiteral("cmd_esteqta3_add"));
}

// Clicks the grid row of the code, as a clerk picks the item to delete.
inline bool clickRow(const EmployeeWindow &w, const QString &grid, const QString &code)
{
    auto *g = w.get<ui::Grid>(grid);
    for (int row = 1; row < g->rowCount() - 1; ++row) {
        if (g->cell(row, 1).startsWith(code)) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, 1)).center());
            return true;
        }
    }
    return false;
}

// The codes a grid shows, in its order.
inline QStringList gridCodes(const EmployeeWindow &w, const QString &grid)
{
    auto *g = w.get<ui::Grid>(grid);
    QStringList codes;
    for (int row = 1; row < g->rowCount() - 1; ++row)
        codes << g->cell(row, 1).left(2);
    return codes;
}

// A stored item's amount in cents; -1 when the month has no item of the code.
inline qint64 itemCents(const EmployeeWindow &w, bool revenue, const QString &code, const QString &month = kMonth)
{
    const db::MonthKey key{kNumber, month, kYear};
    const QString sql = revenue ? QStringLiteral("SELECT erad_amt FROM emp_eradat WHERE emp_num = ? AND month = ? "
                                                 "AND year = ? AND erad_code = ?")
                                : QStringLiteral("SELECT este_amt FROM emp_esteqaa WHERE emp_num = ? AND month = ? "
                                                 "AND year = ? AND este_code = ?");
    db::Rowset r = w.db().query(sql, key.values() + QVariantList{code});
    return r.atEnd() ? -1 : qRound64(r.number(0) * 100);
}

inline void insertItem(const EmployeeWindow &w, bool revenue, const QString &code, const QString &amount,
                       const QString &month = kMonth)
{
    db::insertItem(w.db(), revenue ? db::TypeKind::Revenue : db::TypeKind::Deduction, {kNumber, month, kYear}, code,
                   amount);
}

// An insurance record of another month of the year.
inline void insertInsurance(const EmployeeWindow &w, const QString &month, const QString &variable)
{
    w.db().execute(QStringLiteral("INSERT INTO Insurance (emp_num, month, year, basic_insurance_amt, var_insurance_amt) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {kNumber, month, kYear, QStringLiteral("00.00"), variable});
}

inline QString focused()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

} // namespace employeetest
