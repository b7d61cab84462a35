// SPDX-License-Identifier: GPL-3.0-or-later
// The stress profile across the wall: the same run as "Ans" before anything is read, the value
// at the marker as "Ans" shows it, and every listed radius by the stress formulas.
#include "common/checked.h"
#include "common/number_text.h"
#include "core_test_support.h"
#include "profile/stress_profile.h"
#include "stress/stress_cases.h"
#include "stress/stress_profile_source.h"
#include "stress/stress_run.h"
#include "support/scripted_dialogue.h"
#include "thickness/thickness_profile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <deque>

Q_DECLARE_METATYPE(StressEntry)
Q_DECLARE_METATYPE(ThicknessEntry)
Q_DECLARE_METATYPE(PressureUnit)
Q_DECLARE_METATYPE(ProfileWall)

namespace {

// A thick case with every box filled, as radii, all inputs in kgf/mm^2.
StressEntry ThickEntry(int code, bool linked, const char* position, PressureUnit output)
{
    StressEntry entry;
    entry.caseCode = float(code);
    entry.positionLinked = linked;
    entry.diameters = {false, false, false};
    entry.captions = StressRowCaptions(entry.diameters);
    entry.texts = {"3.9", "7.3", "61.3", "37.7", position, "20500", "0.27"};
    entry.externalPressureUnit = PressureUnit::KgfPerMm2;
    entry.internalPressureUnit = PressureUnit::KgfPerMm2;
    entry.youngsModulusUnit = PressureUnit::KgfPerMm2;
    entry.outputUnit = output;
    return entry;
}

const int kThickCodes[] = {111, 112, 114, 115, 116, 121, 122, 124, 125, 126, 131, 132, 135, 136};

bool SinglePressure(int code)
{
    return CaseOf(code).position == PositionKind::SinglePressure;
}

QByteArray Cell(const ProfilePoint& point, ProfileColumn column, const ProfileWall& wall)
{
    return QByteArray::fromStdString(ProfileCell(point, column, wall));
}

ProfileWall OddWall(bool elastic)
{
    ProfileWall wall;
    wall.p1 = 7.3f;
    wall.p2 = 3.9f;
    wall.r1 = 37.7f;
    wall.r2 = 61.3f;
    wall.elastic = elastic;
    wall.E = 20500;
    wall.nu = 0.27f;
    wall.unit = PressureUnit::KgfPerMm2;
    return wall;
}

ThicknessEntry ThickDesign(const char* size, bool external)
{
    ThicknessEntry entry;
    entry.mode = ThicknessMode::Thick;
    entry.texts[kThickSizeBox] = size;
    entry.texts[kThickPressureBox] = "10";
    entry.texts[kThickStressBox] = "30";
    entry.externalPressure = external;
    entry.thickPressureUnit = PressureUnit::KgfPerMm2;
    entry.thickStressUnit = PressureUnit::KgfPerMm2;
    return entry;
}

ThicknessEntry ThinDesign(ThinStressKind kind)
{
    ThicknessEntry entry;
    entry.mode = ThicknessMode::Thin;
    entry.texts[kThinSizeBox] = "1000";
    entry.texts[kThinPressureBox] = "1";
    entry.texts[kThinStressBox] = "10";
    entry.texts[kJointEfficiencyBox] = "0.8";
    entry.texts[kCorrosionAllowanceBox] = "1";
    entry.kind = kind;
    entry.thinPressureUnit = PressureUnit::KgfPerMm2;
    entry.thinStressUnit = PressureUnit::KgfPerMm2;
    return entry;
}

} // namespace

class TestStressProfile : public QObject {
    Q_OBJECT
private slots:
    void markerIsWhatAnsShows_data();
    void markerIsWhatAnsShows();
    void refusalsAreThoseOfAns_data();
    void refusalsAreThoseOfAns();
    void tableFollowsTheFormulas_data();
    void tableFollowsTheFormulas();
    void axialAssumption_data();
    void axialAssumption();
    void publishedPlaneStrainDisplacement_data();
    void publishedPlaneStrainDisplacement();
    void radii();
    void summaryFindsTheLargestValues();
    void tableAsText();
    void filesReadByPandas();
    void descriptionShowsInputsAsTyped();
    void designedWall_data();
    void designedWall();
    void designedWallRefusalsAreThoseOfAns();
    void thinCaseIsComparedWithLame();
};

