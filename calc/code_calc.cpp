// SPDX-License-Identifier: GPL-3.0-or-later
// tesvali-calc code: 規格による板厚 on the command line. The options name the boxes of the window;
// each case is turned into the same CodeEntry and goes through RunCodeThickness, so the checks,
// the refusals and the formula texts are the window's.
#include "calc/code_calc.h"
#include "calc/calc.h"
#include "calc/csv.h"
#include "calc/words.h"
#include "common/number_text.h"
#include "thickness/code_thickness.h"
#include "thickness/materials.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr const char* kCodeHelp = N_(R"(Usage:
  tesvali-calc code asme|jis8265|jis8267 [--p T] (--di T | --do T) (--S T | --material M --temp T)
                    [--E T] [--Ec T] --c T [--ut T | --ut-pct T] [--tn T] [--S-test T]
                    [--unit U] [--S-unit U] [--plate carbon|high-alloy] [--json]

The wall of a cylindrical shell under internal pressure by a design code, as the window
規格による板厚 computes it, with the same checks, refusals and formula texts.

  --p T        design pressure P (gauge); gives the required thickness
  --di, --do   inside or outside diameter, mm (new; the inside grows by the allowance)
  --S T        allowable stress at the design temperature (ASME S, JIS σa)
  --material M --temp T  S from the materials table the window reads (the shipped rows, then
               the user's materials.json): the first row of the code's column whose name
               starts with M, read by linear interpolation at T °C, never extrapolated
  --E T        ASME: joint efficiency of the longitudinal joints; JIS: η (default 1)
  --Ec T       ASME: joint efficiency of the circumferential joints (default 1)
  --c T        corrosion allowance, mm: required, 0 included
  --ut T       mill undertolerance in mm; --ut-pct T in % of the nominal thickness
  --tn T       nominal thickness, mm; gives the MAWP of the corroded wall
  --S-test T   ASME: S at the test temperature; gives the UG-99(b) test pressure
  --unit U     unit of P, MAWP and test pressure: Pa, kgf/mm^2, psi, N/mm^2 (default)
  --S-unit U   unit of the stresses (default --unit)
  --plate      JIS minimum plate: carbon (carbon and low-alloy steel, 2.5 mm, default) or
               high-alloy (high-alloy steel and non-ferrous metals, 1.5 mm)
  --json       one JSON object
  Any one value T may be a range FROM:TO:COUNT: CSV out, one row per value.
  Exit status as for the other commands: 0 result, 1 refused, 2 usage.
)");

enum Opt : int { kP, kDi, kDo, kS, kE, kEc, kC, kUt, kUtPct, kTn, kSTest, kTemp, kOptCount };
constexpr std::array<const char*, kOptCount> kOptNames{"p", "di", "do",     "S",  "E",      "Ec",
                                                       "c", "ut", "ut-pct", "tn", "S-test", "temp"};

struct Parsed {
    DesignCode code = DesignCode::Asme;
    std::array<std::string, kOptCount> values;
    std::array<bool, kOptCount> given{};
    std::string material;
    PressureUnit unit = PressureUnit::NPerMm2;
    std::optional<PressureUnit> stressUnit;
    PlateClass plate = PlateClass::CarbonLowAlloy;
    bool json = false;
    int sweep = -1; // the swept option
    double from = 0, to = 0;
    long count = 0;
};

std::optional<PressureUnit> UnitOfText(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "pa")
        return PressureUnit::Pa;
    if (lower == "kgf/mm^2")
        return PressureUnit::KgfPerMm2;
    if (lower == "psi")
        return PressureUnit::Psi;
    if (lower == "n/mm^2" || lower == "mpa")
        return PressureUnit::NPerMm2;
    return std::nullopt;
}

std::string SweepText(const Parsed& p, long index)
{
    SweepRange range;
    range.from = p.from;
    range.to = p.to;
    range.count = p.count;
    return range.Text(index);
}

