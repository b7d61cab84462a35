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
    // Tested first against ' ', which every byte of a number lies above: both trims end at once.
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
const char* SkipZeros(const char* p, const char* end)
{
    while (p != end && *p == '0')
        ++p;
    return p;
}
const char* SkipDigits(const char* p, const char* end)
{
    while (p != end && IsDigit(*p))
        ++p;
    return p;
}

} // namespace

// Checks the text against the grammar and keeps what the conversions need, written straight into
// the members (an array of them is filled in place for every batch row). The text is walked by
// pointer, once: every box of every batch row passes here.
bool NumberText::Scan(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end && IsBlank(*p))
        ++p;
    while (p != end && IsBlank(end[-1]))
        --end;
    // One sign at most: a "+" is dropped here, a "-" is left for std::from_chars (which refuses
    // "+").
    if (p != end && *p == '+') {
        ++p;
        if (p != end && *p == '-')
            return false;
    }
    const char* const body = p;
    if (p != end && *p == '-')
        ++p;

    // The digits before and after the decimal point. The decimal position of the first
    // significant digit counts from the decimal point: the integer digits from it on, or minus
    // the fraction's zeros before it.
    const char* const integer = p;
    const char* const integerSignificant = SkipZeros(integer, end);
    p = SkipDigits(integerSignificant, end);
    bool seenSignificant = integerSignificant != p;
    long long leadingExponent = p - integerSignificant;
    std::ptrdiff_t digits = p - integer;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        const char* const fractionSignificant = seenSignificant ? fraction : SkipZeros(fraction, end);
        p = SkipDigits(fractionSignificant, end);
        if (!seenSignificant) {
            seenSignificant = fractionSignificant != p;
            leadingExponent = -(fractionSignificant - fraction);
        }
        digits += p - fraction;
    }
    if (digits == 0)
        return false;

    // Clamped far beyond any length a text can have, so leadingExponent + exponent keeps its sign.
    constexpr long long kExponentClamp = 1'000'000'000'000'000LL; // 10^15
    long long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        bool negative = false;
        if (++p != end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        const char* const start = p;
        for (; p != end && IsDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), kExponentClamp);
        if (p == start)
            return false;
        if (negative)
            exponent = -exponent;
    }
    if (p != end)
        return false;
    body_ = std::string_view(body, static_cast<std::size_t>(end - body));
    zero_ = !seenSignificant;
    magnitude_ = seenSignificant ? leadingExponent + exponent : 0;
    return true;
}

template <typename T> T NumberText::Convert() const
{
    // The common way first, with the failures out of it (Unconverted): a batch converts the
    // boxes of every row.
    T value{};
    const char* const last = body_.data() + body_.size();
    if (!formed_)
        return Unconverted<T>(std::errc::invalid_argument);
    const auto [end, error] = std::from_chars(body_.data(), last, value, std::chars_format::general);
    if (error == std::errc() && end == last) [[likely]]
        return value;
    return Unconverted<T>(error == std::errc() ? std::errc::invalid_argument : error);
}

template <typename T> T NumberText::Unconverted(std::errc error) const
{
    if (error == std::errc::result_out_of_range) {
        // With the first significant digit at 10^(n-1), the value is at least 1 when n >= 1:
        // out of range above is an overflow, below an underflow to zero.
        if (!zero_ && magnitude_ >= 1)
            throw CalcFailure(ErrorNumber::Overflow);
        return body_.front() == '-' ? -T(0) : T(0);
    }
    throw CalcFailure(ErrorNumber::NotANumber);
}

float NumberText::ToSingle() const
{
    return Convert<float>();
}

double NumberText::ToDouble() const
{
    return Convert<double>();
}

bool NumberText::FitsDoubleAtRangeEnd() const
{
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

void SingleToText(float value, std::string& text)
{
    // Checked arithmetic never stores inf or NaN; refuse them rather than show them.
    if (std::isnan(value))
        throw CalcFailure(ErrorNumber::InvalidOperation);
    if (std::isinf(value))
        throw CalcFailure(ErrorNumber::Overflow);
    if (value == 0.0f) {
        text.assign(1, '0'); // negative zero too
        return;
    }
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    char* const last = error == std::errc() ? end : buffer;
    // "1e+07" -> "1E+07": the exponent letter of the display.
    if (char* const exponent = std::find(buffer, last, 'e'); exponent != last)
        *exponent = 'E';
    text.assign(buffer, last);
}

std::string SingleToText(float value)
{
    std::string text;
    SingleToText(value, text);
    return text;
}
