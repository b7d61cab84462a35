// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/calc.h"

#include "calc/csv.h"
#include "calc/words.h"
#include "common/number_text.h"
#include "common/units.h"
#include "stress/stress_cases.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::string_view kFieldNames[kFieldCount] = {
    "code",    "mode",    "p2",     "p1",          "r2",     "d2",         "r1",      "d1",
    "r",       "d",       "E",      "nu",          "stress", "kind",       "eta",     "c",
    "p2-unit", "p1-unit", "E-unit", "stress-unit", "unit",   "keep-shape", "r-is-r2",
};

constexpr Field kStressFields[] = {kCode, kP2, kP1,     kR2,     kD2,    kR1,   kD1,        kR,    kD,
                                   kE,    kNu, kP2Unit, kP1Unit, kEUnit, kUnit, kKeepShape, kRIsR2};
constexpr Field kThicknessFields[] = {kMode,   kD2,   kR2,  kD1, kR1,     kP2,     kP1,
                                      kStress, kKind, kEta, kC,  kP2Unit, kP1Unit, kStressUnit};

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::optional<PressureUnit> ParseUnit(std::string_view text)
{
    if (EqualsIgnoringCase(text, "Pa"))
        return PressureUnit::Pa;
    if (EqualsIgnoringCase(text, "kgf/mm^2"))
        return PressureUnit::KgfPerMm2;
    if (EqualsIgnoringCase(text, "psi"))
        return PressureUnit::Psi;
    if (EqualsIgnoringCase(text, "N/mm^2") || EqualsIgnoringCase(text, "MPa"))
        return PressureUnit::NPerMm2;
    return std::nullopt;
}

// A value of the case that does not fit the interface: the whole case is refused.
struct CaseError {
    std::string text;
};

// A unit or an answer given: parsed, or the case refused. Out of the readers' way below, which
// every batch row passes through with most cells empty.
PressureUnit GivenUnit(Field field, std::string_view text)
{
    if (const std::optional<PressureUnit> unit = ParseUnit(text))
        return *unit;
    throw CaseError{Format(Tr("unknown unit '%s' for --%s (Pa, kgf/mm^2, psi, N/mm^2 or MPa)"),
                           std::string(text).c_str(), std::string(FieldName(field)).c_str())};
}

int GivenAnswer(Field field, std::string_view text)
{
    if (EqualsIgnoringCase(text, "yes"))
        return kAnswerYes;
    if (EqualsIgnoringCase(text, "no"))
        return kAnswerNo;
    throw CaseError{Format(Tr("--%s takes yes or no, not '%s'"), std::string(FieldName(field)).c_str(),
                           std::string(text).c_str())};
}

[[noreturn, gnu::cold]] void RefuseBothLengths(Field radius, Field diameter)
{
    throw CaseError{Format(Tr("give --%s or --%s, not both"), std::string(FieldName(radius)).c_str(),
                           std::string(FieldName(diameter)).c_str())};
}

inline PressureUnit UnitOf(const ValueViews& values, Field field, PressureUnit fallback)
{
    const std::string_view text = values[field];
    return text.empty() ? fallback : GivenUnit(field, text);
}

inline std::optional<int> AnswerOf(const ValueViews& values, Field field)
{
    const std::string_view text = values[field];
    if (text.empty())
        return std::nullopt;
    return GivenAnswer(field, text);
}

// One of a radius and a diameter: the text and whether it is a diameter; none given: nothing.
inline std::optional<std::pair<std::string_view, bool>> LengthOf(const ValueViews& values, Field radius,
                                                                 Field diameter)
{
    const bool r = !values[radius].empty(), d = !values[diameter].empty();
    if (r && d)
        RefuseBothLengths(radius, diameter);
    if (r)
        return std::pair{values[radius], false};
    if (d)
        return std::pair{values[diameter], true};
    return std::nullopt;
}

struct Unanswered {
    Message question;
};

