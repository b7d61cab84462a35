// Every window as a screen reader and a keyboard user meet it: the accessible tree names every
// control so that it can be told from its neighbours, Tab visits every control that can take
// input in reading order, arrows reach the rest of an option group, and the menus have access
// keys that work.
#include "shell/about_window.h"
#include "shell/launcher_window.h"
#include "shell/version_window.h"
#include "stress/stress_help_windows.h"
#include "stress/stress_window.h"
#include "support/scripted_messages.h"
#include "thickness/thickness_help_window.h"
#include "thickness/thickness_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Setup = std::function<void(QWidget*)>;

bool Interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

QString Describe(QAccessibleInterface* node)
{
    const QObject* object = node->object();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::number(node->role(), 16), node->text(QAccessible::Name),
             object && !object->objectName().isEmpty() ? object->objectName() : QStringLiteral("?"));
}

// The problems a screen reader user would meet in the accessible tree of a window.
QStringList NameProblems(QWidget* window)
{
    QStringList problems;
    QHash<QString, QString> windowWide; // role and name -> first control, for controls outside option groups
    std::function<void(QAccessibleInterface*, QAccessibleInterface*)> walk =
        [&](QAccessibleInterface* node, QAccessibleInterface* parent) {
            const QAccessible::Role role = node->role();
            const QString name = node->text(QAccessible::Name).trimmed();
            const bool named = role == QAccessible::Grouping || Interactive(role);
            // The menu bar's own popups are reached through their menu items.
            const bool popupMenu = role == QAccessible::PopupMenu;
            if (named && name.isEmpty())
                problems << QStringLiteral("no name: %1").arg(Describe(node));
            if (named && !name.isEmpty() && role != QAccessible::RadioButton &&
                role != QAccessible::MenuItem) {
                // Buttons, check boxes, boxes and frames are announced on their own, often out of
                // context (a list of the window's buttons): each must be unique in the window.
                const QString key = QString::number(role) + QLatin1Char('/') + name;
                if (windowWide.contains(key))
                    problems << QStringLiteral("same name in the window: %1 and %2")
                                    .arg(windowWide[key], Describe(node));
                else
                    windowWide.insert(key, Describe(node));
            }
            if ((role == QAccessible::RadioButton || role == QAccessible::MenuItem) && parent) {
                // Options and menu items are heard inside their named group or menu: unique there.
                for (int k = 0; k < parent->childCount(); ++k) {
                    QAccessibleInterface* sibling = parent->child(k);
                    if (sibling == node)
                        break;
                    if (sibling->role() == role && sibling->text(QAccessible::Name).trimmed() == name)
                        problems << QStringLiteral("same name in one group: %1 and %2")
                                        .arg(Describe(sibling), Describe(node));
                }
                if (role == QAccessible::RadioButton && parent->role() == QAccessible::Grouping &&
                    parent->text(QAccessible::Name).trimmed().isEmpty())
                    problems << QStringLiteral("option in an unnamed group: %1").arg(Describe(node));
            }
            for (int k = 0; k < node->childCount(); ++k)
                if (QAccessibleInterface* child = node->child(k))
                    walk(child, popupMenu ? parent : node);
        };
    walk(QAccessible::queryAccessibleInterface(window), nullptr);

    // A text box with a caption beside it is announced by that caption.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (auto* box = qobject_cast<QLineEdit*>(label->buddy()))
            if (box->accessibleName() != label->text())
                problems << QStringLiteral("box %1 is announced as \"%2\" beside \"%3\"")
                                .arg(box->objectName(), box->accessibleName(), label->text());
    return problems;
}

