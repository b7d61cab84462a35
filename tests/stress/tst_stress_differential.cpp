// SPDX-License-Identifier: GPL-3.0-or-later
// The stress window against its panel model: seeded random user actions (the monkey's stream)
// are played on the window, and every change the user made (a click on an option, a check box
// or a button, an edit of a box, a settings item) is told to a StressPanel that answers its
// questions as the window's were answered. After every action both must have shown the same
// messages in the same order and must hold the same state, control by control.
#include "monkey/monkey.h"
#include "stress/stress_panel.h"
#include "stress/stress_window.h"
#include "thickness/materials_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Answers the panel's questions with the answers the monkey gave the window in the same action.
class ActionAnswers : public Dialogue {
public:
    void Begin(quint32 answers)
    {
        answers_ = answers;
        question_ = 0;
    }
    void Tell(const Message&) override {}
    int Ask(const Message&) override
    {
        return (answers_ >> (question_++ % 32)) & 1u ? kAnswerYes : kAnswerNo;
    }

private:
    quint32 answers_ = 0;
    int question_ = 0;
};

QString Flags(std::initializer_list<bool> flags)
{
    QString text;
    for (bool flag : flags)
        text += flag ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}
template <std::size_t N> QString Flags(const std::array<bool, N>& flags)
{
    QString text;
    for (bool flag : flags)
        text += flag ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

QString Describe(const QString& title, MessageIcon icon, const QString& prompt)
{
    return QStringLiteral("[%1] %2 %3")
        .arg(title)
        .arg(static_cast<int>(icon))
        .arg(QString(prompt).replace(QLatin1Char('\r'), QLatin1String("\\r")));
}

// The state as lines "what: value", read from the model ...
QStringList Describe(const StressPanelState& s, bool withResultText)
{
    QStringList lines;
    lines << QStringLiteral("steps: %1 %2 %3").arg(s.step1).arg(s.step2).arg(s.step3);
    lines << QStringLiteral("offered: %1 %2").arg(Flags(s.step2Enabled), Flags(s.step3Enabled));
    lines << QStringLiteral("CaseCode: %1, PositionLinkFlag: \"%2\"")
                 .arg(s.caseCode)
                 .arg(s.positionLinkFlag ? QString(QLatin1Char(s.positionLinkFlag)) : QString());
    lines << QStringLiteral("marks: %1").arg(Flags({s.positionLinkMark, s.diameterLinkMark, s.unitLinkMark}));
    for (int row = 0; row < kStressRowCount; ++row)
        lines << QStringLiteral("row %1: \"%2\" \"%3\" label %4 box %5")
                     .arg(row)
                     .arg(QString::fromStdString(s.captions[row]), QString::fromStdString(s.texts[row]))
                     .arg(s.labelEnabled[row])
                     .arg(s.boxEnabled[row]);
    lines << QStringLiteral("mm: %1").arg(Flags(s.mmEnabled));
    lines << QStringLiteral("diameters: checked %1 enabled %2")
                 .arg(Flags(s.diameters), Flags(s.diameterEnabled));
    for (int group = 0; group < kStressUnitGroupCount; ++group)
        lines << QStringLiteral("units %1: %2 enabled %3")
                     .arg(group)
                     .arg(s.inputUnits[group])
                     .arg(s.inputUnitsEnabled[group]);
    lines << QStringLiteral("output unit: %1").arg(s.outputUnit);
    lines << QStringLiteral("Ans: %1").arg(s.ansEnabled);
    if (s.result)
        lines << QStringLiteral("result: \"%1\" \"%2\" \"%3\" \"%4\" star %5 note \"%6\"")
                     .arg(QString::fromStdString(s.result->symbol),
                          withResultText ? QString::fromStdString(s.result->text) : QString(),
                          QString::fromStdString(s.result->unit), QString::fromStdString(s.result->heading))
                     .arg(s.result->star)
                     .arg(QString::fromStdString(s.result->note));
    else
        lines << QStringLiteral("result: none");
    return lines;
}

// ... and from the window's controls.
StressPanelState Read(QDialog* dialog)
{
    auto* window = static_cast<StressWindow*>(dialog);
    const auto find = [window](const QString& name) {
        QWidget* widget = window->findChild<QWidget*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    };
    const auto option = [&find](const QString& name) { return static_cast<QRadioButton*>(find(name)); };
    const auto selected = [&option](const QString& prefix, int count) {
        for (int i = 0; i < count; ++i)
            if (option(QStringLiteral("%1_%2").arg(prefix).arg(i))->isChecked())
                return i;
        return -1;
    };
    const auto item = [window](const char* name) {
        return window->findChild<QAction*>(QLatin1String(name))->isChecked();
    };

    StressPanelState s;
    s.step1 = selected(QStringLiteral("opt1"), 2);
    s.step2 = selected(QStringLiteral("opt2"), 3);
    s.step3 = selected(QStringLiteral("opt3"), 6);
    for (int i = 0; i < 3; ++i)
        s.step2Enabled[i] = option(QStringLiteral("opt2_%1").arg(i))->isEnabled();
    for (int i = 0; i < 6; ++i)
        s.step3Enabled[i] = option(QStringLiteral("opt3_%1").arg(i))->isEnabled();
    s.caseCode = window->caseCode();
    const QString flag = window->positionLinkFlag();
    s.positionLinkFlag = flag.size() == 1 ? flag[0].toLatin1() : (flag.isEmpty() ? 0 : '?');
    s.positionLinkMark = item("men31");
    s.diameterLinkMark = item("men32");
    s.unitLinkMark = item("men33");
    for (int row = 0; row < kStressRowCount; ++row) {
        auto* box = static_cast<QLineEdit*>(find(QStringLiteral("txt4_%1").arg(row)));
        auto* label = static_cast<QLabel*>(find(QStringLiteral("lbl4_%1").arg(row)));
        s.texts[row] = box->text().toStdString();
        s.captions[row] = label->text().toStdString();
        s.labelEnabled[row] = label->isEnabled();
        s.boxEnabled[row] = box->isEnabled();
    }
    for (int k = 0; k < 3; ++k) {
        s.mmEnabled[k] = find(QStringLiteral("lbl4_2_%1").arg(k))->isEnabled();
        auto* check = static_cast<QCheckBox*>(find(QStringLiteral("chk4_%1").arg(k + 1)));
        s.diameters[k] = check->isChecked();
        s.diameterEnabled[k] = check->isEnabled();
    }
    for (int group = 0; group < kStressUnitGroupCount; ++group) {
        const QString prefix = QStringLiteral("opt4_%1").arg(group + 1);
        s.inputUnits[group] = selected(prefix, 4);
        int enabled = 0;
        for (int k = 0; k < 4; ++k)
            enabled += option(QStringLiteral("%1_%2").arg(prefix).arg(k))->isEnabled() ? 1 : 0;
        s.inputUnitsEnabled[group] = enabled == 4;
        if (enabled != 0 && enabled != 4)
            s.inputUnits[group] = -100; // the four buttons disagree: never what the model holds
    }
    s.outputUnit = selected(QStringLiteral("opt5"), 4);
    s.ansEnabled = find(QStringLiteral("cmd1"))->isEnabled();

    auto* value = static_cast<QLineEdit*>(find(QStringLiteral("txta1")));
    if (value->isVisible()) {
        const auto caption = [&find](const char* name) {
            auto* label = static_cast<QLabel*>(find(QLatin1String(name)));
            return label->isVisible() ? label->text().toStdString() : std::string();
        };
        StressRunResult result;
        result.text = value->text().toStdString();
        result.symbol = caption("lbla1");
        result.unit = caption("lbla2");
        result.heading = caption("lbla3");
        result.star = find(QStringLiteral("lbla7"))->isVisible();
        result.note = caption("lbla8");
        s.result = result;
    }
    return s;
}

// Follows one window: its user changes, queued while an action runs, and the model they go to.
struct Follower {
    QPointer<QDialog> window;
    ActionAnswers answers;
    std::unique_ptr<RecordingDialogue> recording;
    std::unique_ptr<StressPanel> panel;
    std::vector<std::function<void(StressPanel&)>> changes;
    bool resultEdited = false; // the user typed into the result box since it was last painted
    MonkeyAction current;      // the action being played

    void Attach(QDialog* dialog)
    {
        window = dialog;
        changes.clear();
        resultEdited = false;
        recording = std::make_unique<RecordingDialogue>(answers);
        panel = std::make_unique<StressPanel>(*recording);
        panel->Load();

        // clicked, textEdited and triggered come from the user only, after the window's handling.
        for (QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
            const QStringList parts = button->objectName().split(QLatin1Char('_'));
            const int index = parts.last().toInt();
            std::function<void(StressPanel&)> change;
            if (parts[0] == QLatin1String("opt1"))
                change = [index](StressPanel& p) { p.SelectStep1(index); };
            else if (parts[0] == QLatin1String("opt2"))
                change = [index](StressPanel& p) { p.SelectStep2(index); };
            else if (parts[0] == QLatin1String("opt3"))
                change = [index](StressPanel& p) { p.SelectStep3(index); };
            else if (parts[0] == QLatin1String("opt5"))
                change = [index](StressPanel& p) { p.SelectOutputUnit(index); };
            else if (parts[0] == QLatin1String("opt4")) {
                const int group = parts[1].toInt() - 1;
                change = [group, index](StressPanel& p) { p.SelectInputUnit(group, index); };
            }
            QVERIFY2(change, qPrintable(button->objectName()));
            QObject::connect(button, &QAbstractButton::clicked, dialog,
                             [this, change] { changes.push_back(change); });
        }
        for (int n = 0; n < 3; ++n) {
            auto* check = dialog->findChild<QCheckBox*>(QStringLiteral("chk4_%1").arg(n + 1));
            QObject::connect(check, &QAbstractButton::clicked, dialog, [this, n](bool checked) {
                changes.push_back([n, checked](StressPanel& p) { p.SetDiameter(n, checked); });
            });
        }
        for (int row = 0; row < kStressRowCount; ++row) {
            auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("txt4_%1").arg(row));
            QObject::connect(box, &QLineEdit::textEdited, dialog, [this, row](const QString& text) {
                changes.push_back([row, text = text.toStdString()](StressPanel& p) { p.SetText(row, text); });
            });
        }
        QObject::connect(dialog->findChild<QLineEdit*>(QStringLiteral("txta1")), &QLineEdit::textEdited,
                         dialog,
                         [this] { changes.push_back([this](StressPanel&) { resultEdited = true; }); });
        const std::pair<const char*, std::function<void(StressPanel&)>> buttons[] = {
            {"cmd1", [](StressPanel& p) { p.RunCalculation(); }},
            {"cmd2", &StressPanel::Reset},
            {"cmd3", &StressPanel::ClearInputs},
            {"cmd4", &StressPanel::ClearResults},
        };
        for (const auto& [name, operation] : buttons)
            QObject::connect(dialog->findChild<QPushButton*>(QLatin1String(name)), &QAbstractButton::clicked,
                             dialog, [this, operation] {
                                 changes.push_back([this, operation](StressPanel& p) {
                                     resultEdited = false;
                                     operation(p);
                                 });
                             });
        // 表から: the monkey answers the picker with Enter, which takes the first row of the table,
        // or with Escape; the model is given that row's values as they are in the table.
        QObject::connect(dialog->findChild<QPushButton*>(QStringLiteral("cmd5")), &QAbstractButton::clicked,
                         dialog, [this] {
                             const bool accepted = MonkeyAcceptsModal(current);
                             changes.push_back([accepted](StressPanel& p) {
                                 if (!accepted)
                                     return;
                                 const MaterialsTable table = LoadMaterialsTable();
                                 const ElasticRow& first = table.elastic.front();
                                 p.FillElastic(first.youngsModulus, first.poisson);
                             });
                         });
        const std::pair<const char*, void (StressPanel::*)()> items[] = {
            {"men31", &StressPanel::SetPositionLink},
            {"men32", &StressPanel::SetDiameterLink},
            {"men33", &StressPanel::SetUnitLink},
        };
        for (const auto& [name, operation] : items)
            QObject::connect(
                dialog->findChild<QAction*>(QLatin1String(name)), &QAction::triggered, dialog,
                [this, operation] { changes.push_back([operation](StressPanel& p) { (p.*operation)(); }); });
    }

    QString Compare(QDialog* dialog, const MonkeyAction& action, const QList<ShownMessage>& shown)
    {
        if (dialog != window)
            return QStringLiteral("differential: the model follows another window");
        const std::size_t before = recording->Log().size();
        answers.Begin(action.answers);
        for (const auto& change : changes)
            change(*panel);
        changes.clear();

        QStringList windowMessages, modelMessages;
        for (const ShownMessage& message : shown)
            windowMessages << Describe(message.title, message.icon, message.prompt);
        for (std::size_t i = before; i < recording->Log().size(); ++i) {
            const Message& message = recording->Log()[i].message;
            modelMessages << Describe(QString::fromStdString(message.title), message.icon,
                                      QString::fromStdString(message.prompt));
        }
        if (windowMessages != modelMessages)
            return QStringLiteral(
                       "differential messages: the window showed\n    %1\n  the model told\n    %2")
                .arg(windowMessages.join(QStringLiteral("\n    ")),
                     modelMessages.join(QStringLiteral("\n    ")));

        const QStringList expected = Describe(panel->State(), !resultEdited);
        const QStringList actual = Describe(Read(dialog), !resultEdited);
        for (int i = 0; i < expected.size() && i < actual.size(); ++i)
            if (expected[i] != actual[i])
                return QStringLiteral("differential state: the window holds\n    %1\n  the model\n    %2")
                    .arg(actual[i], expected[i]);
        return {};
    }
};

