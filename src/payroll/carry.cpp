#include "payroll/carry.h"

#include "data/formats.h"
#include "data/records.h"
#include "payroll/employermonth.h"
#include "payroll/itemrules.h"

namespace payroll {

KnownTypes knownTypes(db::Connection &c)
{
    return {db::knownTypeCodes(c, db::TypeKind::Revenue), db::knownTypeCodes(c, db::TypeKind::Deduction)};
}

ItemsCarried carryItems(db::Connection &c, const db::MonthKey &from, items::ItemInput in, items::Level level,
                        i18n::Lang lang, const KnownTypes &known)
{
    ItemsCarried n;
    in.noRecordYet = true;
    for (const db::TypeKind kind : {db::TypeKind::Revenue, db::TypeKind::Deduction}) {
        const bool revenue = kind == db::TypeKind::Revenue;
        const QSet<QString> &codes = revenue ? known.revenue : known.deduction;
        QList<std::pair<QString, QString>> earlier;
        for (db::Rowset r = db::itemsWithNames(c, kind, true, from); !r.atEnd(); r.next())
            earlier.append({r.text(revenue ? QStringLiteral("erad_code") : QStringLiteral("este_code")),
                            boxText(r, revenue ? QStringLiteral("erad_amt") : QStringLiteral("este_amt"))});
        for (const auto &[code, amount] : earlier) {
            if (!codes.contains(code)) {
                ++n.leftOut;
                continue;
            }
            in.type = code;
            in.amount = amount;
            const items::AddResult r = revenue ? items::addRevenue(c, level, lang, in) : items::addDeduction(c, in);
            ++(r.ok() ? n.carried : n.leftOut);
        }
    }
    return n;
}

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
    const KnownTypes known = knownTypes(c);
    db::Transaction all(c);
    for (const QString &employee : plan.employees) {
        const db::MonthKey previous{employee, fmt::twoDigits(month - 1), yearText};
        const db::MonthKey key{employee, fmt::twoDigits(month), yearText};
        result.itemsLeftOut +=
            carryItems(c, previous, employerItemInput(c, key), items::Level::Employer, i18n::Lang::English, known)
                .leftOut;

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
