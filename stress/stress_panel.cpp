// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_panel.h"

#include "common/number_text.h"
#include "common/units.h"
#include "stress/stress_cases.h"

#include <string>

namespace {
// A notice that names the position row in its middle. (Appending, rather than adding up
// temporaries, also keeps g++ 12 from a false -Wrestrict.)
Message PositionNotice(const char* before, const std::string& position, const char* after)
{
    std::string prompt = before;
    prompt += position;
    prompt += after;
    return Notice(std::move(prompt));
}
} // namespace

StressPanel::StressPanel(Dialogue& dialogue) : dialogue_(dialogue)
{
    // As the form is designed: every control enabled, the boxes holding "Text1", the radius
    // wording, no check box checked and no option selected.
    for (int row = 0; row < kStressRowCount; ++row) {
        s_.texts[row] = "Text1";
        s_.captions[row] = StressRowCaption(row, false);
    }
    s_.labelEnabled.fill(true);
    s_.boxEnabled.fill(true);
    s_.mmEnabled.fill(true);
    s_.diameterEnabled.fill(true);
    s_.inputUnits.fill(-1);
    s_.inputUnitsEnabled.fill(true);
}

template <typename Body> void StressPanel::Guarded(const char* prompt, Body body)
{
    try {
        body();
    } catch (const CalcFailure& failure) {
        dialogue_.Tell(ErrorMessage(prompt, failure.number()));
    }
}

StressEntry StressPanel::Entry() const
{
    StressEntry entry;
    entry.caseCode = s_.caseCode;
    entry.positionLinked = PositionLinked();
    entry.texts = s_.texts;
    entry.captions = s_.captions;
    entry.diameters = s_.diameters;
    entry.externalPressureUnit = UnitOfIndex(s_.inputUnits[0]);
    entry.internalPressureUnit = UnitOfIndex(s_.inputUnits[1]);
    entry.youngsModulusUnit = UnitOfIndex(s_.inputUnits[2]);
    entry.outputUnit = UnitOfIndex(s_.outputUnit);
    return entry;
}

// ---------------------------------------------------------------------------------------------
// Changes: each runs its handling only when the state really changes.

void StressPanel::SelectStep1(int index)
{
    if (s_.step1 == index)
        return;
    s_.step1 = index;
    opt1_Click();
}

void StressPanel::SelectStep2(int index)
{
    if (s_.step2 == index)
        return;
    s_.step2 = index;
    opt2_Click();
}

void StressPanel::SelectStep3(int index)
{
    if (s_.step3 == index)
        return;
    s_.step3 = index;
    if (index >= 0) // deselecting runs nothing
        opt3_Click();
}

void StressPanel::SelectInputUnit(int group, int index)
{
    s_.inputUnits[group] = index;
}

void StressPanel::SelectOutputUnit(int index)
{
    if (s_.outputUnit == index)
        return;
    s_.outputUnit = index;
    opt5_Click();
}

void StressPanel::SetDiameter(int box, bool checked)
{
    if (s_.diameters[box] == checked)
        return;
    s_.diameters[box] = checked;
    switch (box) {
    case 0:
        chk4_1_Click();
        break;
    case 1:
        chk4_2_Click();
        break;
    default:
        chk4_3_Click();
        break;
    }
}

void StressPanel::SetText(int row, const std::string& text)
{
    if (s_.texts[row] == text)
        return;
    s_.texts[row] = text;
    CheckNumericInputs();
}

bool StressPanel::CanFillElastic() const
{
    const StressCase* steps = s_.step3 >= 0 ? FindStressCase(s_.caseCode) : nullptr;
    return steps && steps->readsModulus && s_.boxEnabled[kYoungsModulusRow] &&
           s_.boxEnabled[kPoissonsRatioRow];
}

void StressPanel::FillElastic(double youngsModulus, double poisson)
{
    if (!CanFillElastic())
        return;
    const std::optional<std::string> modulus =
        TypedTextIn(youngsModulus, PressureUnit::NPerMm2, UnitOfIndex(s_.inputUnits[2]));
    if (!modulus || !(poisson > 0 && poisson < 0.5)) { // the table's rows are checked as read
        dialogue_.Tell(TableValueBeyondUnitNotice());
        return;
    }
    SetText(kYoungsModulusRow, *modulus);
    SetText(kPoissonsRatioRow, SingleToText(static_cast<float>(poisson)));
}

