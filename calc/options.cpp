// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of tesvali-calc.
#include "calc/calc.h"

#include "common/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using Args = std::vector<std::string_view>;

std::optional<SweepRange> ParseRange(Field field, std::string_view text, std::string& error)
{
    const std::size_t first = text.find(':');
    const std::size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos) {
        error = "--" + std::string(FieldName(field)) + " " + std::string(text) + ": a range is FROM:TO:COUNT";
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
        error = "--" + std::string(FieldName(field)) + " " + std::string(text) +
                ": a range is FROM:TO:COUNT, two finite numbers and a count from 1 to " +
                std::to_string(SweepRange::kMaxCount);
        return std::nullopt;
    }
    SweepRange range;
    range.field = field;
    range.from = TextToDouble(from);
    range.to = TextToDouble(to);
    range.count = number;
    for (const long index : {0L, range.count / 2, range.count - 1})
        if (!std::isfinite(range.Value(index))) {
            error = "--" + std::string(FieldName(field)) + " " + std::string(text) +
                    ": values beyond the double range";
            return std::nullopt;
        }
    return range;
}

} // namespace

std::variant<Invocation, std::string> ParseArguments(const Args& args)
{
    Invocation invocation;
    if (args.empty())
        return std::string("no command (stress, thickness, batch or verify)");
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
        return "unknown command '" + std::string(command) + "' (stress, thickness, batch or verify)";
    }

    std::array<bool, kFieldCount> given{};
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
                    return "batch stress|thickness [FILE|-]: unknown calculator '" + std::string(arg) + "'";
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
            return "verify takes no options";
        const std::optional<Field> field = FieldOfName(invocation.calculator, name);
        if (!field || *field == kCode || *field == kMode)
            return "unknown option --" + std::string(name) + " for " +
                   (invocation.calculator == Calculator::Stress ? "stress" : "thickness");
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else {
            if (i + 1 >= args.size())
                return "--" + std::string(name) + " needs a value";
            value = args[++i]; // a value may begin with a minus sign
        }
        if (given[*field])
            return "--" + std::string(name) + " is given twice";
        given[*field] = true;
        if (IsTypedField(*field) && value.find(':') != std::string_view::npos) {
            if (invocation.command != Invocation::Command::Case)
                return "a range FROM:TO:COUNT sweeps one case; a batch takes its values from the file";
            if (invocation.sweep)
                return "only one input can be a range";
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
            return std::string("batch needs a calculator: batch stress|thickness [FILE|-]");
        if (positional.size() > wanted)
            return std::string("batch takes one file");
        if (positional.size() == 2)
            invocation.file = std::string(positional[1]);
        if (invocation.json)
            return std::string("--json gives one case; a batch writes CSV");
        return invocation;
    }
    if (invocation.command == Invocation::Command::Verify) {
        if (!positional.empty())
            return std::string("verify takes no arguments");
        return invocation;
    }
    const bool stress = invocation.calculator == Calculator::Stress;
    if (positional.empty())
        return std::string(stress ? "stress needs a case code: stress CODE [options]"
                                  : "thickness needs a mode: thickness thick|thin [options]");
    if (positional.size() > wanted)
        return "unexpected argument '" + std::string(positional[1]) + "'";
    invocation.values[stress ? kCode : kMode] = std::string(positional[0]);
    if (invocation.sweep && invocation.json)
        return std::string("--json gives one case; a sweep writes CSV");
    return invocation;
}
