#include "data/amounts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fmt {

Decimal decompose(double value)
{
    Decimal d;
    if (!std::isfinite(value))
        value = 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    d.digits[0] = buf[0];
    std::memcpy(d.digits + 1, buf + 2, 14);
    d.digits[15] = '\0';
    d.point = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    return d;
}

FixedText fixedText(double value, int minInt, int decimals)
{
    const Decimal d = decompose(value);
    // The digits that survive the rounding, behind one place for a carry.
    char kept[sizeof FixedText::text];
    const int keep = std::max(0, d.point + decimals);
    int n = 0;
    kept[n++] = '0';
    for (int i = 0; i < keep; ++i)
        kept[n++] = i < 15 ? d.digits[i] : '0';
    const int next = d.point + decimals; // the first digit dropped
    if (next >= 0 && next < 15 && d.digits[next] >= '5') {
        int i = n - 1;
        for (; kept[i] == '9'; --i)
            kept[i] = '0';
        ++kept[i];
    }
    // At least one integer digit before the decimals.
    if (n < decimals + 1) {
        const int pad = decimals + 1 - n;
        std::memmove(kept + pad, kept, size_t(n));
        std::memset(kept, '0', size_t(pad));
        n += pad;
    }
    const bool zero = std::all_of(kept, kept + n, [](char c) { return c == '0'; });
    const int intEnd = n - decimals;
    int intBegin = 0;
    while (intBegin < intEnd - 1 && kept[intBegin] == '0')
        ++intBegin;

    FixedText out;
    char *p = out.text;
    if (value < 0 && !zero)
        *p++ = '-';
    for (int i = intEnd - intBegin; i < minInt; ++i)
        *p++ = '0';
    p = std::copy(kept + intBegin, kept + intEnd, p);
    if (decimals > 0) {
        *p++ = '.';
        p = std::copy(kept + intEnd, kept + n, p);
    }
    *p = '\0';
    out.size = int(p - out.text);
    return out;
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
    return std::llround(std::strtod(fixedText(value, 1, 2).text, nullptr) * 100);
}

} // namespace fmt
