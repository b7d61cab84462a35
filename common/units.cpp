// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/units.h"

#include "common/checked.h"
#include "common/number_text.h"

#include <cmath>
#include <limits>

namespace {
constexpr double kPaToInternal = 1.01972e-7;
constexpr double kInternalToPa = 9806650;
constexpr double kPsiFactor = 0.000703081; // kgf/mm^2 per psi, both directions
constexpr double kNPerMm2Factor = 9.80665; // N/mm^2 per kgf/mm^2, both directions
} // namespace

InternalUnitFactor ToInternalUnitFactor(PressureUnit unit)
{
    switch (unit) {
    case PressureUnit::Pa:
        return {kPaToInternal, false};
    case PressureUnit::Psi:
        return {kPsiFactor, false};
    case PressureUnit::NPerMm2:
        return {kNPerMm2Factor, true};
    case PressureUnit::KgfPerMm2:
        break;
    }
    return {1, false};
}

float ToInternalUnit(std::string_view text, PressureUnit unit)
{
    return ToInternalUnit(NumberText(text), unit);
}

float ToInternalUnit(const NumberText& number, PressureUnit unit)
{
    if (unit == PressureUnit::KgfPerMm2)
        return number.ToSingle();
    const InternalUnitFactor conversion = ToInternalUnitFactor(unit);
    const Real x = number.ToDouble();
    return ToSingle(conversion.divides ? x / conversion.factor : x * conversion.factor);
}

double TypedValueIn(double value, PressureUnit from, PressureUnit to)
{
    const InternalUnitFactor in = ToInternalUnitFactor(from);
    const double internal = in.divides ? value / in.factor : value * in.factor;
    const InternalUnitFactor out = ToInternalUnitFactor(to);
    return out.divides ? internal * out.factor : internal / out.factor;
}

std::optional<std::string> TypedTextIn(double value, PressureUnit from, PressureUnit to)
{
    const double typed = TypedValueIn(value, from, to);
    if (!(std::fabs(typed) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return SingleToText(static_cast<float>(typed));
}

InternalUnitFactor FromInternalUnitFactor(PressureUnit unit)
{
    switch (unit) {
    case PressureUnit::Pa:
        return {kInternalToPa, false};
    case PressureUnit::Psi:
        return {kPsiFactor, true};
    case PressureUnit::NPerMm2:
        return {kNPerMm2Factor, false};
    case PressureUnit::KgfPerMm2:
        break;
    }
    return {1, false};
}

float FromInternalUnit(float value, PressureUnit unit)
{
    const Real x = value;
    if (unit == PressureUnit::KgfPerMm2)
        return ToSingle(x); // unchanged; only refuses a value that is not finite
    const InternalUnitFactor conversion = FromInternalUnitFactor(unit);
    return ToSingle(conversion.divides ? x / conversion.factor : x * conversion.factor);
}

const char* UnitText(PressureUnit unit)
{
    switch (unit) {
    case PressureUnit::Pa:
        return "Pa";
    case PressureUnit::KgfPerMm2:
        return "kgf/mm^2";
    case PressureUnit::Psi:
        return "psi";
    case PressureUnit::NPerMm2:
        return "N/mm^2";
    }
    return "";
}

float ReadLength(std::string_view text, bool asDiameter)
{
    return ReadLength(NumberText(text), asDiameter);
}

float ReadLength(const NumberText& number, bool asDiameter)
{
    if (!asDiameter)
        return number.ToSingle();
    return ToSingle(Real(number.ToDouble()) / 2);
}

PressureUnit UnitOfIndex(int index)
{
    return (index >= 0 && index <= 2) ? static_cast<PressureUnit>(index) : PressureUnit::NPerMm2;
}