// Tells by keeping the message (a run tells at most one, and ends); answers from the options,
// then from the terminal, else the case stops unanswered.
class CalcDialogue final : public Dialogue {
public:
    CalcDialogue(std::optional<int> keepShape, std::optional<int> positionIsOuter, const Asker& ask)
        : keepShape_(keepShape), positionIsOuter_(positionIsOuter), ask_(ask)
    {
    }
    void Tell(const Message& message) override { told = message; }
    int Ask(const Message& question) override
    {
        const std::optional<StressQuestion> kind = StressQuestionOf(question);
        if (kind == StressQuestion::WallRatio && keepShape_)
            return *keepShape_;
        if (kind == StressQuestion::PositionAtOuterRadius && positionIsOuter_)
            return *positionIsOuter_;
        if (ask_)
            if (const std::optional<int> answer = ask_(question))
                return *answer;
        throw Unanswered{question};
    }
    std::optional<Message> told;

private:
    std::optional<int> keepShape_, positionIsOuter_;
    const Asker& ask_;
};

// Sets an outcome, perhaps kept from an earlier case, to a message or a question.
void SetMessage(Outcome& outcome, Outcome::Kind kind, const Message& message)
{
    outcome.kind = kind;
    outcome.stress.reset();
    outcome.thickness.reset();
    outcome.message = message;
    outcome.error.clear();
}

// The entry of a stress case, kept from case to case by a thread (a batch's rows reuse its
// storage), with the diameter marks whose captions it holds. Its texts are never filled: the
// check and the run read the boxes from the numbers scanned from the case's own texts.
struct StressScratch {
    StressEntry entry;
    int captionMarks = -1; // none yet
};

void EvaluateStress(const ValueViews& values, const Asker& ask, StressRunTexts texts, StressScratch& scratch,
                    Outcome& outcome)
{
    const std::string_view codeText = values[kCode];
    if (codeText.empty())
        throw CaseError{Tr("no case code")};
    const StressCase* steps = StressCaseOfText(codeText);
    if (!steps)
        throw CaseError{Format(Tr("unknown case code '%s' (%s)"), std::string(codeText).c_str(),
                               StressCodeList(", ").c_str())};

    StressEntry& entry = scratch.entry;
    entry.caseCode = static_cast<float>(steps->code);
    const auto outer = LengthOf(values, kR2, kD2);
    const auto inner = LengthOf(values, kR1, kD1);
    const auto position = LengthOf(values, kR, kD);
    // A size not given takes the mark of the sizes that are (the outer one first), as the
    // window's linked diameter marks follow each other; with none given, the window's diameters.
    const bool outerDiameter = outer      ? outer->second
                               : inner    ? inner->second
                               : position ? position->second
                                          : true;
    entry.diameters = {outerDiameter, inner ? inner->second : outerDiameter,
                       position ? position->second : outerDiameter};
    // The captions of the eight sets of diameter marks, made once: every row needs one.
    static const auto kCaptions = [] {
        std::array<std::array<std::string, kStressRowCount>, 8> sets;
        for (std::size_t marks = 0; marks < sets.size(); ++marks)
            sets[marks] = StressRowCaptions({(marks & 1) != 0, (marks & 2) != 0, (marks & 4) != 0});
        return sets;
    }();
    const int marks =
        (entry.diameters[0] ? 1 : 0) | (entry.diameters[1] ? 2 : 0) | (entry.diameters[2] ? 4 : 0);
    if (marks != scratch.captionMarks) {
        entry.captions = kCaptions[static_cast<std::size_t>(marks)];
        scratch.captionMarks = marks;
    }
    entry.outputUnit = UnitOf(values, kUnit, PressureUnit::NPerMm2);
    entry.externalPressureUnit = UnitOf(values, kP2Unit, entry.outputUnit);
    entry.internalPressureUnit = UnitOf(values, kP1Unit, entry.outputUnit);
    entry.youngsModulusUnit = UnitOf(values, kEUnit, entry.outputUnit);
    // The position is linked to the loaded wall exactly when none is given; whether the case
    // reads it at all is the run's rule (ReadsPosition).
    entry.positionLinked = !position;
    const std::optional<int> keepShape = AnswerOf(values, kKeepShape);
    const std::optional<int> positionIsOuter = AnswerOf(values, kRIsR2);

    // The window's check while typing comes before "Ans" can run at all. Each box is scanned
    // once, for the check and the run, which read the boxes from these numbers: they view the
    // case's texts (a batch row's cells in its line), and the entry's texts stay empty.
    const StressNumbers numbers =
        ScanStressNumbers({values[kP2], values[kP1], outer ? outer->first : std::string_view(),
                           inner ? inner->first : std::string_view(),
                           position ? position->first : std::string_view(), values[kE], values[kNu]});
    if (const std::optional<TypingRefusal> refusal = RefusalWhileTyping(entry, numbers)) {
        SetMessage(outcome, Outcome::Kind::Message, refusal->message);
        return;
    }

    CalcDialogue dialogue(keepShape, positionIsOuter, ask);
    if (!outcome.stress)
        outcome.stress.emplace();
    bool computed = false;
    try {
        computed = RunStress(entry, dialogue, texts, *outcome.stress, &numbers);
    } catch (const Unanswered& unanswered) {
        SetMessage(outcome, Outcome::Kind::Question, unanswered.question);
        return;
    }
    if (!computed) {
        SetMessage(outcome, Outcome::Kind::Message, dialogue.told.value_or(Message{}));
        return;
    }
    outcome.kind = Outcome::Kind::Result;
    outcome.thickness.reset();
    outcome.message.title.clear();
    outcome.message.prompt.clear();
    outcome.message.icon = MessageIcon::Information;
    outcome.message.errorNumber = 0;
    outcome.error.clear();
}