std::variant<Parsed, std::string> Parse(const std::vector<std::string_view>& args)
{
    Parsed p;
    if (args.size() < 2)
        return std::string(Tr("code needs the code: asme, jis8265 or jis8267"));
    const std::optional<DesignCode> code = DesignCodeOfName(args[1]);
    if (!code)
        return Format(Tr("unknown code '%s': asme, jis8265 or jis8267"), std::string(args[1]).c_str());
    p.code = *code;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--json") {
            p.json = true;
            continue;
        }
        if (arg.substr(0, 2) != "--" || i + 1 >= args.size())
            return arg.substr(0, 2) == "--"
                       ? Format(Tr("--%s needs a value"), std::string(arg.substr(2)).c_str())
                       : Format(Tr("unexpected argument '%s'"), std::string(arg).c_str());
        const std::string_view name = arg.substr(2), value = args[++i];
        if (name == "unit" || name == "S-unit") {
            const std::optional<PressureUnit> unit = UnitOfText(value);
            if (!unit)
                return Format(Tr("unknown unit '%s' for --%s (Pa, kgf/mm^2, psi, N/mm^2 or MPa)"),
                              std::string(value).c_str(), std::string(name).c_str());
            if (name == "unit")
                p.unit = *unit;
            else
                p.stressUnit = *unit;
            continue;
        }
        if (name == "plate") {
            if (value != "carbon" && value != "high-alloy")
                return std::string(Tr("--plate takes carbon or high-alloy"));
            p.plate = value == "carbon" ? PlateClass::CarbonLowAlloy : PlateClass::HighAlloyNonFerrous;
            continue;
        }
        if (name == "material") {
            p.material = value;
            continue;
        }
        const auto* found = std::ranges::find(kOptNames, name);
        if (found == kOptNames.end())
            return Format(Tr("unknown option '%s'"), std::string(arg).c_str());
        const int opt = static_cast<int>(found - kOptNames.begin());
        if (p.given[opt])
            return Format(Tr("--%s is given twice"), std::string(name).c_str());
        p.given[opt] = true;
        p.values[opt] = value;
        const std::size_t first = value.find(':');
        if (first != std::string_view::npos) {
            if (p.sweep >= 0)
                return std::string(Tr("only one input can be a range"));
            const std::size_t second = value.find(':', first + 1);
            const std::string_view count = second == std::string_view::npos ? "" : value.substr(second + 1);
            const std::string_view a = value.substr(0, first),
                                   b = value.substr(
                                       first + 1, second == std::string_view::npos ? 0 : second - first - 1);
            const bool digits = !count.empty() && count.size() <= 9 && // at most SweepRange::kMaxCount
                                std::ranges::all_of(count, [](char c) { return c >= '0' && c <= '9'; });
            if (!IsNumber(a) || !IsNumber(b) || !digits || std::stol(std::string(count)) < 1)
                return Format(
                    Tr("--%s %s: a range is FROM:TO:COUNT, two finite numbers and a count from 1 to %ld"),
                    std::string(name).c_str(), std::string(value).c_str(), SweepRange::kMaxCount);
            p.sweep = opt;
            p.from = TextToDouble(a);
            p.to = TextToDouble(b);
            p.count = std::stol(std::string(count));
        }
    }
    if (p.given[kDi] == p.given[kDo])
        return Format(Tr("give --%s or --%s, not both"), "di", "do");
    if (p.given[kUt] && p.given[kUtPct])
        return Format(Tr("give --%s or --%s, not both"), "ut", "ut-pct");
    if (p.given[kS] == !p.material.empty())
        return std::string(Tr("give --S, or --material with --temp"));
    if (!p.material.empty() && !p.given[kTemp])
        return std::string(Tr("--material needs --temp"));
    return p;
}

