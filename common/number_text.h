// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between typed text and numbers. Texts are UTF-8.
//
// Grammar: blanks (spaces, tabs) around the number are ignored; one optional sign; digits with
// at most one decimal point (at least one digit); an optional exponent: "e", an optional sign and
// at least one digit. Everything else ("", "-", "e", "1e", "1.2.3", "+-1", "inf", "nan", hex,
// digit grouping) is not a number. Conversions are correctly rounded straight from the decimal
// text, never through a wider type.
//
// An upper-case "E" is accepted as the exponent letter too. It cannot be typed (the key filter
// lets only "e" through), so it arrives only by pasting, most likely a number copied from this
// program's own result display, which writes "1E+07": refusing it would refuse our own output.
#include <string>
#include <string_view>

// Throw CalcFailure: NotANumber for a text outside the grammar, Overflow for a value beyond
// the receiving type's range. A value too small for the type gives 0 or a subnormal.
float TextToSingle(std::string_view text);
double TextToDouble(std::string_view text);

// The empty test of the calculation runs: nothing, or exactly "0"; every other text goes to the
// number conversion.
bool IsEmptyInput(std::string_view text);

// Whether the whole text is a number that fits double precision.
bool IsNumber(std::string_view text);

// The display text of a single-precision value: at most seven significant digits, no digit
// grouping, an exponent form ("1.5E+07", "1E-05") outside 1E-04 ... 9999999; -0 shows as "0".
// Checked arithmetic never stores inf or NaN; given one, it throws CalcFailure rather than show it.
std::string SingleToText(float value);
