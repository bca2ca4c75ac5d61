#include "payroll/employermonth.h"

#include "data/formats.h"
#include "tax/insurance.h"
#include "tax/laws.h"

namespace payroll {

namespace {

// The sum of the month's items of a kind, each as its grid shows it.
double itemsTotal(db::Connection &c, db::TypeKind kind, const db::MonthKey &key)
{
    const QString amount = QLatin1String(kind == db::TypeKind::Revenue ? "erad_amt" : "este_amt");
    double total = 0;
    for (db::Rowset r = db::itemsWithNames(c, kind, true, key); !r.atEnd(); r.next())
        total += fmt::number(fmt::amount00(r.number(amount)));
    return total;
}

} // namespace

QString boxText(const db::Rowset &r, const QString &column)
{
    return r.field(column).isNull() ? QString() : fmt::plainDecimal(r.number(column));
}

items::AddResult addEmployerItem(db::Connection &c, db::TypeKind kind, const items::ItemInput &in)
{
    return kind == db::TypeKind::Revenue ? items::addRevenue(c, items::Level::Employer, i18n::Lang::English, in)
                                         : items::addDeduction(c, in);
}

items::ItemInput employerItemInput(db::Connection &c, const db::MonthKey &key)
{
    db::Rowset master = db::findEmployee(c, key.employee);
    items::ItemInput in;
    in.employee = key.employee;
    in.month = QString::number(key.month.toInt());
    in.year = key.year;
    in.basicSalary = boxText(master, QStringLiteral("basic_sal"));
    in.basicRate = boxText(master, QStringLiteral("basic_insureance_percent"));
    in.variableRate = boxText(master, QStringLiteral("var_insureance_percent"));
    in.sector = master.text(QStringLiteral("sector"));
    return in;
}

void insertEmployerMonth(db::Connection &c, const db::MonthKey &key, const MonthBoxes &boxes)
{
    const double basicSalary = fmt::number(employerItemInput(c, key).basicSalary);
    const QString freeSection = tax::ordinaryFreeSection(tax::lawFor(key.year.toInt(), key.month.toInt()));
    const QVariantList seven{fmt::oneDigit(boxes.currency),
                             fmt::amount00(itemsTotal(c, db::TypeKind::Revenue, key)),
                             fmt::amount00(tax::kFixedDeduction + itemsTotal(c, db::TypeKind::Deduction, key)),
                             fmt::amount00(boxes.paid),
                             fmt::amount00(boxes.profitShare),
                             freeSection,
                             fmt::amount00(basicSalary)};
    db::insertMonthSeven(c, key, seven);
    tax::writeInsurance(c, key.employee, key.month, key.year, tax::InsuranceWrite::Insert);
}

} // namespace payroll