// For every thick code, at a typed position, at the linked surface and at r = r2 confirmed, in
// every output unit: the run's value shown, and the profile's own curve there, digit for digit.
void TestStressProfile::markerIsWhatAnsShows_data()
{
    QTest::addColumn<StressEntry>("entry");
    QTest::addColumn<float>("radius");
    const struct {
        PressureUnit unit;
        const char* name;
    } units[] = {{PressureUnit::KgfPerMm2, "kgf"},
                 {PressureUnit::NPerMm2, "N"},
                 {PressureUnit::Psi, "psi"},
                 {PressureUnit::Pa, "Pa"}};
    for (int code : kThickCodes) {
        for (const auto& unit : units) {
            const bool both = CaseOf(code).loading == StressLoading::Both;
            QTest::addRow("%d typed r, %s", code, unit.name)
                << ThickEntry(code, false, "45.1", unit.unit)
                << (CaseOf(code).position == PositionKind::None ? 0.f : 45.1f);
            if (SinglePressure(code)) {
                QTest::addRow("%d linked, %s", code, unit.name)
                    << ThickEntry(code, true, "", unit.unit) << 0.f;
                QTest::addRow("%d r = r2 confirmed, %s", code, unit.name)
                    << ThickEntry(code, false, "61.3", unit.unit) << 0.f;
            }
            if (both) {
                QTest::addRow("%d at r1, %s", code, unit.name)
                    << ThickEntry(code, false, "37.7", unit.unit) << 37.7f;
                QTest::addRow("%d at r2, %s", code, unit.name)
                    << ThickEntry(code, false, "61.3", unit.unit) << 61.3f;
            }
        }
    }
    // The worked example of the formulas, with diameters and Pa inputs.
    StressEntry worked = ThickEntry(132, false, "150", PressureUnit::NPerMm2);
    worked.diameters = {true, true, true};
    worked.captions = StressRowCaptions(worked.diameters);
    worked.texts = {"39226600", "98066500", "200", "100", "150", "", ""};
    worked.externalPressureUnit = worked.internalPressureUnit = PressureUnit::Pa;
    QTest::newRow("132 worked, diameters, Pa") << worked << 75.f;
}

void TestStressProfile::markerIsWhatAnsShows()
{
    QFETCH(StressEntry, entry);
    QFETCH(float, radius);
    ScriptedDialogue ansDialogue, profileDialogue;
    const std::optional<StressRunResult> ans = RunStress(entry, ansDialogue);
    QVERIFY(ans);
    const std::optional<ProfileSource> source = StressProfileSource(entry, profileDialogue);
    QVERIFY(source);
    QCOMPARE(profileDialogue.log, ansDialogue.log); // the same question, when there is one
    QVERIFY(source->marker);
    const ProfileMarker& marker = *source->marker;
    if (radius != 0)
        QCOMPARE(Exact(marker.r), Exact(radius));
    QCOMPARE(marker.text, ans->text);
    QCOMPARE(marker.unit, ans->unit);
    // The curve through the marker, at the marker's radius, reads the same digits: the stresses
    // of the plane under every assumption, the displacement (an open-ends formula) under open ends.
    for (AxialEnds ends : {AxialEnds::Open, AxialEnds::Closed, AxialEnds::PlaneStrain}) {
        if (!AxialEndsAvailable(source->wall, ends) || (marker.column == kColU && ends != AxialEnds::Open))
            continue;
        const ProfilePoint point = ProfileAt(source->wall, marker.r, ends);
        QCOMPARE(Cell(point, marker.column, source->wall), QByteArray::fromStdString(ans->text));
    }
}

// The profile reads nothing before the run's checks have passed, and tells what "Ans" tells.
void TestStressProfile::refusalsAreThoseOfAns_data()
{
    QTest::addColumn<StressEntry>("entry");
    QTest::addColumn<int>("answer"); // to the first question, if one is asked
    QTest::addColumn<QString>("prompt");
    StressEntry noR1 = ThickEntry(122, true, "", PressureUnit::KgfPerMm2);
    noR1.texts[kInnerRadiusRow] = "";
    QTest::newRow("empty r1") << noR1 << kAnswerYes << QStringLiteral("内半径(r1) の値が不適切です。");
    StressEntry noR2 = noR1;
    noR2.texts[kOuterRadiusRow] = "0";
    QTest::newRow("r2 is 0 and r1 empty")
        << noR2 << kAnswerYes << QStringLiteral("外半径(r2) の値が不適切です。");
    StressEntry equal = ThickEntry(131, false, "40", PressureUnit::KgfPerMm2);
    equal.texts[kInnerRadiusRow] = "61.3";
    QTest::newRow("equal radii") << equal << kAnswerYes
                                 << QStringLiteral(
                                        "外半径(r2) が 内半径(r1) と同等か小さい値になっています。\r"
                                        "ご確認の上、再度入力して下さい。");
    StressEntry noPressure = ThickEntry(132, false, "40", PressureUnit::KgfPerMm2);
    noPressure.texts[kInternalPressureRow] = "";
    QTest::newRow("empty p1") << noPressure << kAnswerYes << QStringLiteral("内圧(p1) の値が不適切です。");
    StressEntry thinWall = ThickEntry(112, true, "", PressureUnit::KgfPerMm2);
    thinWall.texts[kOuterRadiusRow] = "105";
    thinWall.texts[kInnerRadiusRow] = "100";
    QTest::newRow("thin wall, No") << thinWall << kAnswerNo << QStringLiteral("薄肉円筒を選択して下さい。");
    StressEntry outside = ThickEntry(111, false, "70", PressureUnit::KgfPerMm2);
    QTest::newRow("position outside")
        << outside << kAnswerYes << QStringLiteral("計算位置(r) の値が不適切です。");
    StressEntry noNu = ThickEntry(116, true, "", PressureUnit::KgfPerMm2);
    noNu.texts[kPoissonsRatioRow] = "";
    QTest::newRow("empty ν") << noNu << kAnswerYes
                             << QStringLiteral("不条理な操作により処理が中断されました。");
}

