#include "data/formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fmt {

namespace {

// The 15 significant decimal digits of |value| and the place of the point:
// value = 0.d1d2...d15 x 10^point.
struct Decimal {
    std::string digits; // 15 digits
    int point = 0;
};

Decimal decompose(double value)
{
    Decimal d;
    if (!std::isfinite(value))
        value = 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    d.digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
    d.point = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    return d;
}

// Adds one to a string of decimal digits ("0999" gives "1000").
void increment(std::string &digits)
{
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// |value| rounded half away from zero to `decimals` places, as an integer
// part (at least `minInt` digits) and a fraction of exactly `decimals` digits.
QString fixed(double value, int minInt, int decimals)
{
    const Decimal d = decompose(value);
    const int keep = d.point + decimals; // leading digits that survive
    std::string kept;
    if (keep > 0) {
        kept = d.digits.substr(0, std::min<size_t>(size_t(keep), d.digits.size()));
        kept.append(size_t(std::max(0, keep - int(d.digits.size()))), '0');
    }
    if (keep >= 0 && keep < int(d.digits.size()) && d.digits[size_t(keep)] >= '5')
        increment(kept);
    if (int(kept.size()) < decimals + 1)
        kept.insert(0, size_t(decimals + 1 - int(kept.size())), '0');

    std::string intPart = kept.substr(0, kept.size() - size_t(decimals));
    const std::string frac = kept.substr(kept.size() - size_t(decimals));
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size() - 1));
    if (int(intPart.size()) < minInt)
        intPart.insert(0, size_t(minInt - int(intPart.size())), '0');

    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    QString out = QString::fromLatin1((value < 0 && !zero) ? "-" : "");
    out += QString::fromLatin1(intPart.c_str());
    if (decimals > 0)
        out += QLatin1Char('.') + QString::fromLatin1(frac.c_str());
    return out;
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

long long cents(double value)
{
    // Most amounts round to whole cents directly; one that lies on a half
    // cent, where binary arithmetic cannot tell which way it goes, is rounded
    // on its decimal digits like the shown amounts.
    const double c = value * 100;
    if (std::isfinite(c) && std::fabs(c) < 1e15) {
        const double fraction = std::fabs(c - std::trunc(c));
        if (std::fabs(fraction - 0.5) > 1e-9 * std::max(1.0, std::fabs(c)))
            return std::llround(c);
    }
    return std::llround(fmt::number(amount0(value)) * 100);
}

} // namespace fmt
