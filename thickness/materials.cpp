// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/materials.h"

#include "common/number_text.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The regulation's table of allowable tensile stress for austenitic stainless plate, as the
// Ministry of Health, Labour and Welfare publishes the current text of 圧力容器構造規格.
constexpr const char* kRegulationStainless =
    "圧力容器構造規格（平成15年厚生労働省告示第196号）第3条第2項の表（ステンレス鋼鋼材の許容引張応力）、"
    "厚生労働省 法令等データベース掲載の現行版（https://www.mhlw.go.jp/web/t_doc?dataId=74058000&dataType=0&"
    "pageNo=2）";

// The table of allowable tensile stress of steels with the specified minimum tensile strength of
// each, in the format of JIS B 8265's annex (P number, group, external pressure chart), as the
// Japan Industrial Safety and Health Association's information centre publishes it among the
// notices of the pressure-vessel regulation. The page names no edition.
constexpr const char* kSteelTable =
    "別表（鉄鋼材料の許容引張応力）(1/4)、安全衛生情報センター 法令・通達 hor1-44-21-1-158"
    "（https://193734.zjd4htdsz.asia/horei/hor1-44/hor1-44-21-1-158.html で閲覧した写し）。版の記載なし";

// That table's temperatures from 0 °C (the first it gives for these steels) to 550 °C.
std::vector<std::pair<double, double>> SteelTablePoints(std::initializer_list<double> values)
{
    constexpr double kTemperatures[] = {0,   40,  75,  100, 125, 150, 175, 200, 225, 250, 275,
                                        300, 325, 350, 375, 400, 425, 450, 475, 500, 525, 550};
    std::vector<std::pair<double, double>> points;
    std::size_t i = 0;
    for (const double value : values)
        points.emplace_back(kTemperatures[i++], value);
    return points;
}

// The temperatures of that table: −30 to 40 °C share one value, then every 100 °C to 800 °C.
std::vector<std::pair<double, double>> RegulationPoints(std::initializer_list<double> values)
{
    constexpr double kTemperatures[] = {-30, 40, 100, 200, 300, 400, 500, 600, 700, 800};
    std::vector<std::pair<double, double>> points;
    std::size_t i = 0;
    for (const double value : values) {
        if (i == 0)
            points.emplace_back(kTemperatures[i++], value);
        points.emplace_back(kTemperatures[i++], value);
    }
    return points;
}

std::string Num(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::optional<MaterialFamily> FamilyOfName(std::string_view name)
{
    for (int i = 0; i <= static_cast<int>(MaterialFamily::Titanium); ++i)
        if (name == MaterialFamilyName(static_cast<MaterialFamily>(i)))
            return static_cast<MaterialFamily>(i);
    return std::nullopt;
}

bool Finite(const nlohmann::json& value)
{
    return value.is_number() && std::isfinite(value.get<double>());
}

// The fault of a table row, or empty.
std::string RowFault(const AllowableRow& row)
{
    if (row.material.empty())
        return "材料名がありません";
    if (row.source.empty())
        return "出典がありません";
    if (row.points.empty())
        return "温度と許容引張応力の組がありません";
    for (std::size_t i = 0; i < row.points.size(); ++i) {
        const auto& [t, s] = row.points[i];
        if (!std::isfinite(t) || !std::isfinite(s) || !(s > 0))
            return "許容引張応力は正の有限の値です";
        if (i > 0 && !(t > row.points[i - 1].first))
            return "温度は昇順に並べてください";
        if (i > 0 && s > row.points[i - 1].second)
            return "許容引張応力が温度とともに増えています（" + Num(row.points[i - 1].first) + " ℃ から " +
                   Num(t) + " ℃）";
    }
    return {};
}

} // namespace

const char* MaterialFamilyName(MaterialFamily family)
{
    switch (family) {
    case MaterialFamily::Steel:
        return "steel";
    case MaterialFamily::Aluminium:
        return "aluminium";
    case MaterialFamily::Copper:
        return "copper";
    case MaterialFamily::Titanium:
        return "titanium";
    }
    return "";
}

