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

// Lamé: σr + σt = 2A at every radius, A = (p1 r1² − p2 r2²) / (r2² − r1²).
Real LameA(const ProfileWall& wall)
{
    const Real p1 = wall.p1, p2 = wall.p2, r1 = wall.r1, r2 = wall.r2;
    return (p1 * Sq(r1) - p2 * Sq(r2)) / (Sq(r2) - Sq(r1));
}

float AxialStress(const ProfileWall& wall, AxialEnds ends, float sr, float st)
{
    switch (ends) {
    case AxialEnds::Open:
        return 0;
    case AxialEnds::Closed:
        return ToSingle(LameA(wall));
    case AxialEnds::PlaneStrain:
        return ToSingle(Real(wall.nu) * (Real(sr) + st));
    }
    return 0;
}

std::string Text(float value)
{
    return SingleToText(value);
}

// The difference over the size of the reference, so that its sign is the difference's.
std::string Percent(double difference, double reference)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f %%", difference / std::fabs(reference) * 100);
    return text;
}

// A CSV field as RFC 4180 has it: quoted when it holds the separator, a quote or a line end.
std::string Field(const std::string& text, char separator)
{
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Join(const std::vector<ProfilePoint>& table, const ProfileSource& source, AxialEnds ends,
                 char separator)
{
    const ProfileWall& wall = source.wall;
    std::string text;
    for (int column = 0; column < kProfileColumnCount; ++column) {
        std::string heading = ProfileHeading(ProfileColumn(column), wall.unit, ends);
        if (column == kColR)
            heading += " [" + ProfileTitle(source, ends) + "]";
        if (column)
            text += separator;
        text += Field(heading, separator);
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
    const float sz = AxialStress(wall, ends, sr, st);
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
    if (wall.elastic) {
        // Open ends keep the calculator's own formula, so that the designed displacement results
        // lie on the curve; with an axial stress, u = r εt = r (σt − ν (σr + σz)) / E.
        if (ends == AxialEnds::Open)
            point.u = GeneralFormula(kDisplacement, in);
        else
            point.u = ToSingle(Real(r) * (Real(st) - Real(wall.nu) * (Real(sr) + sz)) / wall.E);
    }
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

bool FollowsAxialEnds(ProfileColumn column)
{
    return column == kColSigmaZ || column == kColMises || column == kColTresca || column == kColU;
}

std::string ProfileHeading(ProfileColumn column, PressureUnit unit, AxialEnds ends)
{
    const bool length = column == kColR || column == kColU;
    // τr is the largest shear in the plane of the cross-section only; with σz it need not be the
    // largest shear of all (that is Tresca / 2).
    const std::string symbol = column == kColTauR ? "τr 面内 (σt - σr)/2" : ProfileSymbol(column);
    return symbol + " (" + (length ? "mm" : UnitText(unit)) +
           (FollowsAxialEnds(column) ? ", " + AxialEndsName(ends) : "") + ")";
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
    const float tresca = table[s.maxTresca].tresca;
    return "最大 |σt| = " + Text(std::fabs(table[s.maxSigmaT].sigmaT)) + " " + unit + at(s.maxSigmaT) +
           "、最大相当応力: ミーゼス " + Text(table[s.maxMises].vonMises) + " " + unit + at(s.maxMises) +
           "、トレスカ " + Text(tresca) + " " + unit + at(s.maxTresca) + "、最大せん断応力 (トレスカ / 2) " +
           Text(ToSingle(Real(tresca) / 2)) + " " + unit + at(s.maxTresca);
}

bool AxialEndsAvailable(const ProfileWall& wall, AxialEnds ends)
{
    return ends != AxialEnds::PlaneStrain || wall.elastic;
}

std::string ProfileStressText(float kgf, PressureUnit unit)
{
    return Text(FromInternalUnit(kgf, unit)) + " " + UnitText(unit);
}

std::string AxialEndsName(AxialEnds ends)
{
    switch (ends) {
    case AxialEnds::Open:
        return "両端開放";
    case AxialEnds::Closed:
        return "両端閉鎖";
    case AxialEnds::PlaneStrain:
        return "平面ひずみ";
    }
    return {};
}

std::string AxialEndsText(AxialEnds ends)
{
    switch (ends) {
    case AxialEnds::Open:
        return "軸方向: 両端開放 (σz = 0) として計算しています。"
               "u = r (σt - ν σr) / E（応力値計算の変位と同じ式）。";
    case AxialEnds::Closed:
        return "軸方向: 両端閉鎖 (σz = (p1 r1^2 - p2 r2^2) / (r2^2 - r1^2)) として計算しています。"
               "u = r (σt - ν (σr + σz)) / E。";
    case AxialEnds::PlaneStrain:
        return "軸方向: 平面ひずみ (εz = 0、σz = ν (σr + σt)) として計算しています。"
               "u = r (σt - ν (σr + σz)) / E。";
    }
    return {};
}

std::string ProfileTitle(const ProfileSource& source, AxialEnds ends)
{
    return "応力分布: " + source.description + "、応力の単位 " + UnitText(source.wall.unit) + "、軸方向 " +
           AxialEndsName(ends);
}

std::string ProfileTsv(const std::vector<ProfilePoint>& table, const ProfileSource& source, AxialEnds ends)
{
    return Join(table, source, ends, '\t');
}

std::string ProfileCsv(const std::vector<ProfilePoint>& table, const ProfileSource& source, AxialEnds ends)
{
    return Join(table, source, ends, ',');
}

ProfileSource DesignedWallSource(const DesignedWall& designed, std::string description)
{
    ProfileSource source;
    ProfileWall& wall = source.wall;
    wall.r1 = ToSingle(Real(designed.innerDiameter) / 2);
    wall.r2 = ToSingle(Real(designed.outerDiameter) / 2);
    (designed.externalPressure ? wall.p2 : wall.p1) = designed.pressure;
    wall.unit = designed.unit;
    source.description = std::move(description);
    source.design = designed;
    // A pressure from outside puts the wall in compression: the design stress is drawn with the
    // sign of the σt it bounds.
    const float stress =
        designed.typedStress ? *designed.typedStress : FromInternalUnit(designed.stress, wall.unit);
    source.target = designed.externalPressure ? -stress : stress;
    return source;
}

namespace {

// "名前 = 値 単位、基準 との差 d 単位 (p %)": value and reference in the wall's unit.
std::string Against(const std::string& name, float value, const std::string& referenceName, float reference,
                    const std::string& unit)
{
    const double difference = double(value) - reference;
    return name + " = " + Text(value) + unit + "、" + referenceName + " " + Text(reference) + unit +
           " との差 " + Text(ToSingle(difference)) + unit +
           (reference != 0 ? " (" + Percent(difference, reference) + ")" : "");
}

float Shown(Real kgf, PressureUnit unit)
{
    return FromInternalUnit(ToSingle(kgf), unit);
}

std::string ThickComparison(const ProfileSource& source, AxialEnds ends)
{
    const DesignedWall& d = *source.design;
    const ProfileWall& wall = source.wall;
    const std::string unit = std::string(" ") + UnitText(wall.unit);
    const float design = std::fabs(*source.target);
    const ProfilePoint bore = ProfileAt(wall, wall.r1, ends);
    const std::string boreAt = "内面 r1 = " + Text(wall.r1) + " mm";
    std::string text;
    if (!d.externalPressure) {
        text = boreAt + " の σt (Lamé) = " + Text(bore.sigmaT) + unit + " は設計の式そのもので、設計応力 " +
               Text(design) + unit + " に一致します。";
    } else {
        const ProfilePoint outer = ProfileAt(wall, wall.r2, ends);
        text = "設計応力 σ = " + Text(design) + unit + " は外面 r2 = " + Text(wall.r2) +
               " mm の |σt| (Lamé の σt = " + Text(outer.sigmaT) + unit + ") で、設計の式そのものです。" +
               boreAt + " の " + Against("σt", bore.sigmaT, "-σ", -design, unit) + "。";
    }
    const std::string named = " (" + AxialEndsName(ends) + ")";
    return text + boreAt + " の " + Against("ミーゼス" + named, bore.vonMises, "設計応力", design, unit) +
           "、" + Against("トレスカ" + named, bore.tresca, "設計応力", design, unit);
}

std::string ThinDesignComparison(const ProfileSource& source)
{
    const DesignedWall& d = *source.design;
    const ProfileWall& wall = source.wall;
    const PressureUnit u = wall.unit;
    const std::string unit = std::string(" ") + UnitText(u);
    const float design = std::fabs(*source.target);
    const Real p = d.pressure, r1 = wall.r1, t = d.thickness;
    switch (d.kind) {
    case DesignedKind::ThinAxial: {
        // The thin formula σz = p1 r1 / (2 t) stands for the axial stress of a closed cylinder.
        const float lame = ProfileAt(wall, wall.r1, AxialEnds::Closed).sigmaZ;
        return Against("σz (Lamé、両端閉鎖)", lame, "設計応力", design, unit);
    }
    case DesignedKind::ThinAllowable: {
        // σa bounds the wall that is left once the corrosion allowance is gone, at the joint's
        // efficiency: the bore's σt of the wall t − c against η σa.
        ProfileWall corroded = wall;
        const float left = ToSingle(t - Real(d.corrosionAllowance));
        corroded.r2 = ToSingle(r1 + Real(left));
        const float lame = ProfileAt(corroded, corroded.r1, AxialEnds::Open).sigmaT;
        const float allowed = ToSingle(Real(d.jointEfficiency) * design);
        return "腐食後の肉厚 t - c = " + Text(left) + " mm で " +
               Against("内面の σt (Lamé)", lame, "η σa", allowed, unit);
    }
    default: {
        const float lame = ProfileAt(wall, wall.r1, AxialEnds::Open).sigmaT;
        // The thin formula at the mean radius, closer to the Lamé value than p1 r1 / t.
        const float mean = Shown(p * (r1 + t / 2) / t, u);
        return Against("内面の σt (Lamé)", lame, "設計応力", design, unit) +
               "、平均半径の式 p1 (r1 + t/2) / t = " + Text(mean) + unit;
    }
    }
}

std::string ThinResultComparison(const ProfileSource& source)
{
    const ThinResult& thin = *source.thin;
    const bool axial = thin.axial;
    const float lame = axial ? ProfileAt(source.wall, source.wall.r1, AxialEnds::Closed).sigmaZ
                             : ProfileAt(source.wall, source.wall.r1, AxialEnds::Open).sigmaT;
    const double difference = double(lame) - thin.value;
    return "薄肉の式 " + thin.symbol + " = " + thin.text + " " + thin.unit + "、Lamé の" +
           (axial ? " σz (両端閉鎖)" : "内面の σt") + " = " + Text(lame) + " " + thin.unit +
           (thin.value != 0 ? "、差 " + Percent(difference, thin.value) : "");
}

} // namespace

std::string ProfileComparison(const ProfileSource& source, AxialEnds ends)
{
    if (source.thin)
        return ThinResultComparison(source);
    if (!source.design)
        return {};
    return source.design->kind == DesignedKind::Thick ? ThickComparison(source, ends)
                                                      : ThinDesignComparison(source);
}