// Menus: every title and item has an access key, unique within its menu bar or menu.
QStringList AccessKeyProblems(QWidget* window)
{
    QStringList problems;
    const auto check = [&problems](const QList<QAction*>& actions, const QString& where) {
        QHash<QChar, QString> keys;
        static const QRegularExpression accessKey(QStringLiteral("&([^&])"));
        for (QAction* action : actions) {
            if (action->isSeparator())
                continue;
            const QRegularExpressionMatch match = accessKey.match(action->text());
            if (!match.hasMatch()) {
                problems << QStringLiteral("no access key: \"%1\" in %2").arg(action->text(), where);
                continue;
            }
            const QChar key = match.captured(1).at(0).toUpper();
            if (keys.contains(key))
                problems << QStringLiteral("access key %1 twice in %2: \"%3\" and \"%4\"")
                                .arg(key)
                                .arg(where, keys[key], action->text());
            keys.insert(key, action->text());
        }
    };
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        check(bar->actions(), QStringLiteral("the menu bar"));
    for (QMenu* menu : window->findChildren<QMenu*>())
        check(menu->actions(), menu->title());
    return problems;
}

bool TakesTabFocus(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
           widget->isEnabled();
}

// The controls that Tab visits, from the first to the last, starting where the window puts the
// focus when it opens.
QStringList TabStops(QWidget* window, Qt::Key key = Qt::Key_Tab)
{
    QStringList stops;
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window)
        return stops;
    QWidget* focus = start;
    for (int step = 0; step < 200; ++step) {
        stops << focus->objectName();
        QTest::keyClick(focus, key);
        focus = QApplication::focusWidget();
        if (!focus || focus == start)
            break;
    }
    return stops;
}

// An option button counts as reached when its group is: from there the arrow keys move on.
QString GroupOf(QWidget* widget)
{
    auto* option = qobject_cast<QAbstractButton*>(widget);
    if (option && option->group() && option->group()->exclusive())
        return option->group()->buttons().first()->objectName();
    return {};
}

struct WindowCase {
    std::function<std::unique_ptr<QWidget>()> create;
    Setup setup;          // brings the window into the state under test
    QStringList tabOrder; // the reading order Tab must follow; empty: not fixed by the test
};

void Choose(QWidget* window, const char* name)
{
    window->findChild<QAction*>(QLatin1String(name))->trigger();
}
void Click(QWidget* window, const char* name)
{
    QTest::mouseClick(window->findChild<QAbstractButton*>(QLatin1String(name)), Qt::LeftButton,
                      Qt::NoModifier, QPoint(6, 6));
}
void Type(QWidget* window, const char* name, const char* text)
{
    QTest::keyClicks(window->findChild<QLineEdit*>(QLatin1String(name)), QLatin1String(text));
}

// The stress window with every row open (both pressures, displacement, links off) and a result.
void StressAllRows(QWidget* window)
{
    Choose(window, "men32");
    Choose(window, "men33");
    for (const char* option : {"opt2_2", "opt3_5", "chk4_1", "chk4_2", "chk4_3"})
        Click(window, option);
    const char* const values[][2] = {{"txt4_0", "1"},  {"txt4_1", "10"}, {"txt4_2", "100"},
                                     {"txt4_3", "50"}, {"txt4_4", "75"}, {"txt4_5", "21000"},
                                     {"txt4_6", "0.3"}};
    for (const auto& value : values)
        Type(window, value[0], value[1]);
    Click(window, "cmd1");
}

// The thickness window in thin mode with the allowable stress and a result.
void ThicknessThinResult(QWidget* window)
{
    for (const char* option : {"opt1_1", "opt7_3", "opt6_1", "opt8_1"})
        Click(window, option);
    const char* const values[][2] = {
        {"txt1_3", "1000"}, {"txt1_4", "1"}, {"txt1_5", "10"}, {"txt1_6", "0.8"}, {"txt1_7", "1"}};
    for (const auto& value : values)
        Type(window, value[0], value[1]);
    Click(window, "cmd1");
}

void Enlarge(QWidget* window)
{
    static_cast<LauncherWindow*>(window)->frm1_MouseDown(2, 3);
}

template <typename T> std::function<std::unique_ptr<QWidget>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

} // namespace