MonkeyTarget FollowedTarget(Follower& follower)
{
    MonkeyTarget target;
    target.create = [] { return std::make_unique<StressWindow>(); };
    target.inputBoxPrefix = QStringLiteral("txt4_");
    // The settings carry the links; the help windows and printing change nothing.
    target.menuItems = {
        {QStringLiteral("men31"), 6}, {QStringLiteral("men32"), 4}, {QStringLiteral("men33"), 4}};
    target.closingItem = QStringLiteral("men10");
    target.groupsAllowedEmpty = {QStringLiteral("opt3_0")};
    target.invariants = [](QDialog*) { return QString(); };
    target.resultShown = [](QDialog* window) {
        return window->findChild<QLineEdit*>(QStringLiteral("txta1"))->isVisible();
    };
    target.opened = [&follower](QDialog* window) { follower.Attach(window); };
    target.starting = [&follower](const MonkeyAction& action) { follower.current = action; };
    target.compare = [&follower](QDialog* window, const MonkeyAction& action,
                                 const QList<ShownMessage>& shown) {
        return follower.Compare(window, action, shown);
    };
    return target;
}

} // namespace

class StressDifferential : public QObject {
    Q_OBJECT
private slots:
    void windowFollowsModel_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::newRow("seed 11") << MonkeySeed(11);
        QTest::newRow("seed 12") << MonkeySeed(11) + 1;
        QTest::newRow("seed 13") << MonkeySeed(11) + 2;
    }
    void windowFollowsModel()
    {
        QFETCH(quint64, seed);
        Follower follower;
        Monkey monkey(FollowedTarget(follower));
        const QString failure = monkey.Run(seed, MonkeyActionCount(1500));
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }
};

QTEST_MAIN(StressDifferential)
#include "tst_stress_differential.moc"
