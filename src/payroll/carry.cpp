#include "payroll/carry.h"

#include "data/formats.h"
#include "data/records.h"
#include "payroll/itemrules.h"
#include "tax/insurance.h"
#include "tax/laws.h"

namespace payroll {

namespace {

// A stored amount as the text a panel's box would hold.
QString boxText(const db::Rowset &r, const QString &column)
{
    return r.field(column).isNull() ? QString() : fmt::plainDecimal(r.number(column));
}

} // namespace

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
    const QString freeSection = tax::ordinaryFreeSection(tax::lawFor(year, month));
    db::Transaction all(c);
    for (const QString &employee : plan.employees) {
        const db::MonthKey previous{employee, fmt::twoDigits(month - 1), yearText};
        const db::MonthKey key{employee, fmt::twoDigits(month), yearText};
        db::Rowset master = db::findEmployee(c, employee);
        items::ItemInput in;
        in.employee = employee;
        in.month = QString::number(month);
        in.year = yearText;
        in.basicSalary = boxText(master, QStringLiteral("basic_sal"));
        in.basicRate = boxText(master, QStringLiteral("basic_insureance_percent"));
        in.variableRate = boxText(master, QStringLiteral("var_insureance_percent"));
        in.sector = master.text(QStringLiteral("sector"));
        master.close();

        // Revenues first: the variable insurance is capped by the month's
        // variable wages.
        double revenue = 0;
        double deductions = tax::kFixedDeduction;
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
                const items::AddResult added = isRevenue ? items::addRevenue(c, items::Level::Employer, i18n::Lang::English, in)
                                                         : items::addDeduction(c, in);
                if (!added.ok()) {
                    ++result.itemsLeftOut;
                    continue;
                }
                const double stored = fmt::number(added.cappedAmount.value_or(itemAmount));
                (isRevenue ? revenue : deductions) += fmt::number(fmt::amount00(stored));
            }
        }

        db::Rowset before = db::findMonth(c, previous);
        const QVariantList seven{fmt::oneDigit(before.text(QStringLiteral("carenccy"))),
                                 fmt::amount00(revenue),
                                 fmt::amount00(deductions),
                                 fmt::amount00(before.number(QStringLiteral("actual_payed"))),
                                 fmt::amount00(before.number(QStringLiteral("profit_share"))),
                                 freeSection,
                                 fmt::amount00(fmt::number(in.basicSalary))};
        before.close();
        db::insertMonthSeven(c, key, seven);
        tax::writeInsurance(c, key.employee, key.month, key.year, tax::InsuranceWrite::Insert);
        ++result.created;
        if (progress)
            progress(result.created, total);
    }
    all.commit();
    return result;
}

} // namespace payroll