Q_DECLARE_METATYPE(WindowCase)

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<QWidget> window;

    void Open(const WindowCase& windowCase)
    {
        window = windowCase.create();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        if (windowCase.setup)
            windowCase.setup(window.get());
    }

    void addWindows()
    {
        QTest::addColumn<WindowCase>("windowCase");
        // Reading order: Step 1 to 3, then the rows of Step 4 from the top, each box before its
        // units or its check box, then the output unit, "Reset", "Ans" and the result. An option
        // group is one stop, named by its first button.
        const QStringList stressOpen = {"opt1_0",   "opt2_0", "opt3_0",   "txt4_0", "opt4_1_0", "txt4_1",
                                        "opt4_2_0", "txt4_2", "chk4_1",   "txt4_3", "chk4_2",   "txt4_4",
                                        "chk4_3",   "txt4_5", "opt4_3_0", "txt4_6", "cmd3",     "opt5_0",
                                        "cmd2",     "cmd1",   "txta1",    "cmd4"};
        QTest::newRow("frm1 launcher") << WindowCase{Make<LauncherWindow>(), {}, {"cmd1", "cmd2"}};
        QTest::newRow("frm1 enlarged") << WindowCase{Make<LauncherWindow>(), Enlarge, {"cmd1", "cmd2"}};
        QTest::newRow("frm2 fresh") << WindowCase{
            Make<StressWindow>(),
            {},
            {"opt1_0", "opt2_0", "opt3_0", "cmd3", "opt5_0", "cmd2", "cmd1", "cmd4"}};
        QTest::newRow("frm2 every row open, result")
            << WindowCase{Make<StressWindow>(), StressAllRows, stressOpen};
        QTest::newRow("frm3") << WindowCase{Make<StressFormulaHelpWindow>(), {}, {"Text1"}};
        QTest::newRow("frm4") << WindowCase{Make<StressSettingsHelpWindow>(), {}, {"Text1"}};
        QTest::newRow("frm5 fresh") << WindowCase{Make<ThicknessWindow>(),
                                                  {},
                                                  {"opt1_0", "opt2_0", "txt1_0", "chk1", "opt3_0", "txt1_1",
                                                   "opt4_0", "txt1_2", "opt5_0", "cmd3", "cmd2", "cmd1",
                                                   "cmd4"}};
        QTest::newRow("frm5 thin, allowable stress, result")
            << WindowCase{Make<ThicknessWindow>(),
                          ThicknessThinResult,
                          {"opt1_0", "txt1_3", "chk2", "txt1_4", "opt6_0", "opt7_0", "txt1_5", "opt8_0",
                           "txt1_6", "txt1_7", "cmd3", "cmd2", "cmd1", "txt2_0", "txt2_1", "txt2_2", "cmd4"}};
        QTest::newRow("frm6") << WindowCase{Make<ThicknessHelpWindow>(), {}, {"Text1"}};
        QTest::newRow("frm7") << WindowCase{Make<AboutWindow>(), {}, {"Text1"}};
        QTest::newRow("frm8") << WindowCase{Make<VersionWindow>(), {}, {}};
    }

