// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 規格による板厚: the wall of a cylindrical shell under internal pressure by a design code, in
// both directions (the thickness a pressure needs, the MAWP a nominal wall allows), with the
// applicability checks and the test pressure, without a window.
//
// Codes and their forms (each formula line names its source as shown to the user):
// - ASME VIII-1 UG-27(c)(1), (2) on the inside radius; Appendix 1-1 on the outside radius;
//   beyond UG-27's limits the thick-shell forms of Appendix 1-2 (the circumferential one in its
//   Lamé bore form, the longitudinal one as the appendix gives it).
// - JIS B 8265 / B 8267: t = P·Di/(2σa·η − 1.2P) or P·Do/(2σa·η + 0.8P), applicable while
//   t ≤ Di/4, with the minimum plate of the material class; MAWP by the same formula inverted.
//
// Convention: the radius is taken in the corroded condition (the inside grows by the corrosion
// allowance, the outside stays), t is net of the allowance, and the allowance and then the mill
// undertolerance are added to it. For the MAWP the nominal wall loses the undertolerance and the
// allowance first. Pressures and stresses are N/mm^2 inside; lengths mm.
#include "common/dialogue.h"
#include "common/units.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class DesignCode : int { Asme = 0, JisB8265 = 1, JisB8267 = 2 };
inline constexpr int kDesignCodeCount = 3;

// "ASME VIII-1", "JIS B 8265", "JIS B 8267"; the command-line names "asme", "jis8265", "jis8267".
const char* DesignCodeTitle(DesignCode code);
const char* DesignCodeName(DesignCode code);
std::optional<DesignCode> DesignCodeOfName(std::string_view name);
inline bool IsJis(DesignCode code)
{
    return code != DesignCode::Asme;
}

// The JIS minimum plate depends on the material class.
enum class PlateClass : int {
    CarbonLowAlloy = 0,      // carbon and low-alloy steel: 2.5 mm
    HighAlloyNonFerrous = 1, // high-alloy steel and non-ferrous metals: 1.5 mm
};

// One check as typed: the texts of the boxes, the choices and the units.
struct CodeEntry {
    DesignCode code = DesignCode::Asme;
    std::string pressure;                              // design pressure P (gauge); empty: no thickness asked
    PressureUnit pressureUnit = PressureUnit::NPerMm2; // also the unit of MAWP and test pressure
    std::string diameter;                              // mm, new (uncorroded)
    bool outsideDiameter = false;                      // the diameter is the outside one
    std::string allowable;                             // S (ASME) or σa (JIS) at the design temperature
    PressureUnit stressUnit = PressureUnit::NPerMm2;
    std::string longitudinalEfficiency = "1";    // ASME E of the longitudinal joints; JIS η
    std::string circumferentialEfficiency = "1"; // ASME E of the circumferential joints
    std::string corrosionAllowance;              // mm; must be stated, 0 included
    std::string undertolerance = "0";            // mm, or % of the nominal thickness
    bool undertolerancePercent = false;
    std::string nominalThickness; // mm; empty: no MAWP asked
    std::string testAllowable;    // ASME: S at the test temperature; empty: no test pressure
    PlateClass plateClass = PlateClass::CarbonLowAlloy; // JIS minimum plate
};

// One formula as used: its source, its written form, the numbers put in and the value.
struct CodeFormula {
    std::string name;        // e.g. "円周方向応力 (長手継手)"
    std::string source;      // e.g. "ASME VIII-1 UG-27(c)(1)"
    std::string formula;     // e.g. "t = P R / (S E − 0.6 P)"
    std::string substituted; // e.g. "t = 1 × 500 / (103 × 1 − 0.6 × 1)"
    double value = 0;
    std::string valueText; // the value as shown, with its unit
};

// One applicability check with its numbers.
struct CodeCheck {
    std::string name;   // e.g. "t ≤ R/2"
    std::string values; // e.g. "4.882813 mm ≤ 250 mm"
    bool ok = true;
    std::string consequence; // what a failure meant, e.g. "Appendix 1-2 の式を使用"
};

