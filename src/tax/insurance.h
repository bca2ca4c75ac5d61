#pragma once
// The insurance record of a month (table Insurance): a copy of the month's
// deduction items 01 (insurance on basic pay) and 02 (insurance on variable
// pay), written whenever the monthly salary record is stored or rewritten, at
// employee level and at employer level alike. The amounts are copied as
// stored; the caps were applied when the items were added.

#include "data/connection.h"

#include <QString>

namespace tax {

enum class InsuranceWrite {
    Insert, // the monthly record is saved: the month's insurance record, new
    Update, // the monthly record is rewritten: rewrite the insurance record
};

// Writes the insurance record of the employee, month and year (texts in any
// form the fields give: "7", "2", "2008" are padded to "00007", "02",
// "2008"). Update rewrites the record and inserts it when it is missing: an
// update that wrote nothing would leave the year's paid variable insurance
// short for every later month of the year. Insert replaces a record of the
// month that is there already (left by an earlier version or an outside
// edit), so that exactly one record of the month stands. Runs inside the
// caller's transaction, if any.
void writeInsurance(db::Connection &c, const QString &employee, const QString &month, const QString &year,
                    InsuranceWrite mode);

// The variable-pay insurance already paid in the year: the sum of
// var_insurance_amt over the employee's insurance records of the year (0 when
// there is none).
double paidVariableInsurance(db::Connection &c, const QString &employee, const QString &year);

} // namespace tax
