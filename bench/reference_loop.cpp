#include "reference_loop.h"

#include "data/amounts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The statements, in the order they are prepared.
enum { Select, Sum, Exempt, Slices, InsertSlices, UpdateSlices, UpdateTax, UpdateMonth, Count };

const char *const kSql[Count] = {
    "SELECT s.emp_num, e.emp_status, s.este_tot, s.actual_payed, s.profit_share "
    "FROM emp_sal AS s INNER JOIN employees AS e ON e.emp_num = s.emp_num "
    "WHERE s.year = ?1 AND s.month = ?2 ORDER BY s.emp_num",
    "SELECT SUM(erad_amt) FROM emp_eradat WHERE emp_num = ?1 AND month = ?2 AND year = ?3 "
    "AND erad_code NOT IN ('01', '02')",
    "SELECT exempt FROM emp_sal WHERE emp_num = ?1 AND month = ?2 AND year = ?3",
    "SELECT slice1_amt, slice2_amt FROM slices WHERE emp_num = ?1 AND month = ?2 AND year = ?3",
    "INSERT INTO slices VALUES (?1, ?2, ?3, ?4, ?5)",
    "UPDATE slices SET slice1_amt = ?4, slice2_amt = ?5 WHERE emp_num = ?1 AND month = ?2 AND year = ?3",
    "UPDATE emp_sal SET tax = ?4 WHERE emp_num = ?1 AND month = ?2 AND year = ?3",
    "UPDATE emp_sal SET exempt = ?4, tax = ?5 WHERE emp_num = ?1 AND month = ?2 AND year = ?3",
};

using fmt::cents;

struct Figures {
    double tax = 0, carriedOut = 0, room1 = 0, room2 = 0;
};

// The month of one employee of kind 0, 1 or 2: allowance, carried exemption,
// brackets with the room carried in.
Figures computeMonth(double revenue, double deductions, double paid, double profit, double carriedIn, double room1,
              double room2)
{
    Figures f;
    const double netRevenue = revenue - deductions;
    const double fifteen = cents(paid) == 0 ? 0.0 : 0.15 * netRevenue;
    const double ceiling = cents(fifteen) > 25000 ? fifteen : 250;
    const double allowance = cents(ceiling) > cents(paid) ? paid : ceiling;
    const double base = (netRevenue - allowance) - (416.66 + profit + carriedIn);
    double t = 0;
    if (cents(base) > 0)
        t = base;
    else
        f.carriedOut = -base;
    const double above1 = t - 1250;
    const bool withinFirstRoom =
        cents(t) <= 291666 ? cents(above1) < cents(room1) : cents(above1) <= cents(room1);
    if (cents(t) <= 125000) {
        f.tax = 0.1 * t;
        f.room1 = 1250 + room1 - t;
        f.room2 = room2 + 1666.66;
    } else if (withinFirstRoom) {
        f.tax = 0.1 * 1250 + 0.1 * above1;
        f.room1 = room1 - above1;
        f.room2 = room2 + 1666.66;
    } else if (cents(t) <= 291666) {
        f.tax = 0.1 * 1250 + 0.1 * room1 + 0.15 * (above1 - room1);
        f.room2 = room2 + 1666.66 - (above1 - room1);
    } else {
        const double rest = above1 - room1, second = room2 + 1666.66;
        if (cents(rest) <= cents(second)) {
            f.tax = 0.1 * 1250 + 0.1 * room1 + 0.15 * rest;
            f.room2 = second - rest;
        } else {
            f.tax = 0.1 * 1250 + 0.1 * room1 + 0.15 * second + 0.2 * (rest - second);
        }
    }
    return f;
}

// The annual method of the laws 175/2023 (from November 2023) and 7/2024 (from
// March 2024), written out on their own: the month made annual less the
// personal exemption, rounded down to 10 pounds; the bands, or the tier the
// amount is above; a twelfth of the year's tax in cents.
struct AnnualLaw {
    double exemption;
    double bands[7][2]; // upper bound (0: none), rate
    double tiers[5][3]; // above, first part, its rate
};

const AnnualLaw kLaw2023Nov = {15000,
                               {{30000, 0}, {45000, 0.1}, {60000, 0.15}, {200000, 0.2}, {400000, 0.225},
                                {1200000, 0.25}, {0, 0.275}},
                               {{600000, 45000, 0.1}, {700000, 60000, 0.15}, {800000, 200000, 0.2},
                                {900000, 400000, 0.225}, {1200000, 1200000, 0.25}}};
const AnnualLaw kLaw2024 = {20000,
                            {{40000, 0}, {55000, 0.1}, {70000, 0.15}, {200000, 0.2}, {400000, 0.225},
                             {1200000, 0.25}, {0, 0.275}},
                            {{600000, 55000, 0.1}, {700000, 70000, 0.15}, {800000, 200000, 0.2},
                             {900000, 400000, 0.225}, {1200000, 1200000, 0.25}}};

// The law of a month from November 2023; nullptr before it (the 2005 rules
// until June 2013; the months between are not measured here).
const AnnualLaw *annualLaw(int month, int year)
{
    const int at = year * 12 + month;
    if (at >= 2024 * 12 + 3)
        return &kLaw2024;
    if (at >= 2023 * 12 + 11)
        return &kLaw2023Nov;
    return nullptr;
}

double annualMonthTax(const AnnualLaw &law, double amount)
{
    const double annual = double(cents(amount) * 12) / 100 - law.exemption;
    const double t = annual <= 0 ? 0 : std::floor(annual / 10 + 1e-9) * 10;
    double from = 0, tax = 0;
    for (const auto &tier : law.tiers)
        if (t > tier[0]) {
            from = tier[1];
            tax = std::min(t, tier[1]) * tier[2];
        }
    double lower = 0;
    for (const auto &band : law.bands) {
        const double upper = band[0] > 0 ? band[0] : 1e300;
        const double start = std::max(lower, from);
        if (t > start && upper > start)
            tax += (std::min(t, upper) - start) * band[1];
        lower = upper;
    }
    return std::round(tax / 12 * 100) / 100;
}