struct CodeThickness {
    std::vector<CodeFormula> formulas; // each stress direction (ASME: two; JIS: one)
    int governing = 0;                 // the index of the formula whose t governs
    double net = 0;                    // t net of the corrosion allowance (after a minimum plate)
    double minimumPlate = 0;           // JIS: the minimum plate of the class; ASME: 0
    double withAllowance = 0;          // net + corrosion allowance
    double nominal = 0;                // with the undertolerance: the plate to order
    std::string netText, withAllowanceText, nominalText;
};

struct CodeMawp {
    double available = 0; // the nominal wall less the undertolerance and the allowance
    std::string availableText;
    std::vector<CodeFormula> formulas;
    int governing = 0;     // the index of the formula whose pressure governs (the lesser)
    double value = 0;      // N/mm^2
    std::string valueText; // in the pressure unit
};

struct CodeTestPressure {
    bool provided = false; // false: the rule is not given (JIS) or an input is missing
    std::optional<CodeFormula> formula;
    std::string note; // why there is none, when there is none
};

struct CodeResult {
    DesignCode code = DesignCode::Asme;
    double radius = 0; // mm: the corroded inside radius, or the outside radius
    bool outsideRadius = false;
    std::string radiusText;                 // "R = 500 mm (腐食後の内半径)" or "Ro = ..."
    std::optional<CodeThickness> thickness; // when a design pressure was given
    std::optional<CodeMawp> mawp;           // when a nominal thickness was given
    CodeTestPressure test;
    std::vector<CodeCheck> checks;
    std::vector<std::string> notes; // the convention, said in words
};

// A result, or the message that says why there is none (never a partial result).
struct CodeOutcome {
    std::optional<CodeResult> result;
    Message refusal;
};

CodeOutcome RunCodeThickness(const CodeEntry& entry);

// Which inputs a code reads, and the words of its allowable: a front end opens and names its
// boxes by this.
struct CodeInputUse {
    bool circumferentialEfficiency; // ASME: E of the circumferential joints
    bool testAllowable;             // ASME: S at the test temperature (UG-99(b))
    bool plateClass;                // JIS: the minimum plate of the material class
    const char* allowableCaption;   // "許容応力 S" or "許容応力 σa"
    const char* efficiencyCaption;  // "E 長手継手" or "継手効率 η"
};
CodeInputUse InputUseOf(DesignCode code);

// The plain formulas in N/mm^2 and mm, for the run and for tests. Each returns nothing when the
// form has no finite positive answer (a denominator at or below zero).
namespace code_formulas {
std::optional<double> AsmeCircumferentialInside(double p, double r, double se);   // UG-27(c)(1)
std::optional<double> AsmeLongitudinalInside(double p, double r, double se);      // UG-27(c)(2)
std::optional<double> AsmeCircumferentialOutside(double p, double ro, double se); // 1-1(a)(1)
std::optional<double> AsmeLongitudinalOutside(double p, double ro, double se);    // 1-1, longitudinal
std::optional<double> AsmeThickCircumferential(double p, double r, double se);    // 1-2(a)(1), Lamé
std::optional<double> AsmeThickLongitudinal(double p, double r, double se);       // 1-2(a)(2)
std::optional<double> AsmeThickCircumferentialOutside(double p, double ro, double se);
std::optional<double> AsmeThickLongitudinalOutside(double p, double ro, double se);
std::optional<double> JisInside(double p, double di, double sigmaEta);
std::optional<double> JisOutside(double p, double dOut, double sigmaEta);
// MAWP of a net wall t.
std::optional<double> AsmeCircumferentialMawpInside(double t, double r, double se);
std::optional<double> AsmeLongitudinalMawpInside(double t, double r, double se);
std::optional<double> AsmeCircumferentialMawpOutside(double t, double ro, double se);
std::optional<double> AsmeLongitudinalMawpOutside(double t, double ro, double se);
std::optional<double> AsmeThickCircumferentialMawp(double t, double r, double se);
std::optional<double> AsmeThickLongitudinalMawp(double t, double r, double se);
std::optional<double> JisMawpInside(double t, double di, double sigmaEta);
std::optional<double> JisMawpOutside(double t, double dOut, double sigmaEta);
} // namespace code_formulas

// A value in N/mm^2 in the given unit, and back; the program's factors, in double precision.
double ToNPerMm2(double value, PressureUnit unit);
double FromNPerMm2(double value, PressureUnit unit);
