#pragma once
// A month of a whole employer made from the month before: for every employee
// with a monthly record of the previous month of the year who has not left
// and has no record of the month yet, the previous month's items go through
// the item rules (the caps of the insurance items apply again, an item the
// rules refuse is left out) and the monthly record and its insurance record
// are written as the employer level writes them, tax and exempt empty.
//
// No widgets here; the statements are in data/records.

#include "data/connection.h"
#include "data/records.h"
#include "payroll/itemrules.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace payroll {

struct ItemsCarried {
    int carried = 0;
    int leftOut = 0; // items the item rules refused (a ceiling reached), or of a type no catalogue has
};

// The type codes of either language's catalogues, read once for a carry.
struct KnownTypes {
    QSet<QString> revenue, deduction;
};
KnownTypes knownTypes(db::Connection &c);

// The items of the month `from` added again through the level's item rules,
// revenues first (the variable insurance is capped by the month's variable
// wages), to the month `in` names (its type and amount aside), which has no
// monthly record yet. An item of a type in neither catalogue is left out.
ItemsCarried carryItems(db::Connection &c, const db::MonthKey &from, items::ItemInput in, items::Level level,
                        i18n::Lang lang, const KnownTypes &known);

struct CarryPlan {
    QStringList employees; // whose month will be made, in number order
    int left = 0;          // skipped: left the employer before the month
    int entered = 0;       // skipped: the month is on file already
};

// Who a carry of the month (2 to 12) of the year would make and skip.
CarryPlan planCarry(db::Connection &c, int month, int year);

struct CarryResult {
    int created = 0;
    int itemsLeftOut = 0; // items the item rules refused (a ceiling reached), or of no catalogue's type
};

// Called before the first employee with (0, total) and after each one.
using CarryProgress = std::function<void(int done, int total)>;

// Makes the plan's months in one transaction: all of them or, when a
// statement fails, none (db::Error is thrown).
CarryResult carryMonth(db::Connection &c, const CarryPlan &plan, int month, int year,
                       const CarryProgress &progress = {});

} // namespace payroll
