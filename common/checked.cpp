// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/checked.h"

#include <cfloat>
#include <cmath>

const char* CalcFailure::what() const noexcept
{
    switch (number_) {
    case ErrorNumber::InvalidOperation:
        return "invalid floating-point operation";
    case ErrorNumber::Overflow:
        return "overflow";
    case ErrorNumber::DivisionByZero:
        return "division by zero";
    case ErrorNumber::NotANumber:
        return "text is not a number";
    }
    return "calculation failure";
}

namespace {

// A NaN result is an invalid operation (inf - inf, 0 * inf), an infinite one an overflow.
// Division by zero is caught before dividing, so 0 / 0 counts as a division by zero.
Real Checked(double result)
{
    if (std::isnan(result))
        throw CalcFailure(ErrorNumber::InvalidOperation);
    if (std::isinf(result))
        throw CalcFailure(ErrorNumber::Overflow);
    return Real(result);
}

} // namespace

// clang-format off
Real operator+(Real a, Real b) { return Checked(a.value_ + b.value_); }
Real operator-(Real a, Real b) { return Checked(a.value_ - b.value_); }
Real operator*(Real a, Real b) { return Checked(a.value_ * b.value_); }
// clang-format on

Real operator/(Real a, Real b)
{
    if (b.value_ == 0.0)
        throw CalcFailure(ErrorNumber::DivisionByZero);
    return Checked(a.value_ / b.value_);
}

Real Pow(Real base, double exponent)
{
    if (base.value() < 0.0 && exponent != std::trunc(exponent))
        throw CalcFailure(ErrorNumber::InvalidOperation);
    return Checked(std::pow(base.value(), exponent));
}

Real Sq(Real x)
{
    const double v = x.value();
    // Within the single range, and exactly a single: 24 significant bits, whose square has at
    // most 48 and lies between 2^-298 and 2^256, so the product neither rounds nor overflows.
    if (std::fabs(v) <= FLT_MAX && static_cast<double>(static_cast<float>(v)) == v)
        return Real(v * v);
    return Pow(x, 2);
}

float ToSingle(Real x)
{
    // Halfway between FLT_MAX and 2^128: from here on, rounding to nearest gives infinity. The
    // test comes before the cast, since casting an out-of-range double is undefined.
    constexpr double kFirstOverflow = 0x1.ffffffp127;
    if (std::isnan(x.value()))
        throw CalcFailure(ErrorNumber::InvalidOperation);
    if (std::fabs(x.value()) >= kFirstOverflow)
        throw CalcFailure(ErrorNumber::Overflow);
    return static_cast<float>(x.value());
}
