// SPDX-License-Identifier: GPL-3.0-or-later
// The reference cases of tesvali-calc verify: the worked values of both calculators, and
// closed-form thick-cylinder results (Lamé) chosen where the exact value has at most seven
// significant digits, so that the expected text does not depend on this program's arithmetic.
#include "calc/calc.h"

#include <initializer_list>
#include <utility>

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
    {"worked 111 at r", S, {WORKED("111", "10"), AT_R}, "σr = -7.407407 kgf/mm^2"},
    {"worked 112 at r", S, {WORKED("112", "10"), AT_R}, "σt = -19.25926 kgf/mm^2"},
    {"worked 114", S, {WORKED("114", "10")}, "σ = -16.66667 kgf/mm^2"},
    {"worked 115 at r", S, {WORKED("115", "10"), AT_R}, "τr = -5.925926 kgf/mm^2"},
    {"worked 116 at r", S, {WORKED("116", "10"), AT_R}, "u = -0.06084656 mm"},
    {"worked 121 at r", S, {WORKED("121", "10"), AT_R}, "σr = -2.592592 kgf/mm^2"},
    {"worked 122 at r", S, {WORKED("122", "10"), AT_R}, "σt = 9.259259 kgf/mm^2"},
    {"worked 124", S, {WORKED("124", "10")}, "σ = 16.66667 kgf/mm^2"},
    {"worked 125 at r", S, {WORKED("125", "10"), AT_R}, "τr = 5.925926 kgf/mm^2"},
    {"worked 126 at r", S, {WORKED("126", "10"), AT_R}, "u = 0.03584656 mm"},
    {"worked 131 at r", S, {WORKED("131", "4"), AT_R}, "σr = -5.555555 kgf/mm^2"},
    {"worked 132 at r", S, {WORKED("132", "4"), AT_R}, "σt = 1.555556 kgf/mm^2"},
    {"worked 135 at r", S, {WORKED("135", "4"), AT_R}, "τr = 3.555556 kgf/mm^2"},
    {"worked 136 at r", S, {WORKED("136", "4"), AT_R}, "u = 0.01150794 mm"},
    {"worked 222", S, {WORKED("222", "10")}, "σt = 10 kgf/mm^2 本当は厚肉円筒"},
    {"worked 223", S, {WORKED("223", "10")}, "σz = 5 kgf/mm^2 本当は厚肉円筒"},
    {"worked 224", S, {WORKED("224", "10")}, "σ = 10 kgf/mm^2 本当は厚肉円筒"},
    {"worked 111 at the surface", S, {WORKED("111", "10")}, "σr = -10 kgf/mm^2"},
    {"worked 112 at the surface", S, {WORKED("112", "10")}, "σt = -26.66667 kgf/mm^2"},
    {"worked 115 at the surface", S, {WORKED("115", "10")}, "τr = -3.333333 kgf/mm^2"},
    {"worked 116 at the surface", S, {WORKED("116", "10")}, "外周の変位 u = -0.06507936 mm"},
    {"worked 121 at the surface", S, {WORKED("121", "10")}, "σr = -10 kgf/mm^2"},
    {"worked 122 at the surface", S, {WORKED("122", "10")}, "σt = 16.66667 kgf/mm^2"},
    {"worked 125 at the surface", S, {WORKED("125", "10")}, "τr = 13.33333 kgf/mm^2"},
    {"worked 126 at the surface", S, {WORKED("126", "10")}, "内周の変位 u = 0.0468254 mm"},
    {"worked 111 surface, psi in and out",
     S,
     {{kCode, "111"}, {kUnit, "psi"}, {kP2, "2"}, {kD2, "200"}, {kD1, "100"}},
     "σr = -2 psi"},
    {"worked 111 surface, psi in, Pa out",
     S,
     {{kCode, "111"}, {kUnit, "Pa"}, {kP2Unit, "psi"}, {kP2, "2"}, {kD2, "200"}, {kD1, "100"}},
     "σr = -13789.74 Pa"},
    {"worked: thick wall kept thin",
     S,
     {{kCode, "222"}, {kUnit, "kgf/mm^2"}, {kP1, "1"}, {kR2, "105.5"}, {kR1, "100"}, {kKeepShape, "no"}},
     "Operation: 厚肉円筒を選択して下さい。"},

    {"Lamé 121 bore, σr = -p1", S, {LAME("121"), {kP1, "30"}}, "σr = -30 kgf/mm^2"},
    {"Lamé 122 bore, σt = p1 (r2²+r1²)/(r2²-r1²)", S, {LAME("122"), {kP1, "30"}}, "σt = 50 kgf/mm^2"},
    {"Lamé 124, σ = p1 (r2²+r1²)/(r2²-r1²)", S, {LAME("124"), {kP1, "30"}}, "σ = 50 kgf/mm^2"},
    {"Lamé 125 bore, τ = p1 r2²/(r2²-r1²)", S, {LAME("125"), {kP1, "30"}}, "τr = 40 kgf/mm^2"},
    {"Lamé 112 bore, σt = -2 p2 r2²/(r2²-r1²)", S, {LAME("112"), {kP2, "30"}}, "σt = -80 kgf/mm^2"},
    {"Lamé 114, σ = -p2 (r2²+r1²)/(r2²-r1²)", S, {LAME("114"), {kP2, "30"}}, "σ = -50 kgf/mm^2"},
    {"Lamé 115 bore, τ = -p2 r1²/(r2²-r1²)", S, {LAME("115"), {kP2, "30"}}, "τr = -10 kgf/mm^2"},
    {"Lamé 131 at r1, σr = -p1",
     S,
     {LAME("131"), {kP1, "30"}, {kP2, "10"}, {kR, "100"}},
     "σr = -30 kgf/mm^2"},
    {"Lamé 131 at r2, σr = -p2",
     S,
     {LAME("131"), {kP1, "30"}, {kP2, "10"}, {kR, "200"}},
     "σr = -10 kgf/mm^2"},
    {"Lamé 135 at r1, τ = (p1-p2) r2²/(r2²-r1²)",
     S,
     {LAME("135"), {kP1, "30"}, {kP2, "10"}, {kR, "100"}},
     "τr = 26.66667 kgf/mm^2"},
    {"thin wall 222, σt = p1 r1 / t",
     S,
     {{kCode, "222"}, {kUnit, "kgf/mm^2"}, {kP1, "2"}, {kR2, "510"}, {kR1, "500"}},
     "σt = 100 kgf/mm^2"},
    {"thin wall 223, σz = p1 r1 / 2t",
     S,
     {{kCode, "223"}, {kUnit, "kgf/mm^2"}, {kP1, "2"}, {kR2, "510"}, {kR1, "500"}},
     "σz = 50 kgf/mm^2"},

    {"worked thick, outer diameter given",
     T,
     {{kMode, "thick"},
      {kD2, "100"},
      {kP2, "10"},
      {kStress, "30"},
      {kP2Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 14.64466 mm, 外直径 100 mm, 内直径 70.71068 mm"},
    {"worked thick, inner radius given",
     T,
     {{kMode, "thick"},
      {kR1, "50"},
      {kP1, "10"},
      {kStress, "30"},
      {kP1Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 20.71068 mm, 外直径 141.4214 mm, 内直径 100 mm"},
    {"worked thick, thin verdict",
     T,
     {{kMode, "thick"},
      {kD2, "100"},
      {kP2, "1"},
      {kStress, "30"},
      {kP2Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 1.639793 mm, 外直径 100 mm, 内直径 96.72041 mm, 結果： 薄肉円筒"},
    {"worked thick, stress equal to pressure",
     T,
     {{kMode, "thick"}, {kD2, "100"}, {kP2, "10"}, {kStress, "10"}},
     "Error: 11 計算過程に０が入ってしまうか、 べき乗出来ない数値が発生しています。 "
     "入力が正しいか確認して下さい。"},
    {"worked thick, stress below pressure",
     T,
     {{kMode, "thick"}, {kD2, "100"}, {kP2, "10"}, {kStress, "5"}},
     "Error: 5 計算過程に０が入ってしまうか、 べき乗出来ない数値が発生しています。 "
     "入力が正しいか確認して下さい。"},
    {"worked thin σt",
     T,
     {{kMode, "thin"},
      {kD1, "1000"},
      {kP1, "1"},
      {kKind, "st"},
      {kStress, "10"},
      {kP1Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 50 mm, 外直径 1100 mm, 内直径 1000 mm"},
    {"worked thin σ",
     T,
     {{kMode, "thin"},
      {kD1, "1000"},
      {kP1, "1"},
      {kKind, "s"},
      {kStress, "10"},
      {kP1Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 50 mm, 外直径 1100 mm, 内直径 1000 mm"},
    {"worked thin σz",
     T,
     {{kMode, "thin"},
      {kD1, "1000"},
      {kP1, "1"},
      {kKind, "sz"},
      {kStress, "10"},
      {kP1Unit, "kgf/mm^2"},
      {kStressUnit, "kgf/mm^2"}},
     "板厚 25 mm, 外直径 1050 mm, 内直径 1000 mm"},
    {"worked thin σa",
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
    {"worked thin σa, corrosion allowance 0",
     T,
     {{kMode, "thin"}, {kD1, "1000"}, {kP1, "1"}, {kKind, "sa"}, {kStress, "10"}, {kEta, "0.8"}, {kC, "0"}},
     "Operation: 腐食定数を確認して下さい。"},
    {"Lamé thick, r2 = r1 √((σ+p)/(σ-p))",
     T,
     {{kMode, "thick"}, {kR1, "100"}, {kP1, "30"}, {kStress, "50"}},
     "板厚 100 mm, 外直径 400 mm, 内直径 200 mm"},
    {"Lamé thick, r1 = r2 √((σ-p)/(σ+p))",
     T,
     {{kMode, "thick"}, {kR2, "200"}, {kP2, "30"}, {kStress, "50"}},
     "板厚 100 mm, 外直径 400 mm, 内直径 200 mm"},
    {"thin wall, t = p1 d1 / 2σ",
     T,
     {{kMode, "thin"}, {kD1, "1000"}, {kP1, "2"}, {kStress, "100"}},
     "板厚 10 mm, 外直径 1020 mm, 内直径 1000 mm"},
};

#undef WORKED
#undef AT_R
#undef LAME

} // namespace

int RunVerify(std::string& out)
{
    int failed = 0;
    for (const ReferenceCase& reference : kCases) {
        Values values;
        for (const auto& [field, text] : reference.values)
            values[field] = text;
        const std::string computed = SummaryLine(Evaluate(reference.calculator, values));
        const bool pass = computed == reference.expected;
        failed += pass ? 0 : 1;
        out += pass ? "pass  " : "FAIL  ";
        out += reference.calculator == Calculator::Stress ? "stress     " : "thickness  ";
        out += reference.name;
        out += "\n      expected: ";
        out += reference.expected;
        out += "\n      computed: ";
        out += computed;
        out += "\n";
    }
    const std::size_t total = std::size(kCases);
    out += std::to_string(total - static_cast<std::size_t>(failed)) + " of " + std::to_string(total) +
           " reference cases pass\n";
    return failed == 0 ? kExitResult : kExitRefused;
}