// The entry a window would build from the same values, or the message of a table look-up.
std::variant<CodeEntry, Message> EntryOf(const Parsed& p, const std::array<std::string, kOptCount>& v,
                                         const std::vector<AllowableRow>& rows, std::string& tableSource)
{
    CodeEntry e;
    e.code = p.code;
    e.pressure = v[kP];
    e.pressureUnit = p.unit;
    e.stressUnit = p.stressUnit.value_or(p.unit);
    e.outsideDiameter = p.given[kDo];
    e.diameter = e.outsideDiameter ? v[kDo] : v[kDi];
    if (p.given[kE])
        e.longitudinalEfficiency = v[kE];
    if (p.given[kEc])
        e.circumferentialEfficiency = v[kEc];
    e.corrosionAllowance = v[kC];
    e.undertolerancePercent = p.given[kUtPct];
    e.undertolerance = p.given[kUtPct] ? v[kUtPct] : p.given[kUt] ? v[kUt] : "0";
    e.nominalThickness = v[kTn];
    e.testAllowable = v[kSTest];
    e.plateClass = p.plate;
    if (p.material.empty()) {
        e.allowable = v[kS];
        return e;
    }
    // The rows of the code's column, as the window lists them for the code chosen.
    const auto row = std::ranges::find_if(
        rows, [&](const AllowableRow& r) { return r.code == p.code && r.material.starts_with(p.material); });
    if (row == rows.end())
        return Notice("材料表の " + std::string(DesignCodeTitle(p.code)) + " の列に " + p.material +
                      " で始まる材料はありません。");
    const AllowableLookup at = AllowableAtTyped(*row, v[kTemp]);
    if (!at.value)
        return at.refusal;
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", *at.value);
    e.allowable = text;
    e.stressUnit = PressureUnit::NPerMm2;
    e.plateClass = row->plateClass;
    tableSource = row->material + " " + v[kTemp] + " ℃: " + row->source;
    return e;
}

nlohmann::json FormulaJson(const CodeFormula& f)
{
    return {{"name", f.name},   {"source", f.source}, {"formula", f.formula}, {"substituted", f.substituted},
            {"value", f.value}, {"text", f.valueText}};
}

nlohmann::json ResultJson(const CodeResult& r, const std::string& tableSource)
{
    nlohmann::json j{{"status", "result"}, {"code", DesignCodeName(r.code)}, {"radius", r.radiusText}};
    if (!tableSource.empty())
        j["allowable_source"] = tableSource;
    if (r.thickness) {
        nlohmann::json formulas = nlohmann::json::array();
        for (const CodeFormula& f : r.thickness->formulas)
            formulas.push_back(FormulaJson(f));
        j["thickness"] = {{"formulas", formulas},
                          {"governing", r.thickness->governing},
                          {"net", r.thickness->net},
                          {"with_allowance", r.thickness->withAllowance},
                          {"nominal", r.thickness->nominal},
                          {"minimum_plate", r.thickness->minimumPlate}};
    }
    if (r.mawp) {
        nlohmann::json formulas = nlohmann::json::array();
        for (const CodeFormula& f : r.mawp->formulas)
            formulas.push_back(FormulaJson(f));
        j["mawp"] = {{"available_thickness", r.mawp->available},
                     {"formulas", formulas},
                     {"governing", r.mawp->governing},
                     {"value_n_per_mm2", r.mawp->value},
                     {"text", r.mawp->valueText}};
    }
    j["test_pressure"] = r.test.formula
                             ? nlohmann::json{{"provided", true}, {"formula", FormulaJson(*r.test.formula)}}
                             : nlohmann::json{{"provided", false}, {"note", r.test.note}};
    nlohmann::json checks = nlohmann::json::array();
    for (const CodeCheck& c : r.checks)
        checks.push_back(
            {{"name", c.name}, {"values", c.values}, {"ok", c.ok}, {"consequence", c.consequence}});
    j["checks"] = checks;
    j["notes"] = r.notes;
    return j;
}

nlohmann::json MessageJson(const Message& m)
{
    return {
        {"status", "message"}, {"title", m.title}, {"text", MessageText(m)}, {"error_number", m.errorNumber}};
}

void AppendFormula(std::string& out, const CodeFormula& f, bool governing)
{
    out += f.name + (governing ? "（支配）" : "") + "  " + f.source + "\n";
    out += "  " + f.formula + "\n  " + f.substituted + "\n  = " + f.valueText + "\n";
}

