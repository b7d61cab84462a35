// SPDX-License-Identifier: GPL-3.0-or-later
// The stress run without a window: every case's result as the result frame shows it, and the
// messages and questions of each refusal path, in order, through a recording dialogue.
#include "stress/stress_cases.h"
#include "stress/stress_run.h"
#include "support/scripted_dialogue.h"

#include <QTest>

#include <deque>

namespace {

// The worked inputs in kgf/mm^2 and radii: p1 = p2 = 10 (p2 = 4 under both pressures),
// r1 = 50, r2 = 100, r = 75, E = 21000, ν = 0.3.
StressEntry Worked(int code, bool linked)
{
    StressEntry entry;
    entry.caseCode = float(code);
    entry.positionLinked = linked;
    entry.diameters = {false, false, false};
    entry.captions = StressRowCaptions(entry.diameters);
    entry.texts = {
        CaseOf(code).loading == StressLoading::Both ? "4" : "10", "10", "100", "50", "75", "21000", "0.3"};
    entry.externalPressureUnit = entry.internalPressureUnit = entry.youngsModulusUnit =
        PressureUnit::KgfPerMm2;
    entry.outputUnit = PressureUnit::KgfPerMm2;
    return entry;
}

using Log = std::vector<RecordingDialogue::Exchange>;

Log Run(const StressEntry& entry, std::deque<int> answers, std::optional<StressRunResult>* result = nullptr)
{
    ScriptedDialogue script(std::move(answers));
    RecordingDialogue recording(script);
    const std::optional<StressRunResult> outcome = RunStress(entry, recording);
    if (result)
        *result = outcome;
    return recording.Log();
}

RecordingDialogue::Exchange Told(Message message)
{
    return {std::move(message), kAnswerOk};
}

} // namespace

Q_DECLARE_METATYPE(StressEntry)
Q_DECLARE_METATYPE(Log)