// ---------------------------------------------------------------------------------------------
// Step choices and the position link

void StressPanel::opt1_Click()
{
    Guarded("opt1にて内部エラーが発生しました。", [this] {
        if (s_.step1 == 1) {
            // A thin cylinder is only loaded from inside.
            s_.step2Enabled[0] = false;
            if (s_.step2 == 1)
                opt2_Click(); // a change of Step 1 always clears Step 3 and closes the rows
            else
                SelectStep2(1);
            s_.step2Enabled[2] = false;
            s_.step3Enabled = {false, true, true, true, false, false};
            s_.positionLinkFlag = 'y';
            s_.positionLinkMark = true;
        } else {
            s_.step2Enabled[0] = true;
            SelectStep2(0);
            s_.step2Enabled[1] = true;
            s_.step2Enabled[2] = true;
            s_.step3Enabled = {true, true, false, true, true, true};
        }
    });
}

void StressPanel::opt2_Click()
{
    SelectStep3(-1);
    DisableAllInputs();
    Guarded("opt2にて内部エラーが発生しました。", [this] {
        if (s_.step2 == 2) {
            // Under both pressures the position is always typed, and there is no hoop stress.
            s_.step3Enabled[3] = false;
            s_.positionLinkMark = false;
            s_.positionLinkFlag = 'n';
        } else {
            s_.step3Enabled[3] = true;
        }
    });
}

void StressPanel::opt3_Click()
{
    DisableAllInputs();
    Guarded("opt3にて内部エラーが発生しました。", [this] {
        s_.caseCode = TextToSingle(std::to_string(CaseCodeOf(s_.step1, s_.step2, s_.step3)));
        EnableCaseInputs(s_.caseCode);

        // The hoop stress of a thick cylinder has no position: its r box is always linked.
        if (IsThickHoop(s_.caseCode) && !s_.positionLinkMark)
            SetPositionLink();

        SetPositionBoxLinked(PositionLinked());
    });
}

void StressPanel::SetPositionBoxLinked(bool linked)
{
    s_.boxEnabled[kPositionRow] = !linked;
    s_.diameterEnabled[2] = !linked && !s_.diameterLinkMark;
}

void StressPanel::SetPositionLink()
{
    const std::string position = s_.captions[kPositionRow];
    if (s_.step3 < 0) {
        dialogue_.Tell(Notice("Step 3 を選択してから設定して下さい。"));
        return;
    }
    const float code = s_.caseCode;
    if (!PositionLinked()) {
        if (IsBothPressure(code)) {
            dialogue_.Tell(PositionNotice("内外圧の場合 ", position, " を連動出来ません。"));
            return;
        }
        s_.positionLinkMark = true;
        s_.positionLinkFlag = 'y';
        SetPositionBoxLinked(true);
        if (IsExternalThick(code))
            SetText(kPositionRow, std::string(s_.texts[kOuterRadiusRow]));
        else if (IsInternalThick(code))
            SetText(kPositionRow, std::string(s_.texts[kInnerRadiusRow]));
        return;
    }
    if (IsThickHoop(code) && IsExternalThick(code))
        dialogue_.Tell(PositionNotice("厚肉/外圧/フープの場合は、", position, " を指定できません。"));
    else if (IsThickHoop(code) && IsInternalThick(code))
        dialogue_.Tell(PositionNotice("厚肉/内圧/フープの場合は、", position, " を指定できません。"));
    else if (IsThin(code))
        dialogue_.Tell(PositionNotice("薄肉の場合は、", position, " を利用及び指定できません。"));
    else {
        s_.positionLinkMark = false;
        s_.positionLinkFlag = 'n';
        SetPositionBoxLinked(false);
    }
}

// ---------------------------------------------------------------------------------------------
// The input panel

void StressPanel::Load()
{
    ResetInputs();
    ClearResults();
    s_.caseCode = 0;
    s_.positionLinkFlag = 'y';
}

