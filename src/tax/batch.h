#pragma once
// The employer batch run: the month's tax of every employee that has a
// monthly salary record of the month, with the same rules as the
// employee-level computation, written straight into the stored records.
//
// The month is computed under the version of the law in force for it
// (tax/laws.h). For each employee of kinds 0, 1 and 2 the run writes
// emp_sal.exempt (the exemption carried out) and emp_sal.tax; under the 2005
// rules also the month's slices row (inserted or rewritten). Flat-rate kinds
// get only emp_sal.tax. Under the 2005 rules the months of a year are linked
// only through what is stored: the previous month's exempt and slices row, so
// they are computed in calendar order. Under the later versions nothing is
// carried: exempt is written as 0 and no slices row is written.
//
// On a PostgreSQL server the month is read and written whole, in one
// transaction; only one run of a month goes at a time (a second is refused at
// once, `busy`), and a failure keeps nothing.
//
// In a file the run is one transaction with a savepoint per employee, in employee-number
// order. When an employee fails, its writes are undone, the employees before
// it keep their results and the run stops there. A run that goes through
// every employee of a month with records is recorded as the month's last run
// (data/monthstate.h) in the same transaction: one statement clears the
// month's changes, one records the run.

#include "data/connection.h"

#include <QString>

#include <functional>
#include <optional>

namespace tax {

struct BatchFailure {
    QString employee; // five digits; empty when the run failed outside an employee
    db::Error error;
};

struct BatchResult {
    int computed = 0;     // employees whose results were written and kept
    int selected = 0;     // employees with a monthly record of the month
    std::optional<BatchFailure> failure;
    // Refused at once: another run of the month holds it (on a server).
    bool busy = false;
    bool ok() const { return !failure.has_value(); }
};

// Called before the first employee with (0, total) and after each employee.
using BatchProgress = std::function<void(int done, int total)>;

// Runs the month (1 to 12) of the year (1 to 9999) on the connection. Database
// failures are returned in the result, never thrown; a month or year out of
// range is a programming error (std::invalid_argument).
BatchResult calculate_dist_total_tax(db::Connection &c, int month, int year, const BatchProgress &progress = {});

} // namespace tax
