// SPDX-License-Identifier: GPL-3.0-or-later
// The reference cases of tesvali-calc verify, in three groups:
// - regression: the designed worked values of both calculators, compared as the text shown; some
//   of them are this program's single-precision digits rather than the correctly rounded value
//   (121 at r shows -2.592592 for the exact -2.5925926), so they guard behaviour, not truth;
// - truth: exact values, the closed form evaluated in 40-digit arithmetic (mpmath) at the inputs
//   as the program stores them (single precision, after the unit conversion); a case passes when
//   the single-precision result is within two float32 ulps of the exact value;
//   the code check (規格による板厚) computes in double precision: its cases pass within 1e-13 of
//   the closed form, in a part of its own;
// - published: results from the literature, with their citation, passing when the program's
//   numbers agree with the published value to the digits the source gives. Each rests on runs
//   of the truth group.
#include "calc/calc.h"
#include "calc/code_calc.h"
#include "calc/words.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct ReferenceCase {
    const char* name;
    Calculator calculator;
    std::initializer_list<std::pair<Field, const char*>> values;
    const char* expected; // SummaryLine of the outcome
};

constexpr Calculator S = Calculator::Stress;
constexpr Calculator T = Calculator::Thickness;

// Worked stress inputs: p1 = p2 = 10 (p2 = 4 under both pressures), r1 = 50, r2 = 100, r = 75,
// E = 21000, ν = 0.3, all in kgf/mm^2; the thin codes keep the thin shape against the ratio.
#define WORKED(code, p2)                                                                                     \
    {kCode, code}, {kUnit, "kgf/mm^2"}, {kP2, p2}, {kP1, "10"}, {kR2, "100"}, {kR1, "50"}, {kE, "21000"},    \
        {kNu, "0.3"},                                                                                        \
    {                                                                                                        \
        kKeepShape, "yes"                                                                                    \
    }
#define AT_R                                                                                                 \
    {                                                                                                        \
        kR, "75"                                                                                             \
    }
// Closed-form cases: r1 = 100, r2 = 200, kgf/mm^2.
#define LAME(code)                                                                                           \
    {kCode, code}, {kUnit, "kgf/mm^2"}, {kR2, "200"},                                                        \
    {                                                                                                        \
        kR1, "100"                                                                                           \
    }

