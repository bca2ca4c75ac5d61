#include "tax/insurance.h"

#include "data/formats.h"
#include "data/records.h"

namespace tax {

namespace {

struct InsuranceAmounts {
    double basic = 0;
    double variable = 0;
};

InsuranceAmounts monthItems(db::Connection &c, const QVariantList &key)
{
    InsuranceAmounts a;
    for (db::Rowset r = c.query(QStringLiteral("SELECT este_code, este_amt FROM emp_esteqaa "
                                               "WHERE emp_num = ? AND month = ? AND year = ? AND este_code IN ('01', '02')"),
                                key);
         !r.atEnd(); r.next()) {
        if (r.text(0) == QLatin1String("01"))
            a.basic = r.number(1);
        else
            a.variable = r.number(1);
    }
    return a;
}

bool recordExists(db::Connection &c, const QVariantList &key)
{
    db::Rowset r = c.query(QStringLiteral("SELECT 1 FROM Insurance WHERE emp_num = ? AND month = ? AND year = ?"), key);
    const bool found = !r.atEnd();
    r.close();
    return found;
}

// A row of the same month left by an earlier version or an outside edit is
// replaced, not met with the engine's unique-key refusal.
void insertRecord(db::Connection &c, const QVariantList &key, const InsuranceAmounts &a)
{
    // A server has no INSERT OR REPLACE; its tables always have their key.
    c.execute(c.isServer() ? QStringLiteral("INSERT INTO Insurance (emp_num, month, year, basic_insurance_amt, "
                                            "var_insurance_amt) VALUES (?, ?, ?, ?, ?) ON CONFLICT (emp_num, month, year) "
                                            "DO UPDATE SET basic_insurance_amt = excluded.basic_insurance_amt, "
                                            "var_insurance_amt = excluded.var_insurance_amt")
                           : QStringLiteral("INSERT OR REPLACE INTO Insurance (emp_num, month, year, "
                                            "basic_insurance_amt, var_insurance_amt) VALUES (?, ?, ?, ?, ?)"),
              key + QVariantList{fmt::amount00(a.basic), fmt::amount00(a.variable)});
}

void updateRecord(db::Connection &c, const QVariantList &key, const InsuranceAmounts &a)
{
    c.execute(QStringLiteral("UPDATE Insurance SET basic_insurance_amt = ?, var_insurance_amt = ? "
                             "WHERE emp_num = ? AND month = ? AND year = ?"),
              QVariantList{fmt::amount00(a.basic), fmt::amount00(a.variable)} + key);
}

} // namespace

void writeInsurance(db::Connection &c, const QString &employee, const QString &month, const QString &year,
                    InsuranceWrite mode)
{
    const QVariantList key = db::monthKey(employee, month, year).values();
    const InsuranceAmounts a = monthItems(c, key);
    if (mode == InsuranceWrite::Update && recordExists(c, key))
        updateRecord(c, key, a);
    else
        insertRecord(c, key, a);
}

double paidVariableInsurance(db::Connection &c, const QString &employee, const QString &year)
{
    return c.query(QStringLiteral("SELECT SUM(var_insurance_amt) FROM Insurance WHERE emp_num = ? AND year = ?"),
                   {fmt::fiveDigits(employee), fmt::fourDigits(year)})
        .number(0);
}

} // namespace tax
