// SPDX-License-Identifier: GPL-3.0-or-later
// The stress profile across the wall: the same run as "Ans" before anything is read, the value
// at the marker as "Ans" shows it, and every listed radius by the stress formulas.
#include "common/checked.h"
#include "common/number_text.h"
#include "core_test_support.h"
#include "profile/stress_profile.h"
#include "stress/stress_profile_source.h"
#include "stress/stress_run.h"
#include "support/scripted_dialogue.h"
#include "thickness/thickness_profile.h"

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
    return code / 10 != 13 && code % 10 != 4;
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
    void axialAssumption();
    void radii();
    void summaryFindsTheLargestValues();
    void tableAsText();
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
            const bool both = code / 10 == 13;
            QTest::addRow("%d typed r, %s", code, unit.name)
                << ThickEntry(code, false, "45.1", unit.unit) << (code % 10 == 4 ? 0.f : 45.1f);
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
    // The curve through the marker, at the marker's radius, reads the same digits.
    for (AxialEnds ends : {AxialEnds::Open, AxialEnds::Closed}) {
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

void TestStressProfile::axialAssumption()
{
    const ProfileWall wall = OddWall(true);
    const std::vector<ProfilePoint> open = ProfileTable(wall, 7, AxialEnds::Open);
    const std::vector<ProfilePoint> closed = ProfileTable(wall, 7, AxialEnds::Closed);
    const double expected = (7.3 * 37.7 * 37.7 - 3.9 * 61.3 * 61.3) / (61.3 * 61.3 - 37.7 * 37.7);
    for (std::size_t i = 0; i < closed.size(); ++i) {
        QVERIFY2(std::fabs(closed[i].sigmaZ - expected) < 1e-5, Exact(closed[i].sigmaZ));
        // Lamé: σr + σt is the same at every radius, and twice the closed-end σz.
        QVERIFY(std::fabs((closed[i].sigmaR + closed[i].sigmaT) / 2 - closed[i].sigmaZ) < 1e-5);
        // The stresses of the plane and the displacement do not depend on the ends.
        QCOMPARE(Exact(closed[i].sigmaT), Exact(open[i].sigmaT));
        QCOMPARE(Exact(closed[i].u), Exact(open[i].u));
        // With σz midway between σr and σt, Tresca is |σt − σr| and von Mises √3/2 of it.
        const double difference = std::fabs(closed[i].sigmaT - closed[i].sigmaR);
        QVERIFY(std::fabs(closed[i].tresca - difference) < 1e-5);
        QVERIFY(std::fabs(closed[i].vonMises - difference * std::sqrt(3.0) / 2) < 1e-5);
    }
    QVERIFY(AxialEndsText(AxialEnds::Open).find("両端開放") != std::string::npos);
    QVERIFY(AxialEndsText(AxialEnds::Closed).find("両端閉鎖") != std::string::npos);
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
}

void TestStressProfile::tableAsText()
{
    ProfileWall wall = OddWall(false);
    wall.unit = PressureUnit::NPerMm2;
    const std::vector<ProfilePoint> table = ProfileTable(wall, 3, AxialEnds::Closed);
    const QString csv = QString::fromStdString(ProfileCsv(table, wall));
    const QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("r (mm),σr (N/mm^2),σt (N/mm^2),σz (N/mm^2),τr (N/mm^2),"
                                      "ミーゼス (N/mm^2),トレスカ (N/mm^2),u (mm)"));
    const QStringList first = lines[1].split(QLatin1Char(','));
    QCOMPARE(first.size(), kProfileColumnCount);
    QCOMPARE(first[0], QStringLiteral("37.7"));
    QCOMPARE(first[1], QString::fromStdString(SingleToText(table[0].sigmaR)));
    QCOMPARE(first[7], QStringLiteral("-"));
    const QString tsv = QString::fromStdString(ProfileTsv(table, wall));
    QCOMPARE(tsv, QString(csv).replace(QLatin1Char(','), QLatin1Char('\t')));
}

