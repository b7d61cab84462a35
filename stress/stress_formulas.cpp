// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_formulas.h"

#include "common/checked.h"

#include <stdexcept>

namespace {

// The inputs widened once, so each formula below reads like its written form.
struct Symbols {
    explicit Symbols(const StressInputs& in)
        : p1(in.p1), p2(in.p2), r1(in.r1), r2(in.r2), r(in.r), E(in.E), nu(in.nu)
    {
    }
    Real p1, p2, r1, r2, r, E, nu;
};

Real General(int code, const Symbols& s)
{
    const auto& [p1, p2, r1, r2, r, E, nu] = s;
    // One formula to a line, each grouped as written.
    // clang-format off
    switch (code) {
    case 111: return ((Sq(r2) * (-p2)) * (Sq(r) - Sq(r1))) / (Sq(r) * (Sq(r2) - Sq(r1)));
    case 112: return ((Sq(r2) * (-p2)) * (Sq(r1) + Sq(r))) / (Sq(r) * (Sq(r2) - Sq(r1)));
    case 114: return ((Sq(r1) + Sq(r2)) * (-p2)) / (Sq(r2) - Sq(r1));
    case 115: return (Sq(r2) * (Sq(r1) * (-p2))) / (Sq(r) * (Sq(r2) - Sq(r1)));
    case 116:
        return ((Sq(r2) * (-p2)) * (Sq(r1) * (nu + 1) + Sq(r) * (1 - nu))) / (((Sq(r2) - Sq(r1)) * E) * r);
    case 121: return ((Sq(r1) * (-p1)) * (Sq(r2) - Sq(r))) / (Sq(r) * (Sq(r2) - Sq(r1)));
    case 122: return ((Sq(r1) * p1) * (Sq(r2) + Sq(r))) / (Sq(r) * (Sq(r2) - Sq(r1)));
    case 124: return ((Sq(r1) + Sq(r2)) * p1) / (Sq(r2) - Sq(r1));
    case 125: return (Sq(r2) * (Sq(r1) * p1)) / (Sq(r) * (Sq(r2) - Sq(r1)));
    case 126:
        return ((Sq(r1) * p1) * (Sq(r2) * (nu + 1) + Sq(r) * (1 - nu))) / (((Sq(r2) - Sq(r1)) * E) * r);
    case 131:
        return -((Sq(r1) * p1) * (Sq(r2) - Sq(r)) + (Sq(r2) * p2) * (Sq(r) - Sq(r1))) /
               (Sq(r) * (Sq(r2) - Sq(r1)));
    case 132:
        return ((Sq(r2) + Sq(r)) * (Sq(r1) * p1) - (Sq(r2) * p2) * (Sq(r1) + Sq(r))) /
               (Sq(r) * (Sq(r2) - Sq(r1)));
    case 135: return (Sq(r2) * (Sq(r1) * (p1 - p2))) / (Sq(r) * (Sq(r2) - Sq(r1)));
    case 136:
        return ((Sq(r1) * p1) * (Sq(r2) * (nu + 1) + Sq(r) * (1 - nu)) -
                (Sq(r2) * p2) * (Sq(r1) * (nu + 1) + Sq(r) * (1 - nu))) /
               (((Sq(r2) - Sq(r1)) * E) * r);
    case 222: return (p1 * r1) / (r2 - r1);
    case 223: return (p1 * r1) / ((r2 - r1) + (r2 - r1));
    case 224: return ((r1 + r1) * p1) / ((r2 - r1) + (r2 - r1));
    }
    // clang-format on
    throw std::invalid_argument("no general formula for this case code");
}

Real Boundary(int code, const Symbols& s)
{
    const auto& [p1, p2, r1, r2, r, E, nu] = s;
    // One formula to a line, each grouped as written.
    // clang-format off
    switch (code) {
    case 111: return -p2;
    case 112: return (Sq(r2) * (p2 * (-2))) / (Sq(r2) - Sq(r1));
    case 115: return (Sq(r1) * (-p2)) / (Sq(r2) - Sq(r1));
    case 116: return ((Sq(r1) + Sq(r2)) / (Sq(r2) - Sq(r1)) - nu) * ((-p2 * r2) / E);
    case 121: return -p1;
    case 122: return ((Sq(r1 / r2) + 1) * p1) / (1 - Sq(r1 / r2));
    case 125: return (Sq(r2) * p1) / (Sq(r2) - Sq(r1));
    case 126: return ((Sq(r1) + Sq(r2)) / (Sq(r2) - Sq(r1)) + nu) * ((p1 * r1) / E);
    }
    // clang-format on
    throw std::invalid_argument("no boundary formula for this case code");
}

} // namespace

float GeneralFormula(int code, const StressInputs& in)
{
    return ToSingle(General(code, Symbols(in)));
}

float BoundaryFormula(int code, const StressInputs& in)
{
    return ToSingle(Boundary(code, Symbols(in)));
}

WallJudgement JudgeWall(float r1, float r2)
{
    const float wall = ToSingle(Real(r2) - r1);
    const float limit = ToSingle(Real(r1) * 0.05);
    return {wall, wall <= limit};
}
