// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tesvali-calc code: 規格による板厚 without a window (calc/code_calc.cpp).
#include <string>
#include <string_view>
#include <vector>

// The arguments from "code" on; the output and the messages as texts, and the exit status.
int CodeMain(const std::vector<std::string_view>& args, std::string& out, std::string& err);
// The same, written to stdout and stderr.
int CodeCommand(const std::vector<std::string_view>& args);
