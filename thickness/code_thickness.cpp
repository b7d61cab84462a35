// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/code_thickness.h"

#include "common/checked.h"
#include "common/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kKgfPerMm2InNPerMm2 = 9.80665; // the program's N/mm^2 factor

// ---- Sources as they are shown. The ASME texts name the paragraphs of Section VIII, Division 1;
// the Appendix 1-2 circumferential form is the Lamé bore condition (see RunCodeThickness).
constexpr const char* kUg27c1 = "ASME VIII-1 UG-27(c)(1)";
constexpr const char* kUg27c2 = "ASME VIII-1 UG-27(c)(2)";
constexpr const char* kApp11Circ = "ASME VIII-1 Appendix 1-1(a)(1)";
constexpr const char* kApp11Long = "ASME VIII-1 Appendix 1-1 (UG-27(c)(2) の外半径形)";
constexpr const char* kApp12Circ = "ASME VIII-1 Appendix 1-2(a)(1) (Lamé 内面条件の形)";
constexpr const char* kApp12Long = "ASME VIII-1 Appendix 1-2(a)(2)";
constexpr const char* kUg99b = "ASME VIII-1 UG-99(b)";

const char* JisSource(DesignCode code)
{
    return code == DesignCode::JisB8267 ? "JIS B 8267 胴の計算式" : "JIS B 8265 胴の計算式";
}

// A number as the program shows one: seven significant digits at most.
std::string Num(double value)
{
    return SingleToText(ToSingle(Real(value)));
}

std::string Mm(double value)
{
    return Num(value) + " mm";
}

std::string Npm(double value)
{
    return Num(value) + " N/mm^2";
}

std::string InUnit(double nPerMm2, PressureUnit unit)
{
    return Num(FromNPerMm2(nPerMm2, unit)) + " " + UnitText(unit);
}

// Blanks around a text do not count; a text of blanks is empty. "0" is a value here.
bool IsBlank(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\t'; });
}

struct Refused {
    Message message;
};

Message BadValue(const std::string& name, const std::string& what)
{
    return OperationMessage(name + what, MessageIcon::Exclamation);
}

double ReadNumber(const std::string& text, const std::string& name)
{
    try {
        const double value = TextToDouble(text);
        if (!std::isfinite(value))
            throw Refused{BadValue(name, " の値が数値ではありません。")};
        return value;
    } catch (const CalcFailure&) {
        throw Refused{BadValue(name, " の値が数値ではありません。")};
    }
}

double ReadPositive(const std::string& text, const std::string& name)
{
    const double value = ReadNumber(text, name);
    if (!(value > 0))
        throw Refused{BadValue(name, " には正の値を入力してください。")};
    return value;
}

double ReadEfficiency(const std::string& text, const std::string& name)
{
    const double value = ReadNumber(text, name);
    if (!(value > 0 && value <= 1))
        throw Refused{BadValue(name, " は 0 を超え 1 以下の値です。")};
    return value;
}

std::optional<double> Positive(Real value)
{
    if (!(value.value() > 0) || !std::isfinite(value.value()))
        return std::nullopt;
    return value.value();
}

// Divides only by a positive denominator: a form whose denominator is at or below zero has no
// finite answer, and the run says so rather than show inf or a negative wall.
std::optional<double> Ratio(Real numerator, Real denominator)
{
    if (!(denominator.value() > 0))
        return std::nullopt;
    return Positive(numerator / denominator);
}

struct Inputs {
    DesignCode code;
    std::optional<double> p; // N/mm^2
    double diameter;         // mm
    bool outside;
    double s;     // N/mm^2
    double eLong; // ASME E of longitudinal joints; JIS η
    double eCirc; // ASME E of circumferential joints
    double ca;    // mm
    double under; // mm or %
    bool underPercent;
    std::optional<double> nominal;
    std::optional<double> sTest; // N/mm^2
    PlateClass plate;
    PressureUnit unit;
};