void TestStressProfile::refusalsAreThoseOfAns()
{
    QFETCH(StressEntry, entry);
    QFETCH(int, answer);
    QFETCH(QString, prompt);
    ScriptedDialogue ansDialogue({answer}), profileDialogue({answer});
    QVERIFY(!RunStress(entry, ansDialogue));
    QVERIFY(!StressProfileSource(entry, profileDialogue));
    QCOMPARE(profileDialogue.log, ansDialogue.log);
    QCOMPARE(QString::fromStdString(profileDialogue.log.back().message.prompt), prompt);
}

void TestStressProfile::tableFollowsTheFormulas_data()
{
    QTest::addColumn<ProfileWall>("wall");
    QTest::addColumn<int>("n");
    QTest::newRow("both pressures, N = 11") << OddWall(true) << 11;
    ProfileWall internal = OddWall(true);
    internal.p2 = 0;
    internal.unit = PressureUnit::NPerMm2;
    QTest::newRow("internal only, N/mm^2, N = 1001") << internal << 1001;
    ProfileWall external = OddWall(false);
    external.p1 = 0;
    external.unit = PressureUnit::Psi;
    QTest::newRow("external only, psi, no E, N = 2") << external << 2;
    ProfileWall worked;
    worked.p1 = 10;
    worked.p2 = 4;
    worked.r1 = 50;
    worked.r2 = 100;
    worked.elastic = true;
    worked.E = 21000;
    worked.nu = 0.3f;
    worked.unit = PressureUnit::KgfPerMm2;
    QTest::newRow("worked example, N = 5") << worked << 5;
}

// Each column at each listed radius: the stress calculator's own formulas for σr, σt, τr and u
// (the single-pressure codes when one pressure is zero), and the equivalent stresses from the
// principal stresses of the same row.
void TestStressProfile::tableFollowsTheFormulas()
{
    QFETCH(ProfileWall, wall);
    QFETCH(int, n);
    const std::vector<ProfilePoint> table = ProfileTable(wall, n, AxialEnds::Open);
    QCOMPARE(int(table.size()), n);
    const int family = wall.p2 == 0 ? 120 : wall.p1 == 0 ? 110 : 130;
    for (const ProfilePoint& point : table) {
        const StressInputs in{wall.p1, wall.p2, wall.r1, wall.r2, point.r, wall.E, wall.nu};
        const auto shown = [&](float kgf) { return Exact(FromInternalUnit(kgf, wall.unit)); };
        QCOMPARE(Exact(point.sigmaR), shown(GeneralFormula(family + 1, in)));
        QCOMPARE(Exact(point.sigmaT), shown(GeneralFormula(family + 2, in)));
        QCOMPARE(Exact(point.tauR), shown(GeneralFormula(family + 5, in)));
        if (wall.elastic)
            QCOMPARE(Exact(point.u), Exact(GeneralFormula(family + 6, in)));
        else
            QCOMPARE(Cell(point, kColU, wall), QByteArray("-"));
        QCOMPARE(point.sigmaZ, 0.f);
        // Open ends: σz = 0 is the smallest or the largest principal stress, or lies between.
        const double s1 = point.sigmaR, s2 = point.sigmaT;
        const double mises = std::sqrt(s1 * s1 + s2 * s2 - s1 * s2);
        QVERIFY2(std::fabs(point.vonMises - mises) <= 1e-5 * std::fabs(mises), Exact(point.vonMises));
        const double tresca = std::max({std::fabs(s1 - s2), std::fabs(s1), std::fabs(s2)});
        QVERIFY2(std::fabs(point.tresca - tresca) <= 1e-5 * tresca, Exact(point.tresca));
        // The principal shear stress is half the difference of σt and σr.
        QVERIFY2(std::fabs(point.tauR - (s2 - s1) / 2) <= 1e-5 * std::fabs(point.tauR) + 1e-6,
                 Exact(point.tauR));
    }
    // The radial stress meets the pressures at the two surfaces.
    QCOMPARE(Exact(table.front().sigmaR), Exact(FromInternalUnit(-wall.p1, wall.unit)));
    QCOMPARE(Exact(table.back().sigmaR), Exact(FromInternalUnit(-wall.p2, wall.unit)));
}

