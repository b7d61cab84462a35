// SPDX-License-Identifier: GPL-3.0-or-later
// The content of the calculation sheet: real runs of both calculators through a recording
// dialogue, put down as sheets, and the rows a reviewer reads compared with what the entry and
// the arithmetic say they must be.
#include "common/calculation_sheet.h"
#include "common/number_text.h"
#include "common/version.h"
#include "core_test_support.h"
#include "stress/stress_sheet.h"
#include "support/scripted_dialogue.h"
#include "thickness/thickness_sheet.h"

#include <QStringList>
#include <QTest>

#include <deque>

Q_DECLARE_METATYPE(PressureUnit)
Q_DECLARE_METATYPE(StressEntry)
Q_DECLARE_METATYPE(ThicknessEntry)

namespace {

const SheetTime kTime{2026, 3, 7, 9, 5, 2};

// A section's rows, a row's cells joined by " | ", for readable comparisons.
QStringList Rows(const CalculationSheet& sheet, const char* heading)
{
    QStringList rows;
    const SheetSection* section = sheet.Find(heading);
    if (!section)
        return {QStringLiteral("no section ") + QString::fromUtf8(heading)};
    for (const auto& row : section->rows) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << QString::fromStdString(cell);
        if (cells.size() != static_cast<qsizetype>(section->columns.size()))
            cells << QStringLiteral("(cells do not match the columns)");
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

QStringList Headings(const CalculationSheet& sheet)
{
    QStringList headings;
    for (const SheetSection& section : sheet.sections)
        headings << QString::fromStdString(section.heading);
    return headings;
}

const QStringList kHeadings = {"計算の種類", "入力", "設定", "確認と回答", "公式", "結果", "前提"};

// A stress entry: the seven texts, the diameter marks of r2, r1 and r as "d" or "r", the units of
// p2, p1, E and the output as PressureUnit digits.
StressEntry Stress(float code, bool linked, const QStringList& texts, const char* marks, const char* units)
{
    StressEntry entry;
    entry.caseCode = code;
    entry.positionLinked = linked;
    for (int row = 0; row < kStressRowCount; ++row)
        entry.texts[row] = texts.value(row).toStdString();
    for (int k = 0; k < 3; ++k)
        entry.diameters[k] = marks[k] == 'd';
    entry.captions = StressRowCaptions(entry.diameters);
    entry.externalPressureUnit = UnitOfIndex(units[0] - '0');
    entry.internalPressureUnit = UnitOfIndex(units[1] - '0');
    entry.youngsModulusUnit = UnitOfIndex(units[2] - '0');
    entry.outputUnit = UnitOfIndex(units[3] - '0');
    return entry;
}

} // namespace

class TestCalculationSheet : public QObject {
    Q_OBJECT

private slots:
    void header();
    void factors_data();
    void factors();
    void stressSheet_data();
    void stressSheet();
    void stressSettings();
    void numbersPutIn_data();
    void numbersPutIn();
    void thicknessSheet_data();
    void thicknessSheet();
    void thickDesignStressSaidTruly();
    void questions();
};

void TestCalculationSheet::header()
{
    const CalculationSheet sheet = NewSheet("板厚計算", kTime);
    QCOMPARE(QString::fromStdString(sheet.title), QStringLiteral("計算書"));
    QCOMPARE(QString::fromStdString(sheet.program), QStringLiteral("Tesvali v") + QLatin1String(kVersion));
    QCOMPARE(QString::fromStdString(sheet.calculator), QStringLiteral("板厚計算"));
    QCOMPARE(QString::fromStdString(sheet.dateTime), QStringLiteral("2026年3月7日 09:05:02"));
    QCOMPARE(QString::fromStdString(sheet.fileName), QStringLiteral("計算書_板厚計算_20260307_090502.pdf"));
    QCOMPARE(QString::fromStdString(NewSheet("応力値計算", {2031, 12, 31, 23, 59, 59}).fileName),
             QStringLiteral("計算書_応力値計算_20311231_235959.pdf"));
}

void TestCalculationSheet::factors_data()
{
    QTest::addColumn<PressureUnit>("unit");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("factorText");

    // Values whose single-precision result shows a factor that is off in its last digits.
    QTest::newRow("Pa, one") << PressureUnit::Pa << QByteArray("1") << "× 1.01972e-07";
    QTest::newRow("Pa, 9806650") << PressureUnit::Pa << QByteArray("9806650") << "× 1.01972e-07";
    QTest::newRow("psi, 100") << PressureUnit::Psi << QByteArray("100") << "× 0.000703081";
    QTest::newRow("psi, 29000000") << PressureUnit::Psi << QByteArray("29000000") << "× 0.000703081";
    QTest::newRow("N/mm^2, 10") << PressureUnit::NPerMm2 << QByteArray("10") << "÷ 9.80665";
    QTest::newRow("N/mm^2, 206000") << PressureUnit::NPerMm2 << QByteArray("206000") << "÷ 9.80665";
    QTest::newRow("kgf/mm^2, 0.1") << PressureUnit::KgfPerMm2 << QByteArray("0.1") << "× 1（換算なし）";
}

void TestCalculationSheet::factors()
{
    // The factor the sheet names is the one the conversion applies: applied to the typed value,
    // it gives exactly what ToInternalUnit stores.
    QFETCH(PressureUnit, unit);
    QFETCH(QByteArray, text);
    QFETCH(QString, factorText);
    QCOMPARE(QString::fromStdString(FactorText(unit)), factorText);
    const InternalUnitFactor conversion = ToInternalUnitFactor(unit);
    const double typed = TextToDouble(View(text));
    const float applied =
        static_cast<float>(conversion.divides ? typed / conversion.factor : typed * conversion.factor);
    QCOMPARE(Exact(applied), Exact(ToInternalUnit(View(text), unit)));
    const QString named = factorText.section(QLatin1Char(' '), 1, 1).section(QStringLiteral("（"), 0, 0);
    QCOMPARE(named.toDouble(), conversion.factor);
    QCOMPARE(factorText.startsWith(QStringLiteral("÷")), conversion.divides);
}

void TestCalculationSheet::stressSheet_data()
{
    QTest::addColumn<StressEntry>("entry");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("formula");
    QTest::addColumn<QStringList>("result");

    const QString noQuestion = QStringLiteral("確認はありませんでした。 | ");

    QTest::newRow("111 linked, Pa, diameters")
        << Stress(111, true, {"9806650", "", "100", "50", "100"}, "ddd", "0000") << QList<int>{}
        << "ケース | 厚肉円筒・外圧のみを受ける・半径応力(σr)（ケース番号 111）"
        << QStringList{"外直径(d2) | 100 | mm | ÷ 2（直径から半径） | r2 = 50 mm",
                       "内直径(d1) | 50 | mm | ÷ 2（直径から半径） | r1 = 25 mm",
                       "外圧(p2) | 9806650 | Pa | × 1.01972e-07 | p2 = 1.000004 kgf/mm^2"}
        << QStringList{noQuestion} << QStringList{"式 | 公式: σr(max) =", "右辺 |  -p2"}
        << QStringList{"結果 | σr = -9806650 Pa", "位置 | 外面 r2 = 50 mm の値（|σr| の最大）",
                       "注記 | なし"};

    QTest::newRow("112 r = r2 accepted, psi, radii")
        << Stress(112, false, {"10", "", "100", "50", "100"}, "rrr", "2002") << QList<int>{kAnswerYes}
        << "ケース | 厚肉円筒・外圧のみを受ける・円周応力(σt)（ケース番号 112）"
        << QStringList{"外半径(r2) | 100 | mm | × 1（換算なし） | r2 = 100 mm",
                       "内半径(r1) | 50 | mm | × 1（換算なし） | r1 = 50 mm",
                       "外圧(p2) | 10 | psi | × 0.000703081 | p2 = 0.00703081 kgf/mm^2",
                       "計算位置(r) | 100 | mm | × 1（換算なし） | r = 100 mm"}
        << QStringList{"確認: 外半径(r2) と 計算位置(r) は同等です。\nr=r2 と判断して良いですか？ | はい"}
        // The value at r2, not B(112), which is taken at the bore.
        << QStringList{"式 | 公式: σt =", "分子 | -p2 r2^2 ( r^2 + r1^2 )", "分母 | ( r2^2 - r1^2 ) r^2"}
        // -p2 r2^2 (r2^2 + r1^2) / ((r2^2 - r1^2) r2^2) = -10 x 12500 / 7500 psi
        << QStringList{"結果 | σt = -16.66667 psi", "位置 | 外面 r2 = 100 mm の値（r = r2 と判断）",
                       "注記 | なし"};

    QTest::newRow("122 thin wall kept thick, N/mm^2")
        << Stress(122, true, {"", "2", "105", "100", "105"}, "rrr", "3333") << QList<int>{kAnswerYes}
        << "ケース | 厚肉円筒・内圧のみを受ける・円周応力(σt)（ケース番号 122）"
        << QStringList{"外半径(r2) | 105 | mm | × 1（換算なし） | r2 = 105 mm",
                       "内半径(r1) | 100 | mm | × 1（換算なし） | r1 = 100 mm",
                       "内圧(p1) | 2 | N/mm^2 | ÷ 9.80665 | p1 = 0.2039432 kgf/mm^2"}
        << QStringList{"確認: 入力された数値では、薄肉円筒と判断されます。\n厚肉円筒のまま計算しますか？ | "
                       "はい"}
        << QStringList{"式 | 公式: σt(max) =", "分子 | p1 ( 1 + ( r1 / r2 )^2 )", "分母 | 1 - ( r1 / r2 )^2"}
        // p1 (1 + (100/105)^2) / (1 - (100/105)^2) = 41.0244 N/mm^2
        << QStringList{"結果 | σt = 41.02439 N/mm^2", "位置 | 内面 r1 = 100 mm の値（σt の最大）",
                       "注記 | 本当は薄肉円筒"};

    QTest::newRow("136 both pressures at r, E and ν, kgf/mm^2")
        << Stress(136, false, {"1", "2", "200", "100", "150", "21000", "0.3"}, "ddd", "1111") << QList<int>{}
        << "ケース | 厚肉円筒・内外圧を受ける・半径方向変位(u)（ケース番号 136）"
        << QStringList{"外直径(d2) | 200 | mm | ÷ 2（直径から半径） | r2 = 100 mm",
                       "内直径(d1) | 100 | mm | ÷ 2（直径から半径） | r1 = 50 mm",
                       "外圧(p2) | 1 | kgf/mm^2 | × 1（換算なし） | p2 = 1 kgf/mm^2",
                       "内圧(p1) | 2 | kgf/mm^2 | × 1（換算なし） | p1 = 2 kgf/mm^2",
                       "ヤング率(E) | 21000 | kgf/mm^2 | × 1（換算なし） | E = 21000 kgf/mm^2",
                       "ポアソン比(ν) | 0.3 | なし | × 1（換算なし） | ν = 0.3",
                       "計算位置(d) | 150 | mm | ÷ 2（直径から半径） | r = 75 mm"}
        << QStringList{noQuestion}
        << QStringList{"式 | 公式: u =", "分子 | {p1r1^2[(1-ν)r^2)+((1+ν)r2^2]-p2...}",
                       "分母 | E (r2^2 - r1^2) r"}
        // {p1 r1^2 [(1-ν) r^2 + (1+ν) r2^2] - p2 r2^2 [(1-ν) r^2 + (1+ν) r1^2]} / (E (r2^2 - r1^2) r)
        //   = (2 x 2500 x 16937.5 - 10000 x 7187.5) / (21000 x 7500 x 75) mm
        << QStringList{"結果 | u = 0.001084656 mm", "位置 | r = 75 mm での値", "注記 | なし"};

    QTest::newRow("224 thin, position-free")
        << Stress(224, false, {"", "1", "210", "200", "7"}, "ddd", "1111") << QList<int>{}
        << "ケース | 薄肉円筒・内圧のみを受ける・フープ応力(σ)（ケース番号 224）"
        << QStringList{"外直径(d2) | 210 | mm | ÷ 2（直径から半径） | r2 = 105 mm",
                       "内直径(d1) | 200 | mm | ÷ 2（直径から半径） | r1 = 100 mm",
                       "内圧(p1) | 1 | kgf/mm^2 | × 1（換算なし） | p1 = 1 kgf/mm^2"}
        << QStringList{noQuestion}
        << QStringList{"式 | 公式: σ =", "分子 | p1 d1", "分母 | 2 t"} // p1 d1 / (2 t) = 200 / 10
        << QStringList{"結果 | σ = 20 kgf/mm^2", "位置 | 薄肉円筒の式による値（壁内の位置によらない）",
                       "注記 | なし"};
}

void TestCalculationSheet::stressSheet()
{
    QFETCH(StressEntry, entry);
    QFETCH(QList<int>, answers);
    QFETCH(QString, kind);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, formula);
    QFETCH(QStringList, result);

