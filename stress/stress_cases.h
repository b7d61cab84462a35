// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seventeen case codes of the stress calculator and what each one needs. A code is
// 100 x (Step 1 + 1) + 10 x (Step 2 + 1) + (Step 3 + 1) in the design, with the few exceptions
// CaseCodeOf gives; the window holds it as a single-precision number, 0 before any Step 3 choice.

#include <span>

bool IsExternalThick(float code); // 111 ... 116
bool IsInternalThick(float code); // 121 ... 126
bool IsBothPressure(float code);  // 131 ... 136
bool IsThin(float code);          // 222, 223, 224
bool IsDisplacement(int code);    // 116, 126, 136

// Where the run takes the calculation position from.
enum class PositionKind {
    None,           // position-free: 114, 124 and the thin cases
    SinglePressure, // typed, or the loaded wall surface while the position is linked
    BothPressures,  // always typed
};

// What "Ans" does for a case: the shape check first, then the readers in the order p2, p1,
// E with ν, then the position.
struct StressCase {
    int code;
    bool thin;
    bool readsExternal, readsInternal, readsModulus;
    PositionKind position;
};

// The case of a code, or nullptr for anything else (0 included).
const StressCase* FindStressCase(float code);
// Every case, in the order of their codes.
std::span<const StressCase> StressCases();

// Step 1 (0 thick, 1 thin), Step 2 (0 external, 1 internal, 2 both) and Step 3 (0 σr, 1 σt,
// 2 σz, 3 σ, 4 τr, 5 u) to the case code.
int CaseCodeOf(int step1, int step2, int step3);
