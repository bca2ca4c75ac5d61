#include "payroll/carry.h"

#include "data/formats.h"
#include "data/records.h"
#include "payroll/employermonth.h"
#include "payroll/itemrules.h"

namespace payroll {

CarryPlan planCarry(db::Connection &c, int month, int year)
{
    CarryPlan plan;
    for (db::Rowset r = db::monthsToCarry(c, month, year); !r.atEnd(); r.next()) {
        if (r.number(QStringLiteral("entered")) != 0)
            ++plan.entered;
        else if (r.number(QStringLiteral("left_before")) != 0)
            ++plan.left;
        else
            plan.employees << r.text(QStringLiteral("emp_num"));
    }
    return plan;
}

CarryResult carryMonth(db::Connection &c, const CarryPlan &plan, int month, int year, const CarryProgress &progress)
{
    CarryResult result;
    const int total = int(plan.employees.size());
    if (progress)
        progress(0, total);
    const QString yearText = fmt::fourDigits(year);
    db::Transaction all(c);
    for (const QString &employee : plan.employees) {
        const db::MonthKey previous{employee, fmt::twoDigits(month - 1), yearText};
        const db::MonthKey key{employee, fmt::twoDigits(month), yearText};
        items::ItemInput in = employerItemInput(c, key);

        // Revenues first: the variable insurance is capped by the month's
        // variable wages.
        for (const db::TypeKind kind : {db::TypeKind::Revenue, db::TypeKind::Deduction}) {
            const bool isRevenue = kind == db::TypeKind::Revenue;
            const QString code = QLatin1String(isRevenue ? "erad_code" : "este_code");
            const QString amount = QLatin1String(isRevenue ? "erad_amt" : "este_amt");
            QList<std::pair<QString, QString>> items;
            for (db::Rowset r = db::itemsWithNames(c, kind, true, previous); !r.atEnd(); r.next())
                items.append({r.text(code), boxText(r, amount)});
            for (const auto &[itemCode, itemAmount] : items) {
                in.type = itemCode;
                in.amount = itemAmount;
                if (!addEmployerItem(c, kind, in).ok())
                    ++result.itemsLeftOut;
            }
        }

        db::Rowset before = db::findMonth(c, previous);
        const MonthBoxes boxes{before.text(QStringLiteral("carenccy")), before.number(QStringLiteral("actual_payed")),
                               before.number(QStringLiteral("profit_share"))};
        before.close();
        insertEmployerMonth(c, key, boxes);
        ++result.created;
        if (progress)
            progress(result.created, total);
    }
    all.commit();
    return result;
}

} // namespace payroll