Inputs ReadInputs(const CodeEntry& e)
{
    Inputs in{};
    in.code = e.code;
    in.unit = e.pressureUnit;
    in.outside = e.outsideDiameter;
    in.plate = e.plateClass;
    const bool jis = IsJis(e.code);
    if (!IsBlank(e.pressure))
        in.p = ToNPerMm2(ReadPositive(e.pressure, "設計圧力 P"), e.pressureUnit);
    in.diameter = ReadPositive(e.diameter, e.outsideDiameter ? "外径 Do" : "内径 Di");
    in.s = ToNPerMm2(ReadPositive(e.allowable, jis ? "許容引張応力 σa" : "許容引張応力 S"), e.stressUnit);
    in.eLong = ReadEfficiency(e.longitudinalEfficiency, jis ? "継手効率 η" : "長手継手の継手効率 E");
    in.eCirc = jis ? in.eLong : ReadEfficiency(e.circumferentialEfficiency, "周継手の継手効率 E");
    if (IsBlank(e.corrosionAllowance))
        throw Refused{Notice("腐れ代を入力してください（無いときは 0）。")};
    in.ca = ReadNumber(e.corrosionAllowance, "腐れ代");
    if (in.ca < 0)
        throw Refused{BadValue("腐れ代", " には 0 以上の値を入力してください。")};
    in.underPercent = e.undertolerancePercent;
    in.under = IsBlank(e.undertolerance) ? 0 : ReadNumber(e.undertolerance, "負の公差");
    if (in.under < 0 || (in.underPercent && in.under >= 100))
        throw Refused{BadValue("負の公差", in.underPercent ? " は 0 以上 100 未満の % です。"
                                                           : " には 0 以上の値を入力してください。")};
    if (!IsBlank(e.nominalThickness))
        in.nominal = ReadPositive(e.nominalThickness, "呼び厚さ");
    if (!jis && !IsBlank(e.testAllowable))
        in.sTest = ToNPerMm2(ReadPositive(e.testAllowable, "試験温度の許容引張応力 S"), e.stressUnit);
    if (!in.p && !in.nominal)
        throw Refused{
            Notice("設計圧力 P（必要板厚を求める）か呼び厚さ（MAWP を求める）を入力してください。")};
    return in;
}

CodeFormula Formula(std::string name, std::string source, std::string formula, std::string substituted,
                    double value, std::string valueText)
{
    return {std::move(name), std::move(source),   std::move(formula), std::move(substituted),
            value,           std::move(valueText)};
}

std::string Check(bool ok)
{
    return ok ? " ≤ " : " > ";
}

// ---- ASME: the required thickness of each stress direction.

CodeFormula AsmeCircumferential(const Inputs& in, double r, std::vector<CodeCheck>& checks)
{
    const double p = *in.p, se = in.s * in.eLong;
    const std::string name = "円周方向応力（長手継手）";
    const bool pOk = p <= 0.385 * se;
    std::optional<double> t = in.outside ? code_formulas::AsmeCircumferentialOutside(p, r, se)
                                         : code_formulas::AsmeCircumferentialInside(p, r, se);
    const double inner = t ? (in.outside ? r - *t : r) : 0;
    const bool tOk = t && *t <= inner / 2;
    checks.push_back({"P ≤ 0.385 S E", Npm(p) + (pOk ? " ≤ " : " > ") + Npm(0.385 * se), pOk,
                      pOk ? "" : "Appendix 1-2 の厚肉の式を使用"});
    if (t)
        checks.push_back({"t ≤ R/2（円周方向）", Mm(*t) + Check(tOk) + Mm(inner / 2), tOk,
                          tOk ? "" : "Appendix 1-2 の厚肉の式を使用"});
    if (pOk && tOk) {
        if (in.outside)
            return Formula(name, kApp11Circ, "t = P Ro / (S E + 0.4 P)",
                           "t = " + Num(p) + " × " + Num(r) + " / (" + Num(in.s) + " × " + Num(in.eLong) +
                               " + 0.4 × " + Num(p) + ")",
                           *t, Mm(*t));
        return Formula(name, kUg27c1, "t = P R / (S E − 0.6 P)",
                       "t = " + Num(p) + " × " + Num(r) + " / (" + Num(in.s) + " × " + Num(in.eLong) +
                           " − 0.6 × " + Num(p) + ")",
                       *t, Mm(*t));
    }
    if (!(p < se))
        throw Refused{Notice("P = " + Npm(p) + " が S E = " + Npm(se) +
                             " 以上です。円周方向応力を S E 以内に収める肉厚はありません（Appendix 1-2）。")};
    const double thick = *(in.outside ? code_formulas::AsmeThickCircumferentialOutside(p, r, se)
                                      : code_formulas::AsmeThickCircumferential(p, r, se));
    const std::string z = "Z = (" + Num(se) + " + " + Num(p) + ") / (" + Num(se) + " − " + Num(p) + ")";
    if (in.outside)
        return Formula(name, kApp12Circ, "Z = (S E + P) / (S E − P), t = Ro (Z^½ − 1) / Z^½",
                       z + ", t = " + Num(r) + " × (Z^½ − 1) / Z^½", thick, Mm(thick));
    return Formula(name, kApp12Circ, "Z = (S E + P) / (S E − P), t = R (Z^½ − 1)",
                   z + ", t = " + Num(r) + " × (Z^½ − 1)", thick, Mm(thick));
}

