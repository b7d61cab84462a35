// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_cases.h"

#include <array>
#include <iterator>

namespace {

using Q = StressQuantity;
using L = StressLoading;
using P = PositionKind;
using S = WallSurface;

constexpr StressCase Case(int code, bool thin, Q quantity, L loading, P position, S surface, bool largest)
{
    return {code,
            thin,
            quantity,
            loading,
            position,
            surface,
            largest,
            loading != L::Internal,
            loading != L::External,
            quantity == Q::Displacement};
}

// Where each surface result stands and whether it is the largest in the wall:
// - under p2 alone σr runs from 0 at r1 to −p2 at r2; |σt| is largest at r1, and the hoop stress
//   114 is σt at r2; τr = −p2 r1² r2² / ((r2² − r1²) r²) is smallest at r2, where B(115) is taken;
//   u is taken at r2, and whether |u| is larger there than at r1 depends on the sizes and ν;
// - under p1 alone every surface result is taken at the bore, where each is largest.
constexpr StressCase kCases[] = {
    Case(111, false, Q::RadialStress, L::External, P::SinglePressure, S::Outer, true),
    Case(112, false, Q::CircumferentialStress, L::External, P::SinglePressure, S::Inner, true),
    Case(114, false, Q::HoopStress, L::External, P::None, S::Outer, false),
    Case(115, false, Q::ShearStress, L::External, P::SinglePressure, S::Outer, false),
    Case(116, false, Q::Displacement, L::External, P::SinglePressure, S::Outer, false),
    Case(121, false, Q::RadialStress, L::Internal, P::SinglePressure, S::Inner, true),
    Case(122, false, Q::CircumferentialStress, L::Internal, P::SinglePressure, S::Inner, true),
    Case(124, false, Q::HoopStress, L::Internal, P::None, S::Inner, true),
    Case(125, false, Q::ShearStress, L::Internal, P::SinglePressure, S::Inner, true),
    Case(126, false, Q::Displacement, L::Internal, P::SinglePressure, S::Inner, true),
    Case(131, false, Q::RadialStress, L::Both, P::BothPressures, S::None, false),
    Case(132, false, Q::CircumferentialStress, L::Both, P::BothPressures, S::None, false),
    Case(135, false, Q::ShearStress, L::Both, P::BothPressures, S::None, false),
    Case(136, false, Q::Displacement, L::Both, P::BothPressures, S::None, false),
    Case(222, true, Q::CircumferentialStress, L::Internal, P::None, S::None, false),
    Case(223, true, Q::AxialStress, L::Internal, P::None, S::None, false),
    Case(224, true, Q::HoopStress, L::Internal, P::None, S::None, false),
};

bool Is(float code, bool (*test)(const StressCase&))
{
    const StressCase* steps = FindStressCase(code);
    return steps && test(*steps);
}

} // namespace

const StressCase* FindStressCase(float code)
{
    // Looked up by the code's place between the first and the last: a batch finds a case on
    // every row.
    constexpr int kFirst = kCases[0].code, kLast = kCases[std::size(kCases) - 1].code;
    static const auto kByCode = [] {
        std::array<const StressCase*, kLast - kFirst + 1> byCode{};
        for (const StressCase& steps : kCases)
            byCode[static_cast<std::size_t>(steps.code - kFirst)] = &steps;
        return byCode;
    }();
    if (!(code >= kFirst && code <= kLast))
        return nullptr; // NaN too
    const int whole = static_cast<int>(code);
    if (static_cast<float>(whole) != code)
        return nullptr;
    return kByCode[static_cast<std::size_t>(whole - kFirst)];
}

std::span<const StressCase> StressCases()
{
    return kCases;
}

const StressCase& CaseOf(int code)
{
    const StressCase* steps = FindStressCase(static_cast<float>(code));
    return steps ? *steps : kCases[0];
}

bool IsExternalThick(float code)
{
    return Is(code, [](const StressCase& c) { return c.linksToOuter(); });
}
bool IsInternalThick(float code)
{
    return Is(code, [](const StressCase& c) { return c.linksToInner(); });
}
bool IsBothPressure(float code)
{
    return Is(code, [](const StressCase& c) { return c.loading == L::Both; });
}
bool IsThin(float code)
{
    return Is(code, [](const StressCase& c) { return c.thin; });
}
bool IsDisplacement(int code)
{
    return Is(static_cast<float>(code), [](const StressCase& c) { return c.displacement(); });
}

bool IsThickHoop(float code)
{
    return Is(code, [](const StressCase& c) { return !c.thin && c.quantity == Q::HoopStress; });
}

const char* QuantitySymbol(StressQuantity quantity)
{
    switch (quantity) {
    case Q::RadialStress:
        return "σr";
    case Q::CircumferentialStress:
        return "σt";
    case Q::AxialStress:
        return "σz";
    case Q::HoopStress:
        return "σ";
    case Q::ShearStress:
        return "τr";
    case Q::Displacement:
        return "u";
    }
    return "";
}

// The designed Step 3 rule, read from the selected buttons as the window does.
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
