#pragma once
// Rows for the tax tests, written the way the employer-level panel writes
// them: master records with the first seven columns, monthly records without
// exempt and tax, items with their padded keys and "00.00" amounts.

#include "data/connection.h"
#include "data/formats.h"

namespace fixture {

inline void employee(db::Connection &c, const QString &num, const QString &kind)
{
    c.execute("INSERT INTO employees (emp_num, emp_name, sector, emp_status, basic_insureance_percent, "
              "var_insureance_percent, basic_sal) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {num, QString("Employee " + num), "1", kind, "14", "11", "2000.00"});
}

// The monthly record; exempt and tax stay empty until the batch run.
inline void month(db::Connection &c, const QString &num, int m, int y, double deductions = 333.33, double paid = 0,
                  double profitShare = 0)
{
    c.execute("INSERT INTO emp_sal (emp_num, month, year, carenccy, erad_totl, este_tot, actual_payed, profit_share, "
              "free_section, basic_sal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {num, fmt::twoDigits(m), fmt::fourDigits(y), "0", "00.00", fmt::amount00(deductions),
               fmt::amount00(paid), fmt::amount00(profitShare), "416.66", "2000.00"});
}

inline void revenue(db::Connection &c, const QString &num, int m, int y, const QString &code, double amount)
{
    c.execute("INSERT INTO emp_eradat VALUES (?, ?, ?, ?, ?)",
              {num, fmt::twoDigits(m), fmt::fourDigits(y), code, fmt::amount00(amount)});
}

inline void deduction(db::Connection &c, const QString &num, int m, int y, const QString &code, double amount)
{
    c.execute("INSERT INTO emp_esteqaa VALUES (?, ?, ?, ?, ?)",
              {num, fmt::twoDigits(m), fmt::fourDigits(y), code, fmt::amount00(amount)});
}

} // namespace fixture
