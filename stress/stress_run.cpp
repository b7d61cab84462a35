// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_run.h"

#include "common/checked.h"
#include "common/number_text.h"
#include "stress/stress_cases.h"

#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kThinJudgedQuestion =
    "入力された数値では、薄肉円筒と判断されます。\r厚肉円筒のまま計算しますか？";
constexpr std::string_view kThickJudgedQuestion =
    "入力された数値では、厚肉円筒と判断されます。\r薄肉円筒のまま計算しますか？";
constexpr std::string_view kOuterRadiusQuestionEnd = " は同等です。\rr=r2 と判断して良いですか？";

// ---------------------------------------------------------------------------------------------
// Captions of the result frame.

// The symbols as views: a result is given one on every run (every batch row).
struct QuantityCaptions {
    std::string_view symbol;
    const char* heading;
};
// By the quantity, in the order of StressQuantity: σr, σt, σz, σ, τr, u.
constexpr QuantityCaptions kQuantities[] = {
    {"σr =", "公式: σr ="}, {"σt =", "公式: σt ="}, {"σz =", "公式: σz ="},
    {"σ =", "公式: σ ="},   {"τr =", "公式: τr ="}, {"u =", "公式: u ="},
};

struct FractionCaptions {
    int code;
    const char* numerator;
    const char* denominator;
};
constexpr FractionCaptions kGeneralCaptions[] = {
    {111, "-p2 r2^2 ( r^2 - r1^2 )", "( r2^2 - r1^2 ) r^2"},
    {112, "-p2 r2^2 ( r^2 + r1^2 )", "( r2^2 - r1^2 ) r^2"},
    {114, "-p2 ( r2^2 + r1^2 )", "r2^2 - r1^2"},
    {115, "-p2 r1^2 r2^2", "( r2^2 - r1^2 ) r^2"},
    {116, "-p2 r2^2 ((1 - ν) r^2)+((1 + ν) r1^2)", "E (r2^2 - r1^2) r"},
    {121, "-p1 r1^2 ( r2^2 - r^2 )", "( r2^2 - r1^2 ) r^2"},
    {122, "p1 r1^2 ( r2^2 + r^2 )", "( r2^2 - r1^2 ) r^2"},
    {124, "p1 ( r2^2 + r1^2 )", "r2^2 - r1^2"},
    {125, "p1 r1^2 r2^2", "( r2^2 - r1^2 ) r^2"},
    {126, "p1 r1^2 ((1 - ν) r^2)+((1 + ν) r2^2)", "E (r2^2 - r1^2) r"},
    {131, "-[p1r1^2(r2^2-r^2)+p2r2^2(r^2-r1^2)]", "( r2^2 - r1^2 ) r^2"},
    {132, "[p1r1^2(r2^2+r^2)-p2r2^2(r^2+r1^2)]", "( r2^2 - r1^2 ) r^2"},
    {135, "( p1 - p2 ) r1^2 r2^2", "( r2^2 - r1^2 ) r^2"},
    {136, "{p1r1^2[(1-ν)r^2)+((1+ν)r2^2]-p2...}", "E (r2^2 - r1^2) r"},
    {222, "p1 r1", "t"},
    {223, "p1 r1", "2 t"},
    {224, "p1 d1", "2 t"},
};

struct BoundaryCaptions {
    int code;
    std::string_view symbol;
    const char* heading;
    const char* numerator;
    const char* denominator;
};
// "(max)" only where the value is the largest in the wall: B(115) is τr at r2, its smallest.
// The displacements are the product of two fractions, each read as written and as evaluated:
// (∓p r / E) · ((r2² + r1² ∓ ν (r2² − r1²)) / (r2² − r1²)). The blanks centre each fraction's
// numerator over its denominator in the half-width cells of the window's font (ν takes two), with
// the "*" between them; B(116) is taken at the outer surface, B(126) at the bore.
constexpr BoundaryCaptions kBoundaryCaptions[] = {
    {112, "σt =", "公式: σt(max) =", "-2 p2 r2^2", "r2^2- r1^2"},
    {115, "τr =", "公式: τr =", "-p2 r1^2", "r2^2 - r1^2"},
    {116, "外周の変位 u =", "公式: u =", "     -p2 r2      r2^2+r1^2-ν(r2^2-r1^2)",
     "E               r2^2-r1^2"},
    {122, "σt =", "公式: σt(max) =", "p1 ( 1 + ( r1 / r2 )^2 )", "1 - ( r1 / r2 )^2"},
    {125, "τr =", "公式: τr(max) =", "p1 r2^2", "r2^2 - r1^2"},
    {126, "内周の変位 u =", "公式: u =", "     p1 r1       r2^2+r1^2+ν(r2^2-r1^2)",
     "E                r2^2-r1^2"},
};