    ScriptedDialogue answering({answers.begin(), answers.end()});
    RecordingDialogue dialogue(answering);
    const std::optional<StressRunResult> run = RunStress(entry, dialogue);
    QVERIFY(run);
    const CalculationSheet sheet = StressSheet(entry, *run, dialogue.Log(), {}, kTime);

    QCOMPARE(QString::fromStdString(sheet.calculator), QStringLiteral("応力値計算"));
    QCOMPARE(Headings(sheet), kHeadings);
    QCOMPARE(Rows(sheet, kSheetCaseHeading).last(), kind);
    QCOMPARE(Rows(sheet, kSheetInputHeading), inputs);
    QCOMPARE(Rows(sheet, kSheetQuestionHeading), questions);
    QCOMPARE(Rows(sheet, kSheetFormulaHeading).mid(0, formula.size()), formula);
    QCOMPARE(Rows(sheet, kSheetResultHeading), result);
}

// The formula with the numbers the run read put in, then the value in kgf/mm^2 and in the unit
// shown. Checked by hand: 111 at r2 is -p2 = -1.000004 kgf/mm^2 (9806650 Pa × 1.01972e-07);
// 122 at the bore is 10 × (1 + 0.25) / (1 − 0.25) = 16.66667; 125 is 10 × 100² / (100² − 50²) =
// 13.33333 kgf/mm^2 = 130.7553 N/mm^2 (× 9.80665); the thin 223 is 10 × 50 / (2 × 10) = 25.
void TestCalculationSheet::numbersPutIn_data()
{
    QTest::addColumn<StressEntry>("entry");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("111 Pa, a term") << Stress(111, true, {"9806650", "", "100", "50", "100"}, "ddd", "0000")
                                    << QStringList{"数値の代入 |  -(1.000004)",
                                                   "値 | = -1.000004 kgf/mm^2 = -9806650 Pa"};
    QTest::newRow("122 kgf/mm^2, a fraction")
        << Stress(122, true, {"", "10", "200", "100", "100"}, "ddd", "1111")
        << QStringList{"数値の代入 | ( (10) ( 1 + ( (50) / (100) )^2 ) ) / ( 1 - ( (50) / (100) )^2 )",
                       "値 | = 16.66667 kgf/mm^2 = 16.66667 kgf/mm^2"};
    QTest::newRow("125 N/mm^2") << Stress(125, true, {"", "10", "200", "100", "100"}, "ddd", "1113")
                                << QStringList{"数値の代入 | ( (10) (100)^2 ) / ( (100)^2 - (50)^2 )",
                                               "値 | = 13.33333 kgf/mm^2 = 130.7553 N/mm^2"};
    QTest::newRow("223 thin, t = r2 - r1")
        << Stress(223, true, {"", "10", "120", "100", ""}, "ddd", "1111")
        << QStringList{"数値の代入 | ( (10) (50) ) / ( 2 (10) )", "値 | = 25 kgf/mm^2 = 25 kgf/mm^2"};
}

