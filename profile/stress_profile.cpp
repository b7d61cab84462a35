// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/stress_profile.h"

#include "common/checked.h"
#include "common/number_text.h"
#include "stress/stress_formulas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The both-pressure formulas of the stress calculator; the single-pressure cases are these with
// the other pressure zero, to the last bit.
constexpr int kRadialStress = 131, kCircumferentialStress = 132, kShearStress = 135, kDisplacement = 136;

StressInputs FormulaInputs(const ProfileWall& wall, float r)
{
    return {wall.p1, wall.p2, wall.r1, wall.r2, r, wall.E, wall.nu};
}

float AxialStress(const ProfileWall& wall, AxialEnds ends)
{
    if (ends == AxialEnds::Open)
        return 0;
    const Real p1 = wall.p1, p2 = wall.p2, r1 = wall.r1, r2 = wall.r2;
    return ToSingle((p1 * Sq(r1) - p2 * Sq(r2)) / (Sq(r2) - Sq(r1)));
}

std::string Text(float value)
{
    return SingleToText(value);
}

std::string Join(const std::vector<ProfilePoint>& table, const ProfileWall& wall, char separator)
{
    std::string text;
    for (int column = 0; column < kProfileColumnCount; ++column) {
        if (column)
            text += separator;
        text += ProfileHeading(ProfileColumn(column), wall.unit);
    }
    text += "\r\n";
    for (const ProfilePoint& point : table) {
        for (int column = 0; column < kProfileColumnCount; ++column) {
            if (column)
                text += separator;
            text += ProfileCell(point, ProfileColumn(column), wall);
        }
        text += "\r\n";
    }
    return text;
}

} // namespace

ProfilePoint ProfileAt(const ProfileWall& wall, float r, AxialEnds ends)
{
    const StressInputs in = FormulaInputs(wall, r);
    const float sr = GeneralFormula(kRadialStress, in);
    const float st = GeneralFormula(kCircumferentialStress, in);
    const float sz = AxialStress(wall, ends);
    const float tr = GeneralFormula(kShearStress, in);
    // The principal stresses are σr, σt and σz; the equivalent stresses are formed from them as
    // stored, so that the table's columns agree with each other.
    const Real a = Real(sr) - st, b = Real(st) - sz, c = Real(sz) - sr;
    const float mises = ToSingle(Pow((Sq(a) + Sq(b) + Sq(c)) / 2, 0.5));
    const float tresca =
        ToSingle(std::max({std::fabs(a.value()), std::fabs(b.value()), std::fabs(c.value())}));

    ProfilePoint point;
    point.r = r;
    point.sigmaR = FromInternalUnit(sr, wall.unit);
    point.sigmaT = FromInternalUnit(st, wall.unit);
    point.sigmaZ = FromInternalUnit(sz, wall.unit);
    point.tauR = FromInternalUnit(tr, wall.unit);
    point.vonMises = FromInternalUnit(mises, wall.unit);
    point.tresca = FromInternalUnit(tresca, wall.unit);
    if (wall.elastic)
        point.u = GeneralFormula(kDisplacement, in);
    return point;
}

std::vector<float> ProfileRadii(float r1, float r2, int n)
{
    n = std::clamp(n, kProfileRadiiMin, kProfileRadiiMax);
    std::vector<float> radii(n);
    for (int i = 0; i < n; ++i)
        radii[i] = ToSingle(Real(r1) + (Real(r2) - r1) * (double(i) / (n - 1)));
    radii.front() = r1;
    radii.back() = r2;
    return radii;
}

std::vector<ProfilePoint> ProfileTable(const ProfileWall& wall, int n, AxialEnds ends)
{
    std::vector<ProfilePoint> table;
    for (float r : ProfileRadii(wall.r1, wall.r2, n))
        table.push_back(ProfileAt(wall, r, ends));
    return table;
}

float ProfileValue(const ProfilePoint& point, ProfileColumn column)
{
    switch (column) {
    case kColR:
        return point.r;
    case kColSigmaR:
        return point.sigmaR;
    case kColSigmaT:
        return point.sigmaT;
    case kColSigmaZ:
        return point.sigmaZ;
    case kColTauR:
        return point.tauR;
    case kColMises:
        return point.vonMises;
    case kColTresca:
        return point.tresca;
    case kColU:
        return point.u;
    }
    return 0;
}

std::string ProfileSymbol(ProfileColumn column)
{
    static const char* const symbols[kProfileColumnCount] = {"r",  "σr",       "σt",       "σz",
                                                             "τr", "ミーゼス", "トレスカ", "u"};
    return symbols[column];
}

std::string ProfileHeading(ProfileColumn column, PressureUnit unit)
{
    const bool length = column == kColR || column == kColU;
    return ProfileSymbol(column) + " (" + (length ? "mm" : UnitText(unit)) + ")";
}