// Each assumption against the thick-cylinder solution written out on its own, in long double:
// σr = A − B/r², σt = A + B/r² with A = (p1 r1² − p2 r2²)/(r2² − r1²), B = (p1 − p2) r1² r2²/(r2² − r1²);
// σz = 0, A (closed ends) or 2νA (plane strain, ν(σr + σt)); and u from integrating the strains:
// open r/E ((1 − ν) A + (1 + ν) B/r²), closed r/E ((1 − 2ν) A + (1 + ν) B/r²),
// plane strain r (1 + ν)/E ((1 − 2ν) A + B/r²).
void TestStressProfile::axialAssumption_data()
{
    QTest::addColumn<ProfileWall>("wall");
    QTest::addColumn<int>("ends");
    ProfileWall internal = OddWall(true);
    internal.p2 = 0;
    ProfileWall external = OddWall(true);
    external.p1 = 0;
    external.unit = PressureUnit::NPerMm2;
    const std::pair<const char*, ProfileWall> walls[] = {
        {"both pressures", OddWall(true)}, {"internal", internal}, {"external, N/mm^2", external}};
    const char* names[] = {"open", "closed", "plane strain"};
    for (const auto& [name, wall] : walls)
        for (int ends = 0; ends < kAxialEndsCount; ++ends)
            QTest::addRow("%s, %s", name, names[ends]) << wall << ends;
}

void TestStressProfile::axialAssumption()
{
    QFETCH(ProfileWall, wall);
    QFETCH(int, ends);
    using LD = long double;
    const LD p1 = wall.p1, p2 = wall.p2, r1 = wall.r1, r2 = wall.r2, E = wall.E, nu = wall.nu;
    const LD A = (p1 * r1 * r1 - p2 * r2 * r2) / (r2 * r2 - r1 * r1);
    const LD B = (p1 - p2) * r1 * r1 * r2 * r2 / (r2 * r2 - r1 * r1);
    const LD factor = FromInternalUnit(1, wall.unit); // kgf/mm^2 to the shown unit
    const LD scale =
        (std::fabs(double(p1)) + std::fabs(double(p2))) * (r2 * r2 + r1 * r1) / (r2 * r2 - r1 * r1);
    const std::vector<ProfilePoint> table = ProfileTable(wall, 9, AxialEnds(ends));
    for (const ProfilePoint& point : table) {
        const LD r = point.r;
        const LD sr = A - B / (r * r), st = A + B / (r * r);
        const LD sz = ends == 0 ? 0 : ends == 1 ? A : 2 * nu * A;
        const LD u = ends == 0   ? r / E * ((1 - nu) * A + (1 + nu) * B / (r * r))
                     : ends == 1 ? r / E * ((1 - 2 * nu) * A + (1 + nu) * B / (r * r))
                                 : r * (1 + nu) / E * ((1 - 2 * nu) * A + B / (r * r));
        const LD mises =
            std::sqrt(((sr - st) * (sr - st) + (st - sz) * (st - sz) + (sz - sr) * (sz - sr)) / 2);
        const LD tresca = std::max({std::fabs(sr - st), std::fabs(st - sz), std::fabs(sz - sr)});
        const auto near = [&](float shown, LD exact, LD size) {
            return std::fabs(LD(shown) - exact) <= 4e-7L * size;
        };
        QVERIFY2(near(point.sigmaR, sr * factor, scale * factor), Exact(point.sigmaR));
        QVERIFY2(near(point.sigmaT, st * factor, scale * factor), Exact(point.sigmaT));
        QVERIFY2(near(point.sigmaZ, sz * factor, scale * factor), Exact(point.sigmaZ));
        QVERIFY2(near(point.vonMises, mises * factor, scale * factor), Exact(point.vonMises));
        QVERIFY2(near(point.tresca, tresca * factor, scale * factor), Exact(point.tresca));
        QVERIFY2(near(point.u, u, scale / E * r2), Exact(point.u));
    }
    // Every assumption has its own name in the window's sentence.
    const std::string names[] = {"両端開放", "両端閉鎖", "平面ひずみ"};
    QVERIFY(AxialEndsText(AxialEnds(ends)).find(names[ends]) != std::string::npos);
    QCOMPARE(AxialEndsName(AxialEnds(ends)), names[ends]);
}

