#pragma once
// An employee's monthly record and insurance record as the employer level
// writes them, made from the month's items as stored: written by a month
// carried from the month before and by a month imported from a file.
//
// No widgets here; the statements are in data/records.

#include "data/connection.h"
#include "data/records.h"
#include "payroll/itemrules.h"

#include <QString>

namespace payroll {

// An item add of the month as the employer panel makes it, the employee's
// record loaded: number, month, year, basic salary, both insurance rates and
// sector; type and amount empty.
items::ItemInput employerItemInput(db::Connection &c, const db::MonthKey &key);

// A stored amount as the text a panel's box would hold; empty when null.
QString boxText(const db::Rowset &r, const QString &column);

// The add of an item of the kind as the employer panel makes it, through the
// item rules (checks, insurance caps, the store).
items::AddResult addEmployerItem(db::Connection &c, db::TypeKind kind, const items::ItemInput &in);

// What the panel's boxes would hold besides the items' totals.
struct MonthBoxes {
    QString currency = QStringLiteral("0"); // the currency item, code first
    double paid = 0;                        // paid to private funds
    double profitShare = 0;
};

// Inserts the month's record: the revenue total and the deductions total
// (the fixed monthly exemption with the deduction items) of the items on
// file, the boxes, the general exemption of the law in force and the basic
// salary of the employee's record; then its insurance record. Exempt and tax
// stay empty for the batch run. Runs inside the caller's transaction.
void insertEmployerMonth(db::Connection &c, const db::MonthKey &key, const MonthBoxes &boxes);

} // namespace payroll
