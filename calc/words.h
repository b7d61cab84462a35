// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tesvali-calc's own words (the help, usage errors, the terminal's prompt, error rows): Japanese
// by default, like every other word of the program, and English where the environment asks for
// it. The English texts are the gettext message ids; the Japanese catalogue is calc/po/ja.po.
#include <string>
#include <string_view>

enum class CalcLanguage { Japanese, English };

// The language the environment asks for, in gettext's order: the locale of messages is the first
// of LC_ALL, LC_MESSAGES and LANG that is set; a C or POSIX locale (or none) is the default,
// Japanese; otherwise the first of LANGUAGE's entries that names ja or en, else the locale's own.
// Only the names count, so a locale that is not installed still chooses.
CalcLanguage LanguageOfEnvironment(const char* language, const char* lcAll, const char* lcMessages,
                                   const char* lang);

// Chooses the language from the environment and, for Japanese, binds the catalogue that lies in
// share/locale beside the program's bin/ (the build tree is laid out the same way).
void SetUpWords();

// A message id's text in the chosen language.
const char* Tr(const char* msgid) __attribute__((format_arg(1)));
// Marks a message id for the catalogue where it is translated later.
#define N_(text) text

// printf into a string; translated formats may take their arguments in another order (%1$s).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