Outcome EvaluateThickness(const ValueViews& values)
{
    ThicknessEntry entry;
    const std::string_view mode = values[kMode];
    if (EqualsIgnoringCase(mode, "thick"))
        entry.mode = ThicknessMode::Thick;
    else if (EqualsIgnoringCase(mode, "thin"))
        entry.mode = ThicknessMode::Thin;
    else
        throw CaseError{mode.empty()
                            ? std::string(Tr("no mode (thick or thin)"))
                            : Format(Tr("unknown mode '%s' (thick or thin)"), std::string(mode).c_str())};

    if (entry.mode == ThicknessMode::Thick) {
        const auto outer = LengthOf(values, kR2, kD2);
        const auto inner = LengthOf(values, kR1, kD1);
        if (outer && inner)
            throw CaseError{Tr("give one size: --d2, --r2, --d1 or --r1")};
        entry.outerGiven = !inner;
        const auto& size = inner ? inner : outer;
        entry.thickDiameter = size ? size->second : true;
        entry.texts[kThickSizeBox] = size ? size->first : std::string_view();
        if (!values[kP2].empty() && !values[kP1].empty())
            throw CaseError{Tr("give --p2 or --p1, not both")};
        entry.externalPressure = values[kP1].empty();
        entry.texts[kThickPressureBox] = entry.externalPressure ? values[kP2] : values[kP1];
        entry.thickPressureUnit =
            UnitOf(values, entry.externalPressure ? kP2Unit : kP1Unit, PressureUnit::NPerMm2);
        entry.texts[kThickStressBox] = values[kStress];
        entry.thickStressUnit = UnitOf(values, kStressUnit, PressureUnit::NPerMm2);
    } else {
        const auto inner = LengthOf(values, kR1, kD1);
        entry.thinDiameter = inner ? inner->second : true;
        entry.texts[kThinSizeBox] = inner ? inner->first : std::string_view();
        entry.texts[kThinPressureBox] = values[kP1];
        entry.thinPressureUnit = UnitOf(values, kP1Unit, PressureUnit::NPerMm2);
        const std::string_view kind = values[kKind];
        if (kind.empty() || EqualsIgnoringCase(kind, "s"))
            entry.kind = ThinStressKind::Hoop;
        else if (EqualsIgnoringCase(kind, "st"))
            entry.kind = ThinStressKind::Circumferential;
        else if (EqualsIgnoringCase(kind, "sz"))
            entry.kind = ThinStressKind::Axial;
        else if (EqualsIgnoringCase(kind, "sa"))
            entry.kind = ThinStressKind::Allowable;
        else
            throw CaseError{
                Format(Tr("unknown stress kind '%s' (s, st, sz or sa)"), std::string(kind).c_str())};
        entry.texts[kThinStressBox] = values[kStress];
        entry.thinStressUnit = UnitOf(values, kStressUnit, PressureUnit::NPerMm2);
        entry.texts[kJointEfficiencyBox] = values[kEta];
        entry.texts[kCorrosionAllowanceBox] = values[kC];
    }

    const Asker noAnswers; // named: the dialogue keeps a reference to it
    CalcDialogue dialogue(std::nullopt, std::nullopt, noAnswers);
    Outcome outcome;
    outcome.thickness = RunThickness(entry, dialogue);
    if (!outcome.thickness) {
        SetMessage(outcome, Outcome::Kind::Message, dialogue.told.value_or(Message{}));
        return outcome;
    }
    outcome.kind = Outcome::Kind::Result;
    return outcome;
}