CodeFormula AsmeLongitudinal(const Inputs& in, double r, std::vector<CodeCheck>& checks)
{
    const double p = *in.p, se = in.s * in.eCirc;
    const std::string name = "長手方向応力（周継手）";
    const bool pOk = p <= 1.25 * se;
    const std::optional<double> t = in.outside ? code_formulas::AsmeLongitudinalOutside(p, r, se)
                                               : code_formulas::AsmeLongitudinalInside(p, r, se);
    const double inner = t ? (in.outside ? r - *t : r) : 0;
    const bool tOk = t && *t <= inner / 2;
    checks.push_back({"P ≤ 1.25 S E", Npm(p) + (pOk ? " ≤ " : " > ") + Npm(1.25 * se), pOk,
                      pOk ? "" : "Appendix 1-2 の厚肉の式を使用"});
    if (t)
        checks.push_back({"t ≤ R/2（長手方向）", Mm(*t) + Check(tOk) + Mm(inner / 2), tOk,
                          tOk ? "" : "Appendix 1-2 の厚肉の式を使用"});
    if (pOk && tOk) {
        if (in.outside)
            return Formula(name, kApp11Long, "t = P Ro / (2 S E + 1.4 P)",
                           "t = " + Num(p) + " × " + Num(r) + " / (2 × " + Num(in.s) + " × " + Num(in.eCirc) +
                               " + 1.4 × " + Num(p) + ")",
                           *t, Mm(*t));
        return Formula(name, kUg27c2, "t = P R / (2 S E + 0.4 P)",
                       "t = " + Num(p) + " × " + Num(r) + " / (2 × " + Num(in.s) + " × " + Num(in.eCirc) +
                           " + 0.4 × " + Num(p) + ")",
                       *t, Mm(*t));
    }
    const double thick = *(in.outside ? code_formulas::AsmeThickLongitudinalOutside(p, r, se)
                                      : code_formulas::AsmeThickLongitudinal(p, r, se));
    const std::string z = "Z = " + Num(p) + " / " + Num(se) + " + 1";
    if (in.outside)
        return Formula(name, kApp12Long, "Z = P / (S E) + 1, t = Ro (Z^½ − 1) / Z^½",
                       z + ", t = " + Num(r) + " × (Z^½ − 1) / Z^½", thick, Mm(thick));
    return Formula(name, kApp12Long, "Z = P / (S E) + 1, t = R (Z^½ − 1)",
                   z + ", t = " + Num(r) + " × (Z^½ − 1)", thick, Mm(thick));
}

// ---- ASME: the MAWP of a net wall t in each direction.

