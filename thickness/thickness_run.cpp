// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/thickness_run.h"

#include "common/number_text.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr char kThinVerdict[] = "結果： 薄肉円筒";
constexpr char kThickVerdict[] = "結果： 厚肉円筒";

class ThicknessRun {
public:
    ThicknessRun(const ThicknessEntry& entry, Dialogue& dialogue) : entry_(entry), dialogue_(dialogue) {}

    std::optional<ThicknessRunResult> Run()
    {
        try {
            return entry_.mode == ThicknessMode::Thick ? RunThick() : RunThin();
        } catch (const CalcFailure& failure) {
            dialogue_.Tell(ThicknessFailureReport(failure.number()));
            return std::nullopt;
        }
    }

private:
    // Only the first failing box is told.
    void CheckBoxes(std::initializer_list<std::pair<int, const char*>> boxes)
    {
        for (const auto& [index, message] : boxes) {
            if (IsEmptyInput(entry_.texts[index])) {
                dialogue_.Tell(OperationMessage(message, MessageIcon::Information));
                InputOk = false;
                return;
            }
        }
        InputOk = true;
    }

    std::optional<ThicknessRunResult> RunThick()
    {
        CheckBoxes({{kThickSizeBox, "径入力を確認して下さい。"},
                    {kThickPressureBox, "圧力値を確認して下さい。"},
                    {kThickStressBox, "応力値を確認して下さい。"}});
        if (!InputOk)
            return std::nullopt;
        const float size = ReadLength(entry_.texts[kThickSizeBox], entry_.thickDiameter);
        const float pressure = ToInternalUnit(entry_.texts[kThickPressureBox], entry_.thickPressureUnit);
        const float stress = ToInternalUnit(entry_.texts[kThickStressBox], entry_.thickStressUnit);
        const ThicknessResult wall = entry_.outerGiven ? ThickFromOuterRadius(size, pressure, stress)
                                                       : ThickFromInnerRadius(size, pressure, stress);
        ThicknessRunResult result = Result(wall);
        result.radius = size;
        result.pressure = pressure;
        result.externalPressure = entry_.externalPressure;
        result.stress = stress;
        if (IsThinWalled(wall))
            result.verdict = kThinVerdict;
        return result;
    }

    std::optional<ThicknessRunResult> RunThin()
    {
        CheckBoxes({{kThinSizeBox, "内径入力を確認して下さい。"},
                    {kThinPressureBox, "内圧値を確認して下さい。"},
                    {kThinStressBox, "応力値を確認して下さい。"}});
        if (!InputOk)
            return std::nullopt;
        const float r1 = ReadLength(entry_.texts[kThinSizeBox], entry_.thinDiameter);
        const float p1 = ToInternalUnit(entry_.texts[kThinPressureBox], entry_.thinPressureUnit);
        const float stress = ToInternalUnit(entry_.texts[kThinStressBox], entry_.thinStressUnit);
        float eta = 0, c = 0;
        if (entry_.kind == ThinStressKind::Allowable) {
            CheckBoxes({{kJointEfficiencyBox, "継手効率を確認して下さい。"},
                        {kCorrosionAllowanceBox, "腐食定数を確認して下さい。"}});
            if (!InputOk)
                return std::nullopt;
            eta = TextToSingle(entry_.texts[kJointEfficiencyBox]);
            c = TextToSingle(entry_.texts[kCorrosionAllowanceBox]);
        }
        const ThicknessResult wall = ThinWall(entry_.kind, r1, p1, stress, eta, c);
        ThicknessRunResult result = Result(wall);
        result.radius = r1;
        result.pressure = p1;
        result.stress = stress;
        result.jointEfficiency = eta;
        result.corrosionAllowance = c;
        if (!IsThinWalled(wall))
            result.verdict = kThickVerdict;
        return result;
    }

    ThicknessRunResult Result(const ThicknessResult& wall) const
    {
        ThicknessRunResult result;
        result.mode = entry_.mode;
        result.thickness = wall.thickness;
        result.outerDiameter = wall.outerDiameter;
        result.innerDiameter = wall.innerDiameter;
        result.thicknessText = SingleToText(wall.thickness);
        result.outerDiameterText = SingleToText(wall.outerDiameter);
        result.innerDiameterText = SingleToText(wall.innerDiameter);
        return result;
    }

    const ThicknessEntry& entry_;
    Dialogue& dialogue_;
    bool InputOk = false;
};

} // namespace

std::optional<ThicknessRunResult> RunThickness(const ThicknessEntry& entry, Dialogue& dialogue)
{
    return ThicknessRun(entry, dialogue).Run();
}

Message ThicknessFailureReport(ErrorNumber number)
{
    return ErrorMessage("計算過程に０が入ってしまうか、\r"
                        "べき乗出来ない数値が発生しています。\r"
                        "入力が正しいか確認して下さい。",
                        number);
}

std::string ThicknessSizeCaption(bool outer, bool diameter)
{
    if (outer)
        return diameter ? "外直径(d2)" : "外半径(r2)";
    return diameter ? "内直径(d1)" : "内半径(r1)";
}