std::string PlainText(const CodeResult& r, const std::string& tableSource)
{
    std::string out = std::string(DesignCodeTitle(r.code)) + "  " + r.radiusText + "\n";
    if (!tableSource.empty())
        out += "許容応力の出典: " + tableSource + "\n"; // as the window names it
    if (r.thickness) {
        for (std::size_t i = 0; i < r.thickness->formulas.size(); ++i)
            AppendFormula(out, r.thickness->formulas[i],
                          r.thickness->formulas.size() > 1 && int(i) == r.thickness->governing);
        out += "計算厚さ t = " + r.thickness->netText + "（腐れ代を除く）\n";
        out += "腐れ代込み = " + r.thickness->withAllowanceText + "\n";
        out += "必要な呼び厚さ = " + r.thickness->nominalText + "（負の公差込み）\n";
    }
    if (r.mawp) {
        out += "MAWP の肉厚 t = " + r.mawp->availableText + "（呼び厚さ − 負の公差 − 腐れ代）\n";
        for (std::size_t i = 0; i < r.mawp->formulas.size(); ++i)
            AppendFormula(out, r.mawp->formulas[i],
                          r.mawp->formulas.size() > 1 && int(i) == r.mawp->governing);
        out += "MAWP = " + r.mawp->valueText + "\n";
    }
    if (r.test.formula)
        AppendFormula(out, *r.test.formula, false);
    else
        out += r.test.note + "\n";
    for (const CodeCheck& c : r.checks)
        out += std::string(c.ok ? "[OK] " : "[NG] ") + c.name + ": " + c.values +
               (c.consequence.empty() ? "" : " → " + c.consequence) + "\n";
    for (const std::string& note : r.notes)
        out += note + "\n";
    return out;
}

constexpr const char* kSweepColumns =
    "status,t_circumferential,t_longitudinal,t_net,t_with_allowance,t_nominal,mawp,test_pressure,form,text";

void AppendNumber(std::string& row, std::optional<double> value)
{
    row += ',';
    if (value)
        row += ShortestText(static_cast<float>(*value));
}

void AppendSweepRow(std::string& row, const CodeOutcome& outcome)
{
    if (!outcome.result) {
        row += "message,,,,,,,,,";
        AppendCsvField(row, MessageText(outcome.refusal));
        return;
    }
    const CodeResult& r = *outcome.result;
    row += "result";
    const auto formula = [&r](std::size_t i) -> std::optional<double> {
        if (r.thickness && i < r.thickness->formulas.size())
            return r.thickness->formulas[i].value;
        return std::nullopt;
    };
    AppendNumber(row, formula(0));
    AppendNumber(row, formula(1));
    AppendNumber(row, r.thickness ? std::optional(r.thickness->net) : std::nullopt);
    AppendNumber(row, r.thickness ? std::optional(r.thickness->withAllowance) : std::nullopt);
    AppendNumber(row, r.thickness ? std::optional(r.thickness->nominal) : std::nullopt);
    AppendNumber(row, r.mawp ? std::optional(r.mawp->value) : std::nullopt);
    AppendNumber(row, r.test.formula ? std::optional(r.test.formula->value) : std::nullopt);
    row += ',';
    if (r.thickness)
        AppendCsvField(row, r.thickness->formulas[r.thickness->governing].source);
    else if (r.mawp)
        AppendCsvField(row, r.mawp->formulas[r.mawp->governing].source);
    row += ',';
}

} // namespace