CodeFormula AsmeCircumferentialMawp(const Inputs& in, double r, double t, std::vector<CodeCheck>& checks)
{
    const double se = in.s * in.eLong;
    const double inner = in.outside ? r - t : r;
    const std::string name = "MAWP 円周方向応力（長手継手）";
    const bool tOk = t <= inner / 2;
    checks.push_back({"MAWP: t ≤ R/2", Mm(t) + Check(tOk) + Mm(inner / 2), tOk,
                      tOk ? "" : "Appendix 1-2 の厚肉の式を使用"});
    if (tOk) {
        const double p = *(in.outside ? code_formulas::AsmeCircumferentialMawpOutside(t, r, se)
                                      : code_formulas::AsmeCircumferentialMawpInside(t, r, se));
        const bool pOk = p <= 0.385 * se;
        checks.push_back({"MAWP: P ≤ 0.385 S E", Npm(p) + (pOk ? " ≤ " : " > ") + Npm(0.385 * se), pOk,
                          pOk ? "" : "UG-27 の範囲外"});
        if (in.outside)
            return Formula(name, kApp11Circ, "P = S E t / (Ro − 0.4 t)",
                           "P = " + Num(in.s) + " × " + Num(in.eLong) + " × " + Num(t) + " / (" + Num(r) +
                               " − 0.4 × " + Num(t) + ")",
                           p, InUnit(p, in.unit));
        return Formula(name, kUg27c1, "P = S E t / (R + 0.6 t)",
                       "P = " + Num(in.s) + " × " + Num(in.eLong) + " × " + Num(t) + " / (" + Num(r) +
                           " + 0.6 × " + Num(t) + ")",
                       p, InUnit(p, in.unit));
    }
    const double p = *code_formulas::AsmeThickCircumferentialMawp(t, inner, se);
    return Formula(name, kApp12Circ, "Z = ((R + t) / R)², P = S E (Z − 1) / (Z + 1)",
                   "Z = ((" + Num(inner) + " + " + Num(t) + ") / " + Num(inner) + ")², P = " + Num(se) +
                       " × (Z − 1) / (Z + 1)",
                   p, InUnit(p, in.unit));
}

CodeFormula AsmeLongitudinalMawp(const Inputs& in, double r, double t, std::vector<CodeCheck>& checks)
{
    const double se = in.s * in.eCirc;
    const double inner = in.outside ? r - t : r;
    const std::string name = "MAWP 長手方向応力（周継手）";
    const bool tOk = t <= inner / 2;
    if (tOk) {
        const double p = *(in.outside ? code_formulas::AsmeLongitudinalMawpOutside(t, r, se)
                                      : code_formulas::AsmeLongitudinalMawpInside(t, r, se));
        const bool pOk = p <= 1.25 * se;
        checks.push_back({"MAWP: P ≤ 1.25 S E", Npm(p) + (pOk ? " ≤ " : " > ") + Npm(1.25 * se), pOk,
                          pOk ? "" : "UG-27 の範囲外"});
        if (in.outside)
            return Formula(name, kApp11Long, "P = 2 S E t / (Ro − 1.4 t)",
                           "P = 2 × " + Num(in.s) + " × " + Num(in.eCirc) + " × " + Num(t) + " / (" + Num(r) +
                               " − 1.4 × " + Num(t) + ")",
                           p, InUnit(p, in.unit));
        return Formula(name, kUg27c2, "P = 2 S E t / (R − 0.4 t)",
                       "P = 2 × " + Num(in.s) + " × " + Num(in.eCirc) + " × " + Num(t) + " / (" + Num(r) +
                           " − 0.4 × " + Num(t) + ")",
                       p, InUnit(p, in.unit));
    }
    const double p = *code_formulas::AsmeThickLongitudinalMawp(t, inner, se);
    return Formula(name, kApp12Long, "Z = ((R + t) / R)², P = S E (Z − 1)",
                   "Z = ((" + Num(inner) + " + " + Num(t) + ") / " + Num(inner) + ")², P = " + Num(se) +
                       " × (Z − 1)",
                   p, InUnit(p, in.unit));
}

