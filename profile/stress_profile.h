// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole stress state across the wall of a thick-walled cylinder: σr, σt, σz, τr, the von
// Mises and Tresca equivalent stresses and the radial displacement u, from the bore r1 to the
// outer surface r2, by the Lamé formulas with both pressures at once (a single-pressure case is
// the same formula with the other pressure zero). The stress calculator's "Ans" and the
// thickness calculator's result are the two sources; each source runs the calculation first,
// with its checks and messages, and the profile then reads what the run read.
#include "common/dialogue.h"
#include "common/units.h"

#include <optional>
#include <string>
#include <vector>

// The axial assumption; σz, u and the equivalent stresses follow it.
enum class AxialEnds {
    Open,        // σz = 0 (generalised plane stress): the calculator's own displacement formulas
    Closed,      // end caps: σz = (p1 r1² − p2 r2²) / (r2² − r1²)
    PlaneStrain, // εz = 0: σz = ν (σr + σt)
};
inline constexpr int kAxialEndsCount = 3;

inline constexpr int kProfileRadiiDefault = 11;
inline constexpr int kProfileRadiiMin = 2;
inline constexpr int kProfileRadiiMax = 1001;

// The wall as the formulas read it: pressures and E in kgf/mm^2, lengths in mm.
struct ProfileWall {
    float p1 = 0, p2 = 0;
    float r1 = 0, r2 = 0;
    bool elastic = false; // E and ν were read, so u and the plane-strain σz can be given
    float E = 0, nu = 0;
    PressureUnit unit = PressureUnit::NPerMm2; // the unit the stresses are shown in
};

// One radius. Stresses in the wall's unit, r and u in mm; u is 0 without an elastic wall.
struct ProfilePoint {
    float r = 0;
    float sigmaR = 0, sigmaT = 0, sigmaZ = 0, tauR = 0, vonMises = 0, tresca = 0;
    float u = 0;
};

// The columns of the table, in order.
enum ProfileColumn : int {
    kColR,
    kColSigmaR,
    kColSigmaT,
    kColSigmaZ,
    kColTauR,
    kColMises,
    kColTresca,
    kColU
};
inline constexpr int kProfileColumnCount = 8;

// The value "Ans" showed, with the radius it belongs to and the column it is read from.
struct ProfileMarker {
    float r = 0;
    ProfileColumn column = kColSigmaT;
    std::string symbol; // "σt"
    std::string text;   // the value exactly as "Ans" showed it
    std::string unit;   // "N/mm^2", "mm"
};

// The parts a thickness result adds: the designed wall with its pressure and the stress it was
// designed for.
enum class DesignedKind { Thick, ThinHoop, ThinCircumferential, ThinAxial, ThinAllowable };
struct DesignedWall {
    DesignedKind kind = DesignedKind::Thick;
    float innerDiameter = 0; // mm, as the result shows
    float outerDiameter = 0; // mm
    float thickness = 0;     // mm
    float pressure = 0;      // kgf/mm^2
    bool externalPressure = false;
    float stress = 0; // the design stress, kgf/mm^2
    // The design stress as typed, in its box's unit (the wall's), when known: the figure the
    // comparison names, rather than its value in kgf/mm^2 converted back.
    std::optional<float> typedStress;
    float jointEfficiency = 0, corrosionAllowance = 0; // σa only; c in mm
    PressureUnit unit = PressureUnit::NPerMm2;
};

// A thin-walled result of the stress calculator: the value of the thin formula.
struct ThinResult {
    bool axial = false;     // σz, which stands for the closed-end σz; else σ or σt at the bore
    std::string symbol;     // "σt", "σz", "σ"
    std::string text, unit; // as "Ans" showed them
    float value = 0;        // in the output unit
};

struct ProfileSource {
    ProfileWall wall;
    std::string description;             // the case and its inputs as typed, one line
    std::optional<ProfileMarker> marker; // where the calculation gave its value
    std::optional<float> target;         // the stress the wall was designed for, in the wall's unit
    std::optional<DesignedWall> design;  // a thickness result
    std::optional<ThinResult> thin;      // a thin-walled stress result
};

// Whether the wall's inputs allow the assumption: plane strain needs ν.
bool AxialEndsAvailable(const ProfileWall& wall, AxialEnds ends);

// The point at one radius, and the table at n evenly spaced radii from r1 to r2 (both ends
// exact; n is held within 2 ... 1001). Throw CalcFailure like every formula.
ProfilePoint ProfileAt(const ProfileWall& wall, float r, AxialEnds ends);
std::vector<float> ProfileRadii(float r1, float r2, int n);
std::vector<ProfilePoint> ProfileTable(const ProfileWall& wall, int n, AxialEnds ends);

float ProfileValue(const ProfilePoint& point, ProfileColumn column);
// "σr", "σt", ..., "ミーゼス", "トレスカ", "u", and the column heading with its unit and, for the
// columns that follow it, the axial assumption: "σr (N/mm^2)", "σz (N/mm^2, 両端閉鎖)".
std::string ProfileSymbol(ProfileColumn column);
std::string ProfileHeading(ProfileColumn column, PressureUnit unit, AxialEnds ends);
bool FollowsAxialEnds(ProfileColumn column);
// The cell text: the system's text of a single-precision number; "-" for u without E and ν.
std::string ProfileCell(const ProfilePoint& point, ProfileColumn column, const ProfileWall& wall);

// The largest |σt|, von Mises, Tresca stress and shear (Tresca / 2) of a table and the rows
// where they occur.
struct ProfileSummary {
    int maxSigmaT = 0, maxMises = 0, maxTresca = 0; // row indices; the largest shear is at maxTresca
};
ProfileSummary Summarise(const std::vector<ProfilePoint>& table);
std::string SummaryText(const std::vector<ProfilePoint>& table, const ProfileWall& wall);
// The assumption in words ("両端閉鎖"), and the sentence the window shows under its choice.
std::string AxialEndsName(AxialEnds ends);
std::string AxialEndsText(AxialEnds ends);

// A stress given in kgf/mm^2 as the wall's unit shows it ("12.5 N/mm^2").
std::string ProfileStressText(float kgf, PressureUnit unit);

// The case in one line, as every exported file states it: the description (case and inputs as
// typed), the unit of the stresses and the axial assumption.
std::string ProfileTitle(const ProfileSource& source, AxialEnds ends);

// The table as text: tab-separated for the clipboard, CSV for a file; both with one header row,
// whose first heading carries the title, so that a reader of the file (pandas.read_csv as it is)
// finds the case beside the numbers.
std::string ProfileTsv(const std::vector<ProfilePoint>& table, const ProfileSource& source, AxialEnds ends);
std::string ProfileCsv(const std::vector<ProfilePoint>& table, const ProfileSource& source, AxialEnds ends);

// How the wall compares with what it was designed for or with the thin formula; empty when there
// is nothing to compare. Thick design: σt where the design stress is defined (it matches by
// construction), the bore's σt under external pressure, and the bore's von Mises and Tresca
// stresses under the assumption; thin design per kind; a thin stress result against Lamé.
// Percentages are the difference over the size of the reference. Throws CalcFailure.
std::string ProfileComparison(const ProfileSource& source, AxialEnds ends);

ProfileSource DesignedWallSource(const DesignedWall& designed, std::string description);
