// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plate thickness calculator's input panel without a window: the two modes and which input
// sets each leaves open, the entries both modes keep across a switch, the efficiency inputs that
// only the allowable tensile stress opens, Load, Reset, both Clear operations and the run behind
// "Ans". A front end tells the panel what the user changed and shows State(); which frames and
// controls make up a set is the front end's business. As in the window, a change the panel makes
// itself runs the handling a user's change would, only when the state really changes.
#include "common/dialogue.h"
#include "thickness/thickness_run.h"

#include <array>
#include <optional>
#include <string>

// The unit groups: opt4 (thick pressure), opt5 (thick stress), opt6 (thin pressure), opt8 (thin
// stress).
enum ThicknessUnitGroup : int {
    kThickPressureUnits = 0,
    kThickStressUnits = 1,
    kThinPressureUnits = 2,
    kThinStressUnits = 3
};
inline constexpr int kThicknessUnitGroupCount = 4;

struct ThicknessPanelState {
    int mode = -1;      // opt1: 0 thick, 1 thin; -1 before Load
    int sizeGiven = -1; // opt2: 0 outer, 1 inner
    std::array<std::string, 2> sizeCaptions{ThicknessSizeCaption(true, false),
                                            ThicknessSizeCaption(false, false)}; // of opt2, by chk1
    bool thickDiameter = false;                                                  // chk1
    int pressureGiven = -1;    // opt3: 0 external, 1 internal
    bool thinDiameter = false; // chk2
    int kind = -1;             // opt7: σ, σt, σz, σa
    std::array<int, kThicknessUnitGroupCount> units{-1, -1, -1, -1};
    std::array<std::string, kThicknessBoxCount> texts; // txt1

    // The input sets of the design: each open or closed as a whole.
    bool thickSetEnabled = true;
    bool thinSetEnabled = true;
    bool efficiencySetEnabled = true;

    // The result frame: the last result, or nothing; the version counts every change.
    std::optional<ThicknessRunResult> result;
    int resultVersion = 0;
};

class ThicknessPanel {
public:
    explicit ThicknessPanel(Dialogue& dialogue) : dialogue_(dialogue) {}

    const ThicknessPanelState& State() const { return s_; }
    ThicknessEntry Entry() const; // what "Ans" reads
    // Whether the ツール items are offered: 応力分布 draws the wall of a result and the sheet files
    // one, so both are there once a thick or thin result is shown.
    bool HasResult() const { return s_.result.has_value(); }

    void Load(); // ResetInputs, ClearResults

    // The stress box that an allowable tensile stress of the materials table fills: the thick
    // mode's stress, or the thin mode's while its kind is σa; -1 otherwise.
    int AllowableBox() const;
    // That allowable (N/mm^2) written into the box as the user would type it, in the unit its
    // unit group shows. When it does not fit that unit, the panel tells so and changes nothing.
    bool FillAllowable(double allowable);

    // Changes of the user (or of the program: the same handling runs).
    void SelectMode(int index);
    void SelectSizeGiven(int index);
    void SetThickDiameter(bool checked);
    void SelectPressureGiven(int index);
    void SetThinDiameter(bool checked);
    void SelectKind(int index);
    void SelectUnit(int group, int index);
    void SetText(int box, const std::string& text);

    RecordedRun RunCalculation();                   // cmd1 "Ans": the results only when every value is there
    RecordedRun RunCalculation(Dialogue& dialogue); // the same, through another dialogue
    void Reset();                                   // cmd2: ResetInputs, ClearResults
    void ClearInputs();                             // cmd3: the inputs of the current mode
    void ClearResults();                            // cmd4

private:
    Dialogue& dialogue_;
    ThicknessPanelState s_;

    void opt1_Click();
    void chk1_Click();
    void opt7_Click();

    void ResetInputs();
    void EnableThickMode();
    void EnableThinMode();
    void UpdateEfficiencyInputs();
    void ClearThickInputs();
    void ClearThinInputs();
    void SetThickDefaults();
    void SetThinDefaults();
};