// ---- JIS

double MinimumPlate(PlateClass plate)
{
    return plate == PlateClass::CarbonLowAlloy ? 2.5 : 1.5;
}

const char* PlateClassText(PlateClass plate)
{
    return plate == PlateClass::CarbonLowAlloy ? "炭素鋼・低合金鋼" : "高合金鋼・非鉄金属";
}

CodeFormula JisThickness(const Inputs& in, double d, std::vector<CodeCheck>& checks)
{
    const double p = *in.p, se = in.s * in.eLong;
    const std::optional<double> t =
        in.outside ? code_formulas::JisOutside(p, d, se) : code_formulas::JisInside(p, d, se);
    if (!t)
        throw Refused{Notice("2 σa η − 1.2 P = " + Npm(2 * se - 1.2 * p) +
                             " が 0 以下です。この圧力に耐える肉厚は JIS の胴の式では求まりません。")};
    const double di = in.outside ? d - 2 * *t : d;
    const bool ok = *t <= di / 4;
    checks.push_back({"t ≤ Di/4", Mm(*t) + Check(ok) + Mm(di / 4), ok, ok ? "" : "適用範囲外"});
    if (!ok)
        throw Refused{Notice("JIS の胴の式は t ≤ Di/4 の範囲で使います（t = " + Mm(*t) +
                             "、Di/4 = " + Mm(di / 4) + "）。この範囲を超える厚肉の胴の式はありません。")};
    const std::string name = "胴の円周方向応力";
    if (in.outside)
        return Formula(name, JisSource(in.code), "t = P Do / (2 σa η + 0.8 P)",
                       "t = " + Num(p) + " × " + Num(d) + " / (2 × " + Num(in.s) + " × " + Num(in.eLong) +
                           " + 0.8 × " + Num(p) + ")",
                       *t, Mm(*t));
    return Formula(name, JisSource(in.code), "t = P Di / (2 σa η − 1.2 P)",
                   "t = " + Num(p) + " × " + Num(d) + " / (2 × " + Num(in.s) + " × " + Num(in.eLong) +
                       " − 1.2 × " + Num(p) + ")",
                   *t, Mm(*t));
}

CodeFormula JisMawp(const Inputs& in, double d, double t, std::vector<CodeCheck>& checks)
{
    const double se = in.s * in.eLong;
    const double di = in.outside ? d - 2 * t : d;
    const bool ok = t <= di / 4;
    checks.push_back({"MAWP: t ≤ Di/4", Mm(t) + Check(ok) + Mm(di / 4), ok, ok ? "" : "適用範囲外"});
    if (!ok)
        throw Refused{
            Notice("JIS の胴の式は t ≤ Di/4 の範囲で使います（腐れ代と負の公差を除いた t = " + Mm(t) +
                   "、Di/4 = " + Mm(di / 4) + "）。この範囲を超える厚肉の胴の式はありません。")};
    const std::string name = "MAWP 胴の円周方向応力";
    if (in.outside) {
        const double p = *code_formulas::JisMawpOutside(t, d, se);
        return Formula(name, JisSource(in.code), "P = 2 σa η t / (Do − 0.8 t)",
                       "P = 2 × " + Num(in.s) + " × " + Num(in.eLong) + " × " + Num(t) + " / (" + Num(d) +
                           " − 0.8 × " + Num(t) + ")",
                       p, InUnit(p, in.unit));
    }
    const double p = *code_formulas::JisMawpInside(t, d, se);
    return Formula(name, JisSource(in.code), "P = 2 σa η t / (Di + 1.2 t)",
                   "P = 2 × " + Num(in.s) + " × " + Num(in.eLong) + " × " + Num(t) + " / (" + Num(d) +
                       " + 1.2 × " + Num(t) + ")",
                   p, InUnit(p, in.unit));
}

