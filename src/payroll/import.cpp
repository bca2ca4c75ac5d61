#include "payroll/import.h"

#include "data/catalogues.h"
#include "data/formats.h"
#include "data/records.h"
#include "i18n/import_texts.h"
#include "payroll/employermonth.h"
#include "payroll/itemrules.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace payroll {

namespace {

using items::Refusal;
namespace ix = i18n::imports;

i18n::Text kindWord(db::TypeKind kind)
{
    return kind == db::TypeKind::Revenue ? ix::kRevenue : ix::kDeduction;
}

// Why the item rules refused an item, as the file's reader needs it.
i18n::Message refusalReason(Refusal r, const ImportLine &l, const items::ItemInput &in)
{
    switch (r) {
    case Refusal::NoAmount:
        return ix::kZeroAmount;
    case Refusal::BasicPayNotBelowSalary:
        return {ix::kBasicPayNotBelowSalary,
                {l.amount, in.basicSalary.isEmpty() ? QStringLiteral("0") : in.basicSalary, l.employee}};
    case Refusal::NoBasicRate:
        return {ix::kNoBasicRate, {l.employee}};
    case Refusal::NoBasicSalary:
        return {ix::kNoBasicSalary, {l.employee}};
    case Refusal::NoVariableRate:
        return {ix::kNoVariableRate, {l.employee}};
    case Refusal::NoVariableWages:
        return {ix::kNoVariableWages, {l.employee}};
    case Refusal::InsurancePaid:
        return {ix::kInsurancePaid, {l.employee}};
    case Refusal::StampDutyNotPublic:
        return {ix::kStampDutyNotPublic, {l.employee}};
    case Refusal::Duplicate:
        return {ix::kOnFileForMonth, {kindWord(*l.kind), l.code, l.employee}};
    default:
        return ix::kItemRefused;
    }
}

struct Employee {
    bool onFile = false;
    bool monthOnFile = false;
};

} // namespace

QString refusalLine(const ImportRefusal &r, i18n::Lang lang)
{
    return i18n::Message(ix::kRefusedLine, {QString::number(r.row), r.reason.in(lang)}).in(lang);
}

ImportResult importMonth(db::Connection &c, const QList<ImportLine> &lines, int month, int year,
                         const ImportProgress &progress)
{
    // The work: every line, then every employee of the lines written.
    QSet<QString> numbers;
    for (const ImportLine &l : lines)
        if (l.problem.isEmpty())
            numbers << l.employee;
    const int total = int(lines.size() + numbers.size());
    int done = 0;
    const auto step = [&] {
        if (progress)
            progress(++done, total);
    };
    if (progress)
        progress(0, total);

    ImportResult result;
    const auto refuse = [&](const ImportLine &l, const i18n::Message &reason) { result.refused.append({l.row, reason}); };
    const QString monthText = fmt::twoDigits(month);
    const QString yearText = fmt::fourDigits(year);

    // A type of either language's catalogue: one added in the Arabic window
    // is in the Arabic catalogue only.
    const QSet<QString> codes[2] = {db::knownTypeCodes(c, db::TypeKind::Revenue),
                                    db::knownTypeCodes(c, db::TypeKind::Deduction)};

    db::Transaction all(c);
    QMap<QString, Employee> employees; // by number: written in number order
    QHash<QString, int> seen;          // kind, employee and code: the first row
    for (const db::TypeKind kind : {db::TypeKind::Revenue, db::TypeKind::Deduction}) {
        for (const ImportLine &l : lines) {
            if (!l.problem.isEmpty()) {
                if (kind == db::TypeKind::Revenue) {
                    refuse(l, l.problem);
                    step();
                }
                continue;
            }
            if (*l.kind != kind)
                continue;
            step();
            const db::MonthKey key{l.employee, monthText, yearText};
            if (!employees.contains(l.employee)) {
                Employee &e = employees[l.employee];
                e.onFile = !db::findEmployee(c, l.employee).atEnd();
                e.monthOnFile = e.onFile && !db::findMonth(c, key).atEnd();
            }
            const Employee &e = employees[l.employee];
            const QString item = QString::number(int(kind)) + l.employee + l.code;
            if (!e.onFile) {
                refuse(l, {ix::kNotOnFile, {l.employee}});
            } else if (e.monthOnFile) {
                refuse(l, {ix::kMonthOnFile, {l.employee}});
            } else if (!codes[int(kind)].contains(l.code)) {
                refuse(l, {ix::kNotInCatalogue, {kindWord(kind), l.code}});
            } else if (seen.contains(item)) {
                refuse(l, {ix::kTwiceInFile, {kindWord(kind), l.code, l.employee, QString::number(seen.value(item))}});
            } else {
                seen.insert(item, l.row);
                items::ItemInput in = employerItemInput(c, key);
                in.type = l.code;
                in.amount = l.amount;
                in.noRecordYet = true;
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
        step();
    }
    all.commit();
    return result;
}

} // namespace payroll
