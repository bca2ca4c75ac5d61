#include "reports/totalscsv.h"

#include "data/totals.h"
#include "i18n/report_texts.h"

#include <QIODevice>
#include <QRegularExpression>

namespace reports {

namespace {

// A line of fields made by csvField().
QByteArray csvLine(const QStringList &fields)
{
    return (fields.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
}

// Whether a spreadsheet would take the cell for a formula.
bool formula(const QString &text, CsvCell cell)
{
    static const QString leading = QStringLiteral("=+-@\t\r");
    static const QRegularExpression figure(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return !text.isEmpty() && leading.contains(text.front())
           && !(cell == CsvCell::Figure && figure.match(text).hasMatch());
}

} // namespace

QString csvField(const QString &text, CsvCell cell)
{
    const QString shown = formula(text, cell) ? QLatin1Char('\'') + text : text;
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = !shown.isEmpty() && (shown.front().isSpace() || shown.back().isSpace());
    for (const QChar c : shown)
        quote = quote || special.contains(c);
    if (!quote)
        return shown;
    QString t = shown;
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
        header << csvField(t->in(lang).trimmed());
    buffer += csvLine(header);

    long long serial = 0;
    bool going = true;
    db::readAllTotals(c, fromMonth, toMonth, year, [&](const db::TotalsLine &l) {
        constexpr CsvCell figure = CsvCell::Figure;
        buffer += csvLine({csvField(QString::number(++serial), figure), csvField(l.employee, figure),
                           csvField(l.name), csvField(l.revenues, figure), csvField(l.deductions, figure),
                           csvField(l.paid, figure), csvField(l.tax, figure)});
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
