#pragma once
// The rounding and the digits of the amount forms, in plain characters and
// without Qt: the core of the text forms of formats.h, and the form in which
// the batch run hands amounts straight to the engine.
//
// Rounding: half away from zero on the value's 15 significant decimal digits,
// so 1.005 gives 1.01 and 230.0015 gives 230.00.

namespace fmt {

// The 15 significant decimal digits of |value| and the place of the point:
// value = 0.d1d2...d15 x 10^point. A value that is not finite reads as 0.
struct Decimal {
    char digits[16]; // 15 digits and a terminating zero
    int point = 0;
};
Decimal decompose(double value);

// |value| rounded to `decimals` places (0 to 3), with at least `minInt`
// integer digits (1 to 5) and a minus sign when the rounded amount is not
// zero: fixedText(7, 2, 2) is "07.00", fixedText(-0.001, 1, 2) is "0.00".
struct FixedText {
    char text[328]; // room for the largest double with three decimals
    int size = 0;
};
FixedText fixedText(double value, int minInt, int decimals);

// Whole cents of an amount, for comparing money with a constant; rounded as
// the amount forms round.
long long cents(double value);

} // namespace fmt