void TestCalculationSheet::numbersPutIn()
{
    QFETCH(StressEntry, entry);
    QFETCH(QStringList, rows);
    ScriptedDialogue answering({kAnswerYes});
    RecordingDialogue dialogue(answering);
    const std::optional<StressRunResult> run = RunStress(entry, dialogue);
    QVERIFY(run);
    const QStringList formula =
        Rows(StressSheet(entry, *run, dialogue.Log(), {}, kTime), kSheetFormulaHeading);
    QCOMPARE(formula.mid(formula.size() - 2), rows);
}

void TestCalculationSheet::stressSettings()
{
    // Each setting as the window had it, the links that are not part of the entry included.
    StressEntry entry = Stress(224, false, {"", "1", "210", "100"}, "drr", "1112");
    ScriptedDialogue answering;
    RecordingDialogue dialogue(answering);
    const std::optional<StressRunResult> run = RunStress(entry, dialogue);
    QVERIFY(run);
    const CalculationSheet sheet = StressSheet(entry, *run, dialogue.Log(), {false, true}, kTime);
    QCOMPARE(Rows(sheet, kSheetSettingHeading),
             QStringList({"計算位置を関連付けする | しない", "直径入力を関連付けする | しない",
                          "単位を出力単位に関連付ける | する", "直径入力（外径） | する",
                          "直径入力（内径） | しない", "直径入力（計算位置） | しない", "出力単位 | psi"}));
    QCOMPARE(Rows(sheet, kSheetCaseHeading),
             QStringList({"Step 1 | 薄肉円筒", "Step 2 | 内圧のみを受ける", "Step 3 | フープ応力(σ)",
                          "ケース | 薄肉円筒・内圧のみを受ける・フープ応力(σ)（ケース番号 224）"}));
}