int CodeMain(const std::vector<std::string_view>& args, std::string& out, std::string& err)
{
    if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        out = Tr(kCodeHelp);
        return kExitResult;
    }
    const auto parsed = Parse(args);
    if (const std::string* error = std::get_if<std::string>(&parsed)) {
        err = Format(Tr("tesvali-calc: %s\nTry 'tesvali-calc code --help'.\n"), error->c_str());
        return kExitUsage;
    }
    const Parsed& p = std::get<Parsed>(parsed);
    // The table the window reads, the user's rows included; a user file that cannot be used is
    // told as the window tells it, and the shipped rows serve.
    MaterialsTable table;
    if (!p.material.empty()) {
        table = LoadMaterialsTable();
        if (!table.error.empty()) {
            const Message notice = Notice(table.error);
            err = notice.title + " " + MessageText(notice) + "\n";
        }
    }
    std::string source;
    if (p.sweep < 0) {
        const auto entry = EntryOf(p, p.values, table.allowables, source);
        CodeOutcome outcome;
        if (const Message* m = std::get_if<Message>(&entry))
            outcome.refusal = *m;
        else
            outcome = RunCodeThickness(std::get<CodeEntry>(entry));
        std::string told;
        const int status = CodeCaseOutput(outcome, source, p.json, out, told);
        err += told;
        return status;
    }
    out = std::string(kOptNames[p.sweep]) + "," + kSweepColumns + "\r\n";
    bool all = true;
    std::array<std::string, kOptCount> values = p.values;
    for (long i = 0; i < p.count; ++i) {
        values[p.sweep] = SweepText(p, i);
        const auto entry = EntryOf(p, values, table.allowables, source);
        CodeOutcome outcome;
        if (const Message* m = std::get_if<Message>(&entry))
            outcome.refusal = *m;
        else
            outcome = RunCodeThickness(std::get<CodeEntry>(entry));
        all = all && outcome.result.has_value();
        AppendCsvField(out, values[p.sweep]);
        out += ',';
        AppendSweepRow(out, outcome);
        out += "\r\n";
    }
    return all ? kExitResult : kExitRefused;
}

int CodeCaseOutput(const CodeOutcome& outcome, const std::string& source, bool json, std::string& out,
                   std::string& err)
{
    if (json)
        out = (outcome.result ? ResultJson(*outcome.result, source) : MessageJson(outcome.refusal)).dump() +
              "\n";
    else if (outcome.result)
        out = PlainText(*outcome.result, source);
    if (!outcome.result)
        err = outcome.refusal.title + " " + MessageText(outcome.refusal) + "\n";
    return outcome.result ? kExitResult : kExitRefused;
}

int CodeCommand(const std::vector<std::string_view>& args)
{
    std::string out, err;
    int status = CodeMain(args, out, err);
    std::fputs(err.c_str(), stderr);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        status = kExitIo;
    return status;
}

// ---- verify

