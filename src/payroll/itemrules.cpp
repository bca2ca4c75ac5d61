#include "payroll/itemrules.h"

#include "data/formats.h"
#include "payroll/monthtotals.h"
#include "tax/insurance.h"

#include <algorithm>
#include <optional>

namespace payroll::items {

namespace {

using fmt::cents;
using i18n::Lang;

const QString kBasicPay = QStringLiteral("00");
const QString kBasicInsurance = QStringLiteral("01");
const QString kVariableInsurance = QStringLiteral("02");
const QString kStampDuty = QStringLiteral("07");
const QString kProfitShare = QStringLiteral("09");
const QString kProfitBonus = QStringLiteral("07");

// A grid of at most this many rows shows at most two items (besides the
// header and the trailing empty row): a revenue delete then takes the
// deduction 02 along.
constexpr int kFewItemsRows = 4;

// The checks every add makes first, in order.
Refusal commonChecks(const ItemInput &in)
{
    if (in.employee.isEmpty())
        return Refusal::NoEmployee;
    if (in.month.isEmpty())
        return Refusal::NoMonth;
    if (in.year.isEmpty())
        return Refusal::NoYear;
    if (in.type.isEmpty())
        return Refusal::NoType;
    return Refusal::None;
}

bool zeroAmount(const QString &amount)
{
    return amount.isEmpty() || cents(fmt::number(amount)) == 0;
}

db::MonthKey keyOf(const ItemInput &in)
{
    return db::monthKey(in.employee, in.month, in.year);
}

// Writes an item and, where the month has a record, its totals with it.
void insertWithTotals(db::Connection &c, db::TypeKind kind, const ItemInput &in, const QString &code, double amount)
{
    const db::MonthKey key = keyOf(in);
    std::optional<db::Transaction> both;
    if (!in.noRecordYet)
        both.emplace(c);
    db::insertItem(c, kind, key, code, fmt::amount00(amount));
    if (both) {
        storeMonthTotals(c, key);
        both->commit();
    }
}

} // namespace

Differences differences(Level level, Lang lang)
{
    const bool arabic = lang == Lang::Arabic;
    Differences d;
    if (level == Level::Employee) {
        d.zeroRevenueAllowed = !arabic;
        d.basicPayTakesBasicInsurance = !arabic;
        d.deductionGridDecides = arabic;
        d.enablesTaxCommand = arabic;
    } else {
        d.revenue01KeepsVariableInsurance = arabic;
        d.noVariableWagesClearsRevenueType = arabic;
        d.deductionDeleteRefillsRevenue = !arabic;
    }
    return d;
}

QString typeCode(const QString &item)
{
    return fmt::twoDigits(item.left(2));
}

AddResult addRevenue(db::Connection &c, Level level, Lang lang, const ItemInput &in)
{
    AddResult r;
    r.refusal = commonChecks(in);
    if (r.refusal != Refusal::None)
        return r;
    r.code = typeCode(in.type);

    const bool refuseZero = !differences(level, lang).zeroRevenueAllowed;
    if (in.amount.isEmpty() || (refuseZero && zeroAmount(in.amount))) {
        r.refusal = Refusal::NoAmount;
        return r;
    }
    const double amount = fmt::number(in.amount);
    if (r.code == kBasicPay && !(cents(fmt::number(in.basicSalary)) > cents(amount))) {
        r.refusal = Refusal::BasicPayNotBelowSalary;
        return r;
    }
    const db::MonthKey key = keyOf(in);
    if (db::itemExists(c, db::TypeKind::Revenue, key, r.code)) {
        r.refusal = Refusal::Duplicate;
        return r;
    }
    insertWithTotals(c, db::TypeKind::Revenue, in, r.code, amount);
    if (r.code == kProfitShare)
        r.profitShare = fmt::plainDecimal(amount);
    return r;
}

AddResult addDeduction(db::Connection &c, const ItemInput &in)
{
    AddResult r;
    r.refusal = commonChecks(in);
    if (r.refusal != Refusal::None)
        return r;
    r.code = typeCode(in.type);
    if (zeroAmount(in.amount)) {
        r.refusal = Refusal::NoAmount;
        return r;
    }
    double amount = fmt::number(in.amount);
    const db::MonthKey key = keyOf(in);

    if (r.code == kBasicInsurance) {
        if (in.basicRate.isEmpty()) {
            r.refusal = Refusal::NoBasicRate;
            return r;
        }
        const double salary = fmt::number(in.basicSalary);
        if (in.basicSalary.isEmpty() || cents(salary) == 0) {
            r.refusal = Refusal::NoBasicSalary;
            return r;
        }
        const double insured = cents(salary) < cents(kInsuredBasicSalary) ? salary : kInsuredBasicSalary;
        const double cap = fmt::number(in.basicRate) * insured / 100;
        amount = cents(amount) < cents(cap) ? amount : cap;
        r.cappedAmount = fmt::plainDecimal(amount);
    } else if (r.code == kVariableInsurance) {
        if (in.variableRate.isEmpty()) {
            r.refusal = Refusal::NoVariableRate;
            return r;
        }
        double wages = 0;
        bool any = false;
        for (db::Rowset w = db::variableWageItems(c, key); !w.atEnd(); w.next()) {
            any = true;
            wages += w.number(QStringLiteral("erad_amt"));
        }
        if (!any) {
            r.refusal = Refusal::NoVariableWages;
            return r;
        }
        const double rate = fmt::number(in.variableRate);
        const double paid = tax::paidVariableInsurance(c, key.employee, key.year);
        if (variableCeilingReached(rate, paid)) {
            r.refusal = Refusal::InsurancePaid;
            return r;
        }
        amount = variableInsuranceAmount(amount, rate, wages, paid);
        r.cappedAmount = fmt::plainDecimal(amount);
    }

    if (r.code == kStampDuty && !in.sector.startsWith(QLatin1Char('0'))) {
        r.refusal = Refusal::StampDutyNotPublic;
        return r;
    }
    if (db::itemExists(c, db::TypeKind::Deduction, key, r.code)) {
        r.refusal = Refusal::Duplicate;
        return r;
    }
    insertWithTotals(c, db::TypeKind::Deduction, in, r.code, amount);
    return r;
}

bool revenueBelowDeductions(const QString &revenueTotal, const QString &deductionTotal)
{
    return cents(fmt::number(revenueTotal)) < cents(fmt::number(deductionTotal));
}

double variableCeiling(double rate)
{
    switch (cents(rate)) {
    case 1000:
        return kVariableCeiling10;
    case 1100:
        return kVariableCeiling11;
    default:
        return 0;
    }
}

bool variableCeilingReached(double rate, double paid)
{
    const double ceiling = variableCeiling(rate);
    // A rate without a ceiling has nothing to reach; its amount is 0 anyway.
    return cents(ceiling) > 0 && cents(paid) >= cents(ceiling);
}

double variableInsuranceAmount(double entered, double rate, double variableWages, double paid)
{
    const double share = rate * variableWages / 100;
    const double amount = cents(entered) > cents(share) ? share : entered;
    // What the year's ceiling leaves; a year paid beyond it leaves nothing,
    // never a negative amount.
    const double room = std::max(0.0, variableCeiling(rate) - paid);
    return cents(amount) < cents(room) ? amount : room;
}

Deleted deleteRevenue(db::Connection &c, Level level, Lang lang, const RevenueDelete &d)
{
    const Differences diff = differences(level, lang);
    Deleted out;
    db::Transaction all(c);
    db::deleteItem(c, db::TypeKind::Revenue, d.key, d.code);
    if (diff.basicPayTakesBasicInsurance && d.code == kBasicPay
        && db::itemExists(c, db::TypeKind::Deduction, d.key, kBasicInsurance)) {
        db::deleteItem(c, db::TypeKind::Deduction, d.key, kBasicInsurance);
        out.basicInsurance = true;
    }
    const int counted = diff.deductionGridDecides ? d.deductionGridRows : d.revenueGridRows;
    const bool keeps = diff.revenue01KeepsVariableInsurance && d.code == kBasicInsurance;
    if (d.code != kBasicPay && !keeps && counted <= kFewItemsRows
        && db::itemExists(c, db::TypeKind::Deduction, d.key, kVariableInsurance)) {
        db::deleteItem(c, db::TypeKind::Deduction, d.key, kVariableInsurance);
        out.variableInsurance = true;
    }
    storeMonthTotals(c, d.key);
    all.commit();
    return out;
}

void deleteDeduction(db::Connection &c, const db::MonthKey &key, const QString &code)
{
    db::Transaction both(c);
    db::deleteItem(c, db::TypeKind::Deduction, key, code);
    storeMonthTotals(c, key);
    both.commit();
}

std::optional<QString> storedProfitShare(db::Connection &c, const db::MonthKey &key)
{
    db::Rowset r = db::findItem(c, db::TypeKind::Revenue, key, kProfitShare);
    if (r.atEnd())
        return std::nullopt;
    return fmt::plainDecimal(r.number(QStringLiteral("erad_amt")));
}

bool resetsProfitShare(const QString &code)
{
    return code == kProfitBonus;
}

} // namespace payroll::items
