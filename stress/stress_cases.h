// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seventeen case codes of the stress calculator and everything a code means: the quantity,
// the loading, what "Ans" reads, where the position comes from, and the wall surface its surface
// result belongs to. This is the one place that knows it; every front end asks here instead of
// reading the digits of a code. A code is 100 x (Step 1 + 1) + 10 x (Step 2 + 1) + (Step 3 + 1),
// with the few exceptions CaseCodeOf gives; the window holds it as a single-precision number,
// 0 before any Step 3 choice.

#include <span>

// The quantity of a case, in the order of the Step 3 options.
enum class StressQuantity {
    RadialStress = 0,          // σr
    CircumferentialStress = 1, // σt
    AxialStress = 2,           // σz (thin only)
    HoopStress = 3,            // σ
    ShearStress = 4,           // τr, the in-plane principal shear (σt − σr) / 2
    Displacement = 5,          // u, a length
};

// The loading of a case, in the order of the Step 2 options.
enum class StressLoading {
    External = 0, // p2 only
    Internal = 1, // p1 only
    Both = 2,     // p1 and p2
};

// Where the run takes the calculation position from.
enum class PositionKind {
    None,           // position-free: 114, 124 and the thin cases
    SinglePressure, // typed, or the loaded wall surface while the position is linked
    BothPressures,  // always typed
};

// A wall surface: the bore r1 or the outer surface r2.
enum class WallSurface { None, Inner, Outer };

struct StressCase {
    int code;
    bool thin;
    StressQuantity quantity;
    StressLoading loading;
    PositionKind position;
    // The surface the case's position-free or surface result belongs to (B(code), or the hoop
    // stress 114/124); None for the thin and the both-pressure cases.
    WallSurface surface;
    // That result is the largest magnitude of the quantity anywhere in the wall, whatever the
    // sizes and the material.
    bool surfaceIsLargest;
    // What "Ans" reads: the shape check first, then p2, p1, E with ν, then the position.
    bool readsExternal, readsInternal, readsModulus;

    // The Step options that make the code, each counted from 0.
    int step1() const { return thin ? 1 : 0; }
    int step2() const { return static_cast<int>(loading); }
    int step3() const { return static_cast<int>(quantity); }
    bool displacement() const { return quantity == StressQuantity::Displacement; }
    // The position box is linked to r2 (external) or r1 (internal) while the link is on.
    bool linksToOuter() const { return !thin && loading == StressLoading::External; }
    bool linksToInner() const { return !thin && loading == StressLoading::Internal; }
};

// The case of a code, or nullptr for anything else (0 included).
const StressCase* FindStressCase(float code);
// Every case, in the order of their codes.
std::span<const StressCase> StressCases();
// The case of a valid code (a code that FindStressCase finds).
const StressCase& CaseOf(int code);

bool IsExternalThick(float code); // 111 ... 116
bool IsInternalThick(float code); // 121 ... 126
bool IsBothPressure(float code);  // 131 ... 136
bool IsThin(float code);          // 222, 223, 224
bool IsDisplacement(int code);    // 116, 126, 136
bool IsThickHoop(float code);     // 114, 124: position-free, their r box always linked

// The name of a quantity as a symbol: "σr", "σt", "σz", "σ", "τr", "u".
const char* QuantitySymbol(StressQuantity quantity);

// Step 1 (0 thick, 1 thin), Step 2 (0 external, 1 internal, 2 both) and Step 3 (0 σr, 1 σt,
// 2 σz, 3 σ, 4 τr, 5 u) to the case code.
int CaseCodeOf(int step1, int step2, int step3);