CodeResult Run(const Inputs& in)
{
    CodeResult out;
    out.code = in.code;
    out.outsideRadius = in.outside;
    const bool jis = IsJis(in.code);
    // The size in the corroded condition: corrosion takes the inside, so an inside size grows by
    // the allowance on each side and an outside size stays.
    const double size = in.outside ? in.diameter : in.diameter + 2 * in.ca; // JIS works on diameters
    out.radius = size / 2;
    if (jis)
        out.radiusText =
            in.outside ? "Do = " + Mm(size) + "（外径）" : "Di = " + Mm(size) + "（腐食後の内径）";
    else
        out.radiusText = in.outside ? "Ro = " + Mm(out.radius) + "（外半径）"
                                    : "R = " + Mm(out.radius) + "（腐食後の内半径）";
    out.notes.push_back(in.outside
                            ? "外径から求めます。腐食は内面で起こるものとし、外径は腐食の前後で変わりません。"
                            : "内径は腐食後の値（入力の内径 + 2 × 腐れ代）で計算します。");
    out.notes.push_back(
        "t は腐れ代を除いた計算厚さです。これに腐れ代、次に負の公差を加えて必要な呼び厚さとします。");

    if (in.p) {
        CodeThickness th;
        if (jis) {
            th.formulas.push_back(JisThickness(in, size, out.checks));
            th.minimumPlate = MinimumPlate(in.plate);
            const bool above = th.formulas[0].value >= th.minimumPlate;
            out.checks.push_back({std::string("最小厚さ（") + PlateClassText(in.plate) + "）",
                                  Mm(th.formulas[0].value) + (above ? " ≥ " : " < ") + Mm(th.minimumPlate),
                                  above, above ? "" : "最小厚さを採用"});
            th.net = std::max(th.formulas[0].value, th.minimumPlate);
        } else {
            th.formulas.push_back(AsmeCircumferential(in, out.radius, out.checks));
            th.formulas.push_back(AsmeLongitudinal(in, out.radius, out.checks));
            th.governing = th.formulas[1].value > th.formulas[0].value ? 1 : 0;
            th.net = th.formulas[th.governing].value;
        }
        th.withAllowance = th.net + in.ca;
        th.nominal = in.underPercent ? th.withAllowance / (1 - in.under / 100) : th.withAllowance + in.under;
        th.netText = Mm(th.net);
        th.withAllowanceText = Mm(th.withAllowance);
        th.nominalText = Mm(th.nominal);
        out.thickness = th;
    }

    if (in.nominal) {
        CodeMawp m;
        const double afterTolerance =
            in.underPercent ? *in.nominal * (1 - in.under / 100) : *in.nominal - in.under;
        m.available = afterTolerance - in.ca;
        m.availableText = Mm(m.available);
        if (!(m.available > 0))
            throw Refused{
                Notice("呼び厚さから負の公差と腐れ代を除くと肉厚が残りません（" + Mm(m.available) + "）。")};
        if (in.outside && !(m.available < out.radius))
            throw Refused{Notice("腐れ代と負の公差を除いた肉厚 " + Mm(m.available) + " が外半径 " +
                                 Mm(out.radius) + " 以上です。")};
        if (jis) {
            m.formulas.push_back(JisMawp(in, size, m.available, out.checks));
            const double minimum = MinimumPlate(in.plate);
            const bool above = m.available >= minimum;
            out.checks.push_back({std::string("MAWP: 最小厚さ（") + PlateClassText(in.plate) + "）",
                                  Mm(m.available) + (above ? " ≥ " : " < ") + Mm(minimum), above,
                                  above ? "" : "最小厚さ未満"});
        } else {
            m.formulas.push_back(AsmeCircumferentialMawp(in, out.radius, m.available, out.checks));
            m.formulas.push_back(AsmeLongitudinalMawp(in, out.radius, m.available, out.checks));
            m.governing = m.formulas[1].value < m.formulas[0].value ? 1 : 0;
        }
        m.value = m.formulas[m.governing].value;
        m.valueText = InUnit(m.value, in.unit);
        out.mawp = m;
    }

    // The thick-shell circumferential form is the Lamé bore condition; the text of Appendix 1-2(a)(1)
    // in the current edition (as a public copy of Mandatory Appendix 1 gives it) is the
    // exponential form, whose wall is never thicker (atanh x >= x), so the Lamé wall is the safe one.
    const auto usesLame = [](const std::vector<CodeFormula>& formulas) {
        return std::ranges::any_of(formulas, [](const CodeFormula& f) { return f.source == kApp12Circ; });
    };
    if ((out.thickness && usesLame(out.thickness->formulas)) || (out.mawp && usesLame(out.mawp->formulas)))
        out.notes.push_back(
            "厚肉の円周方向の式は Lamé の内面条件（内面のフープ応力 = S E）です。Appendix 1-2(a)(1) "
            "の現行版の式は t = R (e^(P/SE) − 1) で、その厚さはこの式の厚さを超えません。");
    if (jis) {
        out.test.note = "JIS の耐圧試験圧力: 規則を引用できる出典から採っていないため、表示しません。";
    } else if (!out.mawp || !in.sTest) {
        out.test.note = "試験圧力（UG-99(b)）: 呼び厚さと試験温度の S を入力すると求めます。";
    } else {
        const double pt = ToSingle(Real(1.3) * out.mawp->value * in.sTest.value() / in.s);
        out.test.provided = true;
        out.test.formula =
            Formula("耐圧試験圧力（水圧）", kUg99b, "PT = 1.3 × MAWP × (S 試験温度 / S 設計温度)",
                    "PT = 1.3 × " + Num(out.mawp->value) + " × (" + Num(*in.sTest) + " / " + Num(in.s) + ")",
                    pt, InUnit(pt, in.unit));
    }
    return out;
}

} // namespace

