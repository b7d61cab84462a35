// SPDX-License-Identifier: GPL-3.0-or-later
// The materials table: the shipped data is sane (every row has a source, S never rises with
// temperature, E lies in its family's band), interpolation is linear and never extrapolates, and
// the user table reads back what was written and names the fault of a bad row.
#include "thickness/materials.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Room-temperature bands of E (N/mm^2) by family: steels 28,000-30,000 ksi, aluminium alloys
// 10,000-11,400 ksi, copper and its alloys 16,000-18,000 ksi (Missouri S&T, "Example Properties",
// https://web.mst.edu/jthomas/classes/2211/lessons/thermal/assignment/example_properties.html), each widened
// by 2 %; titanium and its alloys 100-125 GPa. They catch a value off by a factor (MPa typed as GPa, a
// slipped digit), not a fine difference.
struct Band {
    double low, high;
};
Band BandOf(MaterialFamily family)
{
    switch (family) {
    case MaterialFamily::Steel:
        return {193053 * 0.98, 206843 * 1.02};
    case MaterialFamily::Aluminium:
        return {68948 * 0.98, 78600 * 1.02};
    case MaterialFamily::Copper:
        return {110316 * 0.98, 124106 * 1.02};
    case MaterialFamily::Titanium:
        return {100000, 125000};
    }
    return {0, 0};
}

AllowableRow Row(std::vector<std::pair<double, double>> points)
{
    AllowableRow row;
    row.material = "試験材";
    row.source = "試験";
    row.points = std::move(points);
    return row;
}

} // namespace

class TestMaterials : public QObject {
    Q_OBJECT
private slots:
    void shippedElasticRowsAreInTheirBands()
    {
        QVERIFY(ShippedElasticRows().size() >= 6);
        for (const ElasticRow& row : ShippedElasticRows()) {
            const Band band = BandOf(row.family);
            QVERIFY2(row.youngsModulus >= band.low && row.youngsModulus <= band.high, row.material.c_str());
            QVERIFY2(row.poisson > 0.2 && row.poisson < 0.4, row.material.c_str());
            QVERIFY2(row.source.size() > 20, row.material.c_str());
        }
    }

    void shippedAllowablesNeverRiseWithTemperature()
    {
        QVERIFY(!ShippedAllowableRows().empty());
        for (const AllowableRow& row : ShippedAllowableRows()) {
            QVERIFY2(row.source.find("圧力容器構造規格") != std::string::npos ||
                         row.source.find("鉄鋼材料の許容引張応力") != std::string::npos,
                     row.material.c_str());
            for (std::size_t i = 1; i < row.points.size(); ++i) {
                QVERIFY2(row.points[i].first > row.points[i - 1].first, row.material.c_str());
                QVERIFY2(row.points[i].second <= row.points[i - 1].second, row.material.c_str());
            }
        }
    }

    // Where the source gives the specified minimum tensile strength, a B 8265 row holds to a
    // quarter of it (the table rounds to whole N/mm^2: 410 / 4 = 102.5 is given as 103).
    void allowablesWithinAQuarterOfTheTensileStrength()
    {
        int checked = 0;
        for (const AllowableRow& row : ShippedAllowableRows()) {
            if (row.code != DesignCode::JisB8265 || row.tensileStrength == 0)
                continue;
            ++checked;
            for (const auto& [t, s] : row.points)
                QVERIFY2(s <= row.tensileStrength / 4 + 0.5, row.material.c_str());
        }
        QCOMPARE(checked, 2);
    }