template <typename Row, std::size_t N> const Row& CaptionsOf(const Row (&table)[N], int code)
{
    for (const Row& row : table)
        if (row.code == code)
            return row;
    return table[0];
}

// ---------------------------------------------------------------------------------------------
// The run, with the members the calculator has always kept for it.

class StressRun {
public:
    StressRun(const StressEntry& entry, Dialogue& dialogue, StressRunTexts texts, StressRunResult& result,
              const StressNumbers& numbers)
        : entry_(entry), dialogue_(dialogue), formula_(texts == StressRunTexts::WithFormula), result_(result),
          numbers_(numbers)
    {
    }
    bool RunCalculation();

private:
    bool Evaluate(const StressCase& steps);
    void CheckShape(bool thinChosen);
    void ReadPressureLike(int row, PressureUnit unit, float& member);
    void ReadPosition();
    void RefuseRow(int row); // message M1: the row's value cannot be used
    void Ask(const std::string& prompt);
    bool LastAnswerIsNo() const;
    const std::string& RowCaption(int row) const { return entry_.captions[row]; }
    // The row's text scanned as a number, once for the check while typing and the run.
    const NumberText& Number(int row) const { return numbers_[static_cast<std::size_t>(row)]; }
    std::string_view Text(int row) const { return Number(row).Text(); }
    StressInputs FormulaInputs() const;

    bool GeneralResult(const StressCase& steps);
    bool SurfaceResult(const StressCase& steps);
    bool RadialStressAtSurface(const StressCase& steps);
    void Start(const StressCase& steps, bool atSurface);
    void SetCaptions(std::string_view symbol, const char* heading, const char* term, const char* numerator,
                     const char* denominator);
    void ConvertToOutputUnit(const StressCase& steps);
    void Finish(const StressCase& steps);
    void PlaceAt(WallSurface surface);
    void PlaceAtPosition();

    const StressEntry& entry_;
    Dialogue& dialogue_;
    const bool formula_;      // the formula's captions are formed
    StressRunResult& result_; // filled as the run goes; its strings keep their storage
    const StressNumbers& numbers_;

    float InternalPressure = 0;
    float ExternalPressure = 0;
    float InnerRadius = 0;
    float OuterRadius = 0;
    float Position = 0;
    float YoungsModulus = 0;
    float PoissonsRatio = 0;
    std::string LastAnswer;
    float WallThickness = 0;
    bool ShapeAgrees = false;
    bool RunAborted = false;
};

bool StressRun::RunCalculation()
{
    try {
        if (IsEmptyInput(Text(kOuterRadiusRow))) {
            RefuseRow(kOuterRadiusRow);
            return false;
        }
        if (IsEmptyInput(Text(kInnerRadiusRow))) {
            RefuseRow(kInnerRadiusRow);
            return false;
        }
        OuterRadius = ReadLength(Number(kOuterRadiusRow), entry_.diameters[0]);
        InnerRadius = ReadLength(Number(kInnerRadiusRow), entry_.diameters[1]);
        if (!(InnerRadius < OuterRadius)) {
            dialogue_.Tell(Notice(RowCaption(kOuterRadiusRow) + " が " + RowCaption(kInnerRadiusRow) +
                                  " と同等か小さい値になっています。\rご確認の上、再度入力して下さい。"));
            return false;
        }
        const StressCase* steps = FindStressCase(entry_.caseCode);
        if (!steps)
            return false;

        CheckShape(steps->thin);
        if (RunAborted)
            return false;
        if (steps->readsExternal) {
            ReadPressureLike(kExternalPressureRow, entry_.externalPressureUnit, ExternalPressure);
            if (RunAborted)
                return false;
        }
        if (steps->readsInternal) {
            ReadPressureLike(kInternalPressureRow, entry_.internalPressureUnit, InternalPressure);
            if (RunAborted)
                return false;
        }
        if (steps->readsModulus) {
            ReadPressureLike(kYoungsModulusRow, entry_.youngsModulusUnit, YoungsModulus);
            if (RunAborted)
                return false;
            // No empty test: an empty or non-numeric ν is a failure of the run.
            PoissonsRatio = Number(kPoissonsRatioRow).ToSingle();
        }
        return Evaluate(*steps);
    } catch (const CalcFailure& failure) {
        dialogue_.Tell(InterruptedRunReport(failure.number()));
        return false;
    }
}

