// SPDX-License-Identifier: GPL-3.0-or-later
// Case files through the real windows: a case typed and run as a user does, saved with
// "計算条件を保存", opened with "計算条件を開く" in a fresh window, gives the same window (every
// choice, mark, text, enabled state and the result frame) without asking again; bad files are
// told, naming the file and what is wrong, and leave the window as it was; a failed save leaves
// the old file; drops and the recent-files list open files too.
#include "common/case_file.h"
#include "common/case_file_ui.h"
#include "common/version.h"
#include "stress/stress_cases.h"
#include "stress/stress_window.h"
#include "support/scripted_messages.h"
#include "support/scripted_save_file.h"
#include "support/window_steps.h"
#include "thickness/thickness_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Everything a user sees of the window, control by control in a fixed order: captions, texts,
// selections, check marks, enabled and shown states, and the settings' marks.
QString Snapshot(QWidget* window)
{
    QString out;
    const auto shown = [window](const QWidget* w) { return w->isVisibleTo(window) ? "v" : "h"; };
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty())
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            out += QStringLiteral("%1[%2|%3%4%5]\n")
                       .arg(w->objectName(), button->text(), button->isChecked() ? "x" : "-",
                            button->isEnabled() ? "e" : "d", shown(w));
        else if (const auto* box = qobject_cast<const QLineEdit*>(w))
            out += QStringLiteral("%1[%2|%3%4%5]\n")
                       .arg(w->objectName(), box->text(), box->isReadOnly() ? "r" : "w",
                            box->isEnabled() ? "e" : "d", shown(w));
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            out += QStringLiteral("%1[%2|%3%4]\n")
                       .arg(w->objectName(), label->text(), label->isEnabled() ? "e" : "d", shown(w));
        else if (!qobject_cast<const QMenu*>(w))
            out += QStringLiteral("%1[%2%3]\n").arg(w->objectName(), w->isEnabled() ? "e" : "d", shown(w));
    }
    for (const char* name : {"men31", "men32", "men33"})
        if (const auto* item = window->findChild<QAction*>(QLatin1String(name)))
            out += QStringLiteral("%1[%2]\n").arg(QLatin1String(name), item->isChecked() ? "x" : "-");
    return out;
}

// The stress rows: p2, p1, r2, r1, r, E, ν.
WindowStep Row(int row, const QString& text)
{
    return Type(QStringLiteral("txt4_%1").arg(row), text);
}

WindowSteps ChooseCase(int code)
{
    const StressCase& steps = CaseOf(code);
    return {Click(QStringLiteral("opt1_%1").arg(steps.step1())),
            Click(QStringLiteral("opt2_%1").arg(steps.step2())),
            Click(QStringLiteral("opt3_%1").arg(steps.step3()))};
}

// Typing what the case opens, after the choices; the radius boxes as diameters or radii.
WindowSteps TypeOpenRows(QWidget* window, bool r1AsRadius)
{
    const QStringList values{"10", "5", "200", r1AsRadius ? "50" : "100", "150", "21000", "0.3"};
    WindowSteps steps;
    for (int row = 0; row < 7; ++row) {
        const auto* box = window->findChild<QLineEdit*>(QStringLiteral("txt4_%1").arg(row));
        if (box && box->isEnabled())
            steps << Row(row, values[row]);
    }
    return steps;
}

const int kStressCodes[] = {111, 112, 114, 115, 116, 121, 122, 124, 125,
                            126, 131, 132, 135, 136, 222, 223, 224};
// The cases whose position may be typed while the link is off.
const int kUnlinkableCodes[] = {111, 112, 115, 116, 121, 122, 125, 126};

