#pragma once
// The totals report of a range of months as a CSV file for spreadsheet
// programs: UTF-8 with a byte-order mark (so the Arabic names show), a header
// line of the report's column captions in the language, then one line per
// employee with the report's columns and figures in full, the employee
// number beside the serial as the second column.

#include "i18n/texts.h"

#include <QString>

#include <functional>

class QIODevice;

namespace db {
class Connection;
}

namespace reports {

// Writes the lines of the months `fromMonth` to `toMonth` (two digits) of
// `year` (four digits). After each line `written` (when given) is told how
// many lines are written; its false stops the writing. Returns false when the
// device refused the writing or the writing was stopped; a failing statement
// throws db::Error.
bool writeTotalsCsv(QIODevice &out, db::Connection &c, const QString &fromMonth, const QString &toMonth,
                    const QString &year, i18n::Lang lang, const std::function<bool(long long)> &written = {});

// The number of lines of the range: the employees with a monthly record in
// it, one line each in the report and in its CSV.
long long totalsLineCount(db::Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year);

// What a CSV cell holds.
enum class CsvCell {
    Text,
    // A figure as the report writes it (a count, an employee number, an
    // amount): digits, perhaps a minus sign first and a decimal point.
    Figure,
};

// One CSV field. A cell a spreadsheet would run as a formula, one that
// begins with =, +, -, @, a tab or a carriage return, gets an apostrophe
// first, so that it shows as the text it is; a figure cell that holds a
// figure (-12.5) is left as it is. The field is quoted when it holds a
// comma, a quote, a line break or blanks at its ends; quotes inside doubled.
QString csvField(const QString &text, CsvCell cell = CsvCell::Text);

} // namespace reports