const char* DesignCodeTitle(DesignCode code)
{
    switch (code) {
    case DesignCode::Asme:
        return "ASME VIII-1";
    case DesignCode::JisB8265:
        return "JIS B 8265";
    case DesignCode::JisB8267:
        return "JIS B 8267";
    }
    return "";
}

const char* DesignCodeName(DesignCode code)
{
    switch (code) {
    case DesignCode::Asme:
        return "asme";
    case DesignCode::JisB8265:
        return "jis8265";
    case DesignCode::JisB8267:
        return "jis8267";
    }
    return "";
}

std::optional<DesignCode> DesignCodeOfName(std::string_view name)
{
    for (int i = 0; i < kDesignCodeCount; ++i)
        if (name == DesignCodeName(static_cast<DesignCode>(i)))
            return static_cast<DesignCode>(i);
    return std::nullopt;
}

double ToNPerMm2(double value, PressureUnit unit)
{
    if (unit == PressureUnit::NPerMm2)
        return value;
    const InternalUnitFactor f = ToInternalUnitFactor(unit);
    const Real kgf = f.divides ? Real(value) / f.factor : Real(value) * f.factor;
    return (kgf * kKgfPerMm2InNPerMm2).value();
}

double FromNPerMm2(double value, PressureUnit unit)
{
    if (unit == PressureUnit::NPerMm2)
        return value;
    const InternalUnitFactor f = ToInternalUnitFactor(unit);
    const Real kgf = Real(value) / kKgfPerMm2InNPerMm2;
    return (f.divides ? kgf * f.factor : kgf / f.factor).value();
}

CodeInputUse InputUseOf(DesignCode code)
{
    if (IsJis(code))
        return {false, false, true, "許容応力 σa", "継手効率 η"};
    return {true, true, false, "許容応力 S", "E 長手継手"};
}

CodeOutcome RunCodeThickness(const CodeEntry& entry)
{
    CodeOutcome outcome;
    try {
        outcome.result = Run(ReadInputs(entry));
    } catch (const Refused& refused) {
        outcome.refusal = refused.message;
    } catch (const CalcFailure& failure) {
        outcome.refusal =
            ErrorMessage("この入力では計算できません（値が大きすぎるか小さすぎます）。", failure.number());
    }
    return outcome;
}

