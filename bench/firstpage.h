#pragma once
// The totals report window started for January to December 2008, up to the
// first page on the screen (the page question answered as the caller set
// it): its seconds. Shared by the benchmarks that time it on a file and on a
// server.

#include "employer.h"

#include "reports/totalsreport.h"
#include "ui/messagebox.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

namespace bench {

inline double firstPage(reports::TotalsReport &w)
{
    for (const char *name : {"txt_day_from", "txt_month_from", "txt_day_to", "txt_month_to", "txt_year_from"})
        if (!w.findChild<QLineEdit *>(QString::fromLatin1(name)))
            die(QStringLiteral("no field %1").arg(QLatin1String(name)));
    w.prefill(1, 12, 2008);
    ui::MessageBox::clearShown();
    QElapsedTimer t;
    t.start();
    w.Fill_Report();
    const double secs = t.nsecsElapsed() / 1e9;
    if (ui::MessageBox::shown().size() != 1 || w.cell(14, 0)->text() != QLatin1String("15"))
        die(QStringLiteral("the first page did not come: %1").arg(ui::MessageBox::shown().join(QLatin1Char('|'))));
    return secs;
}

} // namespace bench
