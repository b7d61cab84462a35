// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four pressure units and the conversions into and out of the internal unit kgf/mm^2.
// The factors and their directions are the system's own: the Pa pair is deliberately not
// reciprocal (a value typed in Pa comes back 3.7 millionths larger).
#include <optional>
#include <string>
#include <string_view>

// Also the index of the option button that selects the unit in every unit group.
enum class PressureUnit : int { Pa = 0, KgfPerMm2 = 1, Psi = 2, NPerMm2 = 3 };

// The unit of an option index; any index beyond psi counts as N/mm^2, as the calculators read it.
PressureUnit UnitOfIndex(int index);

// Typed text in the given unit to kgf/mm^2. kgf/mm^2 is read straight into single precision;
// the others through double precision, rounded once. Throws CalcFailure.
float ToInternalUnit(std::string_view text, PressureUnit unit);
class NumberText;
float ToInternalUnit(const NumberText& number, PressureUnit unit); // a text scanned already

// How ToInternalUnit turns a typed value into kgf/mm^2: multiplied or divided by the factor.
// kgf/mm^2 itself has the factor 1 and is read straight, without a multiplication.
struct InternalUnitFactor {
    double factor;
    bool divides; // x / factor rather than x * factor
};
InternalUnitFactor ToInternalUnitFactor(PressureUnit unit);

// How FromInternalUnit turns kgf/mm^2 into the unit (the Pa pair is not reciprocal).
InternalUnitFactor FromInternalUnitFactor(PressureUnit unit);

// A value given in one unit as the value to type in another so that ToInternalUnit reads the
// same: through `from`'s conversion into kgf/mm^2, then back through the inverse of `to`'s, in
// double precision (so the Pa pair's deliberate mismatch does not creep into a filled box).
double TypedValueIn(double value, PressureUnit from, PressureUnit to);
// That value as the text a box is given, written as the result display writes a single-precision
// number; none when it does not fit single precision.
std::optional<std::string> TypedTextIn(double value, PressureUnit from, PressureUnit to);

// A value in kgf/mm^2 to the given unit, rounded once to single precision. Throws CalcFailure.
float FromInternalUnit(float value, PressureUnit unit);

// The option caption and result unit label: "Pa", "kgf/mm^2", "psi", "N/mm^2".
const char* UnitText(PressureUnit unit);

// A typed length in mm; a diameter is halved into a radius. Throws CalcFailure.
float ReadLength(std::string_view text, bool asDiameter);
float ReadLength(const NumberText& number, bool asDiameter); // a text scanned already
