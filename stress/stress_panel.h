// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stress calculator's input panel without a window: the three Step choices and what they
// leave available, the CaseCode and the rows it opens, the position link (men31 with
// PositionLinkFlag), the diameter link (men32) and the unit link (men33), the numeric check of
// every change of a box, Load, Reset, both Clear operations and the run behind "Ans".
//
// A front end tells the panel what the user changed and then shows State(). The panel keeps the
// designed cascade: every change it makes to its own state runs the handling the same change by
// the user would run, nested at that point and only when the state really changes (selecting
// the selected option, checking a checked box or writing the text already there runs nothing).
// Messages and questions go out through the dialogue, in the designed order and number.
#include "common/dialogue.h"
#include "stress/stress_run.h"

#include <array>
#include <optional>
#include <string>

// The unit groups of Step 4: opt4_1 (p2), opt4_2 (p1) and opt4_3 (E).
inline constexpr int kStressUnitGroupCount = 3;
// The row of each unit group.
inline constexpr std::array<int, kStressUnitGroupCount> kStressUnitRows{
    kExternalPressureRow, kInternalPressureRow, kYoungsModulusRow};

struct StressPanelState {
    // Step 1 to 3: the selected index, -1 for none; which buttons are offered (opt1 always is).
    int step1 = -1, step2 = -1, step3 = -1;
    std::array<bool, 3> step2Enabled{true, true, true};
    std::array<bool, 6> step3Enabled{true, true, true, true, true, true};

    float caseCode = 0;           // CaseCode
    char positionLinkFlag = 0;    // PositionLinkFlag, the text "y" or "n" (none before Load)
    bool positionLinkMark = true; // men31
    bool diameterLinkMark = true; // men32
    bool unitLinkMark = true;     // men33

    // Step 4. An open row has its label and its box enabled; a box is drawn in the window
    // background colour exactly while it is enabled.
    std::array<std::string, kStressRowCount> texts;    // txt4
    std::array<std::string, kStressRowCount> captions; // lbl4, which also name the boxes
    std::array<bool, kStressRowCount> labelEnabled{};
    std::array<bool, kStressRowCount> boxEnabled{};
    std::array<bool, 3> mmEnabled{};                             // lbl4_2, rows 2 to 4
    std::array<bool, 3> diameters{};                             // chk4_1 to chk4_3 checked
    std::array<bool, 3> diameterEnabled{};                       // chk4_1 to chk4_3 clickable
    std::array<int, kStressUnitGroupCount> inputUnits{};         // selected index, -1 for none
    std::array<bool, kStressUnitGroupCount> inputUnitsEnabled{}; // all four buttons of a group
    int outputUnit = -1;                                         // opt5, always enabled
    bool ansEnabled = true;                                      // cmd1

    // The result frame: empty, or the result of the last run. The version counts every change,
    // so that a front end paints the frame only when it changed (its value box takes keys too).
    std::optional<StressRunResult> result;
    int resultVersion = 0;
};

class StressPanel {
public:
    // The state of the window as designed, before Load.
    explicit StressPanel(Dialogue& dialogue);

    const StressPanelState& State() const { return s_; }
    // What "Ans" reads.
    StressEntry Entry() const;
    // Whether a run can start from the window's state: a case chosen and "Ans" free to run. The
    // ツール items, which run the calculation themselves, follow it; the run checks the rest.
    bool CanRun() const;

    // Whether a material of the table can fill E and ν: the case reads them (the displacement
    // cases) and their rows are open.
    bool CanFillElastic() const;

    // Window Load.
    void Load();

    // Changes of the user (or of the program: the same handling runs).
    void SelectStep1(int index);
    void SelectStep2(int index);
    void SelectStep3(int index);
    void SelectInputUnit(int group, int index); // no handling of its own
    void SelectOutputUnit(int index);
    void SetDiameter(int box, bool checked); // box 0 to 2: chk4_1 to chk4_3
    void SetText(int row, const std::string& text);
    // A material's E (N/mm^2) and ν written into their rows as the user would type them, E in the
    // unit its row shows: each a change of its box, with the checks of typing.
    void FillElastic(double youngsModulus, double poisson);

    // The settings items and the buttons.
    void SetPositionLink();       // men31
    void SetDiameterLink();       // men32
    void SetUnitLink();           // men33
    RecordedRun RunCalculation(); // cmd1 "Ans"
    // The same run, its questions and messages through another dialogue (a case file's answers).
    RecordedRun RunCalculation(Dialogue& dialogue);
    void Reset();        // cmd2: ResetInputs, ClearResults
    void ClearInputs();  // cmd3: the seven texts, ClearResults
    void ClearResults(); // cmd4

private:
    Dialogue& dialogue_;
    StressPanelState s_;

    // The handling of each change.
    void opt1_Click();
    void opt2_Click();
    void opt3_Click();
    void opt5_Click();
    void chk4_1_Click();
    void chk4_2_Click();
    void chk4_3_Click();
    void CheckNumericInputs();

    void ResetInputs();
    void ClearInputTexts();
    void DisableAllInputs();
    void OpenRow(int row);
    void EnableExternalPressure();
    void EnableInternalPressure();
    void EnableOuterRadius();
    void EnableInnerRadius();
    void EnablePosition();
    void EnableYoungsModulus();
    void EnablePoissonsRatio();
    void EnableCaseInputs(float code);
    void SetPositionBoxLinked(bool linked);
    bool PositionLinked() const { return s_.positionLinkFlag == 'y'; }
    int OutputUnitIndex() const;
    void SetUnitGroupEnabled(int row, bool enabled);
    template <typename Body> void Guarded(const char* prompt, Body body);
};