// The stress result line as the window shows it: symbol, value, unit.
QString ShownResult(QWidget* window)
{
    const auto text = [window](const char* name) {
        if (auto* label = window->findChild<QLabel*>(QLatin1String(name)))
            return label->text();
        return window->findChild<QLineEdit*>(QLatin1String(name))->text();
    };
    return text("lbla1") + QLatin1Char(' ') + text("txta1") + QLatin1Char(' ') + text("lbla2");
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestCaseFiles : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<ScriptedMessages> messages;
    QStringList dialogAnswers; // the paths the open and save dialogs answer, in order
    int roundTrips = 0;

    QString Path(const QString& name) const { return folder.filePath(name); }

    // Saves through the menu item, the save dialog answered with the path.
    void SaveThroughMenu(QWidget* window, const QString& path)
    {
        dialogAnswers << path;
        window->findChild<QAction*>(QStringLiteral("men64"))->trigger();
    }
    void OpenThroughMenu(QWidget* window, const QString& path)
    {
        dialogAnswers << path;
        window->findChild<QAction*>(QStringLiteral("men63"))->trigger();
    }

    // Runs the script in a fresh window, saves, opens the file in another fresh window and
    // compares both windows; afterSave runs on the first window before the comparison (for a
    // window that shows more than the file records).
    template <typename Window> void RoundTrip(const WindowSteps& before, const WindowSteps& afterSave = {})
    {
        // Each round trip's file is kept for the schema check at the end.
        QDir().mkpath(Path(QStringLiteral("saved")));
        const QString path = Path(QStringLiteral("saved/round%1.tesvali").arg(++roundTrips));
        Window first;
        first.show();
        PerformSteps(&first, before);
        if (QTest::currentTestFailed())
            return;
        SaveThroughMenu(&first, path);
        QVERIFY(QFile::exists(path));
        messages->Clear();
        PerformSteps(&first, afterSave);
        const QString expected = Snapshot(&first);

        messages->Clear();
        Window second;
        second.show();
        OpenThroughMenu(&second, path);
        // The questions were answered from the file, and nothing else was said.
        QCOMPARE(messages->Shown(), QList<ShownMessage>());
        QCOMPARE(Snapshot(&second), expected);
        QFile::remove(Path(QStringLiteral("round.tesvali")));
        QVERIFY(QFile::copy(path, Path(QStringLiteral("round.tesvali"))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // The recent files go into settings of this test's own.
        qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toLocal8Bit());
        SetCaseFileDialogHandler([this](bool, const QString&) {
            return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
        });
    }
    void cleanupTestCase() { SetCaseFileDialogHandler({}); }
    void init() { messages = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        messages.reset();
        dialogAnswers.clear();
    }

    // Every stress case, with the designed links (position on the loaded surface, the three
    // diameter marks and the units linked) and, where a case allows it, with every link off:
    // r1 typed as a radius, r typed, the pressures in kgf/mm^2 against a result in N/mm^2.
    void stressRoundTrip_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("unlinked");
        for (const int code : kStressCodes)
            QTest::addRow("%d linked", code) << code << false;
        for (const int code : kUnlinkableCodes)
            QTest::addRow("%d unlinked", code) << code << true;
    }
    void stressRoundTrip()
    {
        QFETCH(int, code);
        QFETCH(bool, unlinked);
        StressWindow probe; // which rows the case opens
        WindowSteps steps;
        if (unlinked)
            steps << Choose("men32") << Choose("men33");
        steps << ChooseCase(code);
        if (unlinked)
            steps << Choose("men31") << Click("opt5_3");
        PerformSteps(&probe, steps);
        const qsizetype performed = unlinked ? steps.size() : 0;
        // The units of the open rows in kgf/mm^2, r1 as a radius.
        if (unlinked)
            for (const char* name : {"opt4_1_1", "opt4_2_1", "opt4_3_1", "chk4_2"})
                if (probe.findChild<QAbstractButton*>(QLatin1String(name))->isEnabled())
                    steps << Click(QLatin1String(name));
        PerformSteps(&probe, steps.mid(performed));
        const WindowSteps typing = TypeOpenRows(&probe, unlinked);
        RoundTrip<StressWindow>(steps + typing + WindowSteps{Click("cmd1")});
    }

    // The answers given are kept and given again on opening: here "r = r2?" answered Yes, so the
    // result is the wall-surface result. Without them in the file, the user is asked again.
    void answersReplayed()
    {
        const WindowSteps steps =
            WindowSteps{Choose("men32")} + ChooseCase(112) +
            WindowSteps{Choose("men31"), Row(0, "10"), Row(2, "200"), Row(3, "100"), Row(4, "200")};
        RoundTrip<StressWindow>(steps + WindowSteps{Click("cmd1")});
        const QString path = Path(QStringLiteral("round.tesvali"));
        nlohmann::json json = nlohmann::json::parse(ReadAll(path).toStdString());
        QCOMPARE(json["answers"].size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(json["answers"][0]["answer"].get<std::string>()),
                 QStringLiteral("yes"));
        const QString question = QString::fromStdString(json["answers"][0]["question"].get<std::string>());

        json["answers"] = nlohmann::json::array();
        WriteAll(path, QByteArray::fromStdString(json.dump()));
        messages->Clear();
        StressWindow window;
        OpenThroughMenu(&window, path);
        QCOMPARE(messages->Shown(),
                 QList<ShownMessage>({{QStringLiteral("確認:"), MessageIcon::YesNo, question}}));
    }

    // A case saved before "Ans" opens without a result; one whose inputs changed after "Ans"
    // records no result, since that result no longer follows from them.
    void stressWithoutResult()
    {
        RoundTrip<StressWindow>(ChooseCase(112) + WindowSteps{Row(0, "10"), Row(2, "200"), Row(3, "100")});
        RoundTrip<StressWindow>(ChooseCase(112) + WindowSteps{Row(0, "10"), Row(2, "200"), Row(3, "100"),
                                                              Click("cmd1"), Row(0, "20")},
                                {Click("cmd4")});
    }

    // Every thickness mode and kind, both sizes and both pressures of the thick mode, the other
    // mode's entries kept.
    void thicknessRoundTrip_data()
    {
        QTest::addColumn<WindowSteps>("steps");
        const WindowSteps thick{Click("opt4_1"), Click("opt5_1"), Type("txt1_0", "100"), Type("txt1_1", "10"),
                                Type("txt1_2", "30")};
        const WindowSteps thin{Click("opt1_1"),        Click("opt6_1"),     Click("opt8_1"),
                               Type("txt1_3", "1000"), Type("txt1_4", "1"), Type("txt1_5", "10")};
        QTest::newRow("thick outer external") << thick + WindowSteps{Click("cmd1")};
        QTest::newRow("thick inner internal radius")
            << thick + WindowSteps{Click("opt2_1"), Click("opt3_1"),         Click("chk1"),
                                   Click("opt5_3"), Type("txt1_2", "294.2"), Click("cmd1")};
        QTest::newRow("thick, thin kept")
            << thin + WindowSteps{Click("opt1_0")} + thick + WindowSteps{Click("cmd1")};
        const char* kinds[] = {"opt7_0", "opt7_1", "opt7_2"};
        for (const char* kind : kinds)
            QTest::addRow("thin %s", kind)
                << thick + thin + WindowSteps{Click(QLatin1String(kind)), Click("cmd1")};
        QTest::newRow("thin allowable radius")
            << thin + WindowSteps{Click("chk2"), Click("opt7_3"), Type("txt1_6", "0.8"), Type("txt1_7", "1"),
                                  Click("cmd1")};
        QTest::newRow("thin thick-walled verdict")
            << thin + WindowSteps{Type("txt1_5", "0.5"), Click("cmd1")};
    }
    void thicknessRoundTrip()
    {
        QFETCH(WindowSteps, steps);
        RoundTrip<ThicknessWindow>(steps);
    }

    // What the file holds: the inputs as typed with their units and the record.
    void fileContent()
    {
        const QString path = Path(QStringLiteral("content.tesvali"));
        StressWindow window;
        PerformSteps(&window, ChooseCase(112) + WindowSteps{Click("opt5_1"), Row(0, "10"), Row(2, "200"),
                                                            Row(3, "100"), Click("cmd1")});
        SaveThroughMenu(&window, path);
        const nlohmann::json json = nlohmann::json::parse(ReadAll(path).toStdString());
        const auto text = [](const nlohmann::json& value) { return QString::fromStdString(value.dump()); };
        QCOMPARE(text(json["format"]), QStringLiteral(R"("tesvali-case")"));
        QCOMPARE(text(json["version"]), QStringLiteral("1"));
        QCOMPARE(text(json["calculator"]), QStringLiteral(R"("stress")"));
        QCOMPARE(text(json["inputs"]["step3"]), QStringLiteral(R"("sigma_t")"));
        QCOMPARE(text(json["inputs"]["p2"]), QStringLiteral(R"({"text":"10","unit":"kgf/mm^2"})"));
        QCOMPARE(text(json["inputs"]["r2"]), QStringLiteral(R"({"diameter":true,"text":"200"})"));
        QCOMPARE(QString::fromStdString(json["record"]["result"].get<std::string>()), ShownResult(&window));
        QCOMPARE(QString::fromStdString(json["record"]["program"].get<std::string>()),
                 QStringLiteral("Tesvali v") + QLatin1String(kVersion));
        QCOMPARE(json["record"]["saved"].get<std::string>().size(), std::size_t(19));
    }

    // A recorded result that the run no longer gives: the notice names both, the window shows
    // what the run gives now.
    void changedResult()
    {
        const QString path = Path(QStringLiteral("changed.tesvali"));
        QString result;
        {
            StressWindow window;
            PerformSteps(&window, ChooseCase(112) + WindowSteps{Click("opt5_1"), Row(0, "10"), Row(2, "200"),
                                                                Row(3, "100"), Click("cmd1")});
            SaveThroughMenu(&window, path);
            result = ShownResult(&window);
        }
        QVERIFY(result.contains(QStringLiteral(" -26.66667 kgf/mm^2")));
        QByteArray bytes = ReadAll(path);
        bytes.replace("-26.66667", "-26.66668");
        WriteAll(path, bytes);
        messages->Clear();
        StressWindow window;
        OpenThroughMenu(&window, path);
        const QString shown = QDir::toNativeSeparators(path);
        QCOMPARE(messages->Shown(),
                 QList<ShownMessage>(
                     {{QStringLiteral("お知らせ:"), MessageIcon::Information,
                       QStringLiteral("記録された結果と今回の計算結果が違います。\r") + shown +
                           QStringLiteral("\r記録: ") +
                           QString(result).replace(QStringLiteral("-26.66667"), QStringLiteral("-26.66668")) +
                           QStringLiteral("\r今回: ") + result}}));
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("txta1"))->text(), QStringLiteral("-26.66667"));
    }

    // Bad files: the message names the file and what is wrong; the window is as it was.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = R"({"format":"tesvali-case","version":1,"calculator":"stress","inputs":{
            "step1":"thick","step2":"external","step3":"sigma_t",
            "links":{"position":true,"diameter":true,"unit":true},
            "p2":{"text":"10","unit":"Pa"},"p1":{"text":"","unit":"Pa"},
            "r2":{"text":"200","diameter":true},"r1":{"text":"100","diameter":true},
            "r":{"text":"200","diameter":true},"E":{"text":"","unit":"Pa"},"nu":{"text":""},
            "outputUnit":"Pa"}})";
        const auto with = [&good](const char* from, const char* to) {
            return QByteArray(good).replace(from, to);
        };
        QTest::newRow("not JSON") << QByteArray("σt = 1")
                                  << QStringLiteral("JSON として読めません（1 バイト目）。");
        QTest::newRow("cut short") << good.left(40)
                                   << QStringLiteral("JSON として読めません（41 バイト目）。");
        QTest::newRow("an array") << QByteArray("[1]")
                                  << QStringLiteral("JSON のオブジェクトではありません。");
        QTest::newRow("other JSON")
            << with("tesvali-case", "x")
            << QStringLiteral(
                   "Tesvali の計算条件ファイルではありません（format が \"tesvali-case\" ではありません）。");
        QTest::newRow("newer version")
            << with("\"version\":1", "\"version\":2")
            << QStringLiteral("形式の版 2 のファイルです。このプログラムが読めるのは版 1 までです。");
        QTest::newRow("missing field") << with("\"outputUnit\":\"Pa\"", "\"x\":0")
                                       << QStringLiteral("項目 inputs.outputUnit がありません。");
        QTest::newRow("missing box") << with(R"("nu":{"text":""},)", "")
                                     << QStringLiteral("項目 inputs.nu がありません。");
        QTest::newRow("wrong type") << with(R"("text":"10")", R"("text":10)")
                                    << QStringLiteral("項目 inputs.p2.text は文字列でなければなりません。");
        QTest::newRow("wrong type of a mark")
            << with(R"("position":true)", R"("position":"y")")
            << QStringLiteral("項目 inputs.links.position は true か false でなければなりません。");
        QTest::newRow("unknown unit") << with(R"("text":"10","unit":"Pa")", R"("text":"10","unit":"MPa")")
                                      << QStringLiteral("項目 inputs.p2.unit: 単位 \"MPa\" は使えません（Pa, "
                                                        "kgf/mm^2, psi, N/mm^2 のいずれか）。");
        QTest::newRow("unknown choice")
            << with("sigma_t", "sigma_x")
            << QStringLiteral("項目 inputs.step3 の値 \"sigma_x\" は使えません（\"none\", "
                              "\"sigma_r\", \"sigma_t\", \"sigma_z\", \"sigma\", "
                              "\"tau_r\", \"u\" のいずれか）。");
        QTest::newRow("choice not offered")
            << with("sigma_t", "sigma_z")
            << QStringLiteral("項目 inputs.step3 の値は、ほかの項目の選択と合わせては選べません。");
        QTest::newRow("link the case refuses")
            << with("\"external\"", "\"both\"")
            << QStringLiteral("項目 inputs.links.position の値は、ほかの項目の選択と合わせては選べません。");
        QTest::newRow("other calculator") << with("\"calculator\":\"stress\"", "\"calculator\":\"thickness\"")
                                          << QStringLiteral("板厚計算の計算条件です。");
        QTest::newRow("answers not a list") << with("\"inputs\"", "\"answers\":{},\"inputs\"")
                                            << QStringLiteral("項目 answers は配列でなければなりません。");
        QTest::newRow("empty file") << QByteArray()
                                    << QStringLiteral("JSON として読めません（1 バイト目）。");
        // Found by the fuzzer: a number beyond the double range is an error of its own.
        QTest::newRow("number too large")
            << with("\"version\":1", "\"version\":1e1111")
            << QStringLiteral("JSON として読めません（範囲を超える数値があります）。");
    }
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = Path(QStringLiteral("bad.tesvali"));
        WriteAll(path, bytes);
        StressWindow window;
        window.show();
        PerformSteps(&window, ChooseCase(121) +
                                  WindowSteps{Row(1, "10"), Row(2, "200"), Row(3, "100"), Click("cmd1")});
        const QString before = Snapshot(&window);
        messages->Clear();
        OpenThroughMenu(&window, path);
        QCOMPARE(messages->Shown(),
                 QList<ShownMessage>({{QStringLiteral("お知らせ:"), MessageIcon::Information,
                                       QStringLiteral("計算条件ファイルを開けませんでした。\r") +
                                           QDir::toNativeSeparators(path) + QLatin1Char('\r') + reason}}));
        QCOMPARE(Snapshot(&window), before);
    }

    void missingFile()
    {
        const QString path = Path(QStringLiteral("nowhere/none.tesvali"));
        ThicknessWindow window;
        const QString before = Snapshot(&window);
        OpenThroughMenu(&window, path);
        QCOMPARE(messages->Shown().size(), 1);
        QVERIFY(messages->Shown()[0].prompt.startsWith(
            QStringLiteral("計算条件ファイルを開けませんでした。\r") + QDir::toNativeSeparators(path) +
            QStringLiteral("\r読み込めません（")));
        QCOMPARE(Snapshot(&window), before);
    }

    // A save that cannot be completed (the file size limit stops the write half-way) says so and
    // leaves the old file as it was.
    void failedSaveKeepsOldFile()
    {
        const QString path = Path(QStringLiteral("old.tesvali"));
        WriteAll(path, "old content");
        StressWindow window;
        PerformSteps(&window, ChooseCase(112) +
                                  WindowSteps{Row(0, "10"), Row(2, "200"), Row(3, "100"), Click("cmd1")});

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        SaveThroughMenu(&window, path);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(ReadAll(path), QByteArray("old content"));
        QCOMPARE(messages->Shown().size(), 1);
        QVERIFY2(messages->Shown()[0].prompt.startsWith(QStringLiteral("ファイル ") +
                                                        QDir::toNativeSeparators(path) +
                                                        QStringLiteral(" に書き込めませんでした。\r")),
                 qPrintable(messages->Shown()[0].prompt));
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("old.tesvali*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("old.tesvali")});
    }

    // A file dropped onto a box opens as a case; the box does not take its name as text.
    void dropOntoBox()
    {
        const QString path = Path(QStringLiteral("dropped.tesvali"));
        QString expected;
        {
            ThicknessWindow source;
            PerformSteps(&source, WindowSteps{Type("txt1_0", "100"), Type("txt1_1", "10"),
                                              Type("txt1_2", "30"), Click("cmd1")});
            expected = Snapshot(&source);
            SaveThroughMenu(&source, path);
        }
        ThicknessWindow window;
        window.show();
        QLineEdit* box = window.findChild<QLineEdit*>(QStringLiteral("txt1_1"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        data.setText(path);
        const QPoint at = box->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(Snapshot(&window), expected);
    }

    // Every file the round trips saved follows the published schema (checked by Python's
    // jsonschema, a validator of its own).
    void savedFilesFollowSchema()
    {
        const QStringList files =
            QDir(Path(QStringLiteral("saved"))).entryList({QStringLiteral("*.tesvali")});
        QVERIFY(files.size() > 30);
        QProcess python;
        python.setWorkingDirectory(Path(QStringLiteral("saved")));
        python.start(
            QStringLiteral("python3"),
            QStringList{
                QStringLiteral("-c"),
                QStringLiteral("import json, sys, jsonschema\n"
                               "schema = json.load(open(sys.argv[1]))\n"
                               "jsonschema.Draft202012Validator.check_schema(schema)\n"
                               "for name in sys.argv[2:]:\n"
                               "    jsonschema.validate(json.load(open(name, encoding='utf-8')), schema,\n"
                               "                        cls=jsonschema.Draft202012Validator)\n"
                               "print(len(sys.argv) - 2)\n"),
                QStringLiteral(TESVALI_SOURCE_DIR "/docs/case-file.schema.json")} +
                files);
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray::number(files.size()));

        // And the schema is no blank cheque: a file with an unknown unit fails it.
        QProcess refused;
        refused.start(QStringLiteral("python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import json, sys, jsonschema\n"
                                      "case = json.load(open(sys.argv[2], encoding='utf-8'))\n"
                                      "case['inputs']['outputUnit'] = 'MPa'\n"
                                      "jsonschema.validate(case, json.load(open(sys.argv[1])))\n"),
                       QStringLiteral(TESVALI_SOURCE_DIR "/docs/case-file.schema.json"),
                       Path(QStringLiteral("saved/") + files.front())});
        QVERIFY(refused.waitForFinished(60000));
        QCOMPARE(refused.exitCode(), 1);
    }

    // A sheet for a design review: the title block and the signature boxes as typed, the pages
    // numbered, the design conditions, and the 判定 of the result and of the wall's largest von
    // Mises stress against the allowable, read back with pdftotext. 122 with p1 = 10 kgf/mm^2,
    // d 200/100: σt at the bore = p1 (r2² + r1²) / (r2² − r1²) = 16.66667, and there (σr = −10,
    // σz = 0) von Mises = √(σr² + σt² − σr σt) = 23.33333 kgf/mm^2.
    void sheetForADesignReview_data()
    {
        QTest::addColumn<QString>("allowable");
        QTest::addColumn<QStringList>("verdicts");
        QTest::newRow("both within") << QStringLiteral("30") << QStringList{"OK", "OK"};
        QTest::newRow("the wall beyond") << QStringLiteral("20") << QStringList{"OK", "NG"};
        QTest::newRow("both beyond") << QStringLiteral("16") << QStringList{"NG", "NG"};
    }
    void sheetForADesignReview()
    {
        QFETCH(QString, allowable);
        QFETCH(QStringList, verdicts);
        const QString sheet = Path(QStringLiteral("review.pdf"));
        QFile::remove(sheet);
        StressWindow window;
        PerformSteps(&window, ChooseCase(122) +
                                  WindowSteps{Click("opt5_1"), Row(1, "10"), Row(2, "200"), Row(3, "100")});
        ScriptedSaveFile save;
        save.QueueAnswer(sheet);
        SetSheetTitleHandler([&allowable](CaseTitleBlock& block, CaseDesign& design) {
            block.subject = "圧力容器 胴板";
            block.equipment = "V-101";
            block.drawing = "D-1234";
            block.document = "CAL-0001";
            block.revision = "B";
            block.preparedBy = "山田";
            design.material = "SUS304";
            design.temperature = "200 ℃";
            design.allowable = allowable.toStdString();
            design.allowableUnit = PressureUnit::KgfPerMm2;
            design.allowableSource = "JIS B 8265";
            return true;
        });
        window.findChild<QAction*>(QStringLiteral("men62"))->trigger();
        QVERIFY(QFile::exists(sheet));
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {sheet, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const char* expected : {"件名", "圧力容器 胴板", "機器名称・機器番号", "V-101", "図番", "D-1234",
                                     "CAL-0001", "作成", "照査", "承認", "山田", "設計条件", "SUS304",
                                     "200 ℃", "JIS B 8265", "16.66667 kgf/mm^2", "23.33333 kgf/mm^2"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + text));
        // Every page's foot: the document number, the revision and "n/N"; the third page is the
        // wall's 応力分布 at 11 radii, σt there falling to 2 p1 r1² / (r2² − r1²) = 6.666667 at r2.
        const qsizetype pages =
            text.count(QRegularExpression(QStringLiteral("文書番号 CAL-0001\\s+改訂 B\\s+\\d/3")));
        QCOMPARE(pages, 3);
        const QString lastPage = text.section(QLatin1Char('\f'), 2, 2);
        QVERIFY2(lastPage.startsWith(QStringLiteral("応力分布")) &&
                     lastPage.contains(QStringLiteral("6.666667")) &&
                     lastPage.contains(QStringLiteral("-2.592592")),
                 qPrintable(lastPage));
        const QString review = text.mid(text.lastIndexOf(QStringLiteral("判定")));
        QStringList found;
        for (const QString& line : review.split(QLatin1Char('\n')))
            if (line.trimmed() == QLatin1String("OK") || line.trimmed() == QLatin1String("NG"))
                found << line.trimmed();
        QVERIFY2(found == verdicts, qPrintable(review));

        // The title block rides in the case file inside the sheet, and is offered again.
        StressWindow reopened;
        QVERIFY(reopened.OpenCaseFile(sheet));
        CaseTitleBlock offered;
        SetSheetTitleHandler([&offered](CaseTitleBlock& block, CaseDesign&) {
            offered = block;
            return false;
        });
        reopened.findChild<QAction*>(QStringLiteral("men62"))->trigger();
        QCOMPARE(QString::fromStdString(offered.document), QStringLiteral("CAL-0001"));
        SetSheetTitleHandler({});
    }

    // The 応力分布 page follows the axial assumption chosen before saving: its table, its plot (drawn
    // by the module that draws the window's plot), the 前提 section, and the case file inside the
    // sheet. p1 = 10 kgf/mm^2, d 200/100 (r2 = 100, r1 = 50): σr + σt = 2 p1 r1² / (r2² − r1²)
    // everywhere; closed ends σz = p1 r1² / (r2² − r1²); plane strain σz = ν (σr + σt), ν = 0.3.
    // Plane strain without ν (case 122 reads none) falls back to open ends and says so.
    void sheetProfileFollowsTheAxialChoice_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("fallback");
        const QString none;
        QTest::newRow("open") << 122 << int(AxialEnds::Open) << int(AxialEnds::Open) << none;
        QTest::newRow("closed") << 122 << int(AxialEnds::Closed) << int(AxialEnds::Closed) << none;
        QTest::newRow("plane strain with ν")
            << 126 << int(AxialEnds::PlaneStrain) << int(AxialEnds::PlaneStrain) << none;
        QTest::newRow("plane strain without ν")
            << 122 << int(AxialEnds::PlaneStrain) << int(AxialEnds::Open)
            << QStringLiteral("平面ひずみはポアソン比 ν を読まないケース");
    }
    void sheetProfileFollowsTheAxialChoice()
    {
        QFETCH(int, code);
        QFETCH(int, chosen);
        QFETCH(int, shown);
        QFETCH(QString, fallback);
        const QString sheet = Path(QStringLiteral("profile.pdf"));
        QFile::remove(sheet);
        StressWindow window;
        WindowSteps steps =
            ChooseCase(code) + WindowSteps{Click("opt5_1"), Row(1, "10"), Row(2, "200"), Row(3, "100")};
        if (CaseOf(code).readsModulus)
            steps << Row(5, "21000") << Row(6, "0.3");
        PerformSteps(&window, steps);
        ScriptedSaveFile save;
        save.QueueAnswer(sheet);
        SetSheetTitleHandler([chosen](CaseTitleBlock&, CaseDesign& design) {
            design.axialEnds = AxialEnds(chosen);
            design.allowable = "30";
            design.allowableUnit = PressureUnit::KgfPerMm2;
            return true;
        });
        window.findChild<QAction*>(QStringLiteral("men62"))->trigger();
        SetSheetTitleHandler({});
        QVERIFY(QFile::exists(sheet));
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {sheet, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY2(pages.size() >= 3, qPrintable(text));
        const QString last = pages.back();
        // The plot's title wraps: the page is read without its blanks.
        const auto flat = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };

        // The values, computed here in long double.
        const long double p1 = 10, r1 = 50, r2 = 100, nu = 0.3L;
        const long double sum = 2 * p1 * r1 * r1 / (r2 * r2 - r1 * r1);
        const long double sigmaZ = shown == int(AxialEnds::Closed)        ? p1 * r1 * r1 / (r2 * r2 - r1 * r1)
                                   : shown == int(AxialEnds::PlaneStrain) ? nu * sum
                                                                          : 0;
        const long double sigmaR = -p1, sigmaT = sum + p1; // at the bore
        const long double mises =
            std::sqrt(((sigmaR - sigmaT) * (sigmaR - sigmaT) + (sigmaT - sigmaZ) * (sigmaT - sigmaZ) +
                       (sigmaZ - sigmaR) * (sigmaZ - sigmaR)) /
                      2);
        const auto seven = [](long double value) { return QString::number(double(value), 'g', 7); };
        const QString name = QString::fromStdString(AxialEndsName(AxialEnds(shown)));
        for (const QString& expected :
             {seven(mises), seven(sigmaT),
              // The plot: its title names the case and the assumption, its axis its radius.
              QStringLiteral("(ケース %1)").arg(code), QStringLiteral("軸方向 ") + name,
              QStringLiteral("r (mm)")})
            QVERIFY2(flat(last).contains(flat(expected)), qPrintable(expected + QLatin1Char('\n') + last));
        if (shown != int(AxialEnds::Open))
            QVERIFY2(last.contains(seven(sigmaZ)), qPrintable(seven(sigmaZ) + QLatin1Char('\n') + last));
        QVERIFY2(!last.contains(QStringLiteral("載せられませんでした")), qPrintable(last));
        // The 前提 section names it, and any fallback.
        const QString premises = text.mid(text.indexOf(QStringLiteral("前提")));
        QVERIFY2(flat(premises).contains(QStringLiteral("応力分布の軸方向")) &&
                     flat(premises).contains(QStringLiteral("軸方向:") + name),
                 qPrintable(premises));
        if (!fallback.isEmpty())
            QVERIFY2(flat(premises).contains(flat(fallback)) && flat(last).contains(flat(fallback)),
                     qPrintable(text));
        // The 判定 of a stress (a displacement has none) takes the wall's largest von Mises stress
        // under the same assumption.
        if (!CaseOf(code).displacement()) {
            const QString verdict =
                text.mid(text.lastIndexOf(QStringLiteral("判定"))).section(QLatin1Char('\f'), 0, 0);
            QVERIFY2(flat(verdict).contains(name) && flat(verdict).contains(seven(mises)) &&
                         flat(verdict).contains(QStringLiteral("OK")),
                     qPrintable(verdict));
        }

        // The plot is drawn: its coloured curves fill the page's upper half, where the table,
        // black text on white, has no colour at all.
        QProcess pdftoppm;
        const QString image = Path(QStringLiteral("profile-page"));
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-f"), QString::number(pages.size()), QStringLiteral("-singlefile"),
                        QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), sheet, image});
        QVERIFY(pdftoppm.waitForFinished(30000));
        const QImage page(image + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        int coloured = 0;
        for (int y = 0; y < page.height() / 2; ++y)
            for (int x = 0; x < page.width(); ++x)
                if (QColor(page.pixel(x, y)).hsvSaturation() > 100)
                    ++coloured;
        QVERIFY2(coloured > 300, qPrintable(QString::number(coloured)));

        // The choice rides in the case file inside the sheet.
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(int(ReadCaseFile(file.readAll().toStdString()).design.axialEnds), chosen);
        QCOMPARE(messages->Shown(), QList<ShownMessage>());
    }

    // The dialog before saving offers the axial assumption only for a sheet with a 応力分布 page
    // (a thick cylinder), plane strain only where ν was read; the user's choice goes into the
    // sheet's case file and is offered again next time.
    void sheetDialogOffersTheAxialChoice_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("planeStrain");
        QTest::addColumn<QString>("bore"); // d1, with d2 = 200
        QTest::newRow("thick without ν") << 122 << true << false << QStringLiteral("100");
        QTest::newRow("thick with ν") << 126 << true << true << QStringLiteral("100");
        QTest::newRow("thin") << 222 << false << false << QStringLiteral("198");
    }
    void sheetDialogOffersTheAxialChoice()
    {
        QFETCH(int, code);
        QFETCH(bool, offered);
        QFETCH(bool, planeStrain);
        QFETCH(QString, bore);
        const QString sheet = Path(QStringLiteral("chosen.pdf"));
        QFile::remove(sheet);
        StressWindow window;
        WindowSteps steps =
            ChooseCase(code) + WindowSteps{Click("opt5_1"), Row(1, "10"), Row(2, "200"), Row(3, bore)};
        if (CaseOf(code).readsModulus)
            steps << Row(5, "21000") << Row(6, "0.3");
        PerformSteps(&window, steps);
        ScriptedSaveFile save;
        SetSheetTitleHandler({}); // the real dialog
        const int choose = planeStrain ? int(AxialEnds::PlaneStrain) : int(AxialEnds::Closed);
        QStringList seen;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != QLatin1String("dlgSheetTitle"))
                return;
            user.stop();
            auto* group = dialog->findChild<QGroupBox*>(QStringLiteral("fraSheetEnds"));
            seen << (group ? group->accessibleName() : QStringLiteral("none"));
            if (group) {
                for (int index = 0; index < kAxialEndsCount; ++index) {
                    auto* option =
                        group->findChild<QRadioButton*>(QStringLiteral("optSheetEnds%1").arg(index));
                    seen << QStringLiteral("%1%2%3").arg(option->accessibleName(),
                                                         option->isEnabled() ? "e" : "d",
                                                         option->isChecked() ? "x" : "-");
                }
                auto* option = group->findChild<QRadioButton*>(QStringLiteral("optSheetEnds%1").arg(choose));
                QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, option->height() / 2));
            }
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        user.start(10);
        save.QueueAnswer(sheet);
        window.findChild<QAction*>(QStringLiteral("men62"))->trigger();
        user.stop();
        const QStringList expected =
            offered
                ? QStringList{QStringLiteral("応力分布の軸方向（厚肉円筒の最終ページ）"),
                              QStringLiteral("両端開放ex"), QStringLiteral("両端閉鎖e-"),
                              planeStrain ? QStringLiteral("平面ひずみe-") : QStringLiteral("平面ひずみd-")}
                : QStringList{QStringLiteral("none")};
        QCOMPARE(seen, expected);
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const CaseDesign design = ReadCaseFile(file.readAll().toStdString()).design;
        QCOMPARE(int(design.axialEnds), offered ? choose : int(AxialEnds::Open));
        // Offered again: the last values given.
        CaseTitleBlock block;
        CaseDesign last;
        LastSheetTitle(block, last);
        QCOMPARE(int(last.axialEnds), int(design.axialEnds));
        // Back to open ends for the tests after this one, which take what is offered.
        last.axialEnds = AxialEnds::Open;
        SetSheetTitleHandler([&last](CaseTitleBlock&, CaseDesign& design) {
            design = last;
            return true;
        });
        save.QueueAnswer(sheet);
        window.findChild<QAction*>(QStringLiteral("men62"))->trigger();
        SetSheetTitleHandler({});
        QCOMPARE(messages->Shown(), QList<ShownMessage>());
    }

    // 計算書を印刷 shows the sheet's pages in Qt's print preview, and what it prints is vector text:
    // printed to a PDF file from the preview, pdftotext reads the title block and the result.
    void sheetPrintsThroughThePreview()
    {
        const QString printed = Path(QStringLiteral("printed.pdf"));
        StressWindow window;
        PerformSteps(&window, ChooseCase(122) +
                                  WindowSteps{Click("opt5_1"), Row(1, "10"), Row(2, "200"), Row(3, "100")});
        SetSheetTitleHandler([](CaseTitleBlock& block, CaseDesign&) {
            block.subject = "印刷の件名";
            return true;
        });
        int pages = 0;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            user.stop();
            auto* pagesShown = preview->findChild<QPrintPreviewWidget*>();
            pages = pagesShown->pageCount();
            preview->printer()->setOutputFormat(QPrinter::PdfFormat);
            preview->printer()->setOutputFileName(printed);
            pagesShown->print();
            preview->reject();
        });
        user.start(10);
        window.findChild<QAction*>(QStringLiteral("men67"))->trigger();
        SetSheetTitleHandler({});
        QCOMPARE(pages, 3);
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("印刷の件名")) &&
                     text.contains(QStringLiteral("16.66667 kgf/mm^2")) &&
                     text.contains(QStringLiteral("3/3")),
                 qPrintable(text));
        QCOMPARE(messages->Shown(), QList<ShownMessage>());
    }

    // The recent files: newest first, at most eight, each opens its case.
    void recentFiles()
    {
        StressWindow window;
        PerformSteps(&window, ChooseCase(121) +
                                  WindowSteps{Row(1, "10"), Row(2, "200"), Row(3, "100"), Click("cmd1")});
        for (int i = 0; i < 10; ++i)
            SaveThroughMenu(&window, Path(QStringLiteral("recent%1.tesvali").arg(i)));
        QStringList expected;
        for (int i = 9; i >= 2; --i)
            expected << Path(QStringLiteral("recent%1.tesvali").arg(i));
        QCOMPARE(RecentCaseFiles(), expected);

        QMenu* recent = window.findChild<QMenu*>(QStringLiteral("men65"));
        QMetaObject::invokeMethod(window.findChild<QMenu*>(QStringLiteral("men60")), "aboutToShow");
        QVERIFY(recent->isEnabled());
        QCOMPARE(recent->actions().size(), 8);
        QCOMPARE(recent->actions()[0]->text(), QStringLiteral("&1 recent9.tesvali"));

        const QString expectedState = Snapshot(&window);
        StressWindow other;
        QMetaObject::invokeMethod(other.findChild<QMenu*>(QStringLiteral("men60")), "aboutToShow");
        other.findChild<QAction*>(QStringLiteral("men65_3"))->trigger();
        QCOMPARE(Snapshot(&other), expectedState);
        QCOMPARE(RecentCaseFiles().front(), Path(QStringLiteral("recent6.tesvali")));
    }
};

QTEST_MAIN(TestCaseFiles)
#include "tst_case_files.moc"
