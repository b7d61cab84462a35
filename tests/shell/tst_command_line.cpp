// SPDX-License-Identifier: GPL-3.0-or-later
// The real program started without any display: its help is Japanese line for line, and what it
// refuses is told on stderr with status 1, never by an abort in the window system.
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Run {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString out, err;
};

Run RunWithoutDisplay(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(variable));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TESVALI_EXECUTABLE), arguments);
    if (!process.waitForFinished(30000))
        qFatal("tesvali did not finish");
    return {process.exitStatus(), process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void helpIsJapanese()
    {
        const Run run = RunWithoutDisplay({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        // Every option and argument line describes itself in Japanese: none is left in Qt's English.
        const QStringList lines = run.out.split(QLatin1Char('\n'));
        const qsizetype options = lines.indexOf(QStringLiteral("オプション:"));
        QVERIFY2(options > 0, qPrintable(run.out));
        int described = 0;
        for (const QString& line : lines.mid(options + 1)) {
            if (line.trimmed().isEmpty() || line.endsWith(QLatin1Char(':')))
                continue; // the arguments' heading follows the options
            const QString description = line.section(QRegularExpression(QStringLiteral("\\s{2,}")), 2);
            QVERIFY2(description.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}]"))),
                     qPrintable(line));
            ++described;
        }
        QCOMPARE(described, 4); // -h/--help, --help-all, -v/--version, and the argument FILE
    }

    void refusalsWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("told");
        QTest::newRow("unknown option")
            << QStringList{"--no-such-option"} << QStringLiteral("no-such-option");
        QTest::newRow("two files") << QStringList{"a.tesvali", "b.tesvali"}
                                   << QStringLiteral(
                                          "開く計算条件ファイルは 1 つだけです: a.tesvali b.tesvali");
        QTest::newRow("a file") << QStringList{"a.tesvali"} << QStringLiteral("ディスプレイがありません");
        QTest::newRow("unknown option after a Qt one")
            << QStringList{"-style", "fusion", "--colour"} << QStringLiteral("colour");
        QTest::newRow("only Qt's options")
            << QStringList{"-style", "fusion"} << QStringLiteral("ディスプレイがありません");
    }
    void refusalsWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, told);
        const Run run = RunWithoutDisplay(arguments);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("tesvali: ")) && run.err.contains(told),
                 qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("platform plugin")), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
