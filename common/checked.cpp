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

void ThrowNotFinite(double result)
{
    throw CalcFailure(std::isnan(result) ? ErrorNumber::InvalidOperation : ErrorNumber::Overflow);
}

void ThrowDivisionByZero()
{
    throw CalcFailure(ErrorNumber::DivisionByZero);
}

Real Pow(Real base, double exponent)
{
    if (base.value() < 0.0 && exponent != std::trunc(exponent))
        throw CalcFailure(ErrorNumber::InvalidOperation);
    const double result = std::pow(base.value(), exponent);
    if (!std::isfinite(result))
        ThrowNotFinite(result);
    return Real(result);
}
