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

// A text checked against the grammar, ready for std::from_chars (which refuses "+").
struct Decimal {
    std::string_view body;   // without a leading "+"
    bool beyondOne = false;  // magnitude at least 1: an out-of-range result is an overflow
    bool zero = true;        // no significant digit
    long long magnitude = 0; // n, with the first significant digit at 10^(n-1); 0 for a zero
};

std::optional<Decimal> Scan(std::string_view text)
{
    text = Trim(text);
    // One sign at most: a "+" is dropped here, a "-" is left for std::from_chars.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    Decimal result{text};
    size_t i = (!text.empty() && text.front() == '-') ? 1 : 0;

    // Decimal position of the first significant digit, counted from the decimal point.
    long long leadingExponent = 0;
    bool seenSignificant = false, seenPoint = false;
    int digits = 0;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        ++digits;
        if (text[i] != '0' && !seenSignificant)
            seenSignificant = true;
        if (!seenPoint && seenSignificant)
            ++leadingExponent;
        else if (seenPoint && !seenSignificant)
            --leadingExponent;
    }
    if (digits == 0)
        return std::nullopt;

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
            return std::nullopt;
        if (negative)
            exponent = -exponent;
    }
    if (i != text.size())
        return std::nullopt;
    // With the first significant digit d at 10^(n-1), the value is at least 1 when n >= 1.
    result.zero = !seenSignificant;
    result.magnitude = seenSignificant ? leadingExponent + exponent : 0;
    result.beyondOne = seenSignificant && result.magnitude >= 1;
    return result;
}

template <typename T> T Convert(std::string_view text)
{
    const std::optional<Decimal> decimal = Scan(text);
    if (!decimal)
        throw CalcFailure(ErrorNumber::NotANumber);
    T value{};
    const char* first = decimal->body.data();
    const char* last = first + decimal->body.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        if (decimal->beyondOne)
            throw CalcFailure(ErrorNumber::Overflow);
        return decimal->body.front() == '-' ? -T(0) : T(0);
    }
    if (error != std::errc() || end != last)
        throw CalcFailure(ErrorNumber::NotANumber);
    return value;
}

} // namespace

float TextToSingle(std::string_view text)
{
    return Convert<float>(text);
}
double TextToDouble(std::string_view text)
{
    return Convert<double>(text);
}

bool IsNumber(std::string_view text)
{
    // The grammar and the decimal magnitude settle it without a conversion, but for a value
    // within a factor ten of the double range's end: below 10^308 it fits, from 10^309 on it
    // overflows (a value too small for double reads as 0 or a subnormal, still a number).
    // The check runs on every box of every row of a batch, and the run converts the text anyway.
    const std::optional<Decimal> decimal = Scan(text);
    if (!decimal)
        return false;
    constexpr long long kDoubleDigits = std::numeric_limits<double>::max_exponent10 + 1; // 309
    if (decimal->zero || decimal->magnitude < kDoubleDigits)
        return true;
    if (decimal->magnitude > kDoubleDigits)
        return false;
    try {
        TextToDouble(text);
        return true;
    } catch (const CalcFailure&) {
        return false;
    }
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
