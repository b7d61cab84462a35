// SPDX-License-Identifier: GPL-3.0-or-later
// 表から in the stress window (E and ν of the displacement cases) and in the thickness window (the
// stress of the current mode from an allowable tensile stress), driven as a user drives them: the
// button clicked, the picker answered with the keyboard inside its own event loop, message boxes
// answered by the scripted seam. The filled texts are checked against values worked out here from
// the numbers the table's sources print and the unit factors of the conversion.
#include "shell/modal_helper.h"
#include "stress/stress_cases.h"
#include "stress/stress_window.h"
#include "support/private_data_folder.h"
#include "support/scripted_messages.h"
#include "thickness/materials_window.h"
#include "thickness/thickness_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The unit factors of the conversion into kgf/mm^2, as typed values are read: Pa and psi
// multiply, N/mm^2 divides.
constexpr long double kPaToKgf = 1.01972e-7L, kPsiToKgf = 0.000703081L, kNToKgf = 9.80665L;
enum Unit { Pa = 0, Kgf = 1, Psi = 2, NPerMm2 = 3 };

// What must be typed in a unit for the run to read a value given in N/mm^2.
long double Typed(long double nPerMm2, Unit unit)
{
    const long double kgf = nPerMm2 / kNToKgf;
    switch (unit) {
    case Pa:
        return kgf / kPaToKgf;
    case Psi:
        return kgf / kPsiToKgf;
    case NPerMm2:
        return nPerMm2;
    case Kgf:
        break;
    }
    return kgf;
}

// A filled text holds the value to its seven significant digits (and single precision).
bool Holds(const QString& text, long double expected)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::fabs(value - expected) <= 6e-7L * std::fabs(expected);
}

template <class T> T* Get(QWidget* window, const QString& name)
{
    T* control = window->findChild<T*>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

void Click(QWidget* window, const QString& name)
{
    auto* button = Get<QAbstractButton>(window, name);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      qobject_cast<QRadioButton*>(button) ? QPoint(6, button->height() / 2)
                                                          : button->rect().center());
}