// MacNeal and Harder, "A proposed standard set of problems to test finite element accuracy",
// Finite Elements in Analysis and Design 1 (1985) 3–20, thick-walled cylinder: a = 3 mm,
// b = 9 mm, p = 1 inside, E = 1000, plane strain; u(a) to the digits published.
void TestStressProfile::publishedPlaneStrainDisplacement_data()
{
    QTest::addColumn<float>("nu");
    QTest::addColumn<double>("published");
    QTest::newRow("ν = 0.49") << 0.49f << 5.0399e-3;
    QTest::newRow("ν = 0.499") << 0.499f << 5.0602e-3;
    QTest::newRow("ν = 0.4999") << 0.4999f << 5.0623e-3;
}

void TestStressProfile::publishedPlaneStrainDisplacement()
{
    QFETCH(float, nu);
    QFETCH(double, published);
    ProfileWall wall;
    wall.p1 = 1;
    wall.r1 = 3;
    wall.r2 = 9;
    wall.elastic = true;
    wall.E = 1000;
    wall.nu = nu;
    wall.unit = PressureUnit::KgfPerMm2; // p / E carries no unit
    QVERIFY(AxialEndsAvailable(wall, AxialEnds::PlaneStrain));
    const float u = ProfileAt(wall, 3, AxialEnds::PlaneStrain).u;
    QVERIFY2(std::fabs(u - published) <= 0.5e-7, Exact(u)); // half a unit of the last digit given
    // Without ν (no E and ν read) plane strain cannot be stated.
    wall.elastic = false;
    QVERIFY(!AxialEndsAvailable(wall, AxialEnds::PlaneStrain));
    QVERIFY(AxialEndsAvailable(wall, AxialEnds::Closed));
}

void TestStressProfile::radii()
{
    const std::vector<float> two = ProfileRadii(37.7f, 61.3f, 2);
    QCOMPARE(two, (std::vector<float>{37.7f, 61.3f}));
    const std::vector<float> eleven = ProfileRadii(50, 100, 11);
    QCOMPARE(int(eleven.size()), 11);
    for (int i = 0; i < 11; ++i)
        QCOMPARE(Exact(eleven[i]), Exact(float(50 + 5 * i)));
    QCOMPARE(int(ProfileRadii(50, 100, 5000).size()), kProfileRadiiMax);
    QCOMPARE(int(ProfileRadii(50, 100, 0).size()), kProfileRadiiMin);
    const std::vector<float> many = ProfileRadii(37.7f, 61.3f, 1001);
    QCOMPARE(many.front(), 37.7f);
    QCOMPARE(many.back(), 61.3f);
    for (std::size_t i = 1; i < many.size(); ++i)
        QVERIFY(many[i] > many[i - 1]);
}

void TestStressProfile::summaryFindsTheLargestValues()
{
    ProfileWall wall = OddWall(false);
    wall.p2 = 0;
    std::vector<ProfilePoint> table = ProfileTable(wall, 11, AxialEnds::Open);
    // Lamé's stresses are largest at the bore.
    ProfileSummary summary = Summarise(table);
    QCOMPARE(summary.maxSigmaT, 0);
    QCOMPARE(summary.maxMises, 0);
    // A table reversed finds them at the other end: the search looks at every row.
    std::reverse(table.begin(), table.end());
    summary = Summarise(table);
    QCOMPARE(summary.maxSigmaT, 10);
    QCOMPARE(summary.maxTresca, 10);
    const std::string text = SummaryText(ProfileTable(wall, 11, AxialEnds::Open), wall);
    QVERIFY2(text.find("最大 |σt| = " + SingleToText(table.back().sigmaT) + " kgf/mm^2 (r = 37.7 mm)") !=
                 std::string::npos,
             text.c_str());
    QVERIFY2(text.find("ミーゼス " + SingleToText(table.back().vonMises)) != std::string::npos, text.c_str());
    // The largest shear of all, half the Tresca stress: p1 r2² / (r2² − r1²) at the bore under
    // internal pressure and open ends (σz = 0 lies between σr and σt).
    const double shear = 7.3 * 61.3 * 61.3 / (61.3 * 61.3 - 37.7 * 37.7);
    const std::string named = "最大せん断応力 (トレスカ / 2) ";
    const std::size_t at = text.find(named);
    QVERIFY2(at != std::string::npos, text.c_str());
    const std::string rest = text.substr(at + named.size());
    QVERIFY2(std::fabs(std::stod(rest) - shear) <= 1e-5 * shear, rest.c_str());
    QVERIFY2(rest.find("kgf/mm^2 (r = 37.7 mm)") != std::string::npos, rest.c_str());
}

ProfileSource OddSource()
{
    ProfileSource source;
    source.wall = OddWall(false);
    source.wall.unit = PressureUnit::NPerMm2;
    source.description = "厚肉円筒・内外圧 (ケース 131) 外圧(p2) = 3.9 kgf/mm^2";
    return source;
}