void TestCalculationSheet::thicknessSheet_data()
{
    QTest::addColumn<ThicknessEntry>("entry");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("formula"); // the first formula row
    QTest::addColumn<QStringList>("result");

    ThicknessEntry thick;
    thick.texts = {"100", "10", "30"};
    thick.thickPressureUnit = thick.thickStressUnit = PressureUnit::KgfPerMm2;
    QTest::newRow("thick, outer diameter, external")
        << thick << QStringList{"円筒 | 厚肉円筒", "与える径 | 外径", "圧力 | 外圧(p2)"}
        << QStringList{"外直径(d2) | 100 | mm | ÷ 2（直径から半径） | r2 = 50 mm",
                       "外圧(p2) | 10 | kgf/mm^2 | × 1（換算なし） | p2 = 10 kgf/mm^2",
                       "応力値(σ) | 30 | kgf/mm^2 | × 1（換算なし） | σ = 30 kgf/mm^2"}
        << "内半径 | r1 = r2 / √((p2 + σ) / (σ - p2))"
        << QStringList{"板厚 | t = 14.64466 mm", "外直径 | d2 = 100 mm", "内直径 | d1 = 70.71068 mm",
                       "判定 | なし（厚肉円筒の範囲です）"};

    ThicknessEntry inner = thick;
    inner.texts = {"50", "98.0665", "294.1995"};
    inner.outerGiven = false;
    inner.thickDiameter = false;
    inner.externalPressure = false;
    inner.thickPressureUnit = inner.thickStressUnit = PressureUnit::NPerMm2;
    QTest::newRow("thick, inner radius, internal, N/mm^2")
        << inner << QStringList{"円筒 | 厚肉円筒", "与える径 | 内径", "圧力 | 内圧(p1)"}
        << QStringList{"内半径(r1) | 50 | mm | × 1（換算なし） | r1 = 50 mm",
                       "内圧(p1) | 98.0665 | N/mm^2 | ÷ 9.80665 | p1 = 10 kgf/mm^2",
                       "応力値(σ) | 294.1995 | N/mm^2 | ÷ 9.80665 | σ = 30 kgf/mm^2"}
        << "外半径 | r2 = r1 × √((p1 + σ) / (σ - p1))"
        << QStringList{"板厚 | t = 20.71068 mm", "外直径 | d2 = 141.4214 mm", "内直径 | d1 = 100 mm",
                       "判定 | なし（厚肉円筒の範囲です）"};

    ThicknessEntry thinWall = thick;
    thinWall.texts = {"100", "1", "30"};
    QTest::newRow("thick, the wall comes out thin")
        << thinWall << QStringList{"円筒 | 厚肉円筒", "与える径 | 外径", "圧力 | 外圧(p2)"}
        << QStringList{"外直径(d2) | 100 | mm | ÷ 2（直径から半径） | r2 = 50 mm",
                       "外圧(p2) | 1 | kgf/mm^2 | × 1（換算なし） | p2 = 1 kgf/mm^2",
                       "応力値(σ) | 30 | kgf/mm^2 | × 1（換算なし） | σ = 30 kgf/mm^2"}
        << "内半径 | r1 = r2 / √((p2 + σ) / (σ - p2))"
        << QStringList{"板厚 | t = 1.639793 mm", "外直径 | d2 = 100 mm", "内直径 | d1 = 96.72041 mm",
                       "判定 | 結果： 薄肉円筒"};

    ThicknessEntry allowable;
    allowable.mode = ThicknessMode::Thin;
    allowable.texts = {"", "", "", "1000", "9806650", "10", "0.8", "1"};
    allowable.thinStressUnit = PressureUnit::KgfPerMm2;
    allowable.kind = ThinStressKind::Allowable;
    QTest::newRow("thin σa, Pa, with η and c")
        << allowable << QStringList{"円筒 | 薄肉円筒", "応力の種類 | σa（許容引張応力）"}
        << QStringList{"内直径(d1) | 1000 | mm | ÷ 2（直径から半径） | r1 = 500 mm",
                       "内圧値(p1) | 9806650 | Pa | × 1.01972e-07 | p1 = 1.000004 kgf/mm^2",
                       "応力値(σa) | 10 | kgf/mm^2 | × 1（換算なし） | σa = 10 kgf/mm^2",
                       "継手効率(η) | 0.8 | なし | × 1（換算なし） | η = 0.8",
                       "腐食定数(c) | 1 | mm | × 1（換算なし） | c = 1 mm"}
        << "板厚 | t = (2 × r1 × p1) / (2 × σa × η) + c"
        // 500 x 1.0000037 / 8 + 1
        << QStringList{"板厚 | t = 63.50023 mm", "外直径 | d2 = 1127 mm", "内直径 | d1 = 1000 mm",
                       "判定 | 結果： 厚肉円筒"};

    ThicknessEntry axial = allowable;
    axial.texts = {"", "", "", "500", "1", "10"};
    axial.thinDiameter = false;
    axial.thinPressureUnit = PressureUnit::KgfPerMm2;
    axial.kind = ThinStressKind::Axial;
    QTest::newRow("thin σz, radius")
        << axial << QStringList{"円筒 | 薄肉円筒", "応力の種類 | σz（軸応力）"}
        << QStringList{"内半径(r1) | 500 | mm | × 1（換算なし） | r1 = 500 mm",
                       "内圧値(p1) | 1 | kgf/mm^2 | × 1（換算なし） | p1 = 1 kgf/mm^2",
                       "応力値(σz) | 10 | kgf/mm^2 | × 1（換算なし） | σz = 10 kgf/mm^2"}
        << "板厚 | t = p1 × r1 / (2 × σz)"
        << QStringList{"板厚 | t = 25 mm", "外直径 | d2 = 1050 mm", "内直径 | d1 = 1000 mm",
                       "判定 | なし（薄肉円筒の範囲です）"};
}