// Settles the position and evaluates the case's formula there.
bool StressRun::Evaluate(const StressCase& steps)
{
    switch (steps.position) {
    case PositionKind::None:
        return GeneralResult(steps);
    case PositionKind::SinglePressure:
        if (entry_.positionLinked)
            return SurfaceResult(steps);
        ReadPosition();
        if (RunAborted)
            return false;
        if (Position <= InnerRadius || Position > OuterRadius) {
            RefuseRow(kPositionRow);
            return false;
        }
        if (Position == OuterRadius) {
            Ask(RowCaption(kOuterRadiusRow) + " と " + RowCaption(kPositionRow) +
                std::string(kOuterRadiusQuestionEnd));
            if (LastAnswerIsNo()) {
                dialogue_.Tell(OperationMessage("入力を正しく行って下さい。", MessageIcon::Information));
                return false;
            }
            // The value at r = r2. Where the surface result is taken at r2 (111, 115, 116) it is
            // that value, with its own captions; the others are taken at the bore, so the general
            // formula is evaluated at r2 instead.
            if (steps.surface == WallSurface::Outer)
                return SurfaceResult(steps);
            return GeneralResult(steps);
        }
        return GeneralResult(steps);
    case PositionKind::BothPressures:
        ReadPosition();
        if (RunAborted)
            return false;
        if (Position < InnerRadius || Position > OuterRadius) {
            RefuseRow(kPositionRow);
            return false;
        }
        return GeneralResult(steps);
    }
    return false;
}

StressInputs StressRun::FormulaInputs() const
{
    return {InternalPressure, ExternalPressure, InnerRadius,  OuterRadius,
            Position,         YoungsModulus,    PoissonsRatio};
}

void StressRun::RefuseRow(int row)
{
    dialogue_.Tell(OperationMessage(RowCaption(row) + " の値が不適切です。", MessageIcon::Exclamation));
}

void StressRun::Ask(const std::string& prompt)
{
    LastAnswer = std::to_string(dialogue_.Ask(Question(prompt)));
}

bool StressRun::LastAnswerIsNo() const
{
    return TextToDouble(LastAnswer) == kAnswerNo;
}

// Both shape checks: the wall ratio either agrees with Step 1, or the user is asked whether to go
// on against it.
void StressRun::CheckShape(bool thinChosen)
{
    const WallJudgement wall = JudgeWall(InnerRadius, OuterRadius);
    WallThickness = wall.wallThickness;
    if (wall.thin == thinChosen) {
        ShapeAgrees = true;
        return;
    }
    Ask(std::string(thinChosen ? kThickJudgedQuestion : kThinJudgedQuestion));
    if (LastAnswerIsNo()) {
        dialogue_.Tell(
            OperationMessage(thinChosen ? "厚肉円筒を選択して下さい。" : "薄肉円筒を選択して下さい。",
                             MessageIcon::Information));
        RunAborted = true;
        return;
    }
    ShapeAgrees = false;
}

void StressRun::ReadPressureLike(int row, PressureUnit unit, float& member)
{
    if (IsEmptyInput(Text(row))) {
        RefuseRow(row);
        RunAborted = true;
        return;
    }
    member = ToInternalUnit(Number(row), unit);
}

void StressRun::ReadPosition()
{
    if (IsEmptyInput(Text(kPositionRow))) {
        RefuseRow(kPositionRow);
        RunAborted = true;
        return;
    }
    Position = ReadLength(Number(kPositionRow), entry_.diameters[2]);
}

// ---------------------------------------------------------------------------------------------
// The result as the result frame shows it.