namespace code_formulas {

std::optional<double> AsmeCircumferentialInside(double p, double r, double se)
{
    return Ratio(Real(p) * r, Real(se) - Real(0.6) * p);
}

std::optional<double> AsmeLongitudinalInside(double p, double r, double se)
{
    return Ratio(Real(p) * r, Real(2) * se + Real(0.4) * p);
}

std::optional<double> AsmeCircumferentialOutside(double p, double ro, double se)
{
    return Ratio(Real(p) * ro, Real(se) + Real(0.4) * p);
}

std::optional<double> AsmeLongitudinalOutside(double p, double ro, double se)
{
    return Ratio(Real(p) * ro, Real(2) * se + Real(1.4) * p);
}

std::optional<double> AsmeThickCircumferential(double p, double r, double se)
{
    const std::optional<double> z = Ratio(Real(se) + p, Real(se) - p);
    if (!z)
        return std::nullopt;
    return Positive(Real(r) * (Pow(*z, 0.5) - 1));
}

std::optional<double> AsmeThickLongitudinal(double p, double r, double se)
{
    const std::optional<double> ratio = Ratio(p, se);
    if (!ratio)
        return std::nullopt;
    return Positive(Real(r) * (Pow(Real(*ratio) + 1, 0.5) - 1));
}

// Outside forms: Ro = R + t, so t = Ro (Z^½ − 1) / Z^½.
std::optional<double> AsmeThickCircumferentialOutside(double p, double ro, double se)
{
    const std::optional<double> k = AsmeThickCircumferential(p, 1, se); // Z^½ − 1
    if (!k)
        return std::nullopt;
    return Ratio(Real(ro) * *k, Real(1) + *k);
}

std::optional<double> AsmeThickLongitudinalOutside(double p, double ro, double se)
{
    const std::optional<double> k = AsmeThickLongitudinal(p, 1, se);
    if (!k)
        return std::nullopt;
    return Ratio(Real(ro) * *k, Real(1) + *k);
}

std::optional<double> JisInside(double p, double di, double sigmaEta)
{
    return Ratio(Real(p) * di, Real(2) * sigmaEta - Real(1.2) * p);
}

std::optional<double> JisOutside(double p, double dOut, double sigmaEta)
{
    return Ratio(Real(p) * dOut, Real(2) * sigmaEta + Real(0.8) * p);
}

std::optional<double> AsmeCircumferentialMawpInside(double t, double r, double se)
{
    return Ratio(Real(se) * t, Real(r) + Real(0.6) * t);
}

std::optional<double> AsmeLongitudinalMawpInside(double t, double r, double se)
{
    return Ratio(Real(2) * se * t, Real(r) - Real(0.4) * t);
}

std::optional<double> AsmeCircumferentialMawpOutside(double t, double ro, double se)
{
    return Ratio(Real(se) * t, Real(ro) - Real(0.4) * t);
}

std::optional<double> AsmeLongitudinalMawpOutside(double t, double ro, double se)
{
    return Ratio(Real(2) * se * t, Real(ro) - Real(1.4) * t);
}

std::optional<double> AsmeThickCircumferentialMawp(double t, double r, double se)
{
    const std::optional<double> k = Ratio(Real(r) + t, r);
    if (!k)
        return std::nullopt;
    const Real z = Sq(*k);
    return Ratio(Real(se) * (z - 1), z + 1);
}

std::optional<double> AsmeThickLongitudinalMawp(double t, double r, double se)
{
    const std::optional<double> k = Ratio(Real(r) + t, r);
    if (!k)
        return std::nullopt;
    return Positive(Real(se) * (Sq(*k) - 1));
}

std::optional<double> JisMawpInside(double t, double di, double sigmaEta)
{
    return Ratio(Real(2) * sigmaEta * t, Real(di) + Real(1.2) * t);
}

std::optional<double> JisMawpOutside(double t, double dOut, double sigmaEta)
{
    return Ratio(Real(2) * sigmaEta * t, Real(dOut) - Real(0.8) * t);
}

} // namespace code_formulas
