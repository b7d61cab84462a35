// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/number_text.h"

#include "common/error_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Checks the text against the grammar and keeps what the conversions need, written straight into
// the members (an array of them is filled in place for every batch row).
bool NumberText::Scan(std::string_view text)
{
    text = Trim(text);
    // One sign at most: a "+" is dropped here, a "-" is left for std::from_chars (which refuses
    // "+").
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    size_t i = (!text.empty() && text.front() == '-') ? 1 : 0;

    // The digits before and after the decimal point, each part in a loop of its own. The
    // decimal position of the first significant digit counts from the decimal point: the
    // integer digits from it on, or minus the fraction's zeros before it.
    const auto digitsFrom = [&text](size_t from) {
        size_t end = from;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        return end;
    };
    const auto firstNonZero = [&text](size_t from, size_t end) {
        while (from < end && text[from] == '0')
            ++from;
        return from;
    };
    const size_t integerEnd = digitsFrom(i);
    size_t significant = firstNonZero(i, integerEnd);
    bool seenSignificant = significant < integerEnd;
    long long leadingExponent = static_cast<long long>(integerEnd - significant);
    size_t digits = integerEnd - i;
    i = integerEnd;
    if (i < text.size() && text[i] == '.') {
        const size_t fractionEnd = digitsFrom(++i);
        if (!seenSignificant) {
            significant = firstNonZero(i, fractionEnd);
            seenSignificant = significant < fractionEnd;
            leadingExponent = -static_cast<long long>(significant - i);
        }
        digits += fractionEnd - i;
        i = fractionEnd;
    }
    if (digits == 0)
        return false;

    // Clamped far beyond any length a text can have, so leadingExponent + exponent keeps its sign.
    constexpr long long kExponentClamp = 1'000'000'000'000'000LL; // 10^15
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        const size_t start = i;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentClamp);
        if (i == start)
            return false;
        if (negative)
            exponent = -exponent;
    }
    if (i != text.size())
        return false;
    body_ = text;
    zero_ = !seenSignificant;
    magnitude_ = seenSignificant ? leadingExponent + exponent : 0;
    return true;
}

NumberText::NumberText(std::string_view text)
{
    formed_ = Scan(text); // in the body: the members' own initialisers come first
}

template <typename T> T NumberText::Convert() const
{
    if (!formed_)
        throw CalcFailure(ErrorNumber::NotANumber);
    T value{};
    const char* first = body_.data();
    const char* last = first + body_.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // With the first significant digit at 10^(n-1), the value is at least 1 when n >= 1:
        // out of range above is an overflow, below an underflow to zero.
        if (!zero_ && magnitude_ >= 1)
            throw CalcFailure(ErrorNumber::Overflow);
        return body_.front() == '-' ? -T(0) : T(0);
    }
    if (error != std::errc() || end != last)
        throw CalcFailure(ErrorNumber::NotANumber);
    return value;
}

float NumberText::ToSingle() const
{
    return Convert<float>();
}

double NumberText::ToDouble() const
{
    return Convert<double>();
}

bool NumberText::IsNumber() const
{
    // The grammar and the decimal magnitude settle it without a conversion, but for a value
    // within a factor ten of the double range's end: below 10^308 it fits, from 10^309 on it
    // overflows (a value too small for double reads as 0 or a subnormal, still a number).
    if (!formed_)
        return false;
    constexpr long long kDoubleDigits = std::numeric_limits<double>::max_exponent10 + 1; // 309
    if (zero_ || magnitude_ < kDoubleDigits)
        return true;
    if (magnitude_ > kDoubleDigits)
        return false;
    try {
        ToDouble();
        return true;
    } catch (const CalcFailure&) {
        return false;
    }
}

float TextToSingle(std::string_view text)
{
    return NumberText(text).ToSingle();
}
double TextToDouble(std::string_view text)
{
    return NumberText(text).ToDouble();
}

bool IsNumber(std::string_view text)
{
    return NumberText(text).IsNumber();
}

std::string SingleToText(float value)
{
    // Checked arithmetic never stores inf or NaN; refuse them rather than show them.
    if (std::isnan(value))
        throw CalcFailure(ErrorNumber::InvalidOperation);
    if (std::isinf(value))
        throw CalcFailure(ErrorNumber::Overflow);
    if (value == 0.0f)
        return "0"; // negative zero too
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // "1e+07" -> "1E+07": the exponent letter of the display.
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

bool IsEmptyInput(std::string_view text)
{
    return text.empty() || text == "0";
}