void TestStressProfile::tableAsText()
{
    const ProfileSource source = OddSource();
    const std::vector<ProfilePoint> table = ProfileTable(source.wall, 3, AxialEnds::Closed);
    const QString csv = QString::fromStdString(ProfileCsv(table, source, AxialEnds::Closed));
    const QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    // The case, the units and the assumption stand in the headings; a heading with a comma is quoted.
    QCOMPARE(lines[0],
             QStringLiteral("r (mm) [応力分布: 厚肉円筒・内外圧 (ケース 131) 外圧(p2) = 3.9 kgf/mm^2、"
                            "応力の単位 N/mm^2、軸方向 両端閉鎖],σr (N/mm^2),σt (N/mm^2),"
                            "\"σz (N/mm^2, 両端閉鎖)\",τr 面内 (σt - σr)/2 (N/mm^2),"
                            "\"ミーゼス (N/mm^2, 両端閉鎖)\",\"トレスカ (N/mm^2, 両端閉鎖)\","
                            "\"u (mm, 両端閉鎖)\""));
    const QStringList first = lines[1].split(QLatin1Char(','));
    QCOMPARE(first.size(), kProfileColumnCount);
    QCOMPARE(first[0], QStringLiteral("37.7"));
    QCOMPARE(first[1], QString::fromStdString(SingleToText(table[0].sigmaR)));
    QCOMPARE(first[7], QStringLiteral("-"));
    // Tab-separated: the same headings, none quoted.
    const QStringList tsv =
        QString::fromStdString(ProfileTsv(table, source, AxialEnds::Closed)).split(QStringLiteral("\r\n"));
    QCOMPARE(tsv[0].split(QLatin1Char('\t')).value(3), QStringLiteral("σz (N/mm^2, 両端閉鎖)"));
    QCOMPARE(tsv[1], first.join(QLatin1Char('\t')));
}

// pandas (Debian's, as the batch benchmark uses it), as an engineer reads the files: read_csv and read_table
// with no options find the case in the first heading and the numbers as numbers.
void TestStressProfile::filesReadByPandas()
{
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), QStringLiteral("import pandas")}) != 0)
        QSKIP("python3-pandas is not installed");
    const ProfileSource source = OddSource();
    const std::vector<ProfilePoint> table = ProfileTable(source.wall, 5, AxialEnds::PlaneStrain);
    QTemporaryDir dir;
    const struct {
        const char* file;
        const char* reader;
        std::string text;
    } files[] = {{"profile.csv", "read_csv", "\xEF\xBB\xBF" + ProfileCsv(table, source, AxialEnds::Closed)},
                 {"profile.tsv", "read_table", ProfileTsv(table, source, AxialEnds::Closed)}};
    for (const auto& file : files) {
        QFile out(dir.filePath(QLatin1String(file.file)));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.text.data(), qint64(file.text.size()));
        out.close();
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, pandas\n"
                                     "df = pandas.%1(sys.argv[1])\n"
                                     "print(df.shape[0], df.shape[1])\n"
                                     "for c in df.columns: print(c)\n"
                                     "print(repr(float(df.iloc[0, 1])))\n")
                          .arg(QLatin1String(file.reader)),
                      out.fileName()});
        QVERIFY(python.waitForFinished(60000));
        const QStringList said = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QCOMPARE(said.value(0), QStringLiteral("5 8"));
        QVERIFY2(said.value(1).startsWith(QStringLiteral("r (mm) [応力分布: 厚肉円筒・内外圧")),
                 qPrintable(said.value(1)));
        QVERIFY2(said.value(1).endsWith(QStringLiteral("軸方向 両端閉鎖]")), qPrintable(said.value(1)));
        QCOMPARE(said.value(4), QStringLiteral("σz (N/mm^2, 両端閉鎖)"));
        QCOMPARE(said.value(5), QStringLiteral("τr 面内 (σt - σr)/2 (N/mm^2)"));
        QCOMPARE(said.value(9).toFloat(), table[0].sigmaR); // σr at the bore, the text read back
    }
}

// What the window's header states: each input as it was typed, with its box's unit, never a
// value converted into another unit and back.
void TestStressProfile::descriptionShowsInputsAsTyped()
{
    StressEntry entry = ThickEntry(111, false, "45.1", PressureUnit::NPerMm2);
    entry.texts[kExternalPressureRow] = "10000000";
    entry.externalPressureUnit = PressureUnit::Pa;
    entry.diameters = {true, false, false};
    entry.captions = StressRowCaptions(entry.diameters);
    entry.texts[kOuterRadiusRow] = "122.6";
    ScriptedDialogue dialogue;
    const std::optional<ProfileSource> source = StressProfileSource(entry, dialogue);
    QVERIFY(source);
    QCOMPARE(QString::fromStdString(source->description),
             QStringLiteral("厚肉円筒・外圧のみ (ケース 111) 外圧(p2) = 10000000 Pa、外直径(d2) = 122.6 mm、"
                            "内半径(r1) = 37.7 mm、計算位置(r) = 45.1 mm"));
    // Linked, the position is not an input; E and ν are, with E's unit.
    entry = ThickEntry(126, true, "", PressureUnit::NPerMm2);
    const std::optional<ProfileSource> linked = StressProfileSource(entry, dialogue);
    QVERIFY(linked);
    QCOMPARE(QString::fromStdString(linked->description),
             QStringLiteral("厚肉円筒・内圧のみ (ケース 126) 内圧(p1) = 7.3 kgf/mm^2、外半径(r2) = 61.3 mm、"
                            "内半径(r1) = 37.7 mm、ヤング率(E) = 20500 kgf/mm^2、ポアソン比(ν) = 0.27"));
}