const std::vector<ElasticRow>& ShippedElasticRows()
{
    static const std::vector<ElasticRow> rows{
        {"炭素鋼（一般、0.2% C 熱間圧延）", MaterialFamily::Steel, 207000, 0.32,
         "Triton College, Strength of Materials, \"Material Constants\" (Steel, .2% C hot-rolled: 30,000 "
         "ksi, "
         "207 GPa, ν .32), https://academics.triton.edu/faculty/fheitzman/strengthofmaterials.html"},
        {"SUS304", MaterialFamily::Steel, 193000, 0.3,
         "ステンレス協会 FAQ Q7 表1（SUS304 弾性係数 193 kN/mm^2、ポアソン比は普通鋼とほぼ同じ 0.3 程度）、"
         "https://jssa.gr.jp/contents/faq-article/q7"},
        {"SUS316", MaterialFamily::Steel, 193000, 0.3,
         "E: 広杉計器 技術資料 ステンレス鋼の物理的性質（SUS316 縦弾性係数 193 ×10^3 MPa、代表値）、"
         "http://www.hirosugi.jp/technical/material/U.html; ν: ステンレス協会 FAQ Q7（ステンレスのポアソン比 "
         "0.3 "
         "程度）、https://jssa.gr.jp/contents/faq-article/q7"},
        {"アルミニウム合金 6061-T6", MaterialFamily::Aluminium, 72000, 0.33,
         "Triton College, Strength of Materials, \"Material Constants\" (Aluminum alloys 6061-T6: 10,400 "
         "ksi, "
         "72 GPa, ν 0.33), https://academics.triton.edu/faculty/fheitzman/strengthofmaterials.html"},
        {"銅（冷間引抜）", MaterialFamily::Copper, 117000, 0.35,
         "Triton College, Strength of Materials, \"Material Constants\" (Copper, cold-drawn: 17,000 ksi, 117 "
         "GPa, "
         "ν .35), https://academics.triton.edu/faculty/fheitzman/strengthofmaterials.html"},
        {"チタン", MaterialFamily::Titanium, 120000, 0.361,
         "N. E. Dowling, Mechanical Behavior of Materials, Table 5.2 \"Elastic Constants for Various "
         "Materials at "
         "Ambient Temperature\" (Titanium: 120 GPa, ν 0.361)"},
    };
    return rows;
}

