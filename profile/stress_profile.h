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

// The axial assumption. The displacement formulas assume open ends, so u never depends on it.
enum class AxialEnds {
    Open,   // σz = 0
    Closed, // σz = (p1 r1² − p2 r2²) / (r2² − r1²)
};

inline constexpr int kProfileRadiiDefault = 11;
inline constexpr int kProfileRadiiMin = 2;
inline constexpr int kProfileRadiiMax = 1001;

// The wall as the formulas read it: pressures and E in kgf/mm^2, lengths in mm.
struct ProfileWall {
    float p1 = 0, p2 = 0;
    float r1 = 0, r2 = 0;
    bool elastic = false; // E and ν were read, so u can be given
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

struct ProfileSource {
    ProfileWall wall;
    std::string description;             // the cylinder and its loading, one line
    std::optional<ProfileMarker> marker; // where the calculation gave its value
    std::optional<float> target;         // the stress the wall was designed for, in the wall's unit
    std::string comparison;              // how the Lamé σt at the bore compares; may be empty
};

// The point at one radius, and the table at n evenly spaced radii from r1 to r2 (both ends
// exact; n is held within 2 ... 1001). Throw CalcFailure like every formula.
ProfilePoint ProfileAt(const ProfileWall& wall, float r, AxialEnds ends);
std::vector<float> ProfileRadii(float r1, float r2, int n);
std::vector<ProfilePoint> ProfileTable(const ProfileWall& wall, int n, AxialEnds ends);

float ProfileValue(const ProfilePoint& point, ProfileColumn column);
// "σr", "σt", ..., "ミーゼス", "トレスカ", "u", and the column heading with its unit: "σr (N/mm^2)".
std::string ProfileSymbol(ProfileColumn column);
std::string ProfileHeading(ProfileColumn column, PressureUnit unit);
// The cell text: the system's text of a single-precision number; "-" for u without E and ν.
std::string ProfileCell(const ProfilePoint& point, ProfileColumn column, const ProfileWall& wall);

// The largest |σt|, von Mises and Tresca stress of a table and the rows where they occur.
struct ProfileSummary {
    int maxSigmaT = 0, maxMises = 0, maxTresca = 0; // row indices
};
ProfileSummary Summarise(const std::vector<ProfilePoint>& table);
std::string SummaryText(const std::vector<ProfilePoint>& table, const ProfileWall& wall);
std::string AxialEndsText(AxialEnds ends);
// A stress given in kgf/mm^2 as the wall's unit shows it ("12.5 N/mm^2"), and a difference in
// percent ("+1.25 %"): the words every source's description and comparison use.
std::string ProfileStressText(float kgf, PressureUnit unit);
std::string ProfilePercentText(double value);

// The table as text: tab-separated for the clipboard, CSV for a file; both with a header row.
std::string ProfileTsv(const std::vector<ProfilePoint>& table, const ProfileWall& wall);
std::string ProfileCsv(const std::vector<ProfilePoint>& table, const ProfileWall& wall);

// The parts a thickness result adds: the designed wall with its pressure, and the statement.
// Thick mode: how far the Lamé σt at the bore lies from the design stress; thin mode: how far it
// lies from the thin-wall formula p1 r1 / t, as a percentage. Throws CalcFailure.
struct DesignedWall {
    bool thin = false;       // the thin-wall mode designed it
    float innerDiameter = 0; // mm, as the result shows
    float outerDiameter = 0; // mm
    float thickness = 0;     // mm
    float pressure = 0;      // kgf/mm^2
    bool externalPressure = false;
    float stress = 0; // the design stress, kgf/mm^2
    PressureUnit unit = PressureUnit::NPerMm2;
};
ProfileSource DesignedWallSource(const DesignedWall& designed);
