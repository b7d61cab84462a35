// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/case_commands.h"

#include "calc/code_calc.h"
#include "calc/words.h"

#include "common/case_file.h"
#include "stress/stress_case_file.h"
#include "thickness/code_thickness_case_file.h"
#include "thickness/thickness_case_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace {

constexpr const char* kCaseUsage = N_("usage: tesvali-calc run CASE.tesvali [--json] [--formula]\n"
                                      "       tesvali-calc check CASE.tesvali|SHEET.pdf\n");

constexpr const char* kCaseHelp = N_(R"(
Case files
  tesvali-calc run CASE.tesvali [--json] [--formula]
  tesvali-calc check CASE.tesvali|SHEET.pdf
  run runs a case saved by the windows (.tesvali) as opening it there would: the inputs as
  typed, the questions answered as they were; it prints as for one case (a 規格による板厚
  case as "tesvali-calc code" prints it). A saved calculation sheet (PDF) is read through the
  case it carries. check runs it and
  prints the result recorded in the file and the one computed now: status 0 when they agree,
  1 when they differ (or the file records none), 4 when the file cannot be read.
  In a batch, a column of the user's own (an id, a memo) passes through to the output
  unchanged; a name one edit away from an input's name is refused ("did you mean --p2?").
)");

// The run's messages and questions, without a user: told messages are kept (the first decides
// the outcome), and a question the file did not answer is kept as unanswered and answered No.
class FileDialogue : public Dialogue {
public:
    void Tell(const Message& message) override
    {
        if (!told)
            told = message;
    }
    int Ask(const Message& question) override
    {
        if (!unanswered)
            unanswered = question;
        return kAnswerNo;
    }
    std::optional<Message> told, unanswered;
};

struct CaseRun {
    Outcome outcome;                 // a stress or thickness case
    std::optional<CodeOutcome> code; // a 規格による板厚 case, printed as "code" prints it
    std::string codeSource;          // the source of its allowable, as typed
    std::string resultLine;          // the result as one line, as the file records it; empty: none
    std::string recorded;
};

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Restores the inputs into a fresh calculator's panel and runs them as "Ans" does, the file's
// answers given to its questions; the result, if any, and its line as a file records it.
template <typename Panel, typename Inputs, typename Result>
void RunOnPanel(Dialogue& silent, Dialogue& answering, const Inputs& inputs,
                void (*restore)(Panel&, const Inputs&), std::string (*lineOf)(const Result&),
                std::optional<Result>& result, std::string& resultLine)
{
    Panel panel(silent);
    panel.Load();
    restore(panel, inputs);
    panel.RunCalculation(answering);
    if (const auto& shown = panel.State().result) {
        result = *shown;
        resultLine = lineOf(*shown);
    }
}

// Reads and runs the case; nothing, with a message on stderr, when the file cannot be read.
std::optional<CaseRun> RunCaseFile(const std::string& path)
{
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "tesvali-calc: %s\n",
                     Format(Tr("cannot open %s: %s"), path.c_str(), std::strerror(errno)).c_str());
        return std::nullopt;
    }
    CaseRun run;
    FileDialogue silent;
    try {
        const CaseFile file = ReadCaseFile(bytes);
        run.recorded = file.record.result;
        AnsweringDialogue answering(silent, file.answers);
        if (file.calculator == kStressCalculator) {
            RunOnPanel<StressPanel>(silent, answering, ReadStressInputs(file), RestoreStressCase,
                                    StressResultLine, run.outcome.stress, run.resultLine);
        } else if (file.calculator == kCodeThicknessCalculator) {
            // No questions: the check runs on the boxes as typed, as "Ans" runs it.
            const CodeCaseInputs inputs = ReadCodeInputs(file);
            run.code = RunCodeThickness(inputs.entry);
            run.codeSource = inputs.allowableSource;
            if (run.code->result)
                run.resultLine = CodeResultLine(*run.code->result);
        } else {
            RunOnPanel<ThicknessPanel>(silent, answering, ReadThicknessInputs(file), RestoreThicknessCase,
                                       ThicknessResultLine, run.outcome.thickness, run.resultLine);
        }
    } catch (const CaseFileError& error) {
        std::fprintf(stderr, "tesvali-calc: %s: %s\n", path.c_str(), error.what());
        return std::nullopt;
    }
    if (run.code) {
        run.outcome.kind = run.code->result ? Outcome::Kind::Result : Outcome::Kind::Message;
        run.outcome.message = run.code->refusal;
    } else if (run.outcome.stress || run.outcome.thickness) {
        run.outcome.kind = Outcome::Kind::Result;
    } else if (silent.unanswered) {
        run.outcome.kind = Outcome::Kind::Question;
        run.outcome.message = *silent.unanswered;
    } else {
        run.outcome.kind = Outcome::Kind::Message;
        run.outcome.message = silent.told.value_or(Message{});
    }
    return run;
}

