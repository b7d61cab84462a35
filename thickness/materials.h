// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The materials table of 規格による板厚 and the calculators: room-temperature elastic constants,
// and allowable tensile stress against temperature, each row with its source. The shipped rows are
// only values that a public source gives (named in the row); values of the ASME and JIS standards
// themselves are not shipped: the user enters them, with their source, in the user table (JSON in
// the user's data folder). Allowable stresses are read by linear interpolation between tabulated
// temperatures and never extrapolated.
#include "thickness/code_thickness.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class MaterialFamily : int { Steel = 0, Aluminium = 1, Copper = 2, Titanium = 3 };

struct ElasticRow {
    std::string material;
    MaterialFamily family = MaterialFamily::Steel;
    double youngsModulus = 0; // N/mm^2, room temperature
    double poisson = 0;
    std::string source;
};

struct AllowableRow {
    std::string material;
    DesignCode code = DesignCode::JisB8265; // the standard whose column the row belongs to
    PlateClass plateClass = PlateClass::CarbonLowAlloy;
    std::vector<std::pair<double, double>> points; // (°C, N/mm^2), temperatures rising
    std::string source;                            // table and edition
    bool user = false;                             // from the user table
    double tensileStrength = 0; // N/mm^2, the specified minimum where the source gives it; else 0
};

const std::vector<ElasticRow>& ShippedElasticRows();
const std::vector<AllowableRow>& ShippedAllowableRows();

// The allowable stress at a temperature, or the message why there is none (outside the table:
// never extrapolated).
struct AllowableAt {
    std::optional<double> value; // N/mm^2
    std::string message;
};
AllowableAt InterpolateAllowable(const AllowableRow& row, double temperature);
// The same for a temperature as typed: text that is no number is refused as an operation message
// (the design temperature is the only temperature typed), a value outside the table as a notice.
struct AllowableLookup {
    std::optional<double> value; // N/mm^2
    Message refusal;             // when there is no value
};
AllowableLookup AllowableAtTyped(const AllowableRow& row, const std::string& temperature);

// The user table: {"format": 1, "allowables": [...], "elastic": [...]}. Reading checks every row
// (a source text, finite positive values, rising temperatures, a stress that never rises) and
// names the first fault.
struct UserTable {
    std::vector<AllowableRow> allowables;
    std::vector<ElasticRow> elastic;
};
struct UserTableRead {
    std::optional<UserTable> table;
    std::string error;
};
UserTableRead ReadUserTable(std::string_view json);
std::string WriteUserTable(const UserTable& table);
inline constexpr const char* kUserMaterialsFileName = "materials.json";
// The program's own data folder under the user's ($XDG_DATA_HOME, else ~/.local/share), as the
// desktop program names itself there.
inline constexpr const char* kUserDataFolderName = "org.tesvali.Tesvali";

// Where the user's table is, for the windows and tesvali-calc alike: materials.json in the
// program's data folder; empty when there is no home to put it in.
std::string UserMaterialsPath();

// The materials table as every front end offers it: the shipped rows, then the user's rows from
// the file at userPath (none when it is empty or missing). A user file that cannot be used is
// named in `error`, and its rows are left out.
struct MaterialsTable {
    std::vector<AllowableRow> allowables;
    std::vector<ElasticRow> elastic;
    std::string error;
};
MaterialsTable LoadMaterialsTable(const std::string& userPath);
// The table with the user's file at UserMaterialsPath().
MaterialsTable LoadMaterialsTable();

const char* MaterialFamilyName(MaterialFamily family);

// The weld joint efficiencies of the Japanese pressure-vessel regulation, per joint and extent of
// radiography, for the η picker (the user may type another value).
struct JointEfficiencyRow {
    std::string joint;       // the kind of joint
    std::string examination; // the extent of radiography
    double efficiency = 0;
};
const std::vector<JointEfficiencyRow>& JointEfficiencyRows();
extern const char* const kJointEfficiencySource; // "steel", "aluminium", "copper", "titanium"
