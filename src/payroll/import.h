#pragma once
// A month's items imported for a whole employer from a file's lines (see
// importfile.h): every line goes through the item rules as the employer
// panel's add does, revenues before deductions whatever the file's order
// (the variable insurance is capped by the month's variable wages); an
// insurance deduction is stored capped, as on the panel. Then, for every
// employee of the file, the monthly record and its insurance record are
// written as the employer level writes them.
//
// All or nothing: one refused line refuses the file and nothing is written.
// No widgets here.

#include "data/connection.h"
#include "payroll/importfile.h"

#include <QList>
#include <QString>

#include <functional>

namespace payroll {

struct ImportRefusal {
    int row = 0;
    i18n::Message reason;
};

struct ImportResult {
    int items = 0;
    int employees = 0;
    QList<ImportRefusal> refused; // in row order; nothing was written when any
    bool ok() const { return refused.isEmpty(); }
};

// Called before the first line with (0, total) and after each line and each
// employee written.
using ImportProgress = std::function<void(int done, int total)>;

// Imports the lines into the month (1 to 12) of the year in one transaction.
// A failing statement throws db::Error, nothing written.
ImportResult importMonth(db::Connection &c, const QList<ImportLine> &lines, int month, int year,
                         const ImportProgress &progress = {});

// "line 4: employee 00009 is not on file", in English unless `lang` says.
QString refusalLine(const ImportRefusal &r, i18n::Lang lang = i18n::Lang::English);

} // namespace payroll
