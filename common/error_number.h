// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The failure numbers of a calculation. The core throws CalcFailure; a window's handler catches it
// and shows its error report titled "Error: <number>".
#include <exception>

enum class ErrorNumber : int {
    // A fractional power of a negative number (the square root of the thickness formulas), and
    // any other invalid floating-point operation that is not a division by zero.
    InvalidOperation = 5,
    // A value beyond the range of the single- or double-precision number that receives it,
    // also while reading a typed text.
    Overflow = 6,
    // A division by zero, 0 / 0 included.
    DivisionByZero = 11,
    // A text that does not form a number.
    NotANumber = 13,
};

class CalcFailure : public std::exception {
public:
    explicit CalcFailure(ErrorNumber number) noexcept : number_(number) {}
    ErrorNumber number() const noexcept { return number_; }
    int code() const noexcept { return static_cast<int>(number_); }
    const char* what() const noexcept override;

private:
    ErrorNumber number_;
};