namespace {

CodeEntry VerifyEntry(DesignCode code, const char* p, const char* d, const char* s)
{
    CodeEntry e;
    e.code = code;
    e.pressure = p;
    e.diameter = d;
    e.allowable = s;
    e.corrosionAllowance = "0";
    return e;
}

// The separator maker's worked example, in mm and psi: D 96 in, P 100 psig, S 17,500 psi, spot RT
// E 0.85, CA 0.125 in.
CodeEntry SeparatorExample()
{
    CodeEntry e = VerifyEntry(DesignCode::Asme, "100", "2438.4", "17500");
    e.pressureUnit = e.stressUnit = PressureUnit::Psi;
    e.longitudinalEfficiency = e.circumferentialEfficiency = "0.85";
    e.corrosionAllowance = "3.175";
    return e;
}

// Which number of the check a case compares.
enum class CodeNumber { Formula0, Formula1, Mawp, TestPressure };

struct CodeTruthCase {
    const char* name;
    CodeEntry (*entry)();
    CodeNumber number;
    long double exact;
    double tolerance; // relative: the double-precision run, or the stored single test pressure
};

std::optional<double> NumberOf(const CodeResult& r, CodeNumber number)
{
    switch (number) {
    case CodeNumber::Formula0:
    case CodeNumber::Formula1: {
        const std::size_t i = number == CodeNumber::Formula0 ? 0 : 1;
        if (r.thickness && i < r.thickness->formulas.size())
            return r.thickness->formulas[i].value;
        break;
    }
    case CodeNumber::Mawp:
        if (r.mawp)
            return r.mawp->value;
        break;
    case CodeNumber::TestPressure:
        if (r.test.formula)
            return r.test.formula->value;
        break;
    }
    return std::nullopt;
}

// The exact values: the written closed form in 40-digit arithmetic (mpmath) at these inputs, the
// program's psi factor included for the separator example.
const CodeTruthCase kCodeTruth[] = {
    {N_("ASME UG-27(c)(1) t = P R / (S E - 0.6 P), P 1, R 500, S E 103"),
     [] { return VerifyEntry(DesignCode::Asme, "1", "1000", "103"); }, CodeNumber::Formula0, 4.8828125L,
     1e-13},
    {N_("ASME UG-27(c)(2) t = P R / (2 S E + 0.4 P), P 1, R 500, S E 103"),
     [] { return VerifyEntry(DesignCode::Asme, "1", "1000", "103"); }, CodeNumber::Formula1,
     2.422480620155038759689922L, 1e-13},
    {N_("ASME Appendix 1-1(a)(1) t = P Ro / (S E + 0.4 P), Ro = 504.8828125"),
     [] {
         CodeEntry e = VerifyEntry(DesignCode::Asme, "1", "1009.765625", "103");
         e.outsideDiameter = true;
         return e;
     },
     CodeNumber::Formula0, 4.8828125L, 1e-13},
    {N_("ASME Appendix 1-2(a)(1) t = R (Z^1/2 - 1), Z = (S E + P)/(S E - P), P 60, R 100, S E 137.9"),
     [] { return VerifyEntry(DesignCode::Asme, "60", "200", "137.9"); }, CodeNumber::Formula0,
     59.38746679071566538156718L, 1e-13},
    {N_("ASME Appendix 1-2(a)(2) t = R (Z^1/2 - 1), Z = P/(S E) + 1, P 37.6, R 100, S E 30"),
     [] {
         CodeEntry e = VerifyEntry(DesignCode::Asme, "37.6", "200", "100");
         e.circumferentialEfficiency = "0.3";
         return e;
     },
     CodeNumber::Formula1, 50.11106998930269877237868L, 1e-13},
    {N_("ASME UG-27(c)(1) MAWP = S E t / (R + 0.6 t), t 10, R 500, S E 103"),
     [] {
         CodeEntry e = VerifyEntry(DesignCode::Asme, "", "1000", "103");
         e.nominalThickness = "10";
         return e;
     },
     CodeNumber::Mawp, 2.035573122529644268774704L, 1e-13},
    {N_("ASME UG-99(b) PT = 1.3 MAWP S(test)/S, MAWP of t 10, S(test) 120"),
     [] {
         CodeEntry e = VerifyEntry(DesignCode::Asme, "", "1000", "103");
         e.nominalThickness = "10";
         e.testAllowable = "120";
         return e;
     },
     CodeNumber::TestPressure, 3.083003952569169960474308L, 1.2e-7},
    {N_("ASME separator example, t = P R / (S E - 0.6 P) at R 1222.375 mm, psi"), SeparatorExample,
     CodeNumber::Formula0, 8.250928113398582517718529L, 1e-13},
    {N_("JIS B 8265 t = P Di / (2 σa η - 1.2 P), P 1, Di 1000, σa 103"),
     [] { return VerifyEntry(DesignCode::JisB8265, "1", "1000", "103"); }, CodeNumber::Formula0, 4.8828125L,
     1e-13},
    {N_("JIS B 8267 t = P Do / (2 σa η + 0.8 P), P 1, Do 1000, σa 103"),
     [] {
         CodeEntry e = VerifyEntry(DesignCode::JisB8267, "1", "1000", "103");
         e.outsideDiameter = true;
         return e;
     },
     CodeNumber::Formula0, 4.835589941972920696324952L, 1e-13},
    {N_("JIS B 8265 MAWP = 2 σa η t / (Di + 1.2 t), t 4.8828125, Di 1000: P back"),
     [] {
         CodeEntry e = VerifyEntry(DesignCode::JisB8265, "", "998", "103");
         e.nominalThickness = "6.3828125";
         e.corrosionAllowance = "1";
         e.undertolerance = "0.5";
         return e;
     },
     CodeNumber::Mawp, 1.0L, 1e-13},
};

std::string Digits(long double value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.17Lg", value);
    return text;
}

std::optional<CodeResult> Run(const CodeEntry& entry)
{
    return RunCodeThickness(entry).result;
}

CodeVerifyLine Published(const char* source, const char* what, std::optional<double> value,
                         const char* published, const char* unit)
{
    CodeVerifyLine line;
    line.pass = value && AgreesWithPublished(*value, published);
    line.name = source;
    line.what = what;
    line.reference = std::string(published) + " " + unit;
    if (value)
        line.computed = Digits(*value) + " " + unit;
    return line;
}

} // namespace