void StressPanel::ResetInputs()
{
    SelectStep1(0);
    SelectStep2(0);
    s_.step3Enabled = {true, true, false, true, true, true};
    SelectStep3(-1);
    for (int group = 0; group < kStressUnitGroupCount; ++group)
        SelectInputUnit(group, static_cast<int>(PressureUnit::Pa));
    SelectOutputUnit(static_cast<int>(PressureUnit::Pa));
    ClearInputTexts();
    for (int box = 0; box < 3; ++box)
        SetDiameter(box, true);
    for (int row = kOuterRadiusRow; row <= kPositionRow; ++row)
        s_.captions[row] = StressRowCaption(row, true);
    DisableAllInputs();
}

void StressPanel::ClearInputTexts()
{
    for (int row = 0; row < kStressRowCount; ++row)
        SetText(row, std::string());
}

void StressPanel::SetUnitGroupEnabled(int row, bool enabled)
{
    for (int group = 0; group < kStressUnitGroupCount; ++group)
        if (kStressUnitRows[group] == row)
            s_.inputUnitsEnabled[group] = enabled;
}

void StressPanel::DisableAllInputs()
{
    for (int row = 0; row < kStressRowCount; ++row) {
        s_.labelEnabled[row] = false;
        s_.boxEnabled[row] = false;
        SetUnitGroupEnabled(row, false);
        if (row >= kOuterRadiusRow && row <= kPositionRow) {
            s_.mmEnabled[row - kOuterRadiusRow] = false;
            s_.diameterEnabled[row - kOuterRadiusRow] = false;
        }
    }
}

void StressPanel::OpenRow(int row)
{
    s_.labelEnabled[row] = true;
    s_.boxEnabled[row] = true;
}

void StressPanel::EnableExternalPressure()
{
    OpenRow(kExternalPressureRow);
    SetUnitGroupEnabled(kExternalPressureRow, !s_.unitLinkMark);
}

void StressPanel::EnableInternalPressure()
{
    OpenRow(kInternalPressureRow);
    SetUnitGroupEnabled(kInternalPressureRow, !s_.unitLinkMark);
}

void StressPanel::EnableOuterRadius()
{
    OpenRow(kOuterRadiusRow);
    s_.mmEnabled[0] = true;
    s_.diameterEnabled[0] = true;
}

void StressPanel::EnableInnerRadius()
{
    OpenRow(kInnerRadiusRow);
    s_.mmEnabled[1] = true;
    s_.diameterEnabled[1] = !s_.diameterLinkMark;
}

void StressPanel::EnablePosition()
{
    OpenRow(kPositionRow);
    s_.mmEnabled[2] = true;
    s_.diameterEnabled[2] = !s_.diameterLinkMark;
}

void StressPanel::EnableYoungsModulus()
{
    OpenRow(kYoungsModulusRow);
    SetUnitGroupEnabled(kYoungsModulusRow, !s_.unitLinkMark);
}

void StressPanel::EnablePoissonsRatio()
{
    OpenRow(kPoissonsRatioRow);
}

void StressPanel::EnableCaseInputs(float code)
{
    if (IsExternalThick(code)) {
        EnableExternalPressure();
    } else if (IsInternalThick(code)) {
        EnableInternalPressure();
    } else if (IsBothPressure(code)) {
        EnableInternalPressure();
        EnableExternalPressure();
    } else if (IsThin(code)) {
        EnableInternalPressure();
        EnableOuterRadius();
        EnableInnerRadius();
        return;
    } else {
        return;
    }
    EnableOuterRadius();
    EnableInnerRadius();
    EnablePosition();
    if (IsDisplacement(static_cast<int>(code))) {
        EnableYoungsModulus();
        EnablePoissonsRatio();
    }
}

void StressPanel::ClearResults()
{
    s_.result.reset();
    ++s_.resultVersion;
}

void StressPanel::Reset()
{
    ResetInputs();
    ClearResults();
}

void StressPanel::ClearInputs()
{
    ClearInputTexts();
    ClearResults();
}

// ---------------------------------------------------------------------------------------------
// Settings and links