// Every member of the result is set anew: its storage is reused from run to run.
void StressRun::Start(const StressCase& steps, bool atSurface)
{
    result_.code = steps.code;
    result_.atSurface = atSurface;
    result_.where = ValueRadius::None;
    result_.radius = 0;
    result_.value = 0;
    result_.star = false;
    result_.note.clear();
}

void StressRun::SetCaptions(std::string_view symbol, const char* heading, const char* term,
                            const char* numerator, const char* denominator)
{
    result_.symbol.assign(symbol);
    if (!formula_) {
        result_.heading.clear();
        result_.term.clear();
        result_.numerator.clear();
        result_.denominator.clear();
        return;
    }
    result_.heading = heading;
    result_.term = term;
    result_.numerator = numerator;
    result_.denominator = denominator;
}

void StressRun::ConvertToOutputUnit(const StressCase& steps)
{
    if (steps.displacement()) {
        // The displacement is a length: it is shown as computed, in mm.
        result_.unit = "mm";
        return;
    }
    result_.value = FromInternalUnit(result_.value, entry_.outputUnit);
    result_.unit = UnitText(entry_.outputUnit);
}

void StressRun::Finish(const StressCase& steps)
{
    SingleToText(result_.value, result_.text);
    if (!ShapeAgrees)
        result_.note = steps.thin ? "本当は厚肉円筒" : "本当は薄肉円筒";
    result_.inputs = FormulaInputs();
}

void StressRun::PlaceAt(WallSurface surface)
{
    switch (surface) {
    case WallSurface::Inner:
        result_.where = ValueRadius::Inner;
        result_.radius = InnerRadius;
        return;
    case WallSurface::Outer:
        result_.where = ValueRadius::Outer;
        result_.radius = OuterRadius;
        return;
    case WallSurface::None:
        result_.where = ValueRadius::None;
        result_.radius = 0;
        return;
    }
}

// A typed position that is a wall surface names that surface.
void StressRun::PlaceAtPosition()
{
    if (Position == InnerRadius)
        return PlaceAt(WallSurface::Inner);
    if (Position == OuterRadius)
        return PlaceAt(WallSurface::Outer);
    result_.where = ValueRadius::Position;
    result_.radius = Position;
}

bool StressRun::GeneralResult(const StressCase& steps)
{
    const int code = steps.code;
    Start(steps, false);
    result_.value = GeneralFormula(code, FormulaInputs());
    ConvertToOutputUnit(steps);
    const QuantityCaptions& quantity = kQuantities[steps.step3()];
    const FractionCaptions& formula = CaptionsOf(kGeneralCaptions, code);
    SetCaptions(quantity.symbol, quantity.heading, "", formula.numerator, formula.denominator);
    if (steps.position == PositionKind::None)
        PlaceAt(steps.surface); // the hoop stress 114/124 is σt at a surface; thin: nowhere
    else
        PlaceAtPosition();
    Finish(steps);
    return true;
}

// The result at the wall surface; the radial stress there has a rule of its own.
bool StressRun::SurfaceResult(const StressCase& steps)
{
    if (steps.quantity == StressQuantity::RadialStress)
        return RadialStressAtSurface(steps);
    const int code = steps.code;
    Start(steps, true);
    result_.value = BoundaryFormula(code, FormulaInputs());
    ConvertToOutputUnit(steps);
    const BoundaryCaptions& captions = CaptionsOf(kBoundaryCaptions, code);
    SetCaptions(captions.symbol, captions.heading, "", captions.numerator, captions.denominator);
    result_.star = formula_ && steps.displacement();
    PlaceAt(steps.surface);
    Finish(steps);
    return true;
}

// σr at the loaded surface is minus the pressure. When the pressure was typed in the output
// unit, the typed number itself is shown, negated, without a round trip through kgf/mm^2.
bool StressRun::RadialStressAtSurface(const StressCase& steps)
{
    const int code = steps.code;
    const bool external = steps.loading == StressLoading::External;
    Start(steps, true);
    if ((external ? entry_.externalPressureUnit : entry_.internalPressureUnit) == entry_.outputUnit) {
        result_.value =
            ToSingle(-Real(Number(external ? kExternalPressureRow : kInternalPressureRow).ToDouble()));
    } else {
        result_.value = FromInternalUnit(BoundaryFormula(code, FormulaInputs()), entry_.outputUnit);
    }
    result_.unit = UnitText(entry_.outputUnit);
    SetCaptions("σr =", "公式: σr(max) =", external ? " -p2" : " -p1", "", "");
    PlaceAt(steps.surface);
    Finish(steps);
    return true;
}

} // namespace