private slots:
    void init() { messages = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        window.reset();
        messages.reset();
    }

    void namesTellControlsApart_data() { addWindows(); }
    void namesTellControlsApart()
    {
        QFETCH(WindowCase, windowCase);
        Open(windowCase);
        const QStringList problems = NameProblems(window.get()) + AccessKeyProblems(window.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Tab reaches every control that takes input, Shift+Tab goes the same way back, and option
    // groups are one stop each, their other buttons a press of an arrow key away.
    void tabVisitsEveryControl_data() { addWindows(); }
    void tabVisitsEveryControl()
    {
        QFETCH(WindowCase, windowCase);
        Open(windowCase);
        const QStringList stops = TabStops(window.get());
        QStringList reached = stops;
        for (const QString& stop : stops)
            if (const QString group = GroupOf(window->findChild<QWidget*>(stop)); !group.isEmpty())
                reached << QStringLiteral("group ") + group;
        QStringList missed;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!TakesTabFocus(widget) || reached.contains(widget->objectName()))
                continue;
            const QString group = GroupOf(widget);
            if (group.isEmpty() || !reached.contains(QStringLiteral("group ") + group))
                missed << widget->objectName();
        }
        QVERIFY2(missed.isEmpty(),
                 qPrintable(QStringLiteral("Tab never reaches: ") + missed.join(QLatin1Char(' ')) +
                            QStringLiteral("\nTab stops: ") + stops.join(QLatin1Char(' '))));
        if (!windowCase.tabOrder.isEmpty()) {
            // Where Tab enters an option group depends on the group, not on the order; the walk
            // starts where the focus is, so it is turned to begin with the first stop.
            QStringList order = stops;
            for (QString& stop : order)
                if (const QString group = GroupOf(window->findChild<QWidget*>(stop)); !group.isEmpty())
                    stop = group;
            const auto first = order.indexOf(windowCase.tabOrder.first());
            QVERIFY2(first >= 0, qPrintable(order.join(QLatin1Char(' '))));
            std::rotate(order.begin(), order.begin() + first, order.end());
            QCOMPARE(order, windowCase.tabOrder);
        }

        // Back the same way: from the first stop Shift+Tab visits the stops in reverse.
        if (stops.size() > 1) {
            QStringList back = TabStops(window.get(), Qt::Key_Backtab);
            std::reverse(back.begin() + 1, back.end());
            QCOMPARE(back, stops);
        }
    }

    // Arrow keys move through an option group and skip what is disabled; Space chooses, and
    // from a chosen button the arrows choose as they go.
    void arrowsWalkAnOptionGroup()
    {
        Open({Make<StressWindow>(), {}, {}});
        auto* first = window->findChild<QRadioButton*>(QStringLiteral("opt3_0"));
        first->setFocus(Qt::TabFocusReason);
        QStringList visited{first->objectName()};
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            visited << QApplication::focusWidget()->objectName();
        }
        // σz is not offered for a thick cylinder.
        QCOMPARE(visited, QStringList({"opt3_0", "opt3_1", "opt3_3", "opt3_4", "opt3_5"}));
        auto* frm = static_cast<StressWindow*>(window.get());
        QCOMPARE(frm->caseCode(), 0.0f); // moving the focus chose nothing
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(frm->caseCode(), 116.0f);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("opt3_4"));
        QCOMPARE(frm->caseCode(), 115.0f);
    }

    // The menus answer their access keys: Alt+S, R in the stress window chooses men31, which
    // in a fresh window asks for a Step 3 choice first.
    void accessKeysOpenTheMenus()
    {
        Open({Make<StressWindow>(), {}, {}});
        QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QCOMPARE(popup->objectName(), QStringLiteral("men30"));
        QTest::keyClick(popup, Qt::Key_R);
        QCOMPARE(messages->Shown().size(), 1);
        QCOMPARE(messages->Shown().first().prompt, QStringLiteral("Step 3 を選択してから設定して下さい。"));
    }

    // A whole calculation with the keyboard alone: choose with arrows, move with Tab, type,
    // Enter for "Ans".
    void stressCalculationByKeyboard()
    {
        Open({Make<StressWindow>(), {}, {}});
        const auto press = [](Qt::Key key, int times = 1) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(QApplication::focusWidget(), key);
        };
        const auto type = [](const char* text) {
            QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text));
        };
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("opt1_0"));
        press(Qt::Key_Tab);   // Step 2: external pressure only
        press(Qt::Key_Tab);   // Step 3
        press(Qt::Key_Down);  // to σt
        press(Qt::Key_Space); // chosen: code 112, the position follows r2
        press(Qt::Key_Tab);   // p2
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt4_0"));
        type("10");
        press(Qt::Key_Tab); // d2 (the unit buttons follow the output unit and are skipped)
        type("200");
        press(Qt::Key_Tab, 2); // d1, past the diameter box of d2
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt4_3"));
        type("100");
        press(Qt::Key_Return);
        const auto* result = window->findChild<QLineEdit*>(QStringLiteral("txta1"));
        QVERIFY(result->isVisible());
        QVERIFY(!result->text().isEmpty());
        QVERIFY(messages->Shown().isEmpty());
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
