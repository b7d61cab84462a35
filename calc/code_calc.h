// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tesvali-calc code: 規格による板厚 without a window (calc/code_calc.cpp).
#include "thickness/code_thickness.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The arguments from "code" on; the output and the messages as texts, and the exit status.
int CodeMain(const std::vector<std::string_view>& args, std::string& out, std::string& err);
// The same, written to stdout and stderr.
int CodeCommand(const std::vector<std::string_view>& args);
// One case as "code" prints it, also for a case file run: the result as text (or one JSON object),
// a refusal's message for stderr, and the exit status. source names where the allowable came
// from; empty: nothing to name.
int CodeCaseOutput(const CodeOutcome& outcome, const std::string& source, bool json, std::string& out,
                   std::string& err);

// verify's cases of the code check: its truth runs (the closed form of each code formula, exact
// to the digits given, against the double-precision result) and its published and constructed
// cases, each a line of verify's table. verify writes the words around them in the user's language.
struct CodeVerifyLine {
    bool pass = false;
    const char* name = "";               // message id: the case, or a published case's source
    const char* what = nullptr;          // message id: a published case's quantity; none for a truth case
    std::string reference;               // the exact digits, or the published value with its unit
    std::optional<std::string> computed; // the result (a published one with its unit), or no result
};
std::vector<CodeVerifyLine> CodeTruthLines();
std::vector<CodeVerifyLine> CodePublishedLines();