// The width of a caption in characters (code points), for lining up the formula lines.
std::size_t Width(std::string_view text)
{
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Centred(const std::string& text, std::size_t width)
{
    const std::size_t w = Width(text);
    return std::string(w < width ? (width - w) / 2 : 0, ' ') + text;
}

std::string FormulaLines(const StressRunResult& r)
{
    if (!r.term.empty())
        return r.heading + r.term + "\n";
    const std::string indent = "    ";
    const std::size_t width = std::max(Width(r.numerator), Width(r.denominator));
    std::string bar(width, '-');
    if (r.star) {
        // Two fractions side by side, each numerator centred over its denominator by the blanks
        // of the captions (both lines centred, as the window centres them), with the "*" in the
        // middle of the gap between the two numerators.
        const std::string top = Centred(r.numerator, width), bottom = Centred(r.denominator, width);
        const std::size_t first = top.find_first_not_of(' ');
        const std::size_t gap = first == std::string::npos ? first : top.find("  ", first);
        if (gap != std::string::npos) {
            const std::size_t start = Width(std::string_view(top).substr(0, gap));
            const std::size_t blanks = top.find_first_not_of(' ', gap) - gap;
            std::string middle =
                std::string(blanks / 2, ' ') + "*" + std::string(blanks - blanks / 2 - 1, ' ');
            bar = std::string(width, '-');
            bar.replace(std::min(start, width), std::min(blanks, width - std::min(start, width)), middle);
        }
        return r.heading + "\n" + indent + top + "\n" + indent + bar + "\n" + indent + bottom + "\n";
    }
    return r.heading + "\n" + indent + Centred(r.numerator, width) + "\n" + indent + bar + "\n" + indent +
           Centred(r.denominator, width) + "\n";
}

const std::string& ThicknessVerdict(const ThicknessRunResult& r)
{
    return r.verdict;
}

} // namespace

