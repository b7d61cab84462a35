// SPDX-License-Identifier: GPL-3.0-or-later
// The formulas with arbitrary single-precision inputs (infinities, NaNs and subnormals included):
// every outcome is a finite single or a failure number of the arithmetic (5, 6 or 11).
#include "common/error_number.h"
#include "common/number_text.h"
#include "common/units.h"
#include "fuzz_check.h"
#include "stress/stress_formulas.h"
#include "thickness/thickness_formulas.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

void CheckFinite(float value)
{
    FUZZ_CHECK(std::isfinite(value));
    // A stored result is always displayable.
    const std::string shown = SingleToText(value);
    FUZZ_CHECK(shown.find_first_of("ni") == std::string::npos);
}

template <typename Calculation> bool Completes(Calculation&& calculation)
{
    try {
        calculation();
        return true;
    } catch (const CalcFailure& failure) {
        const int n = failure.code();
        FUZZ_CHECK(n == int(ErrorNumber::InvalidOperation) || n == int(ErrorNumber::Overflow) ||
                   n == int(ErrorNumber::DivisionByZero));
        return false;
    }
}

void CheckThickness(const ThicknessResult& result)
{
    CheckFinite(result.thickness);
    CheckFinite(result.outerDiameter);
    CheckFinite(result.innerDiameter);
    CheckFinite(result.foundRadius);
    IsThinWalled(result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    float value[9] = {};
    std::memcpy(value, data, std::min(size, sizeof value));
    const StressInputs in{value[0], value[1], value[2], value[3], value[4], value[5], value[6]};
    const float eta = value[7], c = value[8];

    for (const int code :
         {111, 112, 114, 115, 116, 121, 122, 124, 125, 126, 131, 132, 135, 136, 222, 223, 224})
        Completes([&] { CheckFinite(GeneralFormula(code, in)); });
    for (const int code : {111, 112, 115, 116, 121, 122, 125, 126})
        Completes([&] { CheckFinite(BoundaryFormula(code, in)); });
    Completes([&] {
        const WallJudgement judgement = JudgeWall(in.r1, in.r2);
        CheckFinite(judgement.wallThickness);
    });

    // Thickness: the size, the pressure and the stress from the same inputs.
    Completes([&] { CheckThickness(ThickFromOuterRadius(in.r2, in.p1, in.p2)); });
    Completes([&] { CheckThickness(ThickFromInnerRadius(in.r1, in.p1, in.p2)); });
    for (const ThinStressKind kind : {ThinStressKind::Hoop, ThinStressKind::Circumferential,
                                      ThinStressKind::Axial, ThinStressKind::Allowable})
        Completes([&] { CheckThickness(ThinWall(kind, in.r1, in.p1, in.r, eta, c)); });

    for (const PressureUnit unit :
         {PressureUnit::Pa, PressureUnit::KgfPerMm2, PressureUnit::Psi, PressureUnit::NPerMm2})
        Completes([&] { CheckFinite(FromInternalUnit(in.p1, unit)); });
    return 0;
}
