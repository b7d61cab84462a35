// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the core tests. QCOMPARE on floating-point values is fuzzy, and the core is about
// the last bits, so values are compared through Exact(): a text that tells every value apart
// (-0 from 0 included) and reads well in a failure message.
#include "common/error_number.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

inline QByteArray Exact(float value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

inline QByteArray Exact(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

inline std::string_view View(const QByteArray& text)
{
    return {text.constData(), size_t(text.size())};
}

// The number of single-precision values from a to b; 0 when they are equal.
inline std::int64_t UlpDistance(float a, float b)
{
    auto ordered = [](float f) {
        std::int32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits < 0 ? std::int64_t(INT32_MIN) - bits : std::int64_t(bits);
    };
    const std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// The failure number a calculation ends with, or 0 when it completes.
template <typename Calculation> int FailureOf(Calculation&& calculation)
{
    try {
        calculation();
    } catch (const CalcFailure& failure) {
        return failure.code();
    }
    return 0;
}