// A thickness result: the designed wall, its pressure, the design stress as a line, and how far
// the Lamé σt at the bore lies from it (thick) or from the thin-wall formula (thin).
void TestStressProfile::designedWall_data()
{
    QTest::addColumn<ThicknessEntry>("entry");
    QTest::addColumn<float>("r1");
    QTest::addColumn<float>("r2");
    QTest::addColumn<float>("target");
    QTest::addColumn<QString>("comparison");
    // σ = p (r2² + r1²) / (r2² − r1²) is σt at the bore under internal pressure: no difference
    // beyond the last digits; under external pressure it is σt at the outer surface.
    QTest::newRow("thick, outer d2 100, internal") << ThickDesign("100", false) << 35.35534f << 50.f << 30.f
                                                   << QStringLiteral("設計応力 30 kgf/mm^2 との差 ");
    QTest::newRow("thick, outer d2 100, external")
        << ThickDesign("100", true) << 35.35534f << 50.f << -30.f
        << QStringLiteral(
               "内面の σt (Lamé) = -40 kgf/mm^2、設計応力 -30 kgf/mm^2 との差 -10 kgf/mm^2 (+33.33 %)");
    // 1000 / 2 = 500, t = 50: p1 r1 / t = 10, Lamé (500² + 550²) / (550² − 500²) = 10.52381.
    QTest::newRow("thin, σt") << ThinDesign(ThinStressKind::Circumferential) << 500.f << 550.f << 10.f
                              << QStringLiteral(
                                     "内面の σt (Lamé) = 10.52381 kgf/mm^2、薄肉の式 σt = p1 r1 / t = "
                                     "10 kgf/mm^2、差 +5.24 %");
    // σa with η = 0.8 and c = 1: t = 63.5, p1 r1 / t = 7.874016.
    QTest::newRow("thin, σa") << ThinDesign(ThinStressKind::Allowable) << 500.f << 563.5f << 10.f
                              << QStringLiteral("薄肉の式 σt = p1 r1 / t = 7.874016 kgf/mm^2");
}

void TestStressProfile::designedWall()
{
    QFETCH(ThicknessEntry, entry);
    QFETCH(float, r1);
    QFETCH(float, r2);
    QFETCH(float, target);
    QFETCH(QString, comparison);
    ScriptedDialogue dialogue;
    const std::optional<ProfileSource> source = ThicknessProfileSource(entry, dialogue);
    QVERIFY(source);
    QVERIFY(dialogue.log.empty());
    QCOMPARE(Exact(source->wall.r1), Exact(r1));
    QCOMPARE(Exact(source->wall.r2), Exact(r2));
    QVERIFY(source->target);
    QCOMPARE(*source->target, target);
    QVERIFY(!source->marker);
    const QString stated = QString::fromStdString(source->comparison);
    QVERIFY2(stated.contains(comparison), qPrintable(stated));
    // The pressure sits on its side, and the bore's σt in the table is the one the statement names.
    const bool external = entry.mode == ThicknessMode::Thick && entry.externalPressure;
    QCOMPARE(source->wall.p1 == 0, external);
    QCOMPARE(source->wall.p2 == 0, !external);
    const ProfilePoint bore = ProfileAt(source->wall, source->wall.r1, AxialEnds::Open);
    QVERIFY(stated.contains(QStringLiteral("内面の σt (Lamé) = ") +
                            QString::fromStdString(SingleToText(bore.sigmaT))));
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
    QCOMPARE(QString::fromStdString(source->comparison),
             QStringLiteral("薄肉の式 σt = 20 kgf/mm^2、Lamé の内面の σt = 20.5122 kgf/mm^2、差 +2.56 %"));
    entry.caseCode = 223;
    source = StressProfileSource(entry, dialogue);
    QVERIFY(source);
    // p1 r1 / (2 t) = 10; closed ends: 100² / (105² − 100²) = 9.756098.
    QCOMPARE(
        QString::fromStdString(source->comparison),
        QStringLiteral("薄肉の式 σz = 10 kgf/mm^2、Lamé の σz (両端閉鎖) = 9.756098 kgf/mm^2、差 -2.44 %"));
}

QTEST_APPLESS_MAIN(TestStressProfile)
#include "tst_stress_profile.moc"
