#include "data/formats.h"

#include <string>

namespace fmt {

namespace {

// |value| rounded to `decimals` places with at least `minInt` integer digits.
QString fixed(double value, int minInt, int decimals)
{
    const FixedText t = fixedText(value, minInt, decimals);
    return QString::fromLatin1(t.text, t.size);
}

QString padded(const QString &text, int width)
{
    if (text.isEmpty() || !isNumber(text))
        return text;
    return fixed(number(text), width, 0);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

double number(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        return -number(t.mid(1, t.size() - 2));
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    bool digit = false, point = false;
    qsizetype end = i;
    for (; end < t.size(); ++end) {
        if (isDigit(t[end]))
            digit = true;
        else if (t[end] == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    if (!digit)
        return 0;
    return t.left(end).toDouble();
}

bool isNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i]))
            digit = true;
        else if (t[i] == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

QString fiveDigits(const QString &text) { return padded(text, 5); }
QString twoDigits(const QString &text) { return padded(text, 2); }
QString fourDigits(const QString &text) { return padded(text, 4); }
QString fiveDigits(long long value) { return fixed(double(value), 5, 0); }
QString twoDigits(long long value) { return fixed(double(value), 2, 0); }
QString fourDigits(long long value) { return fixed(double(value), 4, 0); }

QString oneDigit(const QString &item)
{
    return item.left(1);
}

QString amount00(double value) { return fixed(value, 2, 2); }
QString amount0(double value) { return fixed(value, 1, 2); }
QString amount000(double value) { return fixed(value, 2, 3); }

QString reformatAmount(const QString &text)
{
    if (text.isEmpty() || !isNumber(text))
        return text;
    return amount00(number(text));
}

QString plainDecimal(double value)
{
    const Decimal d = decompose(value);
    std::string digits = d.digits;
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty())
        return QStringLiteral("0");
    std::string out;
    if (d.point <= 0) {
        out = "0." + std::string(size_t(-d.point), '0') + digits;
    } else if (d.point >= int(digits.size())) {
        out = digits + std::string(size_t(d.point - int(digits.size())), '0');
    } else {
        out = digits.substr(0, size_t(d.point)) + "." + digits.substr(size_t(d.point));
    }
    if (value < 0)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.c_str());
}

QString percentage(double value)
{
    return plainDecimal(value);
}

QString name(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    while (e > b && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

} // namespace fmt
