// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: --help and --version, nothing else of the program's own.
#include <QString>

#include <optional>

// Answers --help and --version before any window system is reached (they work without a
// display), and returns the exit status then; otherwise returns nothing and the program starts.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);
// With the application up (Qt has taken its own options): ends with a message on stderr and
// status 1 for an option the program does not know or more than one argument. Returns the case
// file to open, the one argument made absolute, or an empty text.
QString RejectUnknownArguments();
