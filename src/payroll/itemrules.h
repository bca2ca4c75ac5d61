#pragma once
// The rules of the month's revenue and deduction items, written once for both
// levels. A panel hands in the texts its controls show and gets back what
// happened: which check refused (the panel shows its own message and moves
// the focus), the capped amount for its amount box, the profit share. The
// points where the employer level or a language window behaves otherwise are
// listed in Differences, each decided in one place.
//
// No widgets here: the rules read and write the database through the
// connection they are given and never close it.

#include "data/connection.h"
#include "data/records.h"
#include "i18n/texts.h"

#include <QString>

#include <optional>

namespace payroll::items {

enum class Level { Employee, Employer };

// The differences between the employee-level panel and the employer-level
// panel, and between their Arabic and English windows.
struct Differences {
    // A revenue amount of 0 is stored (employee level, English window); the
    // others refuse it.
    bool zeroRevenueAllowed = false;
    // Deleting the revenue item 00 also deletes the deduction 01 (employee
    // level, English window).
    bool basicPayTakesBasicInsurance = false;
    // Whose row count decides whether deleting a revenue item also deletes
    // the deduction 02: the deduction grid's (employee level, Arabic window)
    // or the revenue grid's (everywhere else).
    bool deductionGridDecides = false;
    // Deleting the revenue item 01 keeps the deduction 02 (employer level,
    // Arabic window).
    bool revenue01KeepsVariableInsurance = false;
    // Adds and deletes enable the tax command (employee level, Arabic
    // window; the employer level has no tax command on its panel).
    bool enablesTaxCommand = false;
    // A deduction 02 refused for want of variable wages first empties the
    // revenue type list (employer level, Arabic window).
    bool noVariableWagesClearsRevenueType = false;
    // Deleting a deduction refills the revenue grid as well (employer level,
    // English window).
    bool deductionDeleteRefillsRevenue = false;
};
Differences differences(Level level, i18n::Lang lang);

// What an add reads from its panel: the texts of the controls, an empty text
// where a list has nothing chosen.
struct ItemInput {
    QString employee;     // the employee number box
    QString month;        // the chosen month ("1" to "12")
    QString year;         // the chosen year
    QString type;         // the chosen type item ("07 - Bonus ..."), code first
    QString amount;       // the amount box
    QString basicSalary;  // the basic salary box
    QString basicRate;    // the chosen basic-pay insurance percentage
    QString variableRate; // the chosen variable-pay insurance percentage
    QString sector;       // the chosen sector item, code first
    // The month has no monthly record yet and gets one from its items once
    // they are all in (a carry, an import): no totals to keep in step.
    bool noRecordYet = false;
};

// The check that refused an add, in the order the checks run.
enum class Refusal {
    None,
    NoEmployee,
    NoMonth,
    NoYear,
    NoType,
    NoAmount,
    BasicPayNotBelowSalary, // revenue 00
    NoBasicRate,            // deduction 01
    NoBasicSalary,          // deduction 01
    NoVariableRate,         // deduction 02
    NoVariableWages,        // deduction 02
    InsurancePaid,          // deduction 02: the year's ceiling is reached
    StampDutyNotPublic,     // deduction 07
    Duplicate,
};

struct AddResult {
    Refusal refusal = Refusal::None;
    QString code; // the type's two-digit code
    // Deductions 01 and 02: the capped amount as plain decimal text. It
    // replaces the amount box's text, also when a later check refuses.
    std::optional<QString> cappedAmount;
    // Revenue 09: the amount as plain decimal text for the profit-share field.
    std::optional<QString> profitShare;
    bool ok() const { return refusal == Refusal::None; }
};

// The fixed amounts of the insurance caps.
inline constexpr double kInsuredBasicSalary = 700; // basic salary insured at most
inline constexpr double kVariableCeiling10 = 600;  // yearly variable insurance at rate 10
inline constexpr double kVariableCeiling11 = 660;  // at rate 11

// The two-digit code of a type item or grid text ("07 - ..." or "07-...").
QString typeCode(const QString &item);

// Checks the add of a revenue item and, when every check passes, stores it.
AddResult addRevenue(db::Connection &c, Level level, i18n::Lang lang, const ItemInput &in);

// Checks the add of a deduction item, caps the insurance deductions 01 and 02
// and, when every check passes, stores it.
AddResult addDeduction(db::Connection &c, const ItemInput &in);

// The warning before a deduction is added: the revenue total (as its box
// shows it) is below the deductions total.
bool revenueBelowDeductions(const QString &revenueTotal, const QString &deductionTotal);

// The yearly ceiling of variable-pay insurance at a rate (0 at rates other
// than 10 and 11).
double variableCeiling(double rate);

// The deduction 02's amount: the entered amount, at most the rate's share of
// the month's variable wages, and at most what the year's ceiling leaves
// after what was paid (never below 0).
double variableInsuranceAmount(double entered, double rate, double variableWages, double paid);

// Whether the year's variable-pay insurance is paid in full at the rate:
// what was paid is at or above the ceiling of rate 10 or 11. Other rates have
// no ceiling to reach.
bool variableCeilingReached(double rate, double paid);

// The delete of a revenue item and the deductions that depend on it.
struct RevenueDelete {
    db::MonthKey key;
    QString code;          // the selected revenue code
    int revenueGridRows;   // the grids' row counts before they are refilled
    int deductionGridRows;
};
struct Deleted {
    bool basicInsurance = false;    // the deduction 01 went too
    bool variableInsurance = false; // the deduction 02 went too
};
// Deletes the revenue item, then, where the level's rules say so, the
// deduction 01 and the deduction 02: all of them or none.
Deleted deleteRevenue(db::Connection &c, Level level, i18n::Lang lang, const RevenueDelete &d);

// Deletes the month's deduction item of the code.
void deleteDeduction(db::Connection &c, const db::MonthKey &key, const QString &code);

// The profit share the month's stored revenue item 09 gives, as plain
// decimal text, as its add does; none without the item.
std::optional<QString> storedProfitShare(db::Connection &c, const db::MonthKey &key);

// Deleting a revenue item of this code sets the profit share to "0".
bool resetsProfitShare(const QString &code);

} // namespace payroll::items
