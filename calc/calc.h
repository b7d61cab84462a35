// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tesvali-calc: both calculators without a window. The options and the CSV columns name the
// same inputs; each case is turned into the entry a window would build (a stress case's seven
// boxes given beside it, scanned from the case's own texts) and goes through the one calculation
// path (RunStress, RunThickness). Nothing here decides a calculator rule.
#include "common/dialogue.h"
#include "stress/stress_run.h"
#include "thickness/thickness_run.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Exit statuses, distinct and documented in --help.
constexpr int kExitResult = 0;     // a result (batch, sweep: every row has one; verify: all pass)
constexpr int kExitRefused = 1;    // the calculator refused the input or the run failed
constexpr int kExitUsage = 2;      // the command line, a value outside the interface, a header
constexpr int kExitUnanswered = 3; // a question that nothing answered
constexpr int kExitIo = 4;         // a file that cannot be read, output that cannot be written

enum class Calculator { Stress, Thickness };

// The inputs, as options (--p2) and CSV columns (p2).
enum Field : int {
    kCode,
    kMode,
    kP2,
    kP1,
    kR2,
    kD2,
    kR1,
    kD1,
    kR,
    kD,
    kE,
    kNu,
    kStress,
    kKind,
    kEta,
    kC,
    kP2Unit,
    kP1Unit,
    kEUnit,
    kStressUnit,
    kUnit,
    kKeepShape,
    kRIsR2,
    kFieldCount
};
std::string_view FieldName(Field field);
// The field of a name, when the calculator has it.
std::optional<Field> FieldOfName(Calculator calculator, std::string_view name);
// A value typed into a box (it can be swept), as against a unit, an answer or a choice.
bool IsTypedField(Field field);

// The texts of one case; an empty text is the same as a value not given.
using Values = std::array<std::string, kFieldCount>;
// The same texts viewed: the cells of a batch row view its line, copied nowhere but into the
// entry.
using ValueViews = std::array<std::string_view, kFieldCount>;
ValueViews ViewsOf(const Values& values);

struct SweepRange {
    Field field = kCode;
    double from = 0, to = 0;
    long count = 0;
    static constexpr long kMaxCount = 999999999;
    double Value(long index) const;     // the index-th value, finite for finite ends
    std::string Text(long index) const; // the index-th value as typed text
};

struct Invocation {
    enum class Command { Help, Version, Case, Batch, Verify } command = Command::Help;
    Calculator calculator = Calculator::Stress;
    Values values;
    std::optional<SweepRange> sweep;
    std::array<bool, kFieldCount> given{}; // the options on the command line, empty or not
    bool json = false;
    bool formula = false;
    std::string file = "-"; // batch input; "-" is standard input
    static constexpr int kMaxJobs = 256;
    int jobs = 1; // batch: threads that evaluate the rows
};

// The command line without the program name, or the text of a usage error.
std::variant<Invocation, std::string> ParseArguments(const std::vector<std::string_view>& args);
// The first option a single case or sweep needs and was not given (its run reads it), as a usage
// error; nothing when all are there or the case or mode is unknown.
std::optional<std::string> MissingOption(const Invocation& invocation);

// The outcome of one case.
struct Outcome {
    enum class Kind { Result, Message, Question, Error } kind = Kind::Error;
    std::optional<StressRunResult> stress;
    std::optional<ThicknessRunResult> thickness;
    Message message;   // the calculator's message, or the question nothing answered
    std::string error; // Error: what is wrong with the case, in the terms of the options
};

// Answers a question on a terminal; nothing when no answer can be had.
using Asker = std::function<std::optional<int>(const Message& question)>;

Outcome Evaluate(Calculator calculator, const Values& values, const Asker& ask = {});
// The same for a row of CSV output, into an outcome kept from the thread's earlier rows so that
// its storage is reused; no questions are asked, and a result has no formula's captions (a row
// has no column for them).
void EvaluateRow(Calculator calculator, const ValueViews& values, Outcome& outcome);

int ExitStatusOf(const Outcome& outcome);

// Text forms of an outcome. Message line breaks are written as LF.
std::string MessageText(const Message& message);
std::string PlainOutput(const Outcome& outcome, bool formula); // stdout part of a result
std::string JsonOutput(const Outcome& outcome, bool formula);  // one object and a line break
std::string SummaryLine(const Outcome& outcome);               // one line, for verify
std::string ShortestText(float value);                         // round-trips the single value
// Where a stress result stands: its radius in mm (empty when none) and "r1", "r2" or empty.
std::string RadiusText(const StressRunResult& result);
std::string SurfaceText(const StressRunResult& result);

// The result and message columns of a CSV output row.
std::vector<std::string_view> ResultColumns(Calculator calculator);
void AppendResultFields(std::string& row, Calculator calculator, const Outcome& outcome);

std::string JsonString(std::string_view text);

// The edit distance of two names (insertions, deletions, substitutions, swaps of neighbours).
std::size_t EditDistance(std::string_view a, std::string_view b);

struct StressCase;
// The case of a code typed as three digits, or nullptr.
const StressCase* StressCaseOfText(std::string_view code);

// The stress calculator's case codes, as the core lists them.
std::string StressCodeList(std::string_view separator);

// The built-in reference cases; writes the table and returns the exit status. The evaluation is
// Evaluate; a test may put another in its place (a planted fault) to see the truth group fail.
using VerifyEvaluator = std::function<Outcome(Calculator, const Values&)>;
// A published value's agreement: within half a unit of the last digit the source gives.
bool AgreesWithPublished(double value, const char* published);

int RunVerify(
    std::string& out, const VerifyEvaluator& evaluate = [](Calculator calculator, const Values& values) {
        return Evaluate(calculator, values);
    });

int CalcMain(int argc, char** argv);
