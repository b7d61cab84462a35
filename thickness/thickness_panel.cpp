// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/thickness_panel.h"

#include "common/units.h"

ThicknessEntry ThicknessPanel::Entry() const
{
    ThicknessEntry entry;
    entry.mode = s_.mode == 0 ? ThicknessMode::Thick : ThicknessMode::Thin;
    entry.texts = s_.texts;
    entry.outerGiven = s_.sizeGiven == 0;
    entry.thickDiameter = s_.thickDiameter;
    entry.externalPressure = s_.pressureGiven == 0;
    entry.thickPressureUnit = UnitOfIndex(s_.units[kThickPressureUnits]);
    entry.thickStressUnit = UnitOfIndex(s_.units[kThickStressUnits]);
    entry.thinDiameter = s_.thinDiameter;
    entry.thinPressureUnit = UnitOfIndex(s_.units[kThinPressureUnits]);
    entry.kind = static_cast<ThinStressKind>(s_.kind);
    entry.thinStressUnit = UnitOfIndex(s_.units[kThinStressUnits]);
    return entry;
}

// ---- Changes: each runs its handling only when the state really changes.

void ThicknessPanel::SelectMode(int index)
{
    if (s_.mode == index)
        return;
    s_.mode = index;
    opt1_Click();
}

void ThicknessPanel::SelectSizeGiven(int index)
{
    s_.sizeGiven = index;
}

void ThicknessPanel::SetThickDiameter(bool checked)
{
    if (s_.thickDiameter == checked)
        return;
    s_.thickDiameter = checked;
    chk1_Click();
}

void ThicknessPanel::SelectPressureGiven(int index)
{
    s_.pressureGiven = index;
}

void ThicknessPanel::SetThinDiameter(bool checked)
{
    s_.thinDiameter = checked;
}

void ThicknessPanel::SelectKind(int index)
{
    if (s_.kind == index)
        return;
    s_.kind = index;
    opt7_Click();
}

void ThicknessPanel::SelectUnit(int group, int index)
{
    s_.units[group] = index;
}

void ThicknessPanel::SetText(int box, const std::string& text)
{
    s_.texts[box] = text;
}

int ThicknessPanel::AllowableBox() const
{
    if (s_.mode == 0 && s_.thickSetEnabled)
        return kThickStressBox;
    if (s_.mode == 1 && s_.thinSetEnabled && s_.kind == static_cast<int>(ThinStressKind::Allowable))
        return kThinStressBox;
    return -1;
}

bool ThicknessPanel::FillAllowable(double allowable)
{
    const int box = AllowableBox();
    if (box < 0)
        return false;
    const int group = box == kThickStressBox ? kThickStressUnits : kThinStressUnits;
    const std::optional<std::string> text =
        TypedTextIn(allowable, PressureUnit::NPerMm2, UnitOfIndex(s_.units[group]));
    if (!text) {
        dialogue_.Tell(TableValueBeyondUnitNotice());
        return false;
    }
    SetText(box, *text);
    return true;
}

// ---- Handling

void ThicknessPanel::opt1_Click()
{
    if (s_.mode == 0)
        EnableThickMode();
    else
        EnableThinMode();
}

void ThicknessPanel::chk1_Click()
{
    // The typed number stays; the run reads it by the check mark of that moment.
    s_.sizeCaptions = {ThicknessSizeCaption(true, s_.thickDiameter),
                       ThicknessSizeCaption(false, s_.thickDiameter)};
}

void ThicknessPanel::opt7_Click()
{
    UpdateEfficiencyInputs();
}

void ThicknessPanel::EnableThickMode()
{
    s_.thickSetEnabled = true;
    s_.thinSetEnabled = false;
    s_.efficiencySetEnabled = false;
}

void ThicknessPanel::EnableThinMode()
{
    s_.thickSetEnabled = false;
    s_.thinSetEnabled = true;
    s_.efficiencySetEnabled = s_.kind == static_cast<int>(ThinStressKind::Allowable);
}

void ThicknessPanel::UpdateEfficiencyInputs()
{
    s_.efficiencySetEnabled = s_.kind == static_cast<int>(ThinStressKind::Allowable);
}

void ThicknessPanel::SetThickDefaults()
{
    s_.sizeCaptions = {ThicknessSizeCaption(true, true), ThicknessSizeCaption(false, true)};
    SelectSizeGiven(0);
    SetThickDiameter(true);
    SelectPressureGiven(0);
    SelectUnit(kThickPressureUnits, static_cast<int>(PressureUnit::Pa));
    SelectUnit(kThickStressUnits, static_cast<int>(PressureUnit::Pa));
    for (int box = kThickSizeBox; box <= kThickStressBox; ++box)
        SetText(box, std::string());
}

void ThicknessPanel::SetThinDefaults()
{
    SetThinDiameter(true);
    SelectUnit(kThinPressureUnits, static_cast<int>(PressureUnit::Pa));
    SelectKind(static_cast<int>(ThinStressKind::Hoop)); // closes the efficiency inputs
    SelectUnit(kThinStressUnits, static_cast<int>(PressureUnit::Pa));
    for (int box = kThinSizeBox; box <= kCorrosionAllowanceBox; ++box)
        SetText(box, std::string());
}

void ThicknessPanel::ResetInputs()
{
    SelectMode(0);
    EnableThickMode(); // also when thick mode was already selected and nothing ran
    SetThickDefaults();
    SetThinDefaults();
}

void ThicknessPanel::ClearThickInputs()
{
    s_.thickSetEnabled = true;
    SetThickDefaults();
}

void ThicknessPanel::ClearThinInputs()
{
    s_.thinSetEnabled = true;
    SetThinDefaults();
}

// ---- Operations

void ThicknessPanel::Load()
{
    ResetInputs();
    ClearResults();
}

void ThicknessPanel::Reset()
{
    ResetInputs();
    ClearResults();
}

void ThicknessPanel::ClearInputs()
{
    if (s_.mode == 0)
        ClearThickInputs();
    else
        ClearThinInputs();
}

void ThicknessPanel::ClearResults()
{
    s_.result.reset();
    ++s_.resultVersion;
}

RecordedRun ThicknessPanel::RunCalculation()
{
    return RunCalculation(dialogue_);
}

RecordedRun ThicknessPanel::RunCalculation(Dialogue& dialogue)
{
    RecordingDialogue recording(dialogue);
    // A refused input or a failed calculation leaves the previous results on show.
    std::optional<ThicknessRunResult> result = RunThickness(Entry(), recording);
    const bool computed = result.has_value();
    if (computed) {
        s_.result = std::move(result);
        ++s_.resultVersion;
    }
    return {computed, recording.Log()};
}