// A thickness result: the designed wall, its pressure, the design stress as a line, and the
// comparison of like with like. The expected figures are worked by hand from the Lamé solution:
// d2 = 100 designed for σ = 30 at p = 10 has r1² = 1250, r2² = 2500.
// - internal: σt(r1) = 30 by construction, σr(r1) = -10; open ends Tresca 40 (+33.33 %),
//   von Mises √1300 = 36.06 (+20.19 %); closed ends σz = 10: Tresca 40, von Mises √1200 = 34.64
//   (+15.47 %);
// - external: σ is |σt| at r2; at r1 σt = -40, σr = 0: -10 against -30 is -33.33 %, von Mises and
//   Tresca 40 (+33.33 %);
// - thin, d1 1000, p 1, σ 10: σt and σ give t = 50, Lamé (500² + 550²)/(550² − 500²) = 10.52381
//   (+5.24 %), mean radius 525 / 50 = 10.5; σz gives t = 25, closed-end σz 500²/(525² − 500²) =
//   9.756098 (-2.44 %); σa with η = 0.8, c = 1 gives t = 63.5, the wall left 62.5:
//   (562.5² + 500²)/(562.5² − 500²) = 8.529412 against η σa = 8 (+6.62 %).
void TestStressProfile::designedWall_data()
{
    QTest::addColumn<ThicknessEntry>("entry");
    QTest::addColumn<int>("ends");
    QTest::addColumn<float>("r2");
    QTest::addColumn<float>("target");
    QTest::addColumn<QStringList>("stated");
    QTest::newRow("thick, internal, open ends")
        << ThickDesign("100", false) << 0 << 50.f << 30.f
        << QStringList{
               "は設計の式そのもので、設計応力 30 kgf/mm^2 に一致します。", "ミーゼス (両端開放) = 36.0555",
               "設計応力 30 kgf/mm^2 との差 6.0555", "(+20.19 %)",
               "トレスカ (両端開放) = 40 kgf/mm^2、設計応力 30 kgf/mm^2 との差 10 kgf/mm^2 (+33.33 %)"};
    QTest::newRow("thick, internal, closed ends")
        << ThickDesign("100", false) << 1 << 50.f << 30.f
        << QStringList{"ミーゼス (両端閉鎖) = 34.641", "(+15.47 %)", "トレスカ (両端閉鎖) = 40 kgf/mm^2"};
    // In N/mm^2 the design stress is named as typed, not as its value in kgf/mm^2 converted back
    // (99.99999).
    ThicknessEntry newtons = ThickDesign("100", false);
    newtons.texts[kThickPressureBox] = "20";
    newtons.texts[kThickStressBox] = "100";
    newtons.thickPressureUnit = newtons.thickStressUnit = PressureUnit::NPerMm2;
    QTest::newRow("thick, internal, N/mm^2")
        << newtons << 0 << 50.f << 100.f
        << QStringList{"設計応力 100 N/mm^2 に一致します。", "トレスカ (両端開放) = 120", "(+20.00 %)"};
    QTest::newRow("thick, external")
        << ThickDesign("100", true) << 0 << 50.f << -30.f
        << QStringList{
               "設計応力 σ = 30 kgf/mm^2 は外面 r2 = 50 mm の |σt| (Lamé の σt = -30 kgf/mm^2)",
               "の σt = -40 kgf/mm^2、-σ -30 kgf/mm^2 との差 -10 kgf/mm^2 (-33.33 %)",
               "ミーゼス (両端開放) = 40 kgf/mm^2、設計応力 30 kgf/mm^2 との差 10 kgf/mm^2 (+33.33 %)"};
    QTest::newRow("thin, σt") << ThinDesign(ThinStressKind::Circumferential) << 0 << 550.f << 10.f
                              << QStringList{
                                     "内面の σt (Lamé) = 10.52381 kgf/mm^2、設計応力 10 kgf/mm^2 との差 "
                                     "0.523809",
                                     "(+5.24 %)", "平均半径の式 p1 (r1 + t/2) / t = 10.5 kgf/mm^2"};
    QTest::newRow("thin, σ") << ThinDesign(ThinStressKind::Hoop) << 0 << 550.f << 10.f
                             << QStringList{"内面の σt (Lamé) = 10.52381 kgf/mm^2", "(+5.24 %)"};
    QTest::newRow("thin, σz") << ThinDesign(ThinStressKind::Axial) << 0 << 525.f << 10.f
                              << QStringList{
                                     "σz (Lamé、両端閉鎖) = 9.756098 kgf/mm^2、設計応力 10 kgf/mm^2 との差 ",
                                     "(-2.44 %)"};
    QTest::newRow("thin, σa") << ThinDesign(ThinStressKind::Allowable) << 0 << 563.5f << 10.f
                              << QStringList{"腐食後の肉厚 t - c = 62.5 mm で 内面の σt (Lamé) = 8.52941",
                                             "η σa 8 kgf/mm^2 との差 0.52941", "(+6.62 %)"};
}