std::vector<CodeVerifyLine> CodeTruthLines()
{
    std::vector<CodeVerifyLine> lines;
    for (const CodeTruthCase& truth : kCodeTruth) {
        const CodeOutcome outcome = RunCodeThickness(truth.entry());
        const std::optional<double> value =
            outcome.result ? NumberOf(*outcome.result, truth.number) : std::nullopt;
        const long double error = value ? std::fabs((*value - truth.exact) / truth.exact) : 0;
        CodeVerifyLine line;
        line.pass = value && error <= truth.tolerance;
        line.name = truth.name;
        line.reference = Digits(truth.exact);
        line.computed = value ? Digits(*value) : MessageText(outcome.refusal);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<CodeVerifyLine> CodePublishedLines()
{
    std::vector<CodeVerifyLine> lines;
    // "Cylindrical shell under internal pressure", a worked example published by a separator
    // maker (industrialseparation.com, 2018): t = 0.3248 in, with CA 0.4498 in; 1 in = 25.4 mm.
    const std::optional<CodeResult> separator = Run(SeparatorExample());
    const auto inches = [&separator](double CodeThickness::*field) -> std::optional<double> {
        if (!separator || !separator->thickness)
            return std::nullopt;
        return (*separator->thickness).*field / 25.4;
    };
    lines.push_back(
        Published(N_("Separator maker's example (industrialseparation.com, 2018), ASME UG-27(c)(1)"),
                  N_("D 96 in, P 100 psig, S 17,500 psi, E 0.85, CA 0.125 in: t"),
                  inches(&CodeThickness::net), "0.3248", "in"));
    lines.push_back(Published(N_("Separator maker's example (industrialseparation.com, 2018)"),
                              N_("the same: t + CA"), inches(&CodeThickness::withAllowance), "0.4498", "in"));
    // JIS constructed check: both forms computed separately give 4.883 mm, and JIS with Di 1000 is
    // UG-27 with R 500 and S 103.
    const std::optional<CodeResult> jis = Run(VerifyEntry(DesignCode::JisB8265, "1", "1000", "103"));
    const std::optional<CodeResult> asme = Run(VerifyEntry(DesignCode::Asme, "1", "1000", "103"));
    // σa 103 is SB410's in the shipped table at 40 °C.
    const auto& rows = ShippedAllowableRows();
    const auto sb410 =
        std::ranges::find_if(rows, [](const AllowableRow& r) { return r.material.starts_with("SB410"); });
    const bool tabulated = sb410 != rows.end() && InterpolateAllowable(*sb410, 40).value == 103.0;
    std::optional<double> jisT;
    if (tabulated && jis && asme && jis->thickness && asme->thickness &&
        jis->thickness->net == asme->thickness->formulas[0].value)
        jisT = jis->thickness->net;
    lines.push_back(
        Published(N_("JIS constructed check: SB410 (σa 103 N/mm^2 in the shipped table at 40 ℃), η 1.00, "
                     "P 1.0 MPa, Di 1000 mm"),
                  N_("t, equal to UG-27 with R 500 and S 103"), jisT, "4.883", "mm"));
    // Appendix 1-2 in its Lamé form: at its t the Lamé hoop stress at the bore is S E.
    const std::optional<CodeResult> thick = Run(VerifyEntry(DesignCode::Asme, "60", "200", "137.9"));
    std::optional<double> t, hoop;
    if (thick && thick->thickness) {
        t = thick->thickness->formulas[0].value;
        const long double ri = 100, ro = ri + static_cast<long double>(*t);
        hoop = static_cast<double>(60 * (ro * ro + ri * ri) / (ro * ro - ri * ri));
    }
    lines.push_back(Published(N_("Appendix 1-2 invariant: P 60 MPa, R 100 mm, S E 137.9 MPa"), N_("t"), t,
                              "59.39", "mm"));
    lines.push_back(Published(N_("Appendix 1-2 invariant"), N_("Lamé hoop stress at the bore, equal to S E"),
                              hoop, "137.9", "N/mm^2"));
    return lines;
}
