// SPDX-License-Identifier: GPL-3.0-or-later
// Text to number with arbitrary bytes: every outcome is a finite value or the failure number of
// a text that is no number (13) or of a value beyond the receiving type (6).
#include "common/error_number.h"
#include "common/number_text.h"
#include "common/units.h"
#include "fuzz_check.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Outcome {
    std::optional<double> value; // set when the conversion completed
    int failure = 0;
};

template <typename Conversion> Outcome Run(Conversion&& conversion)
{
    Outcome outcome;
    try {
        outcome.value = double(conversion());
    } catch (const CalcFailure& failure) {
        outcome.failure = failure.code();
    }
    if (outcome.value)
        FUZZ_CHECK(std::isfinite(*outcome.value));
    else
        FUZZ_CHECK(outcome.failure == int(ErrorNumber::NotANumber) ||
                   outcome.failure == int(ErrorNumber::Overflow));
    return outcome;
}

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

// The accepted form, written out a second time as plainly as possible: blanks, one sign, digits
// with at most one point (one digit at least), an exponent letter with an optional sign and
// digits, blanks.
bool WellFormed(std::string_view t)
{
    size_t i = 0;
    auto blanks = [&] {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
            ++i;
    };
    auto digits = [&] {
        const size_t start = i;
        while (i < t.size() && Digit(t[i]))
            ++i;
        return i - start;
    };
    blanks();
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t mantissa = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    blanks();
    return i == t.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const Outcome single = Run([&] { return TextToSingle(text); });
    const Outcome wide = Run([&] { return TextToDouble(text); });

    // Both read the same grammar; only the range differs.
    const bool formed = WellFormed(text);
    FUZZ_CHECK((single.failure == int(ErrorNumber::NotANumber)) == !formed);
    FUZZ_CHECK((wide.failure == int(ErrorNumber::NotANumber)) == !formed);
    FUZZ_CHECK(IsNumber(text) == wide.value.has_value());
    if (wide.failure == int(ErrorNumber::Overflow))
        FUZZ_CHECK(single.failure == int(ErrorNumber::Overflow));
    if (single.value) {
        // Both correctly rounded: the single is the double's nearest single or its neighbour
        // (rounding twice may land one step off), with the same sign.
        FUZZ_CHECK(wide.value.has_value());
        const float direct = float(*single.value);
        if (std::fabs(*wide.value) <= FLT_MAX) {
            const float viaDouble = float(*wide.value);
            FUZZ_CHECK(direct == viaDouble || std::nextafter(direct, viaDouble) == viaDouble);
        }
        FUZZ_CHECK(std::signbit(direct) == std::signbit(*wide.value));

        // The shown text is never inf or nan and reads back to within its seven digits.
        const std::string shown = SingleToText(direct);
        FUZZ_CHECK(!shown.empty() && shown.size() <= 14);
        FUZZ_CHECK(shown.find_first_not_of("0123456789.-+E") == std::string::npos);
        const float back = TextToSingle(shown);
        FUZZ_CHECK(std::fabs(double(back) - direct) <= 6e-7 * std::fabs(double(direct)) + 1e-45);
    }

    for (const PressureUnit unit :
         {PressureUnit::Pa, PressureUnit::KgfPerMm2, PressureUnit::Psi, PressureUnit::NPerMm2}) {
        const Outcome internal = Run([&] { return ToInternalUnit(text, unit); });
        if (!formed)
            FUZZ_CHECK(internal.failure == int(ErrorNumber::NotANumber));
        if (internal.value)
            Run([&] { return FromInternalUnit(float(*internal.value), unit); });
    }
    for (const bool asDiameter : {false, true}) {
        const Outcome length = Run([&] { return ReadLength(text, asDiameter); });
        FUZZ_CHECK((length.failure == int(ErrorNumber::NotANumber)) == !formed);
    }
    return 0;
}