std::string ProfileCell(const ProfilePoint& point, ProfileColumn column, const ProfileWall& wall)
{
    if (column == kColU && !wall.elastic)
        return "-";
    return Text(ProfileValue(point, column));
}

ProfileSummary Summarise(const std::vector<ProfilePoint>& table)
{
    ProfileSummary summary;
    for (int i = 1; i < int(table.size()); ++i) {
        if (std::fabs(table[i].sigmaT) > std::fabs(table[summary.maxSigmaT].sigmaT))
            summary.maxSigmaT = i;
        if (table[i].vonMises > table[summary.maxMises].vonMises)
            summary.maxMises = i;
        if (table[i].tresca > table[summary.maxTresca].tresca)
            summary.maxTresca = i;
    }
    return summary;
}

std::string SummaryText(const std::vector<ProfilePoint>& table, const ProfileWall& wall)
{
    if (table.empty())
        return {};
    const ProfileSummary s = Summarise(table);
    const std::string unit = UnitText(wall.unit);
    const auto at = [&](int row) { return " (r = " + Text(table[row].r) + " mm)"; };
    return "最大 |σt| = " + Text(std::fabs(table[s.maxSigmaT].sigmaT)) + " " + unit + at(s.maxSigmaT) +
           "、最大相当応力: ミーゼス " + Text(table[s.maxMises].vonMises) + " " + unit + at(s.maxMises) +
           "、トレスカ " + Text(table[s.maxTresca].tresca) + " " + unit + at(s.maxTresca);
}

std::string AxialEndsText(AxialEnds ends)
{
    return ends == AxialEnds::Open ? "軸方向: 両端開放 (σz = 0) として計算しています。"
                                   : "軸方向: 両端閉鎖 (σz = (p1 r1^2 - p2 r2^2) / (r2^2 - r1^2)) として"
                                     "計算しています。変位 u は両端開放の式です。";
}

std::string ProfileStressText(float kgf, PressureUnit unit)
{
    return Text(FromInternalUnit(kgf, unit)) + " " + UnitText(unit);
}

std::string ProfilePercentText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f %%", value);
    return text;
}

std::string ProfileTsv(const std::vector<ProfilePoint>& table, const ProfileWall& wall)
{
    return Join(table, wall, '\t');
}

std::string ProfileCsv(const std::vector<ProfilePoint>& table, const ProfileWall& wall)
{
    // No cell holds a comma or a quote, so none needs quoting.
    return Join(table, wall, ',');
}

ProfileSource DesignedWallSource(const DesignedWall& designed)
{
    ProfileSource source;
    ProfileWall& wall = source.wall;
    wall.r1 = ToSingle(Real(designed.innerDiameter) / 2);
    wall.r2 = ToSingle(Real(designed.outerDiameter) / 2);
    (designed.externalPressure ? wall.p2 : wall.p1) = designed.pressure;
    wall.unit = designed.unit;

    source.description = std::string(designed.thin ? "薄肉円筒" : "厚肉円筒") +
                         "の設計: d1 = " + Text(designed.innerDiameter) +
                         " mm、d2 = " + Text(designed.outerDiameter) +
                         " mm、t = " + Text(designed.thickness) + " mm、" +
                         (designed.externalPressure ? "外圧 p2 = " : "内圧 p1 = ") +
                         ProfileStressText(designed.pressure, wall.unit);

    // A pressure from outside puts the wall in compression: the design stress is drawn with the
    // sign of the σt it bounds.
    const float target = designed.externalPressure ? -designed.stress : designed.stress;
    const float shownTarget = FromInternalUnit(target, wall.unit);
    source.target = shownTarget;
    const float bore = ProfileAt(wall, wall.r1, AxialEnds::Open).sigmaT;
    const std::string unit = std::string(" ") + UnitText(wall.unit);
    if (!designed.thin) {
        const double difference = double(bore) - shownTarget;
        source.comparison =
            "内面の σt (Lamé) = " + Text(bore) + unit + "、設計応力 " + Text(shownTarget) + unit +
            " との差 " + Text(ToSingle(difference)) + unit +
            (shownTarget != 0 ? " (" + ProfilePercentText(difference / shownTarget * 100) + ")" : "");
    } else {
        // The thin-wall formula for the wall as built: σt = p1 r1 / t.
        const float thinStress = ToSingle(Real(designed.pressure) * wall.r1 / designed.thickness);
        const float shownThin = FromInternalUnit(thinStress, wall.unit);
        source.comparison =
            "内面の σt (Lamé) = " + Text(bore) + unit + "、薄肉の式 σt = p1 r1 / t = " + Text(shownThin) +
            unit +
            (shownThin != 0 ? "、差 " + ProfilePercentText((double(bore) - shownThin) / shownThin * 100)
                            : "");
    }
    return source;
}