bool Print(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

void TellOutcome(const Outcome& outcome)
{
    if (outcome.kind == Outcome::Kind::Message)
        std::fprintf(stderr, "%s %s\n", outcome.message.title.c_str(), MessageText(outcome.message).c_str());
    else if (outcome.kind == Outcome::Kind::Question)
        std::fprintf(stderr, "%s %s\ntesvali-calc: %s\n", outcome.message.title.c_str(),
                     MessageText(outcome.message).c_str(),
                     Tr("the case file holds no answer to this question"));
}

int Run(const std::string& path, bool json, bool formula)
{
    const std::optional<CaseRun> run = RunCaseFile(path);
    if (!run)
        return kExitIo;
    if (run->code) {
        std::string out, err;
        const int status = CodeCaseOutput(*run->code, run->codeSource, json, out, err);
        std::fputs(err.c_str(), stderr);
        return Print(out) ? status : kExitIo;
    }
    TellOutcome(run->outcome);
    const std::string out = json ? JsonOutput(run->outcome, formula) : PlainOutput(run->outcome, formula);
    if (!Print(out))
        return kExitIo;
    return ExitStatusOf(run->outcome);
}

int Check(const std::string& path)
{
    const std::optional<CaseRun> run = RunCaseFile(path);
    if (!run)
        return kExitIo;
    TellOutcome(run->outcome);
    const bool agree = !run->recorded.empty() && run->recorded == run->resultLine;
    const auto shown = [](const std::string& line) {
        return line.empty() ? std::string(Tr("(none)")) : line;
    };
    const std::string out = Format(Tr("recorded: %s\n"), shown(run->recorded).c_str()) +
                            Format(Tr("computed: %s\n"), shown(run->resultLine).c_str()) +
                            (agree ? Tr("agree\n") : Tr("differ\n"));
    if (!Print(out))
        return kExitIo;
    return agree ? kExitResult : kExitRefused;
}

} // namespace

std::string PassThroughColumnRefusal(Calculator calculator, std::string_view name)
{
    const std::string named(name);
    if (name == "line" || name == "status")
        return Format(Tr("column '%s' is a column of the output"), named.c_str());
    for (const std::string_view column : ResultColumns(calculator))
        if (column == name)
            return Format(Tr("column '%s' is a column of the output"), named.c_str());
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    for (int index = 0; index < kFieldCount; ++index) {
        const std::string_view option = FieldName(static_cast<Field>(index));
        // A one-letter name (r, d, E) is one edit away from every two-letter word ("id"): there
        // only another case counts as a typo.
        const bool typo =
            lower(name) == lower(option) || (option.size() > 1 && EditDistance(name, option) == 1);
        if (FieldOfName(calculator, option) && typo)
            return Format(Tr("unknown column '%s' in the header"), named.c_str()) +
                   Format(Tr("; did you mean %s?"), ("--" + std::string(option)).c_str());
    }
    return std::string();
}

std::string CaseFileHelp()
{
    return Tr(kCaseHelp);
}

int CaseFileCommand(const std::vector<std::string_view>& args)
{
    const bool check = args[0] == "check";
    bool json = false, formula = false;
    std::vector<std::string_view> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!check && args[i] == "--json")
            json = true;
        else if (!check && args[i] == "--formula")
            formula = true;
        else if (args[i].starts_with("--") && args[i] != "--") {
            std::fprintf(stderr, "tesvali-calc: %s\n%s",
                         Format(Tr("unknown option '%s'"), std::string(args[i]).c_str()).c_str(),
                         Tr(kCaseUsage));
            return kExitUsage;
        } else
            files.push_back(args[i]);
    }
    if (files.size() != 1) {
        std::fprintf(stderr, "tesvali-calc: %s\n%s",
                     Format(Tr("%s takes one file"), check ? "check" : "run").c_str(), Tr(kCaseUsage));
        return kExitUsage;
    }
    const std::string path(files.front());
    return check ? Check(path) : Run(path, json, formula);
}