void StressPanel::SetDiameterLink()
{
    if (s_.diameterLinkMark) {
        s_.diameterLinkMark = false;
        if (s_.boxEnabled[kInnerRadiusRow])
            s_.diameterEnabled[1] = true;
        if (s_.boxEnabled[kPositionRow])
            s_.diameterEnabled[2] = true;
    } else {
        s_.diameterLinkMark = true;
        SetDiameter(1, s_.diameters[0]);
        SetDiameter(2, s_.diameters[0]);
        s_.diameterEnabled[1] = false;
        s_.diameterEnabled[2] = false;
    }
}

void StressPanel::SetUnitLink()
{
    if (s_.unitLinkMark) {
        s_.unitLinkMark = false;
        for (int group = 0; group < kStressUnitGroupCount; ++group)
            if (s_.boxEnabled[kStressUnitRows[group]])
                s_.inputUnitsEnabled[group] = true;
    } else {
        s_.unitLinkMark = true;
        for (int group = 0; group < kStressUnitGroupCount; ++group) {
            if (!s_.boxEnabled[kStressUnitRows[group]])
                continue;
            s_.inputUnitsEnabled[group] = false;
            SelectInputUnit(group, OutputUnitIndex());
        }
    }
}

void StressPanel::chk4_1_Click()
{
    Guarded("chk41にて内部エラーが発生しました。", [this] {
        const bool diameter = s_.diameters[0];
        s_.captions[kOuterRadiusRow] = StressRowCaption(kOuterRadiusRow, diameter);
        if (!s_.diameterLinkMark)
            return;
        s_.captions[kInnerRadiusRow] = StressRowCaption(kInnerRadiusRow, diameter);
        s_.diameterEnabled[1] = false;
        SetDiameter(1, diameter);
        s_.captions[kPositionRow] = StressRowCaption(kPositionRow, diameter);
        s_.diameterEnabled[2] = false;
        SetDiameter(2, diameter);
    });
}

void StressPanel::chk4_2_Click()
{
    Guarded("chk42にて内部エラーが発生しました。",
            [this] { s_.captions[kInnerRadiusRow] = StressRowCaption(kInnerRadiusRow, s_.diameters[1]); });
}

void StressPanel::chk4_3_Click()
{
    Guarded("chk43にて内部エラーが発生しました。",
            [this] { s_.captions[kPositionRow] = StressRowCaption(kPositionRow, s_.diameters[2]); });
}

int StressPanel::OutputUnitIndex() const
{
    return static_cast<int>(UnitOfIndex(s_.outputUnit));
}

void StressPanel::opt5_Click()
{
    if (!s_.unitLinkMark)
        return;
    // Closed rows follow too, so a row opened later already shows the output unit.
    for (int group = 0; group < kStressUnitGroupCount; ++group)
        SelectInputUnit(group, OutputUnitIndex());
}

void StressPanel::CheckNumericInputs()
{
    std::optional<TypingRefusal> refusal = RefusalWhileTyping(Entry());
    // The linked position follows its radius while the user types, once the rows up to that
    // radius pass; a real change of the r text runs this check once more, nested.
    const int followed = !PositionLinked()              ? -1
                         : IsExternalThick(s_.caseCode) ? int(kOuterRadiusRow)
                         : IsInternalThick(s_.caseCode) ? int(kInnerRadiusRow)
                                                        : -1;
    if (followed >= 0 && (!refusal || refusal->row > followed)) {
        SetText(kPositionRow, std::string(s_.texts[followed]));
        refusal = RefusalWhileTyping(Entry());
    }
    if (refusal) {
        dialogue_.Tell(refusal->message);
        s_.ansEnabled = false;
        return;
    }
    s_.ansEnabled = true;
}

bool StressPanel::CanRun() const
{
    return s_.step3 >= 0 && FindStressCase(s_.caseCode) && s_.ansEnabled;
}

// ---------------------------------------------------------------------------------------------
// The calculation run

RecordedRun StressPanel::RunCalculation()
{
    return RunCalculation(dialogue_);
}

RecordedRun StressPanel::RunCalculation(Dialogue& dialogue)
{
    ClearResults();
    RecordingDialogue recording(dialogue);
    std::optional<StressRunResult> result = RunStress(Entry(), recording);
    const bool computed = result.has_value();
    if (computed) {
        s_.result = std::move(result);
        ++s_.resultVersion;
    }
    return {computed, recording.Log()};
}