const StressCase* StressCaseOfText(std::string_view code)
{
    if (code.size() != 3 || !std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    int number = 0;
    std::from_chars(code.data(), code.data() + code.size(), number);
    return FindStressCase(static_cast<float>(number));
}

std::optional<std::string> MissingOption(const Invocation& invocation)
{
    const auto& given = invocation.given;
    const auto missing = [](const char* one, const char* other) {
        return other ? Format(Tr("missing --%s or --%s"), one, other) : Format(Tr("missing --%s"), one);
    };
    const Values& values = invocation.values;
    if (invocation.calculator == Calculator::Stress) {
        const StressCase* steps = StressCaseOfText(values[kCode]);
        if (!steps)
            return std::nullopt; // the case itself is refused
        if (steps->readsExternal && !given[kP2])
            return missing("p2", nullptr);
        if (steps->readsInternal && !given[kP1])
            return missing("p1", nullptr);
        if (!given[kR2] && !given[kD2])
            return missing("r2", "d2");
        if (!given[kR1] && !given[kD1])
            return missing("r1", "d1");
        if (steps->position == PositionKind::BothPressures && !given[kR] && !given[kD])
            return missing("r", "d");
        if (steps->readsModulus && !given[kE])
            return missing("E", nullptr);
        if (steps->readsModulus && !given[kNu])
            return missing("nu", nullptr);
        return std::nullopt;
    }
    const std::string& mode = values[kMode];
    if (EqualsIgnoringCase(mode, "thick")) {
        if (!given[kD2] && !given[kR2] && !given[kD1] && !given[kR1])
            return Format(Tr("missing one size: --d2, --r2, --d1 or --r1"));
        if (!given[kP2] && !given[kP1])
            return missing("p2", "p1");
    } else if (EqualsIgnoringCase(mode, "thin")) {
        if (!given[kD1] && !given[kR1])
            return missing("d1", "r1");
        if (!given[kP1])
            return missing("p1", nullptr);
        if (EqualsIgnoringCase(values[kKind], "sa") && !given[kEta])
            return missing("eta", nullptr);
        if (EqualsIgnoringCase(values[kKind], "sa") && !given[kC])
            return missing("c", nullptr);
    } else {
        return std::nullopt;
    }
    if (!given[kStress])
        return missing("stress", nullptr);
    return std::nullopt;
}

std::string StressCodeList(std::string_view separator)
{
    std::string list;
    for (const StressCase& steps : StressCases()) {
        if (!list.empty())
            list += separator;
        list += std::to_string(steps.code);
    }
    return list;
}

std::string_view FieldName(Field field)
{
    return kFieldNames[field];
}

std::optional<Field> FieldOfName(Calculator calculator, std::string_view name)
{
    const auto find = [name](const auto& fields) -> std::optional<Field> {
        for (const Field field : fields)
            if (kFieldNames[field] == name)
                return field;
        return std::nullopt;
    };
    return calculator == Calculator::Stress ? find(kStressFields) : find(kThicknessFields);
}

bool IsTypedField(Field field)
{
    switch (field) {
    case kP2:
    case kP1:
    case kR2:
    case kD2:
    case kR1:
    case kD1:
    case kR:
    case kD:
    case kE:
    case kNu:
    case kStress:
    case kEta:
    case kC:
        return true;
    default:
        return false;
    }
}

double SweepRange::Value(long index) const
{
    if (index <= 0)
        return from;
    if (index + 1 >= count)
        return to;
    const double t = static_cast<double>(index) / static_cast<double>(count - 1);
    // Near the ends of the double range the span itself overflows; the weighted sum of two finite
    // ends cannot.
    const double span = to - from;
    return std::isfinite(span) ? from + span * t : from * (1 - t) + to * t;
}

std::string SweepRange::Text(long index) const
{
    const double value = Value(index);
    // Fifteen digits leave out the noise of the binary steps (0.30000000000000004 is 0.3); a value
    // whose fifteen digits round beyond the double range is written in full.
    char buffer[64];
    std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (written.ec == std::errc() && !IsNumber(std::string_view(buffer, written.ptr)))
        written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ec == std::errc() ? written.ptr : buffer);
}

namespace {

void EvaluateInto(Calculator calculator, const ValueViews& values, const Asker& ask, StressRunTexts texts,
                  StressScratch& scratch, Outcome& outcome)
{
    try {
        if (calculator == Calculator::Stress)
            EvaluateStress(values, ask, texts, scratch, outcome);
        else
            outcome = EvaluateThickness(values);
    } catch (const CaseError& error) {
        outcome = Outcome();
        outcome.kind = Outcome::Kind::Error;
        outcome.error = error.text;
    }
}

} // namespace

Outcome Evaluate(Calculator calculator, const Values& values, const Asker& ask)
{
    Outcome outcome;
    StressScratch scratch;
    EvaluateInto(calculator, ViewsOf(values), ask, StressRunTexts::WithFormula, scratch, outcome);
    return outcome;
}

ValueViews ViewsOf(const Values& values)
{
    ValueViews views;
    std::ranges::copy(values, views.begin());
    return views;
}

void EvaluateRow(Calculator calculator, const ValueViews& values, Outcome& outcome)
{
    thread_local StressScratch scratch;
    static const Asker kNoAsker;
    EvaluateInto(calculator, values, kNoAsker, StressRunTexts::WithoutFormula, scratch, outcome);
}

int ExitStatusOf(const Outcome& outcome)
{
    switch (outcome.kind) {
    case Outcome::Kind::Result:
        return kExitResult;
    case Outcome::Kind::Message:
        return kExitRefused;
    case Outcome::Kind::Question:
        return kExitUnanswered;
    case Outcome::Kind::Error:
        break;
    }
    return kExitUsage;
}

std::string MessageText(const Message& message)
{
    std::string text = message.prompt;
    std::ranges::replace(text, '\r', '\n');
    return text;
}

