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
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

// Throw CalcFailure: NotANumber for a text outside the grammar, Overflow for a value beyond
// the receiving type's range. A value too small for the type gives 0 or a subnormal.
float TextToSingle(std::string_view text);
double TextToDouble(std::string_view text);

// A text checked against the grammar once and converted when asked, each answer that of the
// function above: the check while typing and the run read the same boxes, and a batch reads
// every box of every row, so each is scanned once for both. It views the text, which must
// outlive it unchanged, and gives it back as it was (Text).
class NumberText {
public:
    NumberText() = default; // the empty text, not a number
    // Scanned in the body: the members' own initialisers come first. An empty box (most of a batch
    // row's) is settled here.
    explicit NumberText(std::string_view text) : text_(text) { formed_ = !text.empty() && Scan(text); }
    std::string_view Text() const { return text_; } // as it was given, blanks and all
    bool IsNumber() const
    {
        // The grammar and the decimal magnitude settle it without a conversion, but for a value
        // within a factor ten of the double range's end: below 10^308 it fits, from 10^309 on it
        // overflows (a value too small for double reads as 0 or a subnormal, still a number).
        constexpr long long kDoubleDigits = std::numeric_limits<double>::max_exponent10 + 1; // 309
        return formed_ && (zero_ || magnitude_ < kDoubleDigits ||
                           (magnitude_ == kDoubleDigits && FitsDoubleAtRangeEnd()));
    }
    float ToSingle() const;
    double ToDouble() const;

private:
    bool Scan(std::string_view text);
    bool FitsDoubleAtRangeEnd() const;
    template <typename T> T Convert() const;
    template <typename T> [[gnu::cold, gnu::noinline]] T Unconverted(std::errc error) const;

    std::string_view text_;
    std::string_view body_;   // without blanks and a leading "+"
    bool formed_ = false;     // within the grammar
    bool zero_ = true;        // no significant digit
    long long magnitude_ = 0; // n, with the first significant digit at 10^(n-1); 0 for a zero
};

// The empty test of the calculation runs: nothing, or exactly "0"; every other text goes to the
// number conversion.
inline bool IsEmptyInput(std::string_view text)
{
    return text.empty() || text == "0";
}

// Whether the whole text is a number that fits double precision.
bool IsNumber(std::string_view text);

// The display text of a single-precision value: at most seven significant digits, no digit
// grouping, an exponent form ("1.5E+07", "1E-05") outside 1E-04 ... 9999999; -0 shows as "0".
// Checked arithmetic never stores inf or NaN; given one, it throws CalcFailure rather than show it.
std::string SingleToText(float value);
// The same into a text whose storage is kept (a batch shows a result on every row).
void SingleToText(float value, std::string& text);
