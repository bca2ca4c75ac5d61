#pragma once
// The reading behind the report windows: the totals of every employee over a
// range of months, and one employee's month in detail.

#include "data/connection.h"

#include <QString>

namespace db {

// One line of the totals report, its figures as shown: plain decimal text,
// "0.00" where the sum is empty.
struct TotalsLine {
    QString employee; // five digits
    QString name;
    QString revenues;
    QString deductions;
    QString paid;
    QString tax;
};

// The totals of the monthly salary records of `year` whose month lies from
// `fromMonth` to `toMonth` (two digits each, inclusive), one line per
// employee in ascending employee number. The lines stream from the key
// indexes as they are read, so the first page is there before the rest of
// the year has been summed. Revenues are the basic salary of every monthly
// record in the range plus the employee's revenue items of the range without
// the basic-pay code "00".
class TotalsReader {
public:
    TotalsReader(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year);

    bool atEnd() const { return m_groups.atEnd(); }
    // The line of the current employee; moves on to the next.
    TotalsLine next();

private:
    Rowset m_groups;
    Statement m_revenue;
    QVariantList m_range;
};

} // namespace db
