#pragma once
// The reading behind the totals report: the totals of every employee over a
// range of months, one line per employee in ascending employee number.
//
// Revenues are the basic salary of every monthly record in the range plus
// the employee's revenue items of those months without the basic-pay code
// "00": the items of a month that has no monthly record are left out, as are
// its deductions, amounts paid and tax.
// Every figure is added up in whole cents (each stored amount rounded by the
// engine), so a sum is exact and does not depend on the order in which the
// rows are read: both readers below give the same lines.

#include "data/connection.h"

#include <QString>

#include <functional>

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
    // The four figures in whole cents, for adding lines up exactly.
    long long cents[4] = {};
};

// The grand totals of lines, added up in whole cents.
class TotalsSum {
public:
    void add(const TotalsLine &line);
    // The four figures as the lines show theirs; the texts only.
    TotalsLine shown() const;

private:
    long long m_cents[4] = {};
};

// The lines of the months `fromMonth` to `toMonth` (two digits each,
// inclusive) of `year` (four digits), as they are read: the groups stream
// from the key indexes and each group's revenue items are looked up by key,
// so the first page is there before the rest of the year has been summed.
// On a server the lines come in pages of employees, each page one statement
// that sums the page's groups and their revenue items.
class TotalsReader {
public:
    TotalsReader(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year);

    bool atEnd() const { return m_groups.atEnd(); }
    // The line of the current employee; moves on to the next.
    TotalsLine next();

private:
    void nextPage(const QString &after);

    Connection &m_c;
    Rowset m_groups;
    Statement m_revenue;
    QVariantList m_range;
    int m_pageRows = 0; // lines read of the server's current page
};

// The same lines, all of them, for writing out the whole range: one pass in
// table order over the monthly records and one over the revenue items of
// the range, then the employees in key order. Stops when `line` returns
// false. Runs on the engine's C interface, since it steps through every
// monthly record and item of the range; on a server the sums are made there,
// in one statement.
void readAllTotals(Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year,
                   const std::function<bool(const TotalsLine &)> &line);

} // namespace db
