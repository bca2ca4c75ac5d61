#pragma once
// The text forms in which values are written to the database and shown in
// fields, and the reading of a field's text as a number.
//
// Rounding: amounts are rounded half away from zero on the value's 15
// significant decimal digits, so 1.005 gives 1.01 and 230.0015 gives 230.00,
// as a clerk working on paper would expect.

#include "data/amounts.h" // cents(), and the amount forms in plain characters

#include <QString>

namespace fmt {

// The leading number of a text: leading blanks skipped, an optional sign,
// digits with at most one point. An empty text, or one that does not start
// with a number, is 0. A text of the form "(x)" is -x (a refund).
double number(const QString &text);

// Whether the whole text (blanks around it aside) is one number: an optional
// sign, digits and at most one point. "1.2.3", "" and "12a" are not.
bool isNumber(const QString &text);

// Key forms. A number text is written back left-padded with zeros ("7" gives
// "00007"); an empty text stays empty and a text that is not a number stays as
// typed.
QString fiveDigits(const QString &text);
QString twoDigits(const QString &text);
QString fourDigits(const QString &text);
QString fiveDigits(long long value);
QString twoDigits(long long value);
QString fourDigits(long long value);

// The code digit of a pick-list item ("2-Euro" gives "2"); empty when nothing
// is chosen.
QString oneDigit(const QString &item);

// Amounts: rounded, point as separator, no grouping.
QString amount00(double value);  // "00.00": at least two integer digits
QString amount0(double value);   // "0.00": at least one integer digit
QString amount000(double value); // "00.000": three decimals, as the item totals use

// Reformats a field's text as "00.00"; empty stays empty, a text that is not
// a number stays as typed.
QString reformatAmount(const QString &text);

// Up to 15 significant digits, no trailing zeros, no exponent, no rounding
// beyond the 15th digit: 5000 / 7 gives "714.285714285714", 12 * 416.66 gives
// "4999.92", 625 gives "625".
QString plainDecimal(double value);

// A percentage as it is stored: its plain decimal text ("13.5", "14", "0").
QString percentage(double value);

// A name as it is stored: leading and trailing blanks removed.
QString name(const QString &text);

} // namespace fmt