void TestStressProfile::designedWall()
{
    QFETCH(ThicknessEntry, entry);
    QFETCH(int, ends);
    QFETCH(float, r2);
    QFETCH(float, target);
    QFETCH(QStringList, stated);
    ScriptedDialogue dialogue;
    const std::optional<ProfileSource> source = ThicknessProfileSource(entry, dialogue);
    QVERIFY(source);
    QVERIFY(dialogue.log.empty());
    QCOMPARE(Exact(source->wall.r2), Exact(r2));
    QVERIFY(source->target);
    QCOMPARE(*source->target, target);
    QVERIFY(!source->marker);
    const QString comparison = QString::fromStdString(ProfileComparison(*source, AxialEnds(ends)));
    for (const QString& part : stated)
        QVERIFY2(comparison.contains(part), qPrintable(comparison + QStringLiteral("\n  lacks: ") + part));
    // The pressure sits on its side.
    const bool external = entry.mode == ThicknessMode::Thick && entry.externalPressure;
    QCOMPARE(source->wall.p1 == 0, external);
    QCOMPARE(source->wall.p2 == 0, !external);
    // The header states the inputs as typed and the result as shown.
    const QString description = QString::fromStdString(source->description);
    const bool thick = entry.mode == ThicknessMode::Thick;
    const QString pressure =
        QString::fromStdString(entry.texts[thick ? kThickPressureBox : kThinPressureBox]) + QLatin1Char(' ') +
        QLatin1String(UnitText(thick ? entry.thickPressureUnit : entry.thinPressureUnit));
    QVERIFY2(description.contains(QStringLiteral("= ") + pressure), qPrintable(description));
    QVERIFY2(description.contains(QStringLiteral("結果 t = ")), qPrintable(description));
}

void TestStressProfile::designedWallRefusalsAreThoseOfAns()
{
    ThicknessEntry entry = ThinDesign(ThinStressKind::Allowable);
    entry.texts[kCorrosionAllowanceBox] = "0";
    ScriptedDialogue ans, profile;
    QVERIFY(!RunThickness(entry, ans));
    QVERIFY(!ThicknessProfileSource(entry, profile));
    QCOMPARE(profile.log, ans.log);
    QCOMPARE(profile.log.back().message.prompt, std::string("腐食定数を確認して下さい。"));
}

// A thin case has no radius: the thin formula's value is set beside the Lamé stress it stands for.
void TestStressProfile::thinCaseIsComparedWithLame()
{
    StressEntry entry = ThickEntry(222, true, "", PressureUnit::KgfPerMm2);
    entry.caseCode = 222;
    entry.texts = {"", "1", "105", "100", "", "", ""};
    ScriptedDialogue dialogue;
    std::optional<ProfileSource> source = StressProfileSource(entry, dialogue);
    QVERIFY(source);
    QVERIFY(!source->marker);
    // p1 r1 / t = 20; Lamé (100² + 105²) / (105² − 100²) = 20.51220.
    QCOMPARE(QString::fromStdString(ProfileComparison(*source, AxialEnds::Open)),
             QStringLiteral("薄肉の式 σt = 20 kgf/mm^2、Lamé の内面の σt = 20.5122 kgf/mm^2、差 +2.56 %"));
    entry.caseCode = 223;
    source = StressProfileSource(entry, dialogue);
    QVERIFY(source);
    // p1 r1 / (2 t) = 10; closed ends: 100² / (105² − 100²) = 9.756098.
    QCOMPARE(
        QString::fromStdString(ProfileComparison(*source, AxialEnds::Open)),
        QStringLiteral("薄肉の式 σz = 10 kgf/mm^2、Lamé の σz (両端閉鎖) = 9.756098 kgf/mm^2、差 -2.44 %"));
}

QTEST_APPLESS_MAIN(TestStressProfile)
#include "tst_stress_profile.moc"
