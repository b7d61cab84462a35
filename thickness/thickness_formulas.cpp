// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/thickness_formulas.h"

#include "common/checked.h"

namespace {

Real Root(float p, float sigma)
{
    const Real k = (Real(p) + sigma) / (Real(sigma) - p);
    return Pow(k, 0.5);
}

} // namespace

ThicknessResult ThickFromOuterRadius(float r2, float p, float sigma)
{
    ThicknessResult out;
    out.foundRadius = ToSingle(Real(r2) / Root(p, sigma));
    out.innerDiameter = ToSingle(2 * Real(out.foundRadius));
    out.outerDiameter = ToSingle(2 * Real(r2));
    out.thickness = ToSingle((Real(out.outerDiameter) - out.innerDiameter) / 2);
    return out;
}

ThicknessResult ThickFromInnerRadius(float r1, float p, float sigma)
{
    ThicknessResult out;
    out.foundRadius = ToSingle(Root(p, sigma) * r1);
    out.outerDiameter = ToSingle(2 * Real(out.foundRadius));
    out.innerDiameter = ToSingle(2 * Real(r1));
    out.thickness = ToSingle((Real(out.outerDiameter) - out.innerDiameter) / 2);
    return out;
}

ThicknessResult ThinWall(ThinStressKind kind, float r1f, float p1f, float sigmaf, float etaf, float cf)
{
    const Real r1 = r1f, p1 = p1f, sigma = sigmaf;
    ThicknessResult out;
    switch (kind) {
    case ThinStressKind::Hoop:
        out.thickness = ToSingle((2 * r1 * p1) / (2 * sigma));
        break;
    case ThinStressKind::Circumferential:
        out.thickness = ToSingle(p1 * r1 / sigma);
        break;
    case ThinStressKind::Axial:
        out.thickness = ToSingle(p1 * r1 / (2 * sigma));
        break;
    case ThinStressKind::Allowable:
        out.thickness = ToSingle((2 * r1 * p1) / (2 * sigma * etaf) + cf);
        break;
    }
    out.innerDiameter = ToSingle(2 * r1);
    out.outerDiameter = ToSingle(2 * Real(out.thickness) + out.innerDiameter);
    return out;
}

bool IsThinWalled(const ThicknessResult& result)
{
    const float v = ToSingle(Real(0.05) * result.innerDiameter);
    return v >= result.thickness;
}
