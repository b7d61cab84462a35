// SPDX-License-Identifier: GPL-3.0-or-later
// A case file from outside (the command line, a later start) reaches the launcher: it opens the
// calculator the file belongs to with the case, or the calculator of its kind that is open;
// a file that cannot be read, or another window in the way, is told and opens nothing.
#include "modal_helper.h"
#include "shell/launcher_window.h"
#include "support/scripted_messages.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kStressCase = R"({"format":"tesvali-case","version":1,"calculator":"stress","inputs":{
    "step1":"thick","step2":"internal","step3":"sigma_r",
    "links":{"position":true,"diameter":true,"unit":true},
    "p2":{"text":"","unit":"kgf/mm^2"},"p1":{"text":"10","unit":"kgf/mm^2"},
    "r2":{"text":"200","diameter":true},"r1":{"text":"100","diameter":true},
    "r":{"text":"100","diameter":true},"E":{"text":"","unit":"kgf/mm^2"},"nu":{"text":""},
    "outputUnit":"kgf/mm^2"},"record":{"result":"σr = -10 kgf/mm^2"}})";

const QByteArray kThicknessCase = R"({"format":"tesvali-case","version":1,"calculator":"thickness","inputs":{
    "mode":"thick","thick":{"given":"outer","diameter":true,"size":{"text":"100"},"pressureGiven":"external",
    "pressure":{"text":"10","unit":"kgf/mm^2"},"stress":{"text":"30","unit":"kgf/mm^2"}},
    "thin":{"diameter":true,"size":{"text":""},"pressure":{"text":"","unit":"Pa"},"kind":"s",
    "stress":{"text":"","unit":"Pa"},"eta":{"text":""},"c":{"text":""}}},
    "record":{"result":"板厚 = 14.64466 mm, 外直径 = 100 mm, 内直径 = 70.71068 mm"}})";

QString Box(QWidget* window, const char* name)
{
    return window->findChild<QLineEdit*>(QLatin1String(name))->text();
}

} // namespace

class TestLauncherCaseFiles : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<LauncherWindow> launcher;

    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(QLatin1String(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
    }
    void init()
    {
        messages = std::make_unique<ScriptedMessages>();
        launcher = std::make_unique<LauncherWindow>();
        launcher->show();
        QVERIFY(QTest::qWaitForWindowActive(launcher.get()));
    }
    void cleanup()
    {
        launcher.reset();
        messages.reset();
    }

    // Each file opens its own calculator, fresh, with the case and its result.
    void opensTheRightCalculator_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("stress") << kStressCase << QStringLiteral("frm2") << QStringLiteral("txta1")
                                << QStringLiteral("-10");
        QTest::newRow("thickness") << kThicknessCase << QStringLiteral("frm5") << QStringLiteral("txt2_0")
                                   << QStringLiteral("14.64466");
    }
    void opensTheRightCalculator()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, text);
        const QString path = Write("case.tesvali", bytes);
        QString opened, shown;
        WhenModalOpens([&](QWidget* modal) {
            opened = modal->objectName();
            QTRY_VERIFY(!Box(modal, box.toLatin1().constData()).isEmpty());
            shown = Box(modal, box.toLatin1().constData());
        });
        launcher->OpenCase(path);
        QCOMPARE(opened, window);
        QCOMPARE(shown, text);
        QCOMPARE(messages->Shown(), QList<ShownMessage>());
    }

    // A case of 規格による板厚 opens its own window over the launcher (the window then tells what
    // it makes of the inputs, here too few).
    void codeThicknessCaseOpensItsWindow()
    {
        const QString path = Write("code.tesvali", R"({"format": "tesvali-case", "version": 1,
            "calculator": "code-thickness", "inputs": {"code": "asme"}})");
        QString opened;
        WhenModalOpens([&](QWidget* modal) { opened = modal->objectName(); });
        launcher->OpenCase(path);
        QCOMPARE(opened, QStringLiteral("frmCode"));
    }

    // The calculator of the file's kind that is open takes the case; the other kind stays as it
    // is and the user is told.
    void aCalculatorOpenAlready()
    {
        const QString stress = Write("stress.tesvali", kStressCase);
        const QString thickness = Write("thickness.tesvali", kThicknessCase);
        QString result, thickBox;
        QList<ShownMessage> told;
        WhenModalOpens([&](QWidget* modal) {
            launcher->OpenCase(thickness); // the other kind
            told = messages->Shown();
            thickBox = Box(modal, "txt4_1");
            launcher->OpenCase(stress);
            result = Box(modal, "txta1");
        });
        QTest::mouseClick(launcher->cmd1, Qt::LeftButton);
        QCOMPARE(told,
                 QList<ShownMessage>({{QStringLiteral("お知らせ:"), MessageIcon::Information,
                                       QStringLiteral("計算条件ファイルを開けませんでした。\r") +
                                           QDir::toNativeSeparators(thickness) +
                                           QStringLiteral("\r板厚計算の計算条件です。開いている画面を閉じてか"
                                                          "ら開いて下さい。")}}));
        QCOMPARE(thickBox, QString()); // the stress window was left as it was
        QCOMPARE(result, QStringLiteral("-10"));
    }

    // A file that cannot be opened is told over the launcher, and no calculator opens.
    void badFileOpensNothing()
    {
        const QString path = Write("bad.tesvali", "{");
        launcher->OpenCase(path);
        launcher->OpenCase(folder.filePath(QStringLiteral("none.tesvali")));
        QCOMPARE(messages->Shown().size(), 2);
        QCOMPARE(messages->Shown()[0].prompt, QStringLiteral("計算条件ファイルを開けませんでした。\r") +
                                                  QDir::toNativeSeparators(path) +
                                                  QStringLiteral("\rJSON として読めません（2 バイト目）。"));
        QVERIFY(messages->Shown()[1].prompt.contains(QStringLiteral("none.tesvali\r読み込めません（")));
        QCOMPARE(VisibleTopLevels(), 1);
    }
};

QTEST_MAIN(TestLauncherCaseFiles)
#include "tst_launcher_case_files.moc"
