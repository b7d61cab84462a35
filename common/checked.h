// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checked double-precision arithmetic. A Real is a double whose every operation is watched:
// a division by zero, an overflow or an invalid operation throws CalcFailure, so a formula
// reads term by term like its written form and still never yields inf or NaN.
#include "common/error_number.h"

class Real {
public:
    constexpr Real(double value) : value_(value) {} // NOLINT: widening is the point
    constexpr double value() const { return value_; }

    friend Real operator+(Real a, Real b);
    friend Real operator-(Real a, Real b);
    friend Real operator*(Real a, Real b);
    friend Real operator/(Real a, Real b);
    friend Real operator-(Real a) { return Real(-a.value_); }

private:
    double value_;
};

// The double-precision power function: Pow(x, 2) forms a square, Pow(x, 0.5) a square root.
Real Pow(Real base, double exponent);
// Pow(x, 2). The square of a single-precision value (every input a formula reads) is an exact
// double, which the power function returns exactly (every finite single was compared); it is
// formed as the product, which costs a fraction of the power function's call on every row of a
// batch. Any other value goes through the power function.
Real Sq(Real x);

// Rounds to single precision, as when a result is stored into a member. A value beyond single
// precision is an overflow (6), a NaN an invalid operation (5); underflow gives 0 or a subnormal.
float ToSingle(Real x);
