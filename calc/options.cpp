// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of tesvali-calc.
#include "calc/calc.h"

#include "calc/words.h"
#include "common/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// The edit distance of two names (insertions, deletions, substitutions, swaps of neighbours).
std::size_t EditDistance(std::string_view a, std::string_view b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

namespace {

using Args = std::vector<std::string_view>;

std::optional<SweepRange> ParseRange(Field field, std::string_view text, std::string& error)
{
    const std::size_t first = text.find(':');
    const std::size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos) {
        error = Format(Tr("--%s %s: a range is FROM:TO:COUNT"), std::string(FieldName(field)).c_str(),
                       std::string(text).c_str());
        return std::nullopt;
    }
    const std::string_view from = text.substr(0, first), to = text.substr(first + 1, second - first - 1),
                           count = text.substr(second + 1);
    long number = 0;
    const auto [end, parsed] = std::from_chars(count.data(), count.data() + count.size(), number);
    const bool counted = parsed == std::errc() && end == count.data() + count.size() && number >= 1 &&
                         number <= SweepRange::kMaxCount;
    // IsNumber takes only numbers within the double range, so both ends are finite.
    if (!IsNumber(from) || !IsNumber(to) || !counted) {
        error =
            Format(Tr("--%s %s: a range is FROM:TO:COUNT, two finite numbers and a count from 1 to %ld"),
                   std::string(FieldName(field)).c_str(), std::string(text).c_str(), SweepRange::kMaxCount);
        return std::nullopt;
    }
    SweepRange range;
    range.field = field;
    range.from = TextToDouble(from);
    range.to = TextToDouble(to);
    range.count = number;
    for (const long index : {0L, range.count / 2, range.count - 1})
        if (!std::isfinite(range.Value(index))) {
            error = Format(Tr("--%s %s: values beyond the double range"),
                           std::string(FieldName(field)).c_str(), std::string(text).c_str());
            return std::nullopt;
        }
    return range;
}

// The option names a command takes, for suggestions.
std::vector<std::string> OptionNames(const Invocation& invocation)
{
    std::vector<std::string> names{"--json", "--formula", "--help"};
    if (invocation.command == Invocation::Command::Batch)
        names.push_back("--jobs");
    for (int k = 0; k < kFieldCount; ++k) {
        const Field field = static_cast<Field>(k);
        if (field != kCode && field != kMode && FieldOfName(invocation.calculator, FieldName(field)))
            names.push_back("--" + std::string(FieldName(field)));
    }
    return names;
}

// "; did you mean --p2?" for the nearest name, when one is near enough to be a slip.
std::string Suggestion(std::string_view typed, const std::vector<std::string>& names)
{
    std::string_view bare = typed;
    while (bare.starts_with('-'))
        bare.remove_prefix(1);
    const std::string* best = nullptr;
    std::size_t bestDistance = 0;
    for (const std::string& name : names) {
        std::string_view candidate = name;
        while (candidate.starts_with('-'))
            candidate.remove_prefix(1);
        const std::size_t distance = EditDistance(bare, candidate);
        if (!best || distance < bestDistance) {
            best = &name;
            bestDistance = distance;
        }
    }
    // Up to a third of the name may be wrong, at least one character.
    if (!best || bestDistance == 0 || bestDistance > std::max<std::size_t>(1, best->size() / 3))
        return {};
    return Format(Tr("; did you mean %s?"), best->c_str());
}

} // namespace