class TestStressRun : public QObject {
    Q_OBJECT
private slots:
    void everyCase_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("unit");
        struct Row {
            int code;
            bool linked;
            const char *text, *symbol, *unit;
        };
        const Row rows[] = {
            {111, false, "-7.407407", "σr =", "kgf/mm^2"}, {112, false, "-19.25926", "σt =", "kgf/mm^2"},
            {114, true, "-16.66667", "σ =", "kgf/mm^2"},   {115, false, "-5.925926", "τr =", "kgf/mm^2"},
            {116, false, "-0.06084656", "u =", "mm"},      {121, false, "-2.592592", "σr =", "kgf/mm^2"},
            {122, false, "9.259259", "σt =", "kgf/mm^2"},  {124, true, "16.66667", "σ =", "kgf/mm^2"},
            {125, false, "5.925926", "τr =", "kgf/mm^2"},  {126, false, "0.03584656", "u =", "mm"},
            {131, false, "-5.555555", "σr =", "kgf/mm^2"}, {132, false, "1.555556", "σt =", "kgf/mm^2"},
            {135, false, "3.555556", "τr =", "kgf/mm^2"},  {136, false, "0.01150794", "u =", "mm"},
            {111, true, "-10", "σr =", "kgf/mm^2"},        {112, true, "-26.66667", "σt =", "kgf/mm^2"},
            {115, true, "-3.333333", "τr =", "kgf/mm^2"},  {116, true, "-0.06507936", "外周の変位 u =", "mm"},
            {121, true, "-10", "σr =", "kgf/mm^2"},        {122, true, "16.66667", "σt =", "kgf/mm^2"},
            {125, true, "13.33333", "τr =", "kgf/mm^2"},   {126, true, "0.0468254", "内周の変位 u =", "mm"},
        };
        for (const Row& row : rows)
            QTest::addRow("%d%s", row.code, row.linked ? " at the surface" : "")
                << row.code << row.linked << QString::fromUtf8(row.text) << QString::fromUtf8(row.symbol)
                << QString::fromUtf8(row.unit);
    }

    void everyCase()
    {
        QFETCH(int, code);
        QFETCH(bool, linked);
        std::optional<StressRunResult> result;
        QVERIFY(Run(Worked(code, linked), {}, &result).empty());
        QVERIFY(result);
        QCOMPARE(result->code, code);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(result->text), text);
        QFETCH(QString, symbol);
        QCOMPARE(QString::fromStdString(result->symbol), symbol);
        QFETCH(QString, unit);
        QCOMPARE(QString::fromStdString(result->unit), unit);
        QCOMPARE(result->atSurface, linked && code != 114 && code != 124);
        QVERIFY(result->note.empty());
        QCOMPARE(result->inputs.r1, 50.0f);
        QCOMPARE(result->inputs.r2, 100.0f);
    }

    // The radius each value belongs to: the typed position, the surface a surface result is
    // taken at (the bore for 112, whose position box shows r2), or none for the thin wall.
    void whereTheValueStands_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("where");
        QTest::addColumn<float>("radius");
        const int r = int(ValueRadius::Position), in = int(ValueRadius::Inner), out = int(ValueRadius::Outer);
        QTest::newRow("112 at r") << 112 << false << "75" << r << 75.f;
        QTest::newRow("111 linked: r2") << 111 << true << "" << out << 100.f;
        QTest::newRow("112 linked: r1") << 112 << true << "" << in << 50.f;
        QTest::newRow("114: r2") << 114 << true << "" << out << 100.f;
        QTest::newRow("115 linked: r2") << 115 << true << "" << out << 100.f;
        QTest::newRow("116 linked: r2") << 116 << true << "" << out << 100.f;
        QTest::newRow("121 linked: r1") << 121 << true << "" << in << 50.f;
        QTest::newRow("122 linked: r1") << 122 << true << "" << in << 50.f;
        QTest::newRow("124: r1") << 124 << true << "" << in << 50.f;
        QTest::newRow("125 linked: r1") << 125 << true << "" << in << 50.f;
        QTest::newRow("126 linked: r1") << 126 << true << "" << in << 50.f;
        QTest::newRow("131 at r1") << 131 << false << "50" << in << 50.f;
        QTest::newRow("136 at r2") << 136 << false << "100" << out << 100.f;
        QTest::newRow("135 at r") << 135 << false << "60" << r << 60.f;
        QTest::newRow("222: none") << 222 << true << "" << int(ValueRadius::None) << 0.f;
    }

    void whereTheValueStands()
    {
        QFETCH(int, code);
        QFETCH(bool, linked);
        QFETCH(QString, position);
        StressEntry entry = Worked(code, linked);
        if (!position.isEmpty())
            entry.texts[kPositionRow] = position.toStdString();
        std::optional<StressRunResult> result;
        Run(entry, {kAnswerYes}, &result);
        QVERIFY(result);
        QFETCH(int, where);
        QCOMPARE(int(result->where), where);
        QFETCH(float, radius);
        QCOMPARE(result->radius, radius);
    }

    // The thin cases on a thin wall, and the surface σr typed in the output unit.
    void thinAndTypedPressure()
    {
        StressEntry thin = Worked(222, true);
        thin.texts[kOuterRadiusRow] = "51";
        std::optional<StressRunResult> result;
        QVERIFY(Run(thin, {}, &result).empty());
        QCOMPARE(QString::fromStdString(result->text), QStringLiteral("500"));
        QCOMPARE(QString::fromStdString(result->denominator), QStringLiteral("t"));

        StressEntry typed = Worked(111, true);
        typed.texts[kExternalPressureRow] = "-2";
        typed.externalPressureUnit = typed.outputUnit = PressureUnit::Psi;
        QVERIFY(Run(typed, {}, &result).empty());
        QCOMPARE(QString::fromStdString(result->text), QStringLiteral("2"));
        QCOMPARE(QString::fromStdString(result->term), QStringLiteral(" -p2"));
    }

    void refusals_data()
    {
        QTest::addColumn<StressEntry>("entry");
        QTest::addColumn<Log>("expected");
        const auto with = [](int code, bool linked, int row, const char* text) {
            StressEntry entry = Worked(code, linked);
            entry.texts[row] = text;
            return entry;
        };
        const Message kept =
            Question("入力された数値では、薄肉円筒と判断されます。\r厚肉円筒のまま計算しますか？");
        QTest::newRow("empty r2") << with(112, false, kOuterRadiusRow, "")
                                  << Log{Told(OperationMessage("外半径(r2) の値が不適切です。",
                                                               MessageIcon::Exclamation))};
        QTest::newRow("r1 of 0 counts as empty")
            << with(112, false, kInnerRadiusRow, "0")
            << Log{Told(OperationMessage("内半径(r1) の値が不適切です。", MessageIcon::Exclamation))};
        QTest::newRow("r1 not below r2")
            << with(112, false, kInnerRadiusRow, "100")
            << Log{Told(Notice("外半径(r2) が 内半径(r1) "
                               "と同等か小さい値になっています。\rご確認の上、再度入力して下さい。"))};
        QTest::newRow("thin wall refused")
            << with(112, false, kOuterRadiusRow, "51")
            << Log{{kept, kAnswerNo},
                   Told(OperationMessage("薄肉円筒を選択して下さい。", MessageIcon::Information))};
        QTest::newRow("empty p2") << with(112, false, kExternalPressureRow, "")
                                  << Log{Told(OperationMessage("外圧(p2) の値が不適切です。",
                                                               MessageIcon::Exclamation))};
        QTest::newRow("position at r1")
            << with(112, false, kPositionRow, "50")
            << Log{Told(OperationMessage("計算位置(r) の値が不適切です。", MessageIcon::Exclamation))};
        QTest::newRow("position at r2, No")
            << with(112, false, kPositionRow, "100")
            << Log{{Question("外半径(r2) と 計算位置(r) は同等です。\rr=r2 と判断して良いですか？"),
                    kAnswerNo},
                   Told(OperationMessage("入力を正しく行って下さい。", MessageIcon::Information))};
        QTest::newRow("ν not a number")
            << with(116, false, kPoissonsRatioRow, "")
            << Log{Told(ErrorMessage("不条理な操作により処理が中断されました。", ErrorNumber::NotANumber))};
        QTest::newRow("overflow") << with(112, false, kExternalPressureRow, "3e38")
                                  << Log{Told(ErrorMessage("不条理な操作により処理が中断されました。",
                                                           ErrorNumber::Overflow))};
    }

    void refusals()
    {
        QFETCH(StressEntry, entry);
        QFETCH(Log, expected);
        std::deque<int> answers;
        for (const auto& exchange : expected)
            if (exchange.message.icon == MessageIcon::YesNo)
                answers.push_back(exchange.answer);
        std::optional<StressRunResult> result;
        const Log log = Run(entry, answers, &result);
        QVERIFY(!result);
        QCOMPARE(log.size(), expected.size());
        for (std::size_t i = 0; i < log.size(); ++i) {
            QCOMPARE(QString::fromStdString(log[i].message.title),
                     QString::fromStdString(expected[i].message.title));
            QCOMPARE(QString::fromStdString(log[i].message.prompt),
                     QString::fromStdString(expected[i].message.prompt));
            QVERIFY(log[i] == expected[i]);
        }
    }

    // Yes to the wall-ratio question keeps the shape and notes the truth; Yes to r = r2 gives
    // the value at r2, which for 112 is the general formula there (B(112) is taken at the bore).
    void answeredYes()
    {
        StressEntry entry = Worked(112, false);
        entry.texts[kOuterRadiusRow] = "51";
        entry.texts[kPositionRow] = "51";
        std::optional<StressRunResult> result;
        const Log log = Run(entry, {kAnswerYes, kAnswerYes}, &result);
        QCOMPARE(log.size(), std::size_t(2));
        QVERIFY(result && !result->atSurface);
        QCOMPARE(result->where, ValueRadius::Outer);
        QCOMPARE(QString::fromStdString(result->heading), QStringLiteral("公式: σt ="));
        QCOMPARE(QString::fromStdString(result->note), QStringLiteral("本当は薄肉円筒"));
    }

    // A batch runs every row into one result without the formula's captions, from the numbers
    // the check while typing scanned: each run leaves nothing of the one before it (a note, a
    // surface, a star, a position), and gives what a run of its own gives but for the captions.
    void oneResultForManyRuns()
    {
        std::vector<StressEntry> entries;
        StressEntry kept = Worked(112, false); // the wall-ratio answer leaves a note
        kept.texts[kOuterRadiusRow] = kept.texts[kPositionRow] = "51";
        for (const StressCase& steps : StressCases()) {
            entries.push_back(kept);
            entries.push_back(Worked(steps.code, true)); // 116 and 126 carry the star
            StressEntry atOuter = Worked(steps.code, false);
            atOuter.texts[kPositionRow] = "100"; // at r2: asked, and answered Yes
            entries.push_back(atOuter);
            if (steps.thin)
                entries.back().texts[kOuterRadiusRow] = "51";
        }
        StressRunResult reused;
        for (const StressEntry& entry : entries) {
            ScriptedDialogue alone({kAnswerYes, kAnswerYes}), again({kAnswerYes, kAnswerYes});
            const std::optional<StressRunResult> fresh = RunStress(entry, alone);
            QVERIFY(fresh);
            // Read from the numbers the check while typing scanned, as the batch reads them: the
            // boxes are theirs (scanned from texts of their own), and the entry's texts unread.
            const std::array<std::string, kStressRowCount> cells = entry.texts;
            StressEntry bare = entry;
            bare.texts = {};
            const StressNumbers numbers =
                ScanStressNumbers({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6]});
            QVERIFY(!RefusalWhileTyping(bare, numbers));
            QVERIFY(RunStress(bare, again, StressRunTexts::WithoutFormula, reused, &numbers));
            const QString at = QStringLiteral("case %1").arg(fresh->code);
            QVERIFY2(reused.code == fresh->code && reused.atSurface == fresh->atSurface, qPrintable(at));
            QVERIFY2(reused.where == fresh->where && reused.radius == fresh->radius, qPrintable(at));
            QVERIFY2(reused.value == fresh->value && reused.text == fresh->text, qPrintable(at));
            QVERIFY2(reused.unit == fresh->unit && reused.symbol == fresh->symbol, qPrintable(at));
            QVERIFY2(reused.note == fresh->note, qPrintable(at));
            QVERIFY2(reused.inputs.r == fresh->inputs.r && reused.inputs.p2 == fresh->inputs.p2,
                     qPrintable(at));
            QVERIFY2(reused.heading.empty() && reused.term.empty() && reused.numerator.empty() &&
                         reused.denominator.empty() && !reused.star,
                     qPrintable(at));
            QVERIFY2(!fresh->heading.empty(), qPrintable(at));
        }
    }
};

QTEST_APPLESS_MAIN(TestStressRun)
#include "tst_stress_run.moc"
