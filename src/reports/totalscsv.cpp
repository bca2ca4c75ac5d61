#include "reports/totalscsv.h"

#include "data/totals.h"
#include "i18n/report_texts.h"

#include <QIODevice>

namespace reports {

namespace {

QByteArray csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &f : fields)
        quoted << csvField(f);
    return (quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

QString csvField(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    for (const QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

bool writeTotalsCsv(QIODevice &out, db::Connection &c, const QString &fromMonth, const QString &toMonth,
                    const QString &year, i18n::Lang lang, const std::function<bool(long long)> &written)
{
    namespace tx = i18n::report;
    QByteArray buffer("\xEF\xBB\xBF");
    QStringList header;
    for (const i18n::Text *t :
         {&tx::kSerial, &tx::kEmpNum, &tx::kName, &tx::kRevenues, &tx::kDeductions, &tx::kPaid, &tx::kTax})
        header << t->in(lang).trimmed();
    buffer += csvLine(header);

    long long serial = 0;
    bool going = true;
    db::readAllTotals(c, fromMonth, toMonth, year, [&](const db::TotalsLine &l) {
        buffer += csvLine({QString::number(++serial), l.employee, l.name, l.revenues, l.deductions, l.paid, l.tax});
        if (buffer.size() > (1 << 16)) {
            going = out.write(buffer) == buffer.size();
            buffer.clear();
        }
        going = going && (!written || written(serial));
        return going;
    });
    return going && out.write(buffer) == buffer.size();
}

long long totalsLineCount(db::Connection &c, const QString &fromMonth, const QString &toMonth, const QString &year)
{
    // Each employee's records of the range found through the emp_sal key.
    return c.query(QStringLiteral("SELECT count(*) FROM employees AS e WHERE EXISTS (SELECT 1 FROM emp_sal AS s "
                                  "WHERE s.emp_num = e.emp_num AND s.month BETWEEN ? AND ? AND s.year = ?)"),
                   {fromMonth, toMonth, year})
        .field(0)
        .toLongLong();
}

} // namespace reports
