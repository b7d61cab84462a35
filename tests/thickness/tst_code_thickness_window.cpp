// SPDX-License-Identifier: GPL-3.0-or-later
// 規格による板厚 driven as a user drives it: opened from the thickness window's ツール menu, keys
// typed into the boxes, clicks on the options and buttons, the pickers chosen with the keyboard,
// message boxes answered by the scripted seam.
#include "common/case_file_ui.h"
#include "support/private_data_folder.h"
#include "support/scripted_messages.h"
#include "support/scripted_save_file.h"
#include "thickness/code_thickness_case_file.h"
#include "thickness/code_thickness_window.h"
#include "thickness/materials_window.h"
#include "thickness/thickness_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

class TestCodeThicknessWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<CodeThicknessWindow> window;
    QTemporaryDir config_;

    template <class T> T* Get(const QString& name)
    {
        T* control = window->findChild<T*>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    QLineEdit* Box(int index) { return Get<QLineEdit>(QStringLiteral("txt1_%1").arg(index)); }
    QString Result(int index) { return Get<QLineEdit>(QStringLiteral("txt2_%1").arg(index))->text(); }
    QString Formulas() { return Get<QPlainTextEdit>(QStringLiteral("txt3"))->toPlainText(); }
    void Click(const QString& name) { QTest::mouseClick(Get<QAbstractButton>(name), Qt::LeftButton); }
    void Type(int index, const QString& text)
    {
        QLineEdit* box = Box(index);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // Chooses the picker's row by the keyboard: Home, then Down as many times.
    void Pick(const QString& name, int row)
    {
        auto* box = Get<QComboBox>(name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentIndex(), row);
    }

    // Every named control as the user sees it: texts, choices, what is open.
    QString Snapshot()
    {
        QString out;
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            QString state;
            if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                state = button->text() + (button->isChecked() ? "|x" : "|-");
            else if (const auto* box = qobject_cast<const QLineEdit*>(w))
                state = box->text();
            else if (const auto* label = qobject_cast<const QLabel*>(w))
                state = label->text();
            else if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
                state = text->toPlainText();
            else if (const auto* combo = qobject_cast<const QComboBox*>(w))
                state = combo->currentText();
            if (!w->objectName().isEmpty() && !qobject_cast<const QMenu*>(w))
                out += w->objectName() + '[' + state + (w->isEnabled() ? "|e]\n" : "|d]\n");
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        UsePrivateDataFolder(); // not the user's own materials table
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit()); // nor the user's recent files
    }
    void init()
    {
        messages = std::make_unique<ScriptedMessages>();
        window = std::make_unique<CodeThicknessWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        window.reset();
        messages.reset();
    }

    // ツール > 規格による板厚(&K)... opens this window modally over the thickness window.
    void opensFromTheThicknessWindow()
    {
        window.reset();
        ThicknessWindow thickness;
        thickness.show();
        QVERIFY(QTest::qWaitForWindowExposed(&thickness));
        auto* item = thickness.findChild<QAction*>(QStringLiteral("men66"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("規格による板厚(&K)..."));
        QString opened;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            opened = modal->objectName() + ' ' + modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        });
        item->trigger();
        QCOMPARE(opened, QStringLiteral("frmCode 規格による板厚"));
    }

    // The published case typed in: 96 in, 100 psi, S 17,500 psi, E 0.85, CA 0.125 in gives
    // t = 0.3248 in = 8.2509 mm and, with the allowance, 0.4498 in = 11.4259 mm.
    void publishedCase()
    {
        Click(QStringLiteral("opt2_2"));
        Click(QStringLiteral("opt4_2"));
        Type(0, QStringLiteral("100"));
        Type(1, QStringLiteral("2438.4"));
        Type(2, QStringLiteral("3.175"));
        Type(5, QStringLiteral("17500"));
        Type(8, QStringLiteral("0.85"));
        Type(9, QStringLiteral("0.85"));
        Click(QStringLiteral("cmd1"));
        QVERIFY(messages->Shown().isEmpty());
        QCOMPARE(Result(0), QStringLiteral("8.250928 mm"));
        QCOMPARE(Result(1), QStringLiteral("11.42593 mm"));
        QCOMPARE(Result(3), QStringLiteral("—"));
        QVERIFY(Formulas().contains(QStringLiteral("ASME VIII-1 UG-27(c)(1)")));
        QVERIFY(Formulas().contains(QStringLiteral("R = 1222.375 mm（腐食後の内半径）")));
        QVERIFY(Formulas().contains(QStringLiteral("[OK] P ≤ 0.385 S E")));
    }

    // ツール > 計算書を保存 files the check as Ans makes it; the PDF reads right under pdftotext:
    // the code, each formula with its source and the numbers put in, the checks and the result.
    void sheetReadsRight()
    {
        Click(QStringLiteral("opt1_1"));
        Type(0, QStringLiteral("1"));
        Type(1, QStringLiteral("1000"));
        Type(2, QStringLiteral("1.5"));
        Type(3, QStringLiteral("8"));
        Type(5, QStringLiteral("103"));
        Type(7, QStringLiteral("SB410, designer's copy of JIS B 8265"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
        ScriptedSaveFile saveFile;
        saveFile.QueueAnswer(path);
        window->findChild<QAction*>(QStringLiteral("men62"))->trigger();
        QVERIFY(messages->Shown().isEmpty());
        QCOMPARE(Result(0), QStringLiteral("4.897461 mm")); // Di 1003 in the corroded condition
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(60000));
        QCOMPARE(pdftotext.exitCode(), 0);
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput())
                                 .remove(QRegularExpression(QStringLiteral("\\s")));
        for (const char* expected :
             {"規格による板厚", "JISB8265", "JISB8265胴の計算式", "t=PDi/(2σaη−1.2P)",
              "t=1×1003/(2×103×1−1.2×1)", "=4.897461mm", "P=2σaηt/(Di+1.2t)", "適用範囲の判定", "t≤Di/4",
              "OK", "腐れ代込み6.397461mm", "SB410,designer'scopyofJISB8265",
              "JISの耐圧試験圧力:規則を引用できる出典から採っていないため、表示しません。",
              "内径は腐食後の値（入力の内径+2×腐れ代）で計算します。"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The sheet carries its case: it opens again as the check it files, run and agreeing.
        window = std::make_unique<CodeThicknessWindow>();
        QVERIFY(window->OpenCaseFile(path));
        QVERIFY(messages->Shown().isEmpty());
        QCOMPARE(Box(7)->text(), QStringLiteral("SB410, designer's copy of JIS B 8265"));
        QCOMPARE(Result(0), QStringLiteral("4.897461 mm"));
    }

    // 計算条件を保存, then 計算条件を開く in a fresh window: the same boxes, choices and result; a
    // file of another calculator or with a field missing is refused naming the file and the field,
    // and the window stays as it was.
    void caseFileRoundTrip()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("jis.tesvali"));
        SetCaseFileDialogHandler([&path](bool, const QString&) { return path; });
        Click(QStringLiteral("opt1_2"));
        Click(QStringLiteral("opt2_1"));
        Click(QStringLiteral("opt3_1"));
        Click(QStringLiteral("opt5_1"));
        Type(0, QStringLiteral("0.1"));
        Type(1, QStringLiteral("1000"));
        Type(2, QStringLiteral("2"));
        Type(3, QStringLiteral("12"));
        Type(4, QStringLiteral("100"));
        Type(5, QStringLiteral("11"));
        Type(7, QStringLiteral("own copy"));
        Type(8, QStringLiteral("0.95"));
        Type(10, QStringLiteral("6"));
        Click(QStringLiteral("chk1"));
        Click(QStringLiteral("cmd1"));
        QVERIFY(messages->Shown().isEmpty());
        const CodeEntry saved = window->Entry();
        const QString formulas = Formulas();
        window->findChild<QAction*>(QStringLiteral("men64"))->trigger();
        QProcess schema; // the saved file holds to the documented schema
        schema.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json, sys, jsonschema\n"
                            "jsonschema.validate(json.load(open(sys.argv[2], encoding='utf-8')),\n"
                            "    json.load(open(sys.argv[1])), cls=jsonschema.Draft202012Validator)\n"),
             QStringLiteral(TESVALI_SOURCE_DIR "/docs/case-file.schema.json"), path});
        QVERIFY(schema.waitForFinished(60000));
        QVERIFY2(schema.exitCode() == 0, schema.readAllStandardError().constData());

        window = std::make_unique<CodeThicknessWindow>();
        window->findChild<QAction*>(QStringLiteral("men63"))->trigger();
        SetCaseFileDialogHandler({});
        QVERIFY2(messages->Shown().isEmpty(),
                 messages->Shown().isEmpty() ? "" : qPrintable(messages->Shown()[0].prompt));
        const CodeEntry opened = window->Entry();
        QCOMPARE(CodeInputsJson({opened, "100", "own copy"}).dump(),
                 CodeInputsJson({saved, "100", "own copy"}).dump());
        QCOMPARE(Box(4)->text(), QStringLiteral("100"));
        QCOMPARE(Formulas(), formulas); // the recorded result ran again and agreed
        QVERIFY(!Box(9)->isEnabled());

        // A thickness case and a broken one, opened here.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"({"format": "tesvali-case", "version": 1, "calculator": "thickness", "inputs": {}})");
        file.close();
        SetCaseFileDialogHandler([&path](bool, const QString&) { return path; });
        window->findChild<QAction*>(QStringLiteral("men63"))->trigger();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            R"({"format": "tesvali-case", "version": 1, "calculator": "code-thickness", "inputs": {"code": "asme"}})");
        file.close();
        window->findChild<QAction*>(QStringLiteral("men63"))->trigger();
        SetCaseFileDialogHandler({});
        QCOMPARE(messages->Shown().size(), 2);
        QCOMPARE(messages->Shown()[0].prompt, QStringLiteral("計算条件ファイルを開けませんでした。\r") +
                                                  path + QStringLiteral("\r板厚計算の計算条件です。"));
        QVERIFY(messages->Shown()[1].prompt.contains(QStringLiteral("inputs.pressure")));
        QCOMPARE(Formulas(), formulas);
        QCOMPARE(Box(5)->text(), QStringLiteral("11"));
    }

    // A saved check heads the recent files, and opens again from that list, dropped on the window
    // or dropped onto a box (which does not take the file's name as text), with the same boxes,
    // choices and result, and nothing said.
    void reopensFromRecentFilesAndDrops_data()
    {
        QTest::addColumn<QString>("how"); // the recent item, or the control the file is dropped on
        QTest::newRow("recent entry") << QStringLiteral("men68_0");
        QTest::newRow("dropped on the window") << QStringLiteral("frmCode");
        QTest::newRow("dropped onto a box") << QStringLiteral("txt1_7");
    }
    void reopensFromRecentFilesAndDrops()
    {
        QFETCH(QString, how);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("recent %1.tesvali").arg(how));
        Click(QStringLiteral("opt1_1"));
        Click(QStringLiteral("opt3_1"));
        Click(QStringLiteral("chk1"));
        Type(0, QStringLiteral("1.2"));
        Type(1, QStringLiteral("800"));
        Type(2, QStringLiteral("1"));
        Type(3, QStringLiteral("9"));
        Type(4, QStringLiteral("150"));
        Type(5, QStringLiteral("97"));
        Type(7, QStringLiteral("own copy of the table"));
        Click(QStringLiteral("cmd1"));
        QVERIFY(messages->Shown().isEmpty());
        QVERIFY(!Result(0).isEmpty());
        const QString expected = Snapshot();
        SetCaseFileDialogHandler([&path](bool, const QString&) { return path; });
        window->findChild<QAction*>(QStringLiteral("men64"))->trigger();
        SetCaseFileDialogHandler({});
        QCOMPARE(RecentCaseFiles().value(0), path);

        window = std::make_unique<CodeThicknessWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(Snapshot() != expected);
        if (how.startsWith(QStringLiteral("men68"))) {
            auto* recent = Get<QMenu>(QStringLiteral("men68"));
            QVERIFY(!recent->isEnabled());
            QMetaObject::invokeMethod(Get<QMenu>(QStringLiteral("men60")), "aboutToShow");
            QVERIFY(recent->isEnabled());
            QCOMPARE(recent->title(), QStringLiteral("最近使った計算条件(&F)"));
            QCOMPARE(recent->actions().value(0)->text(), QStringLiteral("&1 ") + QFileInfo(path).fileName());
            QCOMPARE(recent->actions().value(0)->toolTip(), QDir::toNativeSeparators(path));
            Get<QAction>(how)->trigger();
        } else {
            QWidget* target = how == window->objectName() ? window.get() : Get<QWidget>(how);
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            data.setText(path);
            const QPoint at = target->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
            QVERIFY(drop.isAccepted());
        }
        QVERIFY2(messages->Shown().isEmpty(),
                 messages->Shown().isEmpty() ? "" : qPrintable(messages->Shown()[0].prompt));
        QCOMPARE(Snapshot(), expected);
        QCOMPARE(RecentCaseFiles().value(0), path);
    }

    // The allowance has no default: Ans without it is refused, and the results stay as they were.
    void allowanceMustBeStated()
    {
        Type(0, QStringLiteral("1"));
        Type(1, QStringLiteral("1000"));
        Type(2, QStringLiteral("0"));
        Type(5, QStringLiteral("103"));
        Click(QStringLiteral("cmd1"));
        QCOMPARE(Result(0), QStringLiteral("4.882812 mm"));
        Type(2, QString());
        Type(0, QStringLiteral("2"));
        Click(QStringLiteral("cmd1"));
        QCOMPARE(messages->Shown(),
                 (QList<ShownMessage>{{QStringLiteral("お知らせ:"), MessageIcon::Information,
                                       QStringLiteral("腐れ代を入力してください（無いときは 0）。")}}));
        QCOMPARE(Result(0), QStringLiteral("4.882812 mm"));
    }

    // JIS: the boxes ASME alone reads close, the allowable is σa, and a table row at a temperature
    // fills σa, its source and the material class; the table is never extrapolated.
    void jisWithTheMaterialsTable()
    {
        Click(QStringLiteral("opt1_1"));
        QCOMPARE(Get<QLabel>(QStringLiteral("lbl1_5"))->text(), QStringLiteral("許容応力 σa"));
        QCOMPARE(Get<QLabel>(QStringLiteral("lbl1_8"))->text(), QStringLiteral("継手効率 η"));
        QVERIFY(!Box(9)->isEnabled());
        QVERIFY(!Box(6)->isEnabled());
        Pick(QStringLiteral("cbo1"), 1); // SUS304HP / SUS304CP（板）
        QVERIFY(Get<QCheckBox>(QStringLiteral("chk1"))->isChecked());
        Type(4, QStringLiteral("900"));
        Click(QStringLiteral("cmd3"));
        QCOMPARE(messages->Shown().size(), 1);
        QVERIFY(messages->Shown()[0].prompt.contains(QStringLiteral("表の外へは延ばしません（900 ℃）")));
        QVERIFY(Box(5)->text().isEmpty());
        Type(4, QStringLiteral("150"));
        Click(QStringLiteral("cmd3"));
        QCOMPARE(Box(5)->text(), QStringLiteral("97"));
        QVERIFY(Box(7)->text().contains(QStringLiteral("圧力容器構造規格")));
        Type(0, QStringLiteral("1"));
        Type(1, QStringLiteral("1000"));
        Type(2, QStringLiteral("0"));
        Click(QStringLiteral("cmd1"));
        QCOMPARE(messages->Shown().size(), 1);
        QCOMPARE(Result(0), QStringLiteral("5.186722 mm"));
        QCOMPARE(Result(4), QStringLiteral("規定なし（下記）"));
        QVERIFY(Formulas().contains(QStringLiteral("t = 1 × 1000 / (2 × 97 × 1 − 1.2 × 1)")));
        QVERIFY(Formulas().contains(QStringLiteral("許容応力の出典: SUS304HP")));
        // Back to ASME: the JIS-only choices close, the ASME boxes open again.
        Click(QStringLiteral("opt1_0"));
        QVERIFY(Box(9)->isEnabled());
        QVERIFY(!Get<QCheckBox>(QStringLiteral("chk1"))->isEnabled());
    }

    // The η picker writes the regulation's efficiency into the box, which stays typeable.
    void jointEfficiencyPicker()
    {
        Click(QStringLiteral("opt1_2"));
        Pick(QStringLiteral("cbo2"), 7); // single-welded with backing left, spot radiography
        QCOMPARE(Box(8)->text(), QStringLiteral("0.80"));
        QVERIFY(Get<QComboBox>(QStringLiteral("cbo2"))->currentText().contains(QStringLiteral("スポット")));
        Type(8, QStringLiteral("0.75"));
        QCOMPARE(Box(8)->text(), QStringLiteral("0.75"));
    }

    // The user's table in the data folder adds its rows to its code's list; a broken file is
    // named when the table is used, and the shipped rows stay.
    void userTable()
    {
        const QString path = MaterialsWindow::UserTablePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"({"format": 1, "allowables": [{"material": "SB410", "code": "jis8267",
            "source": "JIS B 8267:2015 附属書B（利用者の写し）", "points": [[40, 118], [300, 118]]}]})");
        file.close();
        window = std::make_unique<CodeThicknessWindow>();
        Click(QStringLiteral("opt1_2"));
        auto* materials = Get<QComboBox>(QStringLiteral("cbo1"));
        QCOMPARE(materials->count(), 2);
        QCOMPARE(materials->itemText(1), QStringLiteral("SB410（利用者の表）"));
        Pick(QStringLiteral("cbo1"), 1);
        Type(4, QStringLiteral("100"));
        Click(QStringLiteral("cmd3"));
        QCOMPARE(Box(5)->text(), QStringLiteral("118"));
        QVERIFY(!Get<QCheckBox>(QStringLiteral("chk1"))->isChecked());

        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"({"format": 1, "allowables": [{"material": "X", "code": "jis8267", "source": "",
            "points": [[40, 1]]}]})");
        file.close();
        window = std::make_unique<CodeThicknessWindow>();
        Click(QStringLiteral("opt1_2"));
        QCOMPARE(Get<QComboBox>(QStringLiteral("cbo1"))->count(), 1);
        Click(QStringLiteral("cmd3"));
        QCOMPARE(messages->Shown().size(), 2);
        QCOMPARE(messages->Shown()[0].prompt,
                 path + QStringLiteral(" を使えません: allowables の 1 行目: 出典がありません"));
        QVERIFY(QFile::remove(path));
    }

    // ツール > 材料表を編集: the shipped rows with their sources, and the user's table typed as
    // JSON; a row that would mislead is refused and nothing is written, a sound one is saved and
    // listed at once.
    void materialsEditor()
    {
        const QString path = MaterialsWindow::UserTablePath();
        QFile::remove(path);
        QString checked;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<MaterialsWindow*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            const auto shipped = editor->findChild<QPlainTextEdit*>(QStringLiteral("txt2"));
            checked += shipped->toPlainText().contains(QStringLiteral("圧力容器構造規格")) ? "sources " : "";
            auto* json = editor->findChild<QPlainTextEdit*>(QStringLiteral("txt1"));
            auto* save = editor->findChild<QPushButton*>(QStringLiteral("cmd1"));
            const auto typeJson = [json](const QString& text) {
                json->setFocus();
                json->selectAll();
                QTest::keyClick(json, Qt::Key_Delete);
                QTest::keyClicks(json, text);
            };
            typeJson(QStringLiteral(R"({"format": 1, "allowables": [{"material": "SB410", "code": "jis8267",)"
                                    R"( "source": "own copy", "points": [[40, 100], [300, 118]]}]})"));
            QTest::mouseClick(save, Qt::LeftButton);
            checked += QFile::exists(path) ? "written " : "refused ";
            typeJson(QStringLiteral(R"({"format": 1, "allowables": [{"material": "SB410", "code": "jis8267",)"
                                    R"( "source": "own copy", "points": [[40, 118], [300, 118]]}]})"));
            QTest::mouseClick(save, Qt::LeftButton);
            checked += QFile::exists(path) ? "written" : "refused";
            QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("cmd2")), Qt::LeftButton);
        });
        Click(QStringLiteral("opt1_2"));
        window->findChild<QAction*>(QStringLiteral("men65"))->trigger();
        QCOMPARE(checked, QStringLiteral("sources refused written"));
        QCOMPARE(messages->Shown().size(), 1);
        QCOMPARE(messages->Shown()[0].prompt,
                 QStringLiteral("材料表を保存できません: allowables の 1 行目: "
                                "許容引張応力が温度とともに増えています（40 ℃ から 300 ℃）"));
        QCOMPARE(Get<QComboBox>(QStringLiteral("cbo1"))->itemText(1), QStringLiteral("SB410（利用者の表）"));
        QVERIFY(QFile::remove(path));
    }

    // MAWP and the UG-99(b) test pressure of a nominal wall; the number boxes refuse letters.
    void mawpAndTestPressure()
    {
        QTest::keyClicks(Box(1), QStringLiteral("1000x"));
        QCOMPARE(Box(1)->text(), QStringLiteral("1000"));
        Type(2, QStringLiteral("0"));
        Type(3, QStringLiteral("10"));
        Type(5, QStringLiteral("103"));
        Type(6, QStringLiteral("120"));
        Click(QStringLiteral("cmd1"));
        QVERIFY(messages->Shown().isEmpty());
        QCOMPARE(Result(0), QStringLiteral("—"));
        QCOMPARE(Result(3), QStringLiteral("2.035573 N/mm^2"));
        QCOMPARE(Result(4), QStringLiteral("3.083004 N/mm^2"));
        QVERIFY(Formulas().contains(QStringLiteral("ASME VIII-1 UG-99(b)")));
        Click(QStringLiteral("cmd2"));
        QVERIFY(Box(3)->text().isEmpty());
        QVERIFY(Result(3).isEmpty());
    }
};

QTEST_MAIN(TestCodeThicknessWindow)
#include "tst_code_thickness_window.moc"