std::variant<Invocation, std::string> ParseArguments(const Args& args)
{
    Invocation invocation;
    if (args.empty())
        return std::string(Tr("no command (stress, thickness, batch or verify)"));
    const std::string_view command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        invocation.command = Invocation::Command::Help;
        return invocation;
    }
    if (command == "--version") {
        invocation.command = Invocation::Command::Version;
        return invocation;
    }
    std::vector<std::string_view> positional;
    const std::size_t wanted = command == "batch" ? 2 : command == "verify" ? 0 : 1;
    if (command == "stress" || command == "thickness") {
        invocation.command = Invocation::Command::Case;
        invocation.calculator = command == "stress" ? Calculator::Stress : Calculator::Thickness;
    } else if (command == "batch") {
        invocation.command = Invocation::Command::Batch;
    } else if (command == "verify") {
        invocation.command = Invocation::Command::Verify;
    } else {
        return Format(Tr("unknown command '%s' (stress, thickness, batch or verify)"),
                      std::string(command).c_str()) +
               Suggestion(command, {"stress", "thickness", "batch", "verify", "--help", "--version"});
    }

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            invocation.command = Invocation::Command::Help;
            return invocation;
        }
        if (arg == "-" || !arg.starts_with("--")) {
            positional.push_back(arg);
            // Batch: the calculator comes first, then the file.
            if (invocation.command == Invocation::Command::Batch && positional.size() == 1) {
                if (arg == "stress")
                    invocation.calculator = Calculator::Stress;
                else if (arg == "thickness")
                    invocation.calculator = Calculator::Thickness;
                else
                    return Format(Tr("batch stress|thickness [FILE|-]: unknown calculator '%s'"),
                                  std::string(arg).c_str()) +
                           Suggestion(arg, {"stress", "thickness"});
            }
            continue;
        }
        if (arg == "--json") {
            invocation.json = true;
            continue;
        }
        if (arg == "--formula") {
            invocation.formula = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
        if (invocation.command == Invocation::Command::Verify)
            return std::string(Tr("verify takes no options"));
        const std::optional<Field> field = FieldOfName(invocation.calculator, name);
        const bool jobs = name == "jobs" && invocation.command == Invocation::Command::Batch;
        if (!jobs && (!field || *field == kCode || *field == kMode)) {
            const bool stress = invocation.calculator == Calculator::Stress;
            return Format(Tr("unknown option --%s for %s"), std::string(name).c_str(),
                          stress ? "stress" : "thickness") +
                   Suggestion(name, OptionNames(invocation));
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else {
            if (i + 1 >= args.size())
                return Format(Tr("--%s needs a value"), std::string(name).c_str());
            value = args[++i]; // a value may begin with a minus sign
        }
        if (jobs) {
            int count = 0;
            const auto [end, parsed] = std::from_chars(value.data(), value.data() + value.size(), count);
            if (parsed != std::errc() || end != value.data() + value.size() || count < 1 ||
                count > Invocation::kMaxJobs)
                return Format(Tr("--jobs takes a number of threads from 1 to %d, not '%s'"),
                              Invocation::kMaxJobs, std::string(value).c_str());
            invocation.jobs = count;
            continue;
        }
        if (invocation.given[*field])
            return Format(Tr("--%s is given twice"), std::string(name).c_str());
        invocation.given[*field] = true;
        if (IsTypedField(*field) && value.find(':') != std::string_view::npos) {
            if (invocation.command != Invocation::Command::Case)
                return std::string(
                    Tr("a range FROM:TO:COUNT sweeps one case; a batch takes its values from the file"));
            if (invocation.sweep)
                return std::string(Tr("only one input can be a range"));
            std::string error;
            invocation.sweep = ParseRange(*field, value, error);
            if (!invocation.sweep)
                return error;
            continue;
        }
        invocation.values[*field] = std::string(value);
    }

    if (invocation.command == Invocation::Command::Batch) {
        if (positional.empty())
            return std::string(Tr("batch needs a calculator: batch stress|thickness [FILE|-]"));
        if (positional.size() > wanted)
            return std::string(Tr("batch takes one file"));
        if (positional.size() == 2)
            invocation.file = std::string(positional[1]);
        if (invocation.json)
            return std::string(Tr("--json gives one case; a batch writes CSV"));
        return invocation;
    }
    if (invocation.command == Invocation::Command::Verify) {
        if (!positional.empty())
            return std::string(Tr("verify takes no arguments"));
        return invocation;
    }
    const bool stress = invocation.calculator == Calculator::Stress;
    if (positional.empty())
        return std::string(stress ? Tr("stress needs a case code: stress CODE [options]")
                                  : Tr("thickness needs a mode: thickness thick|thin [options]"));
    if (positional.size() > wanted)
        return Format(Tr("unexpected argument '%s'"), std::string(positional[1]).c_str());
    invocation.values[stress ? kCode : kMode] = std::string(positional[0]);
    if (invocation.sweep && invocation.json)
        return std::string(Tr("--json gives one case; a sweep writes CSV"));
    return invocation;
}