void TestCalculationSheet::thicknessSheet()
{
    QFETCH(ThicknessEntry, entry);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, inputs);
    QFETCH(QString, formula);
    QFETCH(QStringList, result);

    ScriptedDialogue answering;
    RecordingDialogue dialogue(answering);
    const std::optional<ThicknessRunResult> run = RunThickness(entry, dialogue);
    QVERIFY(run);
    const CalculationSheet sheet = ThicknessSheet(entry, *run, dialogue.Log(), kTime);

    QCOMPARE(QString::fromStdString(sheet.calculator), QStringLiteral("板厚計算"));
    QCOMPARE(Headings(sheet), kHeadings);
    QCOMPARE(Rows(sheet, kSheetCaseHeading), choices);
    QCOMPARE(Rows(sheet, kSheetInputHeading), inputs);
    QCOMPARE(Rows(sheet, kSheetSettingHeading).size(), 1);
    QCOMPARE(Rows(sheet, kSheetQuestionHeading), QStringList{QStringLiteral("確認はありませんでした。 | ")});
    QCOMPARE(Rows(sheet, kSheetFormulaHeading).first(), formula);
    QCOMPARE(Rows(sheet, kSheetResultHeading), result);
}

void TestCalculationSheet::questions()
{
    // Every exchange in order, line breaks as on the box, the answer in words.
    const std::vector<RecordingDialogue::Exchange> log = {
        {Question("入力された数値では、厚肉円筒と判断されます。\r薄肉円筒のまま計算しますか？"), kAnswerNo},
        {OperationMessage("厚肉円筒を選択して下さい。", MessageIcon::Information), kAnswerOk},
        {Question("外半径(r2) と 計算位置(r) は同等です。\rr=r2 と判断して良いですか？"), kAnswerYes},
    };
    CalculationSheet sheet;
    sheet.sections.push_back(QuestionSection(log));
    QCOMPARE(Rows(sheet, kSheetQuestionHeading),
             QStringList(
                 {"確認: 入力された数値では、厚肉円筒と判断されます。\n薄肉円筒のまま計算しますか？ | いいえ",
                  "Operation: 厚肉円筒を選択して下さい。 | OK",
                  "確認: 外半径(r2) と 計算位置(r) は同等です。\nr=r2 と判断して良いですか？ | はい"}));
}

