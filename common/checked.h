// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checked double-precision arithmetic. A Real is a double whose every operation is watched:
// a division by zero, an overflow or an invalid operation throws CalcFailure, so a formula
// reads term by term like its written form and still never yields inf or NaN.
#include "common/error_number.h"

#include <cfloat>
#include <cmath>

// Throws the failure of a NaN result (an invalid operation: inf - inf, 0 * inf) or an infinite
// one (an overflow); out of line, so that the operations below stay small enough to inline
// into the formulas, which a batch evaluates on every row.
[[noreturn]] void ThrowNotFinite(double result);
[[noreturn]] void ThrowDivisionByZero();

class Real {
public:
    constexpr Real(double value) : value_(value) {} // NOLINT: widening is the point
    constexpr double value() const { return value_; }

    friend Real operator+(Real a, Real b) { return Checked(a.value_ + b.value_); }
    friend Real operator-(Real a, Real b) { return Checked(a.value_ - b.value_); }
    friend Real operator*(Real a, Real b) { return Checked(a.value_ * b.value_); }
    // Division by zero is caught before dividing, so 0 / 0 counts as a division by zero.
    friend Real operator/(Real a, Real b)
    {
        if (b.value_ == 0.0)
            ThrowDivisionByZero();
        return Checked(a.value_ / b.value_);
    }
    friend Real operator-(Real a) { return Real(-a.value_); }

private:
    static Real Checked(double result)
    {
        if (!std::isfinite(result))
            ThrowNotFinite(result);
        return Real(result);
    }
    double value_;
};

// The double-precision power function: Pow(x, 2) forms a square, Pow(x, 0.5) a square root.
Real Pow(Real base, double exponent);
// Pow(x, 2). The square of a single-precision value (every input a formula reads) is an exact
// double, which the power function returns exactly (every finite single was compared); it is
// formed as the product, which costs a fraction of the power function's call on every row of a
// batch. Any other value goes through the power function.
inline Real Sq(Real x)
{
    const double v = x.value();
    // Within the single range, and exactly a single: 24 significant bits, whose square has at
    // most 48 and lies between 2^-298 and 2^256, so the product neither rounds nor overflows.
    if (std::fabs(v) <= FLT_MAX && static_cast<double>(static_cast<float>(v)) == v)
        return Real(v * v);
    return Pow(x, 2);
}

// Rounds to single precision, as when a result is stored into a member. A value beyond single
// precision is an overflow (6), a NaN an invalid operation (5); underflow gives 0 or a subnormal.
inline float ToSingle(Real x)
{
    // Halfway between FLT_MAX and 2^128: from here on, rounding to nearest gives infinity. The
    // test comes before the cast, since casting an out-of-range double is undefined.
    constexpr double kFirstOverflow = 0x1.ffffffp127;
    if (!(std::fabs(x.value()) < kFirstOverflow))
        ThrowNotFinite(std::isnan(x.value()) ? x.value() : HUGE_VAL);
    return static_cast<float>(x.value());
}