namespace {

std::string_view SurfaceName(const StressRunResult& r)
{
    switch (r.where) {
    case ValueRadius::Inner:
        return "r1";
    case ValueRadius::Outer:
        return "r2";
    default:
        return {};
    }
}

// The shortest text of a single value, written into [first, last) (32 bytes hold any); its end.
char* ShortestTextInto(char* first, char* last, float value)
{
    if (!std::isfinite(value))
        throw std::logic_error("a result that is not a finite number");
    const auto [end, error] = std::to_chars(first, last, value);
    return error == std::errc() ? end : first;
}

void AppendShortestText(std::string& out, float value)
{
    char buffer[32];
    out.append(buffer, ShortestTextInto(buffer, buffer + sizeof buffer, value));
}

// A text copied into a row being put together; its end. An empty view may have no data pointer
// at all, which memcpy must not be given.
char* CopyInto(char* p, std::string_view text)
{
    if (!text.empty())
        std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// The result columns of a stress row, from "result" to the empty message columns, put together
// on the stack and appended at once: every batch row has them. False, with nothing appended,
// when a text needs quotes or does not fit; the row then takes the general way.
bool AppendStressResultAtOnce(std::string& row, const StressRunResult& r)
{
    char buffer[256];
    // 80: room for the numbers and the surface after the texts. The value's text is a number as
    // the display writes it (digits, a sign, a point, "E"), which needs no quotes, as the numbers
    // after it do not.
    if (r.symbol.size() + r.text.size() + r.unit.size() + r.note.size() + 80 > sizeof buffer ||
        CsvFieldNeedsQuotes(r.symbol) || CsvFieldNeedsQuotes(r.unit) || CsvFieldNeedsQuotes(r.note))
        return false;
    char* p = CopyInto(buffer, "result,");
    const auto put = [&p](std::string_view text) {
        p = CopyInto(p, text);
        *p++ = ',';
    };
    put(r.symbol);
    put(r.text);
    put(r.unit);
    put(r.note);
    p = ShortestTextInto(p, p + 32, r.value);
    *p++ = ',';
    if (r.where != ValueRadius::None)
        p = ShortestTextInto(p, p + 32, r.radius);
    *p++ = ',';
    p = CopyInto(p, SurfaceName(r));
    p = CopyInto(p, ",,,");
    row.append(buffer, p);
    return true;
}

} // namespace

std::string ShortestText(float value)
{
    std::string text;
    AppendShortestText(text, value);
    return text;
}

std::string PlainOutput(const Outcome& outcome, bool formula)
{
    std::string out;
    if (outcome.stress) {
        const StressRunResult& r = *outcome.stress;
        out = r.symbol + " " + r.text + " " + r.unit + "\n";
        if (!r.note.empty())
            out += r.note + "\n";
        if (formula)
            out += FormulaLines(r);
    } else if (outcome.thickness) {
        const ThicknessRunResult& r = *outcome.thickness;
        out = "板厚 = " + r.thicknessText + " mm\n外直径 = " + r.outerDiameterText +
              " mm\n内直径 = " + r.innerDiameterText + " mm\n";
        if (!ThicknessVerdict(r).empty())
            out += r.verdict + "\n";
    }
    return out;
}

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // JSON is UTF-8: a byte that starts no well-formed sequence (an input value quoted in
            // a message) becomes U+FFFD, as a decoder would show it.
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\ufffd";
            } else {
                out.append(text.substr(i, length));
                i += length - 1;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(c));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Where the value stands: the radius in mm, empty for the thin-wall results, which stand for the
// whole wall; and the wall surface that radius is, if it is one.
std::string RadiusText(const StressRunResult& r)
{
    return r.where == ValueRadius::None ? std::string() : ShortestText(r.radius);
}

std::string SurfaceText(const StressRunResult& r)
{
    return std::string(SurfaceName(r));
}