const std::vector<AllowableRow>& ShippedAllowableRows()
{
    static const std::vector<AllowableRow> rows{
        {"SUS304HP / SUS304CP（板）", DesignCode::JisB8265, PlateClass::HighAlloyNonFerrous,
         RegulationPoints({130, 109, 85, 75, 72, 68, 55, 25, 9.8}), kRegulationStainless, false},
        {"SUS304LHP / SUS304LCP（板）", DesignCode::JisB8265, PlateClass::HighAlloyNonFerrous,
         RegulationPoints({121, 104, 76, 63, 57}), kRegulationStainless, false},
        {"SUS316HP / SUS316CP（板）", DesignCode::JisB8265, PlateClass::HighAlloyNonFerrous,
         RegulationPoints({130, 110, 94, 83, 75, 71, 64, 29, 8.8}), kRegulationStainless, false},
        {"SB410（JIS G 3103）", DesignCode::JisB8265, PlateClass::CarbonLowAlloy,
         SteelTablePoints({103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103,
                           103, 103, 102, 98,  89,  75,  62,  46,  32,  22,  17}),
         kSteelTable, false, 410},
        {"SS400（JIS G 3101）", DesignCode::JisB8265, PlateClass::CarbonLowAlloy,
         SteelTablePoints({100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
         kSteelTable, false, 400},
    };
    return rows;
}

AllowableAt InterpolateAllowable(const AllowableRow& row, double temperature)
{
    AllowableAt out;
    if (row.points.empty() || !std::isfinite(temperature)) {
        out.message = "温度の値が不適切です。";
        return out;
    }
    const double low = row.points.front().first, high = row.points.back().first;
    if (temperature < low || temperature > high) {
        out.message = row.material + " の許容引張応力は " + Num(low) + " ℃ から " + Num(high) +
                      " ℃ までです。表の外へは延ばしません（" + Num(temperature) + " ℃）。";
        return out;
    }
    for (std::size_t i = 1; i < row.points.size(); ++i) {
        const auto [t0, s0] = row.points[i - 1];
        const auto [t1, s1] = row.points[i];
        if (temperature <= t1) {
            out.value = s0 + (s1 - s0) * (temperature - t0) / (t1 - t0);
            return out;
        }
    }
    out.value = row.points.front().second; // a single tabulated temperature
    return out;
}

AllowableLookup AllowableAtTyped(const AllowableRow& row, const std::string& temperature)
{
    if (!IsNumber(temperature))
        return {std::nullopt,
                OperationMessage("設計温度 の値が数値ではありません。", MessageIcon::Exclamation)};
    AllowableAt at = InterpolateAllowable(row, TextToDouble(temperature));
    if (!at.value)
        return {std::nullopt, Notice(std::move(at.message))};
    return {at.value, {}};
}

UserTableRead ReadUserTable(std::string_view text)
{
    UserTableRead out;
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        out.error = "JSON として読めません";
        return out;
    }
    if (!json.contains("format") || json["format"] != 1) {
        out.error = "\"format\": 1 がありません";
        return out;
    }
    UserTable table;
    const auto rows = [&json](const char* key) {
        return json.contains(key) && json[key].is_array() ? json[key] : nlohmann::json::array();
    };
    int index = 0;
    for (const nlohmann::json& item : rows("allowables")) {
        ++index;
        const std::string where = "allowables の " + std::to_string(index) + " 行目: ";
        AllowableRow row;
        row.user = true;
        if (!item.is_object() || !item.value("material", nlohmann::json()).is_string() ||
            !item.value("source", nlohmann::json()).is_string() ||
            !item.value("code", nlohmann::json()).is_string()) {
            out.error = where + "material、code、source は文字列です";
            return out;
        }
        row.material = item["material"].get<std::string>();
        row.source = item["source"].get<std::string>();
        const std::optional<DesignCode> code = DesignCodeOfName(item["code"].get<std::string>());
        if (!code) {
            out.error = where + "code は asme、jis8265、jis8267 のどれかです";
            return out;
        }
        row.code = *code;
        row.plateClass = item.value("plate_class", std::string("carbon")) == "high-alloy"
                             ? PlateClass::HighAlloyNonFerrous
                             : PlateClass::CarbonLowAlloy;
        if (!item.contains("points") || !item["points"].is_array()) {
            out.error = where + "points は [温度, 許容引張応力] の配列です";
            return out;
        }
        for (const nlohmann::json& point : item["points"]) {
            if (!point.is_array() || point.size() != 2 || !Finite(point[0]) || !Finite(point[1])) {
                out.error = where + "points は [温度, 許容引張応力] の配列です";
                return out;
            }
            row.points.emplace_back(point[0].get<double>(), point[1].get<double>());
        }
        if (const std::string fault = RowFault(row); !fault.empty()) {
            out.error = where + fault;
            return out;
        }
        table.allowables.push_back(std::move(row));
    }
    index = 0;
    for (const nlohmann::json& item : rows("elastic")) {
        ++index;
        const std::string where = "elastic の " + std::to_string(index) + " 行目: ";
        if (!item.is_object() || !item.value("material", nlohmann::json()).is_string() ||
            !item.value("source", nlohmann::json()).is_string() ||
            !item.value("family", nlohmann::json()).is_string() ||
            !Finite(item.value("E", nlohmann::json())) || !Finite(item.value("nu", nlohmann::json()))) {
            out.error = where + "material、family、source は文字列、E と nu は数値です";
            return out;
        }
        ElasticRow row;
        row.material = item["material"].get<std::string>();
        row.source = item["source"].get<std::string>();
        const std::optional<MaterialFamily> family = FamilyOfName(item["family"].get<std::string>());
        row.youngsModulus = item["E"].get<double>();
        row.poisson = item["nu"].get<double>();
        if (!family || row.material.empty() || row.source.empty() || !(row.youngsModulus > 0) ||
            !(row.poisson > 0 && row.poisson < 0.5)) {
            out.error =
                where + "family は steel、aluminium、copper、titanium、出典は必須、E > 0、0 < nu < 0.5 です";
            return out;
        }
        row.family = *family;
        table.elastic.push_back(std::move(row));
    }
    out.table = std::move(table);
    return out;
}

std::string WriteUserTable(const UserTable& table)
{
    nlohmann::json json{
        {"format", 1}, {"allowables", nlohmann::json::array()}, {"elastic", nlohmann::json::array()}};
    for (const AllowableRow& row : table.allowables) {
        nlohmann::json points = nlohmann::json::array();
        for (const auto& [t, s] : row.points)
            points.push_back({t, s});
        json["allowables"].push_back(
            {{"material", row.material},
             {"code", DesignCodeName(row.code)},
             {"plate_class", row.plateClass == PlateClass::HighAlloyNonFerrous ? "high-alloy" : "carbon"},
             {"points", points},
             {"source", row.source}});
    }
    for (const ElasticRow& row : table.elastic)
        json["elastic"].push_back({{"material", row.material},
                                   {"family", MaterialFamilyName(row.family)},
                                   {"E", row.youngsModulus},
                                   {"nu", row.poisson},
                                   {"source", row.source}});
    return json.dump(2) + "\n";
}

const char* const kJointEfficiencySource = "溶接継手の効率の表（安全衛生情報センター掲載、https://"
                                           "www.jaish.gr.jp/horei/hor1-10/hor1-10-4-1h3-1.html）";

const std::vector<JointEfficiencyRow>& JointEfficiencyRows()
{
    static const std::vector<JointEfficiencyRow> rows = [] {
        struct Joint {
            const char* name;
            std::vector<double> byExamination; // full, partial, spot, none; one value: none only
        };
        const Joint joints[] = {
            {"突合せ両側溶接継手（裏当てが残らない片側を含む）", {1.00, 0.95, 0.85, 0.70}},
            {"突合せ片側溶接継手（裏当てが残るもの）", {0.90, 0.85, 0.80, 0.65}},
            {"前二号以外の突合せ片側溶接継手", {0.60}},
            {"両側全厚すみ肉重ね溶接継手", {0.55}},
            {"プラグ溶接を行う片側全厚すみ肉重ね溶接継手", {0.50}},
            {"プラグ溶接を行わない片側全厚すみ肉重ね溶接継手", {0.45}},
        };
        const char* examinations[] = {"全線放射線検査", "部分放射線検査", "スポット放射線検査",
                                      "放射線検査なし"};
        std::vector<JointEfficiencyRow> out;
        for (const Joint& joint : joints) {
            if (joint.byExamination.size() == 1) {
                out.push_back({joint.name, examinations[3], joint.byExamination[0]});
                continue;
            }
            for (std::size_t i = 0; i < joint.byExamination.size(); ++i)
                out.push_back({joint.name, examinations[i], joint.byExamination[i]});
        }
        return out;
    }();
    return rows;
}

std::string UserMaterialsPath()
{
    // The XDG base directories: a relative $XDG_DATA_HOME is to be ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string folder;
    if (data && data[0] == '/')
        folder = data;
    else if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        folder = std::string(home) + "/.local/share";
    else
        return std::string();
    return folder + "/" + kUserDataFolderName + "/" + kUserMaterialsFileName;
}

MaterialsTable LoadMaterialsTable(const std::string& userPath)
{
    MaterialsTable table{ShippedAllowableRows(), ShippedElasticRows(), {}};
    if (userPath.empty())
        return table;
    std::ifstream file(userPath, std::ios::binary);
    if (!file) {
        if (errno == ENOENT) // no table of the user's own: the shipped rows alone
            return table;
        table.error = userPath + " を開けません: " + std::strerror(errno);
        return table;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        table.error = userPath + " を開けません: " + std::strerror(errno);
        return table;
    }
    const UserTableRead read = ReadUserTable(text);
    if (!read.table) {
        table.error = userPath + " を使えません: " + read.error;
        return table;
    }
    table.allowables.insert(table.allowables.end(), read.table->allowables.begin(),
                            read.table->allowables.end());
    table.elastic.insert(table.elastic.end(), read.table->elastic.begin(), read.table->elastic.end());
    return table;
}

MaterialsTable LoadMaterialsTable()
{
    return LoadMaterialsTable(UserMaterialsPath());
}