std::string StressRowCaption(int row, bool diameter)
{
    switch (row) {
    case kExternalPressureRow:
        return "外圧(p2)";
    case kInternalPressureRow:
        return "内圧(p1)";
    case kOuterRadiusRow:
        return diameter ? "外直径(d2)" : "外半径(r2)";
    case kInnerRadiusRow:
        return diameter ? "内直径(d1)" : "内半径(r1)";
    case kPositionRow:
        return diameter ? "計算位置(d)" : "計算位置(r)";
    case kYoungsModulusRow:
        return "ヤング率(E)";
    default:
        return "ポアソン比(ν)";
    }
}

std::array<std::string, kStressRowCount> StressRowCaptions(const std::array<bool, 3>& diameters)
{
    std::array<std::string, kStressRowCount> captions;
    for (int row = 0; row < kStressRowCount; ++row) {
        const bool diameter =
            row >= kOuterRadiusRow && row <= kPositionRow && diameters[row - kOuterRadiusRow];
        captions[row] = StressRowCaption(row, diameter);
    }
    return captions;
}

std::optional<StressRunResult> RunStress(const StressEntry& entry, Dialogue& dialogue, StressRunTexts texts)
{
    std::optional<StressRunResult> result(std::in_place);
    if (!RunStress(entry, dialogue, texts, *result))
        result.reset();
    return result;
}

bool RunStress(const StressEntry& entry, Dialogue& dialogue, StressRunTexts texts, StressRunResult& result,
               const StressNumbers* numbers)
{
    if (!numbers)
        return StressRun(entry, dialogue, texts, result, ScanStressNumbers(entry)).RunCalculation();
    return StressRun(entry, dialogue, texts, result, *numbers).RunCalculation();
}

StressNumbers ScanStressNumbers(const StressEntry& entry)
{
    const auto& t = entry.texts;
    return ScanStressNumbers({t[0], t[1], t[2], t[3], t[4], t[5], t[6]});
}

StressNumbers ScanStressNumbers(const std::array<std::string_view, kStressRowCount>& t)
{
    // Each element made in place: a batch scans the seven boxes of every row.
    static_assert(kStressRowCount == 7);
    return {NumberText(t[0]), NumberText(t[1]), NumberText(t[2]), NumberText(t[3]),
            NumberText(t[4]), NumberText(t[5]), NumberText(t[6])};
}

std::optional<TypingRefusal> RefusalWhileTyping(const StressEntry& entry)
{
    return RefusalWhileTyping(entry, ScanStressNumbers(entry));
}

std::optional<TypingRefusal> RefusalWhileTyping(const StressEntry& entry, const StressNumbers& rows)
{
    if (entry.caseCode == 0)
        return std::nullopt;
    for (int row = 0; row < kStressRowCount; ++row) {
        const NumberText& box = rows[static_cast<std::size_t>(row)];
        if (!box.Text().empty() && !box.IsNumber())
            return TypingRefusal{row, OperationMessage(entry.captions[row] + " に半角数値を入力して下さい。",
                                                       MessageIcon::Exclamation)};
    }
    return std::nullopt;
}

bool ReadsPosition(const StressEntry& entry)
{
    const StressCase* steps = FindStressCase(entry.caseCode);
    if (!steps)
        return false;
    return steps->position == PositionKind::BothPressures ||
           (steps->position == PositionKind::SinglePressure && !entry.positionLinked);
}

std::optional<StressQuestion> StressQuestionOf(const Message& question)
{
    const std::string_view prompt = question.prompt;
    if (prompt == kThinJudgedQuestion || prompt == kThickJudgedQuestion)
        return StressQuestion::WallRatio;
    if (prompt.ends_with(kOuterRadiusQuestionEnd))
        return StressQuestion::PositionAtOuterRadius;
    return std::nullopt;
}
