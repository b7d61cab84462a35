// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tesvali-calc reads documents: "run CASE.tesvali" runs a saved case as the window opening it
// would (the inputs through the panel, the questions answered from the file) and prints as for
// one case; "check FILE" runs it and compares the result with the one recorded in the file.
#include "calc/calc.h"

#include <string>
#include <string_view>
#include <vector>

// The section of --help on case files and a batch's own columns.
std::string CaseFileHelp();

// args[0] is "run" or "check". Returns the exit status.
int CaseFileCommand(const std::vector<std::string_view>& args);

// A batch column that names no input: passed through unchanged, unless its name is one edit
// (an insertion, a deletion, a substitution or a swap of neighbours) away from an input's name of
// two or more letters, differs from an input's name in case only, or is the name of an output
// column: that would hide a typo or be ambiguous. The refusal, or empty.
std::string PassThroughColumnRefusal(Calculator calculator, std::string_view name);