const ReferenceCase kCases[] = {
    {N_("worked 111 at r"), S, {WORKED("111", "10"), AT_R}, "σr = -7.407407 kgf/mm^2"},
    {N_("worked 112 at r"), S, {WORKED("112", "10"), AT_R}, "σt = -19.25926 kgf/mm^2"},
    {N_("worked 114"), S, {WORKED("114", "10")}, "σ = -16.66667 kgf/mm^2"},
    {N_("worked 115 at r"), S, {WORKED("115", "10"), AT_R}, "τr = -5.925926 kgf/mm^2"},
    {N_("worked 116 at r"), S, {WORKED("116", "10"), AT_R}, "u = -0.06084656 mm"},
    {N_("worked 121 at r"), S, {WORKED("121", "10"), AT_R}, "σr = -2.592592 kgf/mm^2"},
    {N_("worked 122 at r"), S, {WORKED("122", "10"), AT_R}, "σt = 9.259259 kgf/mm^2"},
    {N_("worked 124"), S, {WORKED("124", "10")}, "σ = 16.66667 kgf/mm^2"},
    {N_("worked 125 at r"), S, {WORKED("125", "10"), AT_R}, "τr = 5.925926 kgf/mm^2"},
    {N_("worked 126 at r"), S, {WORKED("126", "10"), AT_R}, "u = 0.03584656 mm"},
    {N_("worked 131 at r"), S, {WORKED("131", "4"), AT_R}, "σr = -5.555555 kgf/mm^2"},
    {N_("worked 132 at r"), S, {WORKED("132", "4"), AT_R}, "σt = 1.555556 kgf/mm^2"},
    {N_("worked 135 at r"), S, {WORKED("135", "4"), AT_R}, "τr = 3.555556 kgf/mm^2"},
    {N_("worked 136 at r"), S, {WORKED("136", "4"), AT_R}, "u = 0.01150794 mm"},
    {N_("worked 222"), S, {WORKED("222", "10")}, "σt = 10 kgf/mm^2 本当は厚肉円筒"},
    {N_("worked 223"), S, {WORKED("223", "10")}, "σz = 5 kgf/mm^2 本当は厚肉円筒"},
    {N_("worked 224"), S, {WORKED("224", "10")}, "σ = 10 kgf/mm^2 本当は厚肉円筒"},
    {N_("worked 111 at the surface"), S, {WORKED("111", "10")}, "σr = -10 kgf/mm^2"},
    {N_("worked 112 at the surface"), S, {WORKED("112", "10")}, "σt = -26.66667 kgf/mm^2"},
    {N_("worked 115 at the surface"), S, {WORKED("115", "10")}, "τr = -3.333333 kgf/mm^2"},
    {N_("worked 116 at the surface"), S, {WORKED("116", "10")}, "外周の変位 u = -0.06507936 mm"},
    {N_("worked 121 at the surface"), S, {WORKED("121", "10")}, "σr = -10 kgf/mm^2"},
    {N_("worked 122 at the surface"), S, {WORKED("122", "10")}, "σt = 16.66667 kgf/mm^2"},
    {N_("worked 125 at the surface"), S, {WORKED("125", "10")}, "τr = 13.33333 kgf/mm^2"},
    {N_("worked 126 at the surface"), S, {WORKED("126", "10")}, "内周の変位 u = 0.0468254 mm"},
    {N_("worked 111 surface, psi in and out"),
     S,
     {{kCode, "111"}, {kUnit, "psi"}, {kP2, "2"}, {kD2, "200"}, {kD1, "100"}},
     "σr = -2 psi"},
    // The designed factors: 2 psi is 2 x 0.000703081 kgf/mm^2, shown as x 9806650 Pa; that is
    // 6894.76 Pa to the psi, against the exact 6894.757 (13789.51 Pa for 2 psi).
    {N_("worked 111 surface, psi in, Pa out (the designed factors, 6894.76 Pa per psi)"),
     S,
     {{kCode, "111"}, {kUnit, "Pa"}, {kP2Unit, "psi"}, {kP2, "2"}, {kD2, "200"}, {kD1, "100"}},
     "σr = -13789.74 Pa"},
    {N_("worked: thick wall kept thin"),
     S,
     {{kCode, "222"}, {kUnit, "kgf/mm^2"}, {kP1, "1"}, {kR2, "105.5"}, {kR1, "100"}, {kKeepShape, "no"}},
     "Operation: 厚肉円筒を選択して下さい。"},

    {N_("worked thick, outer diameter given"),
     T,
     {{kMode, "thick"},
      {kD2, "100"},
      {kP2, "10"},
      {kStress, "30"},
      {kP2Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 14.64466 mm, 外直径 100 mm, 内直径 70.71068 mm"},
    {N_("worked thick, inner radius given"),
     T,
     {{kMode, "thick"},
      {kR1, "50"},
      {kP1, "10"},
      {kStress, "30"},
      {kP1Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 20.71068 mm, 外直径 141.4214 mm, 内直径 100 mm"},
    {N_("worked thick, thin verdict"),
     T,
     {{kMode, "thick"},
      {kD2, "100"},
      {kP2, "1"},
      {kStress, "30"},
      {kP2Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 1.639793 mm, 外直径 100 mm, 内直径 96.72041 mm, 結果： 薄肉円筒"},
    {N_("worked thick, stress equal to pressure"),
     T,
     {{kMode, "thick"}, {kD2, "100"}, {kP2, "10"}, {kStress, "10"}},
     "Error: 11 計算過程に０が入ってしまうか、 べき乗出来ない数値が発生しています。 "
     "入力が正しいか確認して下さい。"},
    {N_("worked thick, stress below pressure"),
     T,
     {{kMode, "thick"}, {kD2, "100"}, {kP2, "10"}, {kStress, "5"}},
     "Error: 5 計算過程に０が入ってしまうか、 べき乗出来ない数値が発生しています。 "
     "入力が正しいか確認して下さい。"},
    {N_("worked thin σt"),
     T,
     {{kMode, "thin"},
      {kD1, "1000"},
      {kP1, "1"},
      {kKind, "st"},
      {kStress, "10"},
      {kP1Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 50 mm, 外直径 1100 mm, 内直径 1000 mm"},
    {N_("worked thin σ"),
     T,
     {{kMode, "thin"},
      {kD1, "1000"},
      {kP1, "1"},
      {kKind, "s"},
      {kStress, "10"},
      {kP1Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 50 mm, 外直径 1100 mm, 内直径 1000 mm"},
    {N_("worked thin σz"),
     T,
     {{kMode, "thin"},
      {kD1, "1000"},
      {kP1, "1"},
      {kKind, "sz"},
      {kStress, "10"},
      {kP1Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 25 mm, 外直径 1050 mm, 内直径 1000 mm"},
    {N_("worked thin σa"),
     T,
     {{kMode, "thin"},
      {kD1, "1000"},
      {kP1, "1"},
      {kKind, "sa"},
      {kStress, "10"},
      {kEta, "0.8"},
      {kC, "1"},
      {kP1Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 63.5 mm, 外直径 1127 mm, 内直径 1000 mm, 結果： 厚肉円筒"},
    {N_("worked thin σa, corrosion allowance 0"),
     T,
     {{kMode, "thin"}, {kD1, "1000"}, {kP1, "1"}, {kKind, "sa"}, {kStress, "10"}, {kEta, "0.8"}, {kC, "0"}},
     "Operation: 腐食定数を確認して下さい。"},
};

// Which number of a run the truth group compares: the stress result, or the thickness run's
// computed diameter (its t is the difference of two rounded diameters, which costs it ulps that
// are not an error of the formula).
enum class Number { Value, OuterDiameter, InnerDiameter };

struct TruthCase {
    const char* name;
    Calculator calculator;
    std::initializer_list<std::pair<Field, const char*>> values;
    Number number;
    long double exact;
};

// Kgf/mm^2 throughout, except where a published example gives N/mm^2 (in, and out).
#define KGF                                                                                                  \
    {                                                                                                        \
        kUnit, "kgf/mm^2"                                                                                    \
    }
#define NMM                                                                                                  \
    {                                                                                                        \
        kUnit, "N/mm^2"                                                                                      \
    }

const TruthCase kTruth[] = {
    // r1 = 100, r2 = 200: (r2² + r1²) / (r2² - r1²) = 5/3, r2² / (r2² - r1²) = 4/3.
    {N_("Lamé 121 at the bore, σr = -p1"), S, {LAME("121"), {kP1, "30"}}, Number::Value, -30.0L},
    {N_("Lamé 122 at the bore, σt = p1 (r2²+r1²)/(r2²-r1²)"),
     S,
     {LAME("122"), {kP1, "30"}},
     Number::Value,
     50.0L},
    {N_("Lamé 124, σ = σt at the bore"), S, {LAME("124"), {kP1, "30"}}, Number::Value, 50.0L},
    {N_("Lamé 125 at the bore, τr = p1 r2²/(r2²-r1²)"), S, {LAME("125"), {kP1, "30"}}, Number::Value, 40.0L},
    {N_("Lamé 112 at the bore, σt = -2 p2 r2²/(r2²-r1²)"),
     S,
     {LAME("112"), {kP2, "30"}},
     Number::Value,
     -80.0L},
    {N_("Lamé 114, σ = σt at r2 = -p2 (r2²+r1²)/(r2²-r1²)"),
     S,
     {LAME("114"), {kP2, "30"}},
     Number::Value,
     -50.0L},
    {N_("Lamé 115 at r2, τr = -p2 r1²/(r2²-r1²)"), S, {LAME("115"), {kP2, "30"}}, Number::Value, -10.0L},
    {N_("Lamé 131 at r1, σr = -p1"),
     S,
     {LAME("131"), {kP1, "30"}, {kP2, "10"}, {kR, "100"}},
     Number::Value,
     -30.0L},
    {N_("Lamé 131 at r2, σr = -p2"),
     S,
     {LAME("131"), {kP1, "30"}, {kP2, "10"}, {kR, "200"}},
     Number::Value,
     -10.0L},
    {N_("Lamé 135 at r1, τr = (p1-p2) r2²/(r2²-r1²)"),
     S,
     {LAME("135"), {kP1, "30"}, {kP2, "10"}, {kR, "100"}},
     Number::Value,
     26.66666666666666666666667L},
    {N_("thin wall 222, σt = p1 r1 / t"),
     S,
     {{kCode, "222"}, KGF, {kP1, "2"}, {kR2, "510"}, {kR1, "500"}},
     Number::Value,
     100.0L},
    {N_("thin wall 223, σz = p1 r1 / 2t"),
     S,
     {{kCode, "223"}, KGF, {kP1, "2"}, {kR2, "510"}, {kR1, "500"}},
     Number::Value,
     50.0L},
    // The worked wall: u = r (σt - ν σr) / E, open ends.
    {N_("Lamé 116 at r2, u = (-p2 r2 / E) ((r2²+r1²)/(r2²-r1²) - ν)"),
     S,
     {WORKED("116", "10")},
     Number::Value,
     -0.06507936451170179578993056L},
    {N_("Lamé 126 at r1, u = (p1 r1 / E) ((r2²+r1²)/(r2²-r1²) + ν)"),
     S,
     {WORKED("126", "10")},
     Number::Value,
     0.0468253971092284671843998L},
    {N_("Lamé 116 at r = 75"), S, {WORKED("116", "10"), AT_R}, Number::Value, -0.06084656053119235568576389L},
    {N_("Lamé 126 at r = 75"), S, {WORKED("126", "10"), AT_R}, Number::Value, 0.0358465609569398183671255L},
    {N_("Lamé 136 at r = 75"), S, {WORKED("136", "4"), AT_R}, Number::Value, 0.01150793674446287609281994L},
    {N_("Lamé 132 at r = 75"), S, {WORKED("132", "4"), AT_R}, Number::Value, 1.555555555555555555555556L},
    {N_("thick from r1 under p1, σ = σt at the bore: r2 = r1 √((σ+p1)/(σ-p1))"),
     T,
     {{kMode, "thick"}, {kR1, "100"}, {kP1, "30"}, {kStress, "50"}},
     Number::OuterDiameter,
     400.0L},
    {N_("thick from r2 under p2, σ = |σt| at r2: r1 = r2 √((σ-p2)/(σ+p2))"),
     T,
     {{kMode, "thick"}, {kR2, "200"}, {kP2, "30"}, {kStress, "50"}},
     Number::InnerDiameter,
     200.0L},

    // The runs of the published examples.
    {N_("Bhandari 22.3: d2 for d1 = 40, p1 = 10, σ = 40 N/mm^2"),
     T,
     {{kMode, "thick"},
      {kD1, "40"},
      {kP1, "10"},
      {kStress, "40"},
      {kP1Unit, "N/mm^2"},
      {kStressUnit, "N/mm^2"}},
     Number::OuterDiameter,
     51.63977794943222513572354L},
    {N_("Bhandari 22.6: jacket 40/60, σt at its bore per 1 N/mm^2"),
     S,
     {{kCode, "124"}, NMM, {kP1, "1"}, {kD2, "60"}, {kD1, "40"}},
     Number::Value,
     2.599999937107488360025455L},
    {N_("Bhandari 22.6: jacket 40/60 under P = 38.46, u at its bore"),
     S,
     {{kCode, "126"}, NMM, {kP1, "38.46"}, {kD2, "60"}, {kD1, "40"}, {kE, "207000"}, {kNu, "0.3"}},
     Number::Value,
     0.01077623211066388614694046L},
    {N_("Bhandari 22.6: tube 20/40 under P = 38.46, u at its outer surface"),
     S,
     {{kCode, "116"}, NMM, {kP2, "38.46"}, {kD2, "40"}, {kD1, "20"}, {kE, "207000"}, {kNu, "0.3"}},
     Number::Value,
     -0.00507845414789818019797017L},
    {N_("Bhandari 22.8: tube 50/100 under 35 N/mm^2, σt at r = 25"),
     S,
     {{kCode, "122"}, NMM, {kP1, "35"}, {kD2, "100"}, {kD1, "50"}},
     Number::Value,
     58.33333228760957374699408L},
    {N_("Bhandari 22.8: tube 50/100 under 35 N/mm^2, σt at r = 37.5"),
     S,
     {{kCode, "122"}, NMM, {kP1, "35"}, {kD2, "100"}, {kD1, "50"}, {kD, "75"}},
     Number::Value,
     32.40740682644976319277449L},
    {N_("Bhandari 22.8: inner tube 50/75, σt at its bore per 1 N/mm^2 outside"),
     S,
     {{kCode, "112"}, NMM, {kP2, "1"}, {kD2, "75"}, {kD1, "50"}},
     Number::Value,
     -3.599999912918060806189092L},
    {N_("Bhandari 22.8: jacket 75/100, σt at its bore per 1 N/mm^2 inside"),
     S,
     {{kCode, "124"}, NMM, {kP1, "1"}, {kD2, "100"}, {kD1, "75"}},
     Number::Value,
     3.571428485037758736298702L},
    // Plane strain with E and ν is the open-end solution with E / (1 - ν²) and ν / (1 - ν).
    {N_("MacNeal-Harder ν = 0.49: u(a) in plane strain"),
     S,
     {{kCode, "126"},
      KGF,
      {kP1, "1"},
      {kR2, "9"},
      {kR1, "3"},
      {kE, "1315.96262666"},
      {kNu, "0.960784313725"}},
     Number::Value,
     0.005039924929409864191994966L},
    {N_("MacNeal-Harder ν = 0.499: u(a) in plane strain"),
     S,
     {{kCode, "126"},
      KGF,
      {kP1, "1"},
      {kR2, "9"},
      {kR1, "3"},
      {kE, "1331.55969582"},
      {kNu, "0.996007984032"}},
     Number::Value,
     0.005060249251530646342267245L},
    {N_("MacNeal-Harder ν = 0.4999: u(a) in plane strain"),
     S,
     {{kCode, "126"},
      KGF,
      {kP1, "1"},
      {kR2, "9"},
      {kR1, "3"},
      {kE, "1333.15559703"},
      {kNu, "0.999600079984"}},
     Number::Value,
     0.005062274769568823457398635L},
};

#undef KGF
#undef NMM

// A published result, from one or more runs of the truth group (given by the start of their
// names, in order), as the source states it.
struct PublishedCase {
    const char* citation;
    const char* what;
    std::initializer_list<const char*> runs;
    double (*result)(const std::vector<double>& runs);
    const char* published; // the source's digits
    const char* unit;
};

const PublishedCase kPublished[] = {
    {N_("Bhandari, Design of Machine Elements, ch. 22, Example 22.3"),
     N_("Lamé thickness, Di = 40 mm, p = 10 MPa, σ = 40 N/mm^2: t"),
     {"Bhandari 22.3: d2"},
     [](const std::vector<double>& d2) { return (d2[0] - 40) / 2; },
     "5.82",
     "mm"},
    {N_("Bhandari, Design of Machine Elements, ch. 22, Example 22.6"),
     N_("shrink fit, D 20/40/60 mm, σmax = 100 N/mm^2 in the jacket: contact pressure P"),
     {"Bhandari 22.6: jacket 40/60, σt"},
     [](const std::vector<double>& perUnit) { return 100 / perUnit[0]; },
     "38.46",
     "N/mm^2"},
    {N_("Bhandari, Design of Machine Elements, ch. 22, Example 22.8"),
     N_("compound tube, D 50/75/100 mm, pi = 35 MPa, equal largest hoop stress in tube and jacket: "
        "contact pressure P"),
     {"Bhandari 22.8: tube 50/100 under 35 N/mm^2, σt at r = 25",
      "Bhandari 22.8: tube 50/100 under 35 N/mm^2, σt at r = 37.5", "Bhandari 22.8: inner tube",
      "Bhandari 22.8: jacket"},
     // σ(25) - kt P = σ(37.5) + kj P, with kt = -σt of the tube per unit outside pressure
     [](const std::vector<double>& v) { return (v[0] - v[1]) / (v[3] - v[2]); },
     "3.615",
     "N/mm^2"},
    {N_("MacNeal and Harder, A proposed standard set of problems to test finite element accuracy, "
        "Finite Elements in Analysis and Design 1 (1985) 3-20, thick-walled cylinder"),
     N_("a = 3, b = 9 mm, p = 1 MPa inside, E = 1000 MPa, plane strain, ν = 0.49: u(a)"),
     {"MacNeal-Harder ν = 0.49:"},
     [](const std::vector<double>& u) { return u[0]; },
     "5.0399e-3",
     "mm"},
    {N_("MacNeal and Harder (1985), thick-walled cylinder"),
     N_("the same, ν = 0.499: u(a)"),
     {"MacNeal-Harder ν = 0.499:"},
     [](const std::vector<double>& u) { return u[0]; },
     "5.0602e-3",
     "mm"},
    {N_("MacNeal and Harder (1985), thick-walled cylinder"),
     N_("the same, ν = 0.4999: u(a)"),
     {"MacNeal-Harder ν = 0.4999:"},
     [](const std::vector<double>& u) { return u[0]; },
     "5.0623e-3",
     "mm"},
};

#undef WORKED
#undef AT_R
#undef LAME

// The number a truth case compares, or nothing when the run gave no result.
std::optional<float> NumberOf(const Outcome& outcome, Number number)
{
    if (outcome.stress)
        return outcome.stress->value;
    if (!outcome.thickness)
        return std::nullopt;
    return number == Number::OuterDiameter ? outcome.thickness->outerDiameter
                                           : outcome.thickness->innerDiameter;
}

// How many float32 values lie between a result and the float32 nearest the exact value.
long long UlpsFrom(float value, long double exact)
{
    const auto ordered = [](float f) {
        std::int32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits < 0 ? std::int64_t(INT32_MIN) - bits : std::int64_t(bits);
    };
    const std::int64_t d = ordered(value) - ordered(static_cast<float>(exact));
    return d < 0 ? -d : d;
}

std::string Shortest(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string Exact(long double value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.21Lg", value);
    return text;
}

Values ValuesOf(std::initializer_list<std::pair<Field, const char*>> fields)
{
    Values values;
    for (const auto& [field, text] : fields)
        values[field] = text;
    return values;
}

// The column of the command that runs a case, as it is typed (a name, not a word).
const char* CalculatorColumn(Calculator calculator)
{
    return calculator == Calculator::Stress ? "stress     " : "thickness  ";
}
constexpr const char* kCodeColumn = "code       ";

// verify's own words. The layout (the indent of the detail lines, the alignment of their labels)
// is part of each text, so that a language lays out its own labels.
constexpr const char* kRegressionHeading =
    N_("regression: the designed worked values, compared as the text shown\n");
constexpr const char* kTruthHeading =
    N_("truth: exact values at the stored single-precision inputs, within two float32 ulps\n");
constexpr const char* kCodeTruthHeading =
    N_("truth, code check: each code formula in double precision against its closed form in 40 digits, "
       "within 1e-13 relative (the test pressure as stored in single precision, 1.2e-7)\n");
constexpr const char* kPublishedHeading =
    N_("published: results from the literature, to the digits the source gives\n");
constexpr const char* kPassLine = N_("pass  %s\n");
constexpr const char* kFailLine = N_("FAIL  %s\n");
constexpr const char* kRegressionDetail = N_("      expected: %s\n      computed: %s\n");
constexpr const char* kTruthDetail = N_("      exact:    %s\n      computed: %s\n");
constexpr const char* kPublishedDetail = N_("      %s\n      published: %s\n      computed:  %s\n");
constexpr const char* kUlps = N_("%s (%lld ulps)");
constexpr const char* kNoResult = N_("no result");
constexpr const char* kSummary = N_("%d of %d reference cases pass\n");

} // namespace

// Agreement to the digits the source gives: within half a unit of its last digit.
bool AgreesWithPublished(double value, const char* published)
{
    const std::string_view text = published;
    const std::size_t exponentAt = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exponentAt);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string_view::npos ? 0 : int(mantissa.size() - point - 1);
    const int exponent = exponentAt == std::string_view::npos ? 0 : std::atoi(published + exponentAt + 1);
    const double halfUnit = 0.5 * std::pow(10.0, exponent - decimals);
    return std::fabs(value - std::strtod(published, nullptr)) <= halfUnit * (1 + 1e-9);
}

int RunVerify(std::string& out, const VerifyEvaluator& evaluate)
{
    int failed = 0, total = 0;
    const auto line = [&](bool pass, const std::string& head) {
        ++total;
        failed += pass ? 0 : 1;
        out += Format(pass ? Tr(kPassLine) : Tr(kFailLine), head.c_str());
    };
    const auto published = [&](const char* what, const std::string& reference,
                               const std::optional<std::string>& computed) {
        out += Format(Tr(kPublishedDetail), Tr(what), reference.c_str(),
                      computed ? computed->c_str() : Tr(kNoResult));
    };

    out += Tr(kRegressionHeading);
    for (const ReferenceCase& reference : kCases) {
        const std::string computed = SummaryLine(evaluate(reference.calculator, ValuesOf(reference.values)));
        line(computed == reference.expected,
             std::string(CalculatorColumn(reference.calculator)) + Tr(reference.name));
        out += Format(Tr(kRegressionDetail), reference.expected, computed.c_str());
    }

    out += Tr(kTruthHeading);
    std::vector<std::pair<std::string_view, std::optional<float>>> numbers;
    for (const TruthCase& truth : kTruth) {
        const Outcome outcome = evaluate(truth.calculator, ValuesOf(truth.values));
        const std::optional<float> number = NumberOf(outcome, truth.number);
        numbers.emplace_back(truth.name, number);
        const long long ulps = number ? UlpsFrom(*number, truth.exact) : -1;
        line(number && ulps <= 2, std::string(CalculatorColumn(truth.calculator)) + Tr(truth.name));
        const std::string computed =
            number ? Format(Tr(kUlps), Shortest(*number).c_str(), ulps) : SummaryLine(outcome);
        out += Format(Tr(kTruthDetail), Exact(truth.exact).c_str(), computed.c_str());
    }

    out += Tr(kCodeTruthHeading);
    for (const CodeVerifyLine& code : CodeTruthLines()) {
        line(code.pass, std::string(kCodeColumn) + Tr(code.name));
        out += Format(Tr(kTruthDetail), code.reference.c_str(),
                      code.computed ? code.computed->c_str() : Tr(kNoResult));
    }

    out += Tr(kPublishedHeading);
    for (const PublishedCase& source : kPublished) {
        std::vector<double> runs;
        bool complete = true;
        for (const char* start : source.runs) {
            const auto found =
                std::ranges::find_if(numbers, [&](const auto& n) { return n.first.starts_with(start); });
            complete = complete && found != numbers.end() && found->second;
            runs.push_back(complete ? double(*found->second) : 0.0);
        }
        const double value = complete ? source.result(runs) : 0.0;
        line(complete && AgreesWithPublished(value, source.published), Tr(source.citation));
        published(source.what, std::string(source.published) + " " + source.unit,
                  complete ? std::optional(Shortest(value) + " " + source.unit) : std::nullopt);
    }

    for (const CodeVerifyLine& code : CodePublishedLines()) {
        line(code.pass, Tr(code.name));
        published(code.what, code.reference, code.computed);
    }

    out += Format(Tr(kSummary), total - failed, total);
    return failed == 0 ? kExitResult : kExitRefused;
}
