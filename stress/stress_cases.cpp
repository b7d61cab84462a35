// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_cases.h"

bool IsExternalThick(float code)
{
    return code == 111 || code == 112 || code == 114 || code == 115 || code == 116;
}
bool IsInternalThick(float code)
{
    return code == 121 || code == 122 || code == 124 || code == 125 || code == 126;
}
bool IsBothPressure(float code)
{
    return code == 131 || code == 132 || code == 135 || code == 136;
}
bool IsThin(float code)
{
    return code == 222 || code == 223 || code == 224;
}
bool IsDisplacement(int code)
{
    return code % 10 == 6;
}

namespace {
constexpr StressCase kCases[] = {
    {111, false, true, false, false, PositionKind::SinglePressure},
    {112, false, true, false, false, PositionKind::SinglePressure},
    {114, false, true, false, false, PositionKind::None},
    {115, false, true, false, false, PositionKind::SinglePressure},
    {116, false, true, false, true, PositionKind::SinglePressure},
    {121, false, false, true, false, PositionKind::SinglePressure},
    {122, false, false, true, false, PositionKind::SinglePressure},
    {124, false, false, true, false, PositionKind::None},
    {125, false, false, true, false, PositionKind::SinglePressure},
    {126, false, false, true, true, PositionKind::SinglePressure},
    {131, false, true, true, false, PositionKind::BothPressures},
    {132, false, true, true, false, PositionKind::BothPressures},
    {135, false, true, true, false, PositionKind::BothPressures},
    {136, false, true, true, true, PositionKind::BothPressures},
    {222, true, false, true, false, PositionKind::None},
    {223, true, false, true, false, PositionKind::None},
    {224, true, false, true, false, PositionKind::None},
};
} // namespace

const StressCase* FindStressCase(float code)
{
    for (const StressCase& steps : kCases)
        if (code == static_cast<float>(steps.code))
            return &steps;
    return nullptr;
}

std::span<const StressCase> StressCases()
{
    return kCases;
}

int CaseCodeOf(int step1, int step2, int step3)
{
    const bool thick = step1 == 0;
    switch (step3) {
    case 0: // σr
        return 111 + 10 * step2;
    case 1: // σt
        return (step2 == 1 && !thick) ? 222 : 112 + 10 * step2;
    case 2: // σz
        return 223;
    case 3: // σ
        return step2 == 0 ? 114 : (thick ? 124 : 224);
    case 4: // τr
        return 115 + 10 * step2;
    case 5: // u
        return 116 + 10 * step2;
    default:
        return 0;
    }
}
