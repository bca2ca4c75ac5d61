#include "payroll/import.h"

#include "data/catalogues.h"
#include "data/formats.h"
#include "data/records.h"
#include "payroll/employermonth.h"
#include "payroll/itemrules.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace payroll {

namespace {

using items::Refusal;

QString kindWord(db::TypeKind kind)
{
    return QLatin1String(kind == db::TypeKind::Revenue ? "revenue" : "deduction");
}

// Why the item rules refused an item, as the file's reader needs it.
QString refusalReason(Refusal r, const ImportLine &l, const items::ItemInput &in)
{
    switch (r) {
    case Refusal::NoAmount:
        return QStringLiteral("the amount is 0");
    case Refusal::BasicPayNotBelowSalary:
        return QStringLiteral("the basic pay %1 is not below the basic salary %2 of employee %3")
            .arg(l.amount, in.basicSalary.isEmpty() ? QStringLiteral("0") : in.basicSalary, l.employee);
    case Refusal::NoBasicRate:
        return QStringLiteral("employee %1 has no basic-pay insurance percentage").arg(l.employee);
    case Refusal::NoBasicSalary:
        return QStringLiteral("employee %1 has no basic salary").arg(l.employee);
    case Refusal::NoVariableRate:
        return QStringLiteral("employee %1 has no variable-pay insurance percentage").arg(l.employee);
    case Refusal::NoVariableWages:
        return QStringLiteral("employee %1 has no variable wages in the month for the deduction 02").arg(l.employee);
    case Refusal::InsurancePaid:
        return QStringLiteral("employee %1 has paid the year's variable-pay insurance in full").arg(l.employee);
    case Refusal::StampDutyNotPublic:
        return QStringLiteral("the deduction 07 is for the public sector only, not for employee %1").arg(l.employee);
    case Refusal::Duplicate:
        return QStringLiteral("the %1 %2 of employee %3 is on file for the month already")
            .arg(kindWord(*l.kind), l.code, l.employee);
    default:
        return QStringLiteral("the item rules refuse the item");
    }
}

struct Employee {
    bool onFile = false;
    bool monthOnFile = false;
};

} // namespace

QString refusalLine(const ImportRefusal &r)
{
    return QStringLiteral("line %1: %2").arg(r.row).arg(r.reason);
}

ImportResult importMonth(db::Connection &c, const QList<ImportLine> &lines, int month, int year)
{
    ImportResult result;
    const auto refuse = [&](const ImportLine &l, const QString &reason) { result.refused.append({l.row, reason}); };
    const QString monthText = fmt::twoDigits(month);
    const QString yearText = fmt::fourDigits(year);

    QSet<QString> codes[2];
    for (const db::TypeKind kind : {db::TypeKind::Revenue, db::TypeKind::Deduction})
        for (const QString &item : db::typeListItems(c, kind, true))
            codes[int(kind)] << items::typeCode(item);

    db::Transaction all(c);
    QMap<QString, Employee> employees; // by number: written in number order
    QHash<QString, int> seen;          // kind, employee and code: the first row
    for (const db::TypeKind kind : {db::TypeKind::Revenue, db::TypeKind::Deduction}) {
        for (const ImportLine &l : lines) {
            if (!l.problem.isEmpty()) {
                if (kind == db::TypeKind::Revenue)
                    refuse(l, l.problem);
                continue;
            }
            if (*l.kind != kind)
                continue;
            const db::MonthKey key{l.employee, monthText, yearText};
            if (!employees.contains(l.employee)) {
                Employee &e = employees[l.employee];
                e.onFile = !db::findEmployee(c, l.employee).atEnd();
                e.monthOnFile = e.onFile && !db::findMonth(c, key).atEnd();
            }
            const Employee &e = employees[l.employee];
            const QString item = kindWord(kind) + l.employee + l.code;
            if (!e.onFile) {
                refuse(l, QStringLiteral("employee %1 is not on file").arg(l.employee));
            } else if (e.monthOnFile) {
                refuse(l, QStringLiteral("the month of employee %1 is on file already; update it on the panel")
                              .arg(l.employee));
            } else if (!codes[int(kind)].contains(l.code)) {
                refuse(l, QStringLiteral("the %1 code %2 is not in the catalogue").arg(kindWord(kind), l.code));
            } else if (seen.contains(item)) {
                refuse(l, QStringLiteral("the %1 %2 of employee %3 is on line %4 already")
                              .arg(kindWord(kind), l.code, l.employee)
                              .arg(seen.value(item)));
            } else {
                seen.insert(item, l.row);
                items::ItemInput in = employerItemInput(c, key);
                in.type = l.code;
                in.amount = l.amount;
                const items::AddResult added = addEmployerItem(c, kind, in);
                if (added.ok())
                    ++result.items;
                else
                    refuse(l, refusalReason(added.refusal, l, in));
            }
        }
    }
    if (!result.ok()) {
        std::stable_sort(result.refused.begin(), result.refused.end(),
                         [](const ImportRefusal &a, const ImportRefusal &b) { return a.row < b.row; });
        result.items = 0;
        return result; // rolled back as `all` ends
    }
    for (auto it = employees.cbegin(); it != employees.cend(); ++it) {
        const db::MonthKey key{it.key(), monthText, yearText};
        MonthBoxes boxes;
        if (const std::optional<QString> share = items::storedProfitShare(c, key))
            boxes.profitShare = fmt::number(*share);
        insertEmployerMonth(c, key, boxes);
        ++result.employees;
    }
    all.commit();
    return result;
}

} // namespace payroll