void Type(QWidget* window, const QString& name, const QString& text)
{
    auto* box = Get<QLineEdit>(window, name);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// What the picker showed when it opened, and how it was answered.
struct Picked {
    QString title;
    QStringList rows;
    QString source; // the source shown for the chosen row
    QString temperature;
    bool opened = false;
};

// Answers the next picker: the row whose text starts with `material` chosen with Home and Down,
// the temperature typed (when given), then Enter; an empty material: Escape.
void AnswerPicker(Picked& picked, const QString& material, const QString& temperature = QString())
{
    WhenModalOpens([&picked, material, temperature](QWidget* modal) {
        picked.opened = modal->objectName() == QLatin1String("frmMaterialPick");
        picked.title = modal->windowTitle();
        auto* list = Get<QListWidget>(modal, QStringLiteral("lst1"));
        for (int i = 0; i < list->count(); ++i)
            picked.rows << list->item(i)->text();
        auto* box = Get<QLineEdit>(modal, QStringLiteral("txt1"));
        picked.temperature = box->isVisible() ? box->text() : QStringLiteral("(none)");
        if (material.isEmpty()) {
            QTest::keyClick(list, Qt::Key_Escape);
            return;
        }
        QTest::keyClick(list, Qt::Key_Home);
        while (!list->currentItem()->text().startsWith(material)) {
            const int before = list->currentRow();
            QTest::keyClick(list, Qt::Key_Down);
            if (list->currentRow() == before)
                return; // not in the list: closed unanswered, and the test fails on the texts
        }
        picked.source = Get<QLabel>(modal, QStringLiteral("lbl2"))->text();
        if (!temperature.isNull()) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, temperature);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
}

QString HeardName(QWidget* control)
{
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

} // namespace

class TestMaterialFill : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedMessages> messages;

    template <class W> std::unique_ptr<W> Open()
    {
        auto window = std::make_unique<W>();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window did not become active");
        return window;
    }

    // The stress window on a case, by its Step choices.
    static void ChooseCase(QWidget* window, const StressCase& steps)
    {
        Click(window, QStringLiteral("opt1_%1").arg(steps.step1()));
        Click(window, QStringLiteral("opt2_%1").arg(steps.step2()));
        Click(window, QStringLiteral("opt3_%1").arg(steps.step3()));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        UsePrivateDataFolder(); // not the user's materials table
    }
    void init() { messages = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        messages.reset();
        QFile::remove(MaterialsWindow::UserTablePath());
    }

    // The button beside E is there to be pressed exactly in the cases that read E and ν; it is
    // announced by what it fills and pressed by its key.
    void stressButtonFollowsTheCase()
    {
        auto window = Open<StressWindow>();
        auto* button = Get<QPushButton>(window.get(), QStringLiteral("cmd5"));
        QCOMPARE(button->text(), QStringLiteral("表から"));
        QCOMPARE(HeardName(button), QStringLiteral("材料表からヤング率(E)とポアソン比(ν)"));
        QCOMPARE(button->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Y));
        QVERIFY(!button->isEnabled()); // no case yet
        int reading = 0;
        for (const StressCase& steps : StressCases()) {
            ChooseCase(window.get(), steps);
            QCOMPARE(window->caseCode(), float(steps.code));
            QVERIFY2(button->isEnabled() == steps.readsModulus, qPrintable(QString::number(steps.code)));
            reading += steps.readsModulus ? 1 : 0;
        }
        QCOMPARE(reading, 3); // 116, 126, 136
        QVERIFY(messages->Shown().isEmpty());
    }

    // E goes in in the unit its row shows (the output unit while the units are linked, else the
    // row's own), ν as it is; the run then takes the case.
    void stressFillsEAndNu_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("unlinked");  // men33 off, E's own unit chosen
        QTest::addColumn<int>("unit");       // of E
        QTest::addColumn<double>("modulus"); // N/mm^2, as the source prints it
        QTest::addColumn<QString>("poisson");
        // Triton College "Material Constants": steel .2% C hot-rolled 207 GPa, ν .32; aluminium
        // 6061-T6 72 GPa, ν 0.33; copper cold-drawn 117 GPa, ν .35. Dowling Table 5.2: titanium
        // 120 GPa, ν 0.361. Stainless Steel Association FAQ Q7: SUS304 193 kN/mm^2, ν 0.3.
        QTest::newRow("126 steel, Pa as fresh") << 126 << "炭素鋼" << false << int(Pa) << 207000.0 << "0.32";
        QTest::newRow("116 aluminium, kgf/mm^2 linked")
            << 116 << "アルミニウム" << false << int(Kgf) << 72000.0 << "0.33";
        QTest::newRow("136 titanium, psi of its own")
            << 136 << "チタン" << true << int(Psi) << 120000.0 << "0.361";
        QTest::newRow("126 copper, N/mm^2 of its own")
            << 126 << "銅" << true << int(NPerMm2) << 117000.0 << "0.35";
        QTest::newRow("116 SUS304, N/mm^2 linked")
            << 116 << "SUS304" << false << int(NPerMm2) << 193000.0 << "0.3";
    }
    void stressFillsEAndNu()
    {
        QFETCH(int, code);
        QFETCH(QString, material);
        QFETCH(bool, unlinked);
        QFETCH(int, unit);
        QFETCH(double, modulus);
        QFETCH(QString, poisson);
        auto window = Open<StressWindow>();
        if (unlinked)
            Get<QAction>(window.get(), QStringLiteral("men33"))->trigger();
        ChooseCase(window.get(), CaseOf(code));
        Click(window.get(),
              unlinked ? QStringLiteral("opt4_3_%1").arg(unit) : QStringLiteral("opt5_%1").arg(unit));
        for (const auto& [row, text] : {std::pair{0, "1"}, {1, "10"}, {2, "200"}, {3, "100"}, {4, "150"}})
            if (Get<QLineEdit>(window.get(), QStringLiteral("txt4_%1").arg(row))->isEnabled())
                Type(window.get(), QStringLiteral("txt4_%1").arg(row), QString::fromLatin1(text));

        Picked picked;
        AnswerPicker(picked, material);
        Click(window.get(), QStringLiteral("cmd5"));
        QVERIFY(picked.opened);
        QCOMPARE(picked.title, QStringLiteral("材料表から E と ν"));
        QCOMPARE(picked.temperature, QStringLiteral("(none)"));
        QCOMPARE(picked.rows.size(), qsizetype(ShippedElasticRows().size()));
        QVERIFY2(picked.source.startsWith(QStringLiteral("出典: ")), qPrintable(picked.source));

        const QString e = Get<QLineEdit>(window.get(), QStringLiteral("txt4_5"))->text();
        QVERIFY2(Holds(e, Typed(modulus, Unit(unit))),
                 qPrintable(QStringLiteral("%1 for %2").arg(e).arg(double(Typed(modulus, Unit(unit))))));
        QCOMPARE(Get<QLineEdit>(window.get(), QStringLiteral("txt4_6"))->text(), poisson);
        QVERIFY(Get<QPushButton>(window.get(), QStringLiteral("cmd1"))->isEnabled());
        Click(window.get(), QStringLiteral("cmd1"));
        QVERIFY(Get<QLineEdit>(window.get(), QStringLiteral("txta1"))->isVisible());
        QVERIFY2(messages->Shown().isEmpty(), qPrintable(messages->Shown().value(0).prompt));
    }

    // Filling is a change of each box as typing is: a box that holds no number is told again
    // after each real change, and filling what is already there changes nothing and tells
    // nothing. Escape leaves the boxes as they were.
    void stressFillIsTheUsersChange()
    {
        auto window = Open<StressWindow>();
        ChooseCase(window.get(), CaseOf(126));
        Type(window.get(), QStringLiteral("txt4_1"), QStringLiteral("1e"));
        QVERIFY(!messages->Shown().isEmpty());
        const ShownMessage refusal = messages->Shown().last();
        QVERIFY(!Get<QPushButton>(window.get(), QStringLiteral("cmd1"))->isEnabled());

        Picked picked;
        messages->Clear();
        AnswerPicker(picked, QString());
        Click(window.get(), QStringLiteral("cmd5"));
        QVERIFY(picked.opened);
        QCOMPARE(Get<QLineEdit>(window.get(), QStringLiteral("txt4_5"))->text(), QString());
        QVERIFY(messages->Shown().isEmpty());

        AnswerPicker(picked, QStringLiteral("SUS316"));
        Click(window.get(), QStringLiteral("cmd5"));
        QCOMPARE(Get<QLineEdit>(window.get(), QStringLiteral("txt4_6"))->text(), QStringLiteral("0.3"));
        QCOMPARE(messages->Shown(), (QList<ShownMessage>{refusal, refusal})); // E, then ν
        QVERIFY(!Get<QPushButton>(window.get(), QStringLiteral("cmd1"))->isEnabled());

        messages->Clear();
        AnswerPicker(picked, QStringLiteral("SUS316"));
        Click(window.get(), QStringLiteral("cmd5"));
        QVERIFY(messages->Shown().isEmpty()); // the same texts: no change

        Type(window.get(), QStringLiteral("txt4_1"), QStringLiteral("10"));
        QVERIFY(Get<QPushButton>(window.get(), QStringLiteral("cmd1"))->isEnabled());
    }

    // The user's rows come after the shipped ones, with their own source.
    void stressOffersTheUsersRows()
    {
        const QString path = MaterialsWindow::UserTablePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"format": 1, "elastic": [{"material": "試験材", "family": "steel", "E": 200000,
                      "nu": 0.29, "source": "社内試験成績書 No. 1"}]})");
        file.close();
        auto window = Open<StressWindow>();
        ChooseCase(window.get(), CaseOf(126));
        Click(window.get(), QStringLiteral("opt5_3")); // N/mm^2
        Picked picked;
        AnswerPicker(picked, QStringLiteral("試験材"));
        Click(window.get(), QStringLiteral("cmd5"));
        QCOMPARE(picked.rows.size(), qsizetype(ShippedElasticRows().size() + 1));
        QVERIFY(picked.rows.last().startsWith(QStringLiteral("試験材")));
        QCOMPARE(picked.source, QStringLiteral("出典: 社内試験成績書 No. 1"));
        QCOMPARE(Get<QLineEdit>(window.get(), QStringLiteral("txt4_5"))->text(), QStringLiteral("200000"));
        QCOMPARE(Get<QLineEdit>(window.get(), QStringLiteral("txt4_6"))->text(), QStringLiteral("0.29"));
    }

    // The thickness window's button serves the stress that an allowable is: the thick mode's, and
    // the thin mode's of the kind σa.
    void thicknessButtonFollowsTheMode()
    {
        auto window = Open<ThicknessWindow>();
        auto* button = Get<QPushButton>(window.get(), QStringLiteral("cmd5"));
        QCOMPARE(HeardName(button), QStringLiteral("材料表から応力値(許容引張応力)"));
        QCOMPARE(button->shortcut(), QKeySequence(Qt::ALT | Qt::Key_M));
        QVERIFY(button->isEnabled()); // thick mode
        Click(window.get(), QStringLiteral("opt1_1"));
        const bool expected[] = {false, false, false, true}; // σ, σt, σz, σa
        for (int kind : {3, 1, 0, 2, 3}) {
            Click(window.get(), QStringLiteral("opt7_%1").arg(kind));
            QCOMPARE(button->isEnabled(), expected[kind]);
        }
        Click(window.get(), QStringLiteral("opt7_0"));
        Click(window.get(), QStringLiteral("opt1_0"));
        QVERIFY(button->isEnabled());
        QVERIFY(messages->Shown().isEmpty());
    }

    // The allowable at the design temperature, read between the tabulated temperatures, goes into
    // the current mode's stress in its unit.
    void thicknessFillsTheAllowable_data()
    {
        QTest::addColumn<bool>("thin");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<double>("allowable"); // N/mm^2, from the table's printed values
        // 別表 (鉄鋼材料の許容引張応力): SB410 102 at 350 ℃, 98 at 375 ℃; SS400 100 from 0 to 350 ℃.
        // 圧力容器構造規格 (ステンレス鋼): SUS304HP 109 at 100 ℃, 85 at 200 ℃; SUS316HP 130 up to 40 ℃,
        // 29 at 700 ℃ and 8.8 at 800 ℃.
        QTest::newRow("thick, Pa, SB410 at 360 ℃") << false << int(Pa) << "SB410"
                                                   << "360" << 102 + (98 - 102) * (360 - 350) / 25.0;
        QTest::newRow("thick, N/mm^2, SS400 at 0 ℃") << false << int(NPerMm2) << "SS400"
                                                     << "0" << 100.0;
        QTest::newRow("thin σa, kgf/mm^2, SUS304HP at 150 ℃") << true << int(Kgf) << "SUS304HP"
                                                              << "150" << 109 + (85 - 109) * 0.5;
        QTest::newRow("thin σa, psi, SUS316HP at 750 ℃") << true << int(Psi) << "SUS316HP"
                                                         << "750" << 29 + (8.8 - 29) * 0.5;
        QTest::newRow("thin σa, N/mm^2, SUS316HP at -30 ℃") << true << int(NPerMm2) << "SUS316HP"
                                                            << "-30" << 130.0;
    }
    void thicknessFillsTheAllowable()
    {
        QFETCH(bool, thin);
        QFETCH(int, unit);
        QFETCH(QString, material);
        QFETCH(QString, temperature);
        QFETCH(double, allowable);
        auto window = Open<ThicknessWindow>();
        if (thin) {
            Click(window.get(), QStringLiteral("opt1_1"));
            Click(window.get(), QStringLiteral("opt7_3"));
        }
        Click(window.get(), QStringLiteral("opt%1_%2").arg(thin ? 8 : 5).arg(unit));
        Picked picked;
        AnswerPicker(picked, material, temperature);
        Click(window.get(), QStringLiteral("cmd5"));
        QVERIFY(picked.opened);
        QCOMPARE(picked.title, QStringLiteral("材料表から許容引張応力"));
        QCOMPARE(picked.temperature, QString()); // nothing typed before
        QCOMPARE(picked.rows.size(), qsizetype(ShippedAllowableRows().size()));
        QVERIFY2(picked.source.contains(QStringLiteral("圧力容器構造規格")) ||
                     picked.source.contains(QStringLiteral("別表")),
                 qPrintable(picked.source));
        QVERIFY2(messages->Shown().isEmpty(), qPrintable(messages->Shown().value(0).prompt));
        const QString filled =
            Get<QLineEdit>(window.get(), thin ? QStringLiteral("txt1_5") : QStringLiteral("txt1_2"))->text();
        QVERIFY2(
            Holds(filled, Typed(allowable, Unit(unit))),
            qPrintable(QStringLiteral("%1 for %2").arg(filled).arg(double(Typed(allowable, Unit(unit))))));
        // The other mode's stress is not touched.
        QCOMPARE(
            Get<QLineEdit>(window.get(), thin ? QStringLiteral("txt1_2") : QStringLiteral("txt1_5"))->text(),
            QString());

        // The temperature is offered again; cancelling leaves the box.
        AnswerPicker(picked, QString());
        Click(window.get(), QStringLiteral("cmd5"));
        QCOMPARE(picked.temperature, temperature);
        QCOMPARE(
            Get<QLineEdit>(window.get(), thin ? QStringLiteral("txt1_5") : QStringLiteral("txt1_2"))->text(),
            filled);
    }

    // Outside the table there is no allowable: the box stays as it was and the user is told the
    // table's range, or that the temperature is no number.
    void thicknessRefusesOutsideTheTable_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QStringList>("told"); // parts of the prompt
        QTest::newRow("SS400 above 350 ℃")
            << "SS400"
            << "351" << QStringList{"SS400", "0 ℃", "350 ℃", "351 ℃", "延ばしません"};
        QTest::newRow("SB410 below 0 ℃") << "SB410"
                                         << "-1" << QStringList{"SB410", "550 ℃", "-1 ℃", "延ばしません"};
        QTest::newRow("SUS304HP above 800 ℃") << "SUS304HP"
                                              << "801" << QStringList{"-30 ℃", "800 ℃", "801 ℃"};
        QTest::newRow("no temperature") << "SB410"
                                        << "" << QStringList{"設計温度 の値が数値ではありません。"};
    }
    void thicknessRefusesOutsideTheTable()
    {
        QFETCH(QString, material);
        QFETCH(QString, temperature);
        QFETCH(QStringList, told);
        auto window = Open<ThicknessWindow>();
        Type(window.get(), QStringLiteral("txt1_2"), QStringLiteral("50"));
        Picked picked;
        AnswerPicker(picked, material, temperature);
        Click(window.get(), QStringLiteral("cmd5"));
        QVERIFY(picked.opened);
        QCOMPARE(messages->Shown().size(), 1);
        for (const QString& part : told)
            QVERIFY2(messages->Shown().first().prompt.contains(part),
                     qPrintable(messages->Shown().first().prompt));
        QCOMPARE(Get<QLineEdit>(window.get(), QStringLiteral("txt1_2"))->text(), QStringLiteral("50"));
    }
};

QTEST_MAIN(TestMaterialFill)
#include "tst_material_fill.moc"
