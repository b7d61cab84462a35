// SPDX-License-Identifier: GPL-3.0-or-later
#include "stress/stress_profile_source.h"

#include "common/checked.h"
#include "common/number_text.h"
#include "stress/stress_cases.h"

namespace {

// The radius a surface result belongs to: B(code) is the general formula at this surface.
float SurfaceRadius(int code, const StressInputs& in)
{
    switch (code) {
    case 111:
    case 115:
    case 116:
        return in.r2;
    default: // 112 is taken at the bore, like every internal-pressure surface result
        return in.r1;
    }
}

ProfileColumn ColumnOf(int code)
{
    switch (code % 10) {
    case 1:
        return kColSigmaR;
    case 5:
        return kColTauR;
    case 6:
        return kColU;
    default: // σt, and the hoop stress σ, which is σt at a wall surface
        return kColSigmaT;
    }
}

std::string Loading(const ProfileWall& wall)
{
    return "p1 = " + ProfileStressText(wall.p1, wall.unit) +
           "、p2 = " + ProfileStressText(wall.p2, wall.unit) + "、r1 = " + SingleToText(wall.r1) +
           " mm、r2 = " + SingleToText(wall.r2) + " mm";
}

} // namespace

std::optional<ProfileSource> StressProfileSource(const StressEntry& entry, Dialogue& dialogue)
{
    const std::optional<StressRunResult> result = RunStress(entry, dialogue);
    if (!result)
        return std::nullopt;
    const StressCase* steps = FindStressCase(entry.caseCode);
    const StressInputs& in = result->inputs;
    const int code = result->code;

    ProfileSource source;
    ProfileWall& wall = source.wall;
    wall.p1 = in.p1;
    wall.p2 = in.p2;
    wall.r1 = in.r1;
    wall.r2 = in.r2;
    wall.elastic = steps->readsModulus;
    wall.E = in.E;
    wall.nu = in.nu;
    wall.unit = entry.outputUnit;

    const char* loading = steps->readsExternal && steps->readsInternal ? "内外圧"
                          : steps->readsExternal                       ? "外圧のみ"
                                                                       : "内圧のみ";
    source.description =
        std::string(steps->thin ? "薄肉円筒" : "厚肉円筒") + "・" + loading + "　" + Loading(wall);
    if (wall.elastic)
        source.description +=
            "、E = " + ProfileStressText(wall.E, wall.unit) + "、ν = " + SingleToText(wall.nu);

    if (steps->thin) {
        // The thin-wall result has no radius; set it beside the Lamé stress it stands for.
        try {
            const bool axial = code == 223;
            const float lame = axial ? ProfileAt(wall, wall.r1, AxialEnds::Closed).sigmaZ
                                     : ProfileAt(wall, wall.r1, AxialEnds::Open).sigmaT;
            const double thin = result->value;
            source.comparison = std::string("薄肉の式 ") +
                                (axial         ? "σz"
                                 : code == 224 ? "σ"
                                               : "σt") +
                                " = " + result->text + " " + result->unit + "、Lamé の" +
                                (axial ? " σz (両端閉鎖)" : "内面の σt") + " = " + SingleToText(lame) + " " +
                                result->unit +
                                (thin != 0 ? "、差 " + ProfilePercentText((lame - thin) / thin * 100) : "");
        } catch (const CalcFailure& failure) {
            dialogue.Tell(ErrorMessage("不条理な操作により処理が中断されました。", failure.number()));
            return std::nullopt;
        }
        return source;
    }

    ProfileMarker marker;
    marker.column = ColumnOf(code);
    if (result->atSurface)
        marker.r = SurfaceRadius(code, in);
    else if (steps->position == PositionKind::None)
        marker.r = code == 114 ? in.r2 : in.r1; // the hoop stress is σt at the surface it names
    else
        marker.r = in.r;
    marker.symbol = code % 10 == 4 ? "σ" : ProfileSymbol(marker.column);
    marker.text = result->text;
    marker.unit = result->unit;
    source.marker = marker;
    return source;
}