    // The rows as the tables give them, at their first and last temperatures and where they turn.
    void shippedRowsAsTabulated_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("stress");
        QTest::newRow("SUS304 ambient") << "SUS304HP" << 40.0 << 130.0;
        QTest::newRow("SUS304L 400") << "SUS304LHP" << 400.0 << 57.0;
        QTest::newRow("SUS316 800") << "SUS316HP" << 800.0 << 8.8;
        QTest::newRow("SB410 0") << "SB410" << 0.0 << 103.0;
        QTest::newRow("SB410 325") << "SB410" << 325.0 << 103.0;
        QTest::newRow("SB410 350") << "SB410" << 350.0 << 102.0;
        QTest::newRow("SB410 550") << "SB410" << 550.0 << 17.0;
        QTest::newRow("SS400 350") << "SS400" << 350.0 << 100.0;
    }

    void shippedRowsAsTabulated()
    {
        QFETCH(QString, material);
        QFETCH(double, temperature);
        QFETCH(double, stress);
        const auto& rows = ShippedAllowableRows();
        const auto row = std::ranges::find_if(
            rows, [&](const AllowableRow& r) { return r.material.starts_with(material.toStdString()); });
        QVERIFY(row != rows.end());
        const AllowableAt at = InterpolateAllowable(*row, temperature);
        QVERIFY2(at.value, at.message.c_str());
        QCOMPARE(*at.value, stress);
    }

    void interpolation_data()
    {
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("expected"); // negative: refused
        // SUS304 plate: 130 up to 40 °C, 109 at 100 °C, 85 at 200 °C.
        QTest::newRow("lowest tabulated") << -30.0 << 130.0;
        QTest::newRow("ambient band") << 20.0 << 130.0;
        QTest::newRow("between 40 and 100") << 70.0 << 119.5;
        QTest::newRow("tabulated 200") << 200.0 << 85.0;
        QTest::newRow("between 100 and 200") << 150.0 << 97.0;
        QTest::newRow("highest tabulated") << 800.0 << 9.8;
        QTest::newRow("below the table") << -31.0 << -1.0;
        QTest::newRow("above the table") << 800.5 << -1.0;
    }

    void interpolation()
    {
        QFETCH(double, temperature);
        QFETCH(double, expected);
        const AllowableRow& sus304 = ShippedAllowableRows().front();
        QVERIFY(sus304.material.find("SUS304HP") == 0);
        const AllowableAt at = InterpolateAllowable(sus304, temperature);
        if (expected < 0) {
            QVERIFY(!at.value);
            QVERIFY(at.message.find("延ばしません") != std::string::npos);
        } else {
            QVERIFY(at.value);
            QVERIFY(std::abs(*at.value - expected) < 1e-12);
        }
    }

    void userTableRoundTrip()
    {
        UserTable table;
        AllowableRow row = Row({{40, 103}, {300, 100}});
        row.code = DesignCode::JisB8267;
        row.source = "JIS B 8267:2015 附属書B 表B.1（利用者の写し）";
        table.allowables.push_back(row);
        table.elastic.push_back({"利用者の鋼", MaterialFamily::Steel, 203000, 0.3, "社内資料 M-12"});
        const UserTableRead read = ReadUserTable(WriteUserTable(table));
        QVERIFY2(read.table, read.error.c_str());
        QCOMPARE(read.table->allowables.size(), 1u);
        QCOMPARE(read.table->allowables[0].points, row.points);
        QVERIFY(read.table->allowables[0].code == DesignCode::JisB8267);
        QVERIFY(read.table->allowables[0].user);
        QCOMPARE(read.table->allowables[0].source, row.source);
        QCOMPARE(read.table->elastic[0].youngsModulus, 203000.0);
    }

    void userTableFaults_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << "{"
                                  << "JSON として読めません";
        QTest::newRow("no format") << "{}"
                                   << "\"format\": 1 がありません";
        const QString head = R"({"format": 1, "allowables": [{"material": "X", "code": "jis8265", )";
        QTest::newRow("no source") << head + R"("source": "", "points": [[40, 100]]}]})"
                                   << "allowables の 1 行目: 出典がありません";
        QTest::newRow("rising stress")
            << head + R"("source": "s", "points": [[40, 100], [100, 120]]}]})"
            << "allowables の 1 行目: 許容引張応力が温度とともに増えています（40 ℃ から 100 ℃）";
        QTest::newRow("falling temperature") << head + R"("source": "s", "points": [[100, 100], [40, 90]]}]})"
                                             << "allowables の 1 行目: 温度は昇順に並べてください";
        QTest::newRow("unknown code")
            << R"({"format": 1, "allowables": [{"material": "X", "code": "en13445", "source": "s", "points": [[40, 1]]}]})"
            << "allowables の 1 行目: code は asme、jis8265、jis8267 のどれかです";
        QTest::newRow("zero stress") << head + R"("source": "s", "points": [[40, 0]]}]})"
                                     << "allowables の 1 行目: 許容引張応力は正の有限の値です";
    }

    void userTableFaults()
    {
        QFETCH(QString, json);
        QFETCH(QString, error);
        const UserTableRead read = ReadUserTable(json.toStdString());
        QVERIFY(!read.table);
        QCOMPARE(QString::fromStdString(read.error), error);
    }
};

QTEST_APPLESS_MAIN(TestMaterials)
#include "tst_materials.moc"