// A numeric field: null is 0.
double number(sqlite3_stmt *s, int column)
{
    return sqlite3_column_double(s, column);
}

void key(sqlite3_stmt *s, const char *employee, int size, const char *month, const char *year)
{
    sqlite3_bind_text(s, 1, employee, size, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, month, 2, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, year, 4, SQLITE_STATIC);
}

// An amount in its stored form; the text lives until the statement is stepped.
void amount(sqlite3_stmt *s, int i, const fmt::FixedText &text)
{
    sqlite3_bind_text(s, i, text.text, text.size, SQLITE_STATIC);
}

} // namespace

long referenceMonth(sqlite3 *db, int month, int year, std::string &error)
{
    char mm[16], pm[16], yy[16];
    std::snprintf(mm, sizeof mm, "%02d", month);
    std::snprintf(pm, sizeof pm, "%02d", month - 1);
    std::snprintf(yy, sizeof yy, "%04d", year);

    const AnnualLaw *const law = annualLaw(month, year);
    if (!law && year * 12 + month >= 2013 * 12 + 6) {
        error = "the reference loop knows the 2005 rules and the laws from November 2023 only";
        return -1;
    }

    sqlite3_stmt *st[Count] = {};
    long computed = 0;
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < Count; ++i)
        ok = sqlite3_prepare_v3(db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &st[i], nullptr) == SQLITE_OK;
    // A write stepped to its end and reset.
    auto write = [&](sqlite3_stmt *s) {
        ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
    };

    sqlite3_stmt *const sel = ok ? st[Select] : nullptr;
    if (ok) {
        sqlite3_bind_text(sel, 1, yy, 4, SQLITE_STATIC);
        sqlite3_bind_text(sel, 2, mm, 2, SQLITE_STATIC);
    }
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(sel)) == SQLITE_ROW) {
        const char *e = reinterpret_cast<const char *>(sqlite3_column_text(sel, 0));
        const int en = sqlite3_column_bytes(sel, 0);
        const unsigned char *kind = sqlite3_column_text(sel, 1);

        sqlite3_stmt *s = st[Sum];
        key(s, e, en, mm, yy);
        ok = sqlite3_step(s) == SQLITE_ROW;
        const double revenue = number(s, 0);
        sqlite3_reset(s);
        if (!ok)
            break;

        if (kind && kind[0] >= '3' && kind[0] <= '6') { // kinds 3 to 6: the flat rate
            s = st[UpdateTax];
            key(s, e, en, mm, yy);
            const fmt::FixedText tax = fmt::fixedText(0.1 * revenue, 2, 2);
            amount(s, 4, tax);
            write(s);
            computed += ok;
            continue;
        }

        if (law) { // nothing carried in or out, no bracket room
            const double netRevenue = revenue - (number(sel, 2) - 333.33);
            const double fifteen = cents(number(sel, 3)) == 0 ? 0.0 : 0.15 * netRevenue;
            const double ceiling = cents(fifteen) > 25000 ? fifteen : 250;
            const double allowance = cents(ceiling) > cents(number(sel, 3)) ? number(sel, 3) : ceiling;
            s = st[UpdateMonth];
            key(s, e, en, mm, yy);
            const fmt::FixedText exemptText = fmt::fixedText(0, 2, 2),
                                 taxText = fmt::fixedText(annualMonthTax(*law, netRevenue - allowance - number(sel, 4)), 2, 2);
            amount(s, 4, exemptText);
            amount(s, 5, taxText);
            write(s);
            computed += ok;
            continue;
        }

        double carriedIn = 0, room1 = 0, room2 = 0;
        if (month > 1) {
            s = st[Exempt];
            key(s, e, en, pm, yy);
            if ((rc = sqlite3_step(s)) == SQLITE_ROW)
                carriedIn = number(s, 0);
            sqlite3_reset(s);
            ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
            s = st[Slices];
            key(s, e, en, pm, yy);
            if ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                room1 = number(s, 0);
                room2 = number(s, 1);
            }
            sqlite3_reset(s);
            ok = ok && (rc == SQLITE_ROW || rc == SQLITE_DONE);
            if (!ok)
                break;
        }
        const Figures f = computeMonth(revenue, number(sel, 2), number(sel, 3), number(sel, 4), carriedIn, room1, room2);

        s = st[Slices];
        key(s, e, en, mm, yy);
        rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            ok = false;
            break;
        }
        s = st[rc == SQLITE_ROW ? UpdateSlices : InsertSlices];
        key(s, e, en, mm, yy);
        const fmt::FixedText room1Text = fmt::fixedText(f.room1, 1, 2), room2Text = fmt::fixedText(f.room2, 2, 2);
        amount(s, 4, room1Text);
        amount(s, 5, room2Text);
        write(s);
        if (!ok)
            break;
        s = st[UpdateMonth];
        key(s, e, en, mm, yy);
        const fmt::FixedText exemptText = fmt::fixedText(f.carriedOut, 2, 2), taxText = fmt::fixedText(f.tax, 2, 2);
        amount(s, 4, exemptText);
        amount(s, 5, taxText);
        write(s);
        computed += ok;
    }
    ok = ok && rc == SQLITE_DONE;
    if (!ok)
        error = sqlite3_errmsg(db);
    for (sqlite3_stmt *s : st)
        sqlite3_finalize(s);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        ok = false;
    }
    if (!ok) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return -1;
    }
    return computed;
}