std::string JsonOutput(const Outcome& outcome, bool formula)
{
    std::string out = "{";
    const auto key = [&out](std::string_view name, const std::string& json) {
        if (out.size() > 1)
            out += ",";
        out += JsonString(name) + ":" + json;
    };
    if (outcome.stress) {
        const StressRunResult& r = *outcome.stress;
        key("code", std::to_string(r.code));
        key("symbol", JsonString(r.symbol));
        key("value", JsonString(r.text));
        key("unit", JsonString(r.unit));
        key("note", JsonString(r.note));
        key("single", ShortestText(r.value));
        key("r", RadiusText(r).empty() ? "null" : RadiusText(r));
        key("surface", SurfaceText(r).empty() ? "null" : JsonString(SurfaceText(r)));
        if (formula) {
            key("heading", JsonString(r.heading));
            key("term", JsonString(r.term));
            key("numerator", JsonString(r.numerator));
            key("denominator", JsonString(r.denominator));
            key("star", r.star ? "true" : "false");
        }
    } else if (outcome.thickness) {
        const ThicknessRunResult& r = *outcome.thickness;
        key("t", JsonString(r.thicknessText));
        key("d2", JsonString(r.outerDiameterText));
        key("d1", JsonString(r.innerDiameterText));
        key("verdict", JsonString(r.verdict));
        key("t_single", ShortestText(r.thickness));
        key("d2_single", ShortestText(r.outerDiameter));
        key("d1_single", ShortestText(r.innerDiameter));
    } else if (outcome.kind == Outcome::Kind::Error) {
        key("title", JsonString("tesvali-calc"));
        key("text", JsonString(outcome.error));
        key("error_number", "0");
    } else {
        key("title", JsonString(outcome.message.title));
        key("text", JsonString(MessageText(outcome.message)));
        key("error_number", std::to_string(outcome.message.errorNumber));
    }
    return out + "}\n";
}

std::string SummaryLine(const Outcome& outcome)
{
    if (outcome.stress) {
        const StressRunResult& r = *outcome.stress;
        return r.symbol + " " + r.text + " " + r.unit + (r.note.empty() ? "" : " " + r.note);
    }
    if (outcome.thickness) {
        const ThicknessRunResult& r = *outcome.thickness;
        return "板厚 " + r.thicknessText + " mm, 外直径 " + r.outerDiameterText + " mm, 内直径 " +
               r.innerDiameterText + " mm" + (r.verdict.empty() ? "" : ", " + r.verdict);
    }
    if (outcome.kind == Outcome::Kind::Error)
        return outcome.error;
    std::string text = MessageText(outcome.message);
    std::ranges::replace(text, '\n', ' ');
    return outcome.message.title + " " + text;
}

std::vector<std::string_view> ResultColumns(Calculator calculator)
{
    // "value_r", not "r": a sweep over r and a batch may already have an input column r.
    if (calculator == Calculator::Stress)
        return {"status",  "symbol",  "value", "result_unit", "note",        "single",
                "value_r", "surface", "title", "text",        "error_number"};
    return {"status", "t", "d2", "d1", "verdict", "title", "text", "error_number"};
}

void AppendResultFields(std::string& row, Calculator calculator, const Outcome& outcome)
{
    const int resultColumns = calculator == Calculator::Stress ? 7 : 4;
    const auto field = [&row](std::string_view text) {
        row += ',';
        AppendCsvField(row, text);
    };
    switch (outcome.kind) {
    case Outcome::Kind::Result:
        if (outcome.stress && AppendStressResultAtOnce(row, *outcome.stress))
            return;
        row += "result";
        if (outcome.stress) {
            const StressRunResult& r = *outcome.stress;
            field(r.symbol);
            field(r.text);
            field(r.unit);
            field(r.note);
            // The numbers and the surface need no quotes.
            row += ',';
            AppendShortestText(row, r.value);
            row += ',';
            if (r.where != ValueRadius::None)
                AppendShortestText(row, r.radius);
            row += ',';
            row += SurfaceName(r);
        } else {
            const ThicknessRunResult& r = *outcome.thickness;
            field(r.thicknessText);
            field(r.outerDiameterText);
            field(r.innerDiameterText);
            field(r.verdict);
        }
        row += ",,,";
        return;
    case Outcome::Kind::Message:
    case Outcome::Kind::Question:
        AppendCsvField(row, outcome.kind == Outcome::Kind::Message ? "message" : "question");
        row.append(static_cast<std::size_t>(resultColumns), ',');
        field(outcome.message.title);
        field(MessageText(outcome.message));
        field(std::to_string(outcome.message.errorNumber));
        return;
    case Outcome::Kind::Error:
        AppendCsvField(row, "error");
        row.append(static_cast<std::size_t>(resultColumns), ',');
        field("");
        field(outcome.error);
        field("");
        return;
    }
}