// Under p2 the design σ is |σt| at the outer surface; the bore carries σ + p2 (Lamé: at r1
// |σt| = 2 p2 r2² / (r2² - r1²), at r2 p2 (r2² + r1²) / (r2² - r1²), the difference p2).
void TestCalculationSheet::thickDesignStressSaidTruly()
{
    const auto assumptions = [](bool external) {
        ThicknessEntry entry;
        entry.texts = {"100", "10", "30"};
        entry.externalPressure = external;
        entry.thickPressureUnit = entry.thickStressUnit = PressureUnit::KgfPerMm2;
        ScriptedDialogue answering;
        RecordingDialogue dialogue(answering);
        const std::optional<ThicknessRunResult> run = RunThickness(entry, dialogue);
        return run ? Rows(ThicknessSheet(entry, *run, dialogue.Log(), kTime), kSheetAssumptionHeading)
                         .join(QLatin1Char('\n'))
                   : QString();
    };
    const QString external = assumptions(true);
    QVERIFY2(external.contains(QStringLiteral("σ は外面 r2 の |σt|")), qPrintable(external));
    QVERIFY2(external.contains(QStringLiteral("σ + p2")) &&
                 external.contains(QStringLiteral("（40 kgf/mm^2）")),
             qPrintable(external));
    const QString internal = assumptions(false);
    QVERIFY2(internal.contains(QStringLiteral("σ は内面 r1 の円周応力 σt")), qPrintable(internal));
    for (const QString& text : {external, internal})
        QVERIFY2(text.contains(QStringLiteral("t ≦ 0.05 × d1")) &&
                     text.contains(QStringLiteral("基準が異なる")),
                 qPrintable(text));
}

QTEST_APPLESS_MAIN(TestCalculationSheet)
#include "tst_calculation_sheet.moc"
