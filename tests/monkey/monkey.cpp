// SPDX-License-Identifier: GPL-3.0-or-later
#include "monkey/monkey.h"

#include "support/private_data_folder.h"

#include "common/messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// What a crash leaves behind: the seed and the actions so far, written by the signal handler.
std::string g_trace;
struct sigaction g_previous[32];

void WriteTrace(int signal)
{
    static const char header[] = "\nmonkey: the program died; the actions that led there:\n";
    [[maybe_unused]] auto written = write(STDERR_FILENO, header, sizeof header - 1);
    written = write(STDERR_FILENO, g_trace.data(), g_trace.size());
    // Hand over to whoever watched the signal before (the test framework, a sanitizer).
    sigaction(signal, &g_previous[signal], nullptr);
    raise(signal);
}

void WatchCrashes()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) {
        struct sigaction action {};
        action.sa_handler = WriteTrace;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &g_previous[signal]);
    }
}

// The offscreen platform warns at every fixed-size window; that says nothing about the window.
QtMessageHandler g_previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    g_previousHandler(type, context, message);
}

bool Tracing()
{
    return qEnvironmentVariableIntValue("TESVALI_MONKEY_TRACE") != 0;
}

QString KeyName(const MonkeyKey& key)
{
    if (key.character)
        return QStringLiteral("'%1'").arg(QLatin1Char(key.character));
    static const QHash<int, QString> names = {
        {Qt::Key_Backspace, QStringLiteral("Backspace")},
        {Qt::Key_Delete, QStringLiteral("Delete")},
        {Qt::Key_Return, QStringLiteral("Return")},
        {Qt::Key_Enter, QStringLiteral("Enter")},
        {Qt::Key_Left, QStringLiteral("Left")},
        {Qt::Key_Right, QStringLiteral("Right")},
        {Qt::Key_Up, QStringLiteral("Up")},
        {Qt::Key_Down, QStringLiteral("Down")},
        {Qt::Key_Home, QStringLiteral("Home")},
        {Qt::Key_End, QStringLiteral("End")},
        {Qt::Key_Tab, QStringLiteral("Tab")},
        {Qt::Key_Backtab, QStringLiteral("Backtab")},
        {Qt::Key_Space, QStringLiteral("Space")},
        {Qt::Key_Escape, QStringLiteral("Escape")},
    };
    const QString name = names.value(key.key, QStringLiteral("key %1").arg(key.key));
    return key.shift ? QStringLiteral("Shift+") + name : name;
}

MonkeyKey Char(char c)
{
    return {0, c, false};
}
MonkeyKey Key(Qt::Key key, bool shift = false)
{
    return {key, 0, shift};
}

// Keys typed into an input box: mostly digits, so that numbers come about, and everything a
// user may hit on the way.
const QList<MonkeyKey>& TypingKeys()
{
    static const QList<MonkeyKey> keys = [] {
        QList<MonkeyKey> list;
        for (int round = 0; round < 3; ++round)
            for (char c = '0'; c <= '9'; ++c)
                list.append(Char(c));
        for (char c : {'-', '-', '.', '.', 'e', 'e', 'E', '+', 'a', 'x', 'i', 'n', 'f', ' ', ','})
            list.append(Char(c));
        for (Qt::Key key :
             {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return,
              Qt::Key_Enter, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End})
            list.append(Key(key));
        list.append(Key(Qt::Key_Home, true)); // selects back to the start
        list.append(Key(Qt::Key_End, true));
        return list;
    }();
    return keys;
}

// Keys for whatever control has the focus: moving around and operating it.
const QList<MonkeyKey>& FocusKeys()
{
    static const QList<MonkeyKey> keys = {
        Key(Qt::Key_Tab),    Key(Qt::Key_Tab),   Key(Qt::Key_Backtab),
        Key(Qt::Key_Space),  Key(Qt::Key_Up),    Key(Qt::Key_Down),
        Key(Qt::Key_Left),   Key(Qt::Key_Right), Key(Qt::Key_Return),
        Key(Qt::Key_Escape), Char('5'),          Key(Qt::Key_Backspace),
    };
    return keys;
}

void Press(QWidget* widget, const MonkeyKey& key)
{
    if (key.character)
        QTest::keyClick(widget, key.character);
    else
        QTest::keyClick(widget, static_cast<Qt::Key>(key.key),
                        key.shift ? Qt::ShiftModifier : Qt::NoModifier);
}

bool Usable(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}

// Every text the window shows: captions, labels, boxes, frame titles, menu items.
QStringList ShownTexts(QDialog* window)
{
    QStringList texts{window->windowTitle()};
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* box = qobject_cast<QLineEdit*>(widget))
            texts << box->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            texts << frame->title();
    }
    for (QAction* item : window->findChildren<QAction*>())
        texts << item->text();
    return texts;
}

bool ShowsNonNumber(const QString& text)
{
    return text.contains(QLatin1String("inf"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

QString KindOf(const QString& failure)
{
    return failure.section(QLatin1Char(':'), 0, 0);
}

} // namespace

QString MonkeyAction::Describe() const
{
    QStringList keyNames;
    for (const MonkeyKey& key : keys)
        keyNames << KeyName(key);
    switch (kind) {
    case Click:
        return QStringLiteral("click %1").arg(target);
    case Type:
        return QStringLiteral("type into %1: %2").arg(target, keyNames.join(QLatin1Char(' ')));
    case FocusKeys:
        return QStringLiteral("keys to the focus: %1").arg(keyNames.join(QLatin1Char(' ')));
    case Menu:
        return QStringLiteral("menu %1").arg(target);
    case Point:
        return QStringLiteral("click the client area at (%1, %2)").arg(point.x()).arg(point.y());
    }
    return {};
}

struct Monkey::State {
    std::unique_ptr<QDialog> window;
    std::mt19937_64 random;
    quint32 answers = 0;
    int question = 0;
    QList<ShownMessage> shown; // during the current action
    QList<int> given;          // the answer to each of them
    QStringList log;           // of the current run or replay: actions and their messages
    // What a run reached, to judge how far the stream gets into the window.
    QMap<QString, int> messagesByTitle;
    int windows = 0, modalWindows = 0, results = 0;

    quint64 Below(quint64 n) { return random() % n; }
};

Monkey::Monkey(MonkeyTarget target) : state_(std::make_unique<State>()), target_(std::move(target))
{
    WatchCrashes();
    QStandardPaths::setTestModeEnabled(true);
    UsePrivateDataFolder(); // not the user's own materials table
    g_previousHandler = qInstallMessageHandler(QuietHandler);
    SetMessageHandler([this](const ShownMessage& message) {
        state_->shown.append(message);
        int answer = kAnswerOk;
        if (message.icon == MessageIcon::YesNo)
            answer = (state_->answers >> (state_->question++ % 32)) & 1u ? kAnswerYes : kAnswerNo;
        state_->given.append(answer);
        return answer;
    });
}

Monkey::~Monkey()
{
    state_->window.reset();
    SetMessageHandler({});
    qInstallMessageHandler(g_previousHandler);
}

void Monkey::OpenWindow()
{
    state_->window.reset();
    state_->window = target_.create();
    QDialog* window = state_->window.get();
    ++state_->windows;
    if (target_.opened)
        target_.opened(window);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("monkey: the window did not become active; keys go to the window itself");
}

MonkeyAction Monkey::NextAction()
{
    State& s = *state_;
    QDialog* window = s.window.get();
    MonkeyAction action;
    action.answers = static_cast<quint32>(s.random());

    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (Usable(button) && !button->objectName().isEmpty())
            buttons.append(button);
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (Usable(box) && box->objectName().startsWith(target_.inputBoxPrefix))
            boxes.append(box);

    // Closing is rare, so that a window lives long enough to get somewhere.
    if (!target_.closingItem.isEmpty() && s.Below(1000) < 3) {
        action.kind = MonkeyAction::Menu;
        action.target = target_.closingItem;
        return action;
    }
    const quint64 roll = s.Below(100);
    if (roll < 45 && roll >= 30 && !boxes.isEmpty()) {
        // A user replacing a box's value by a whole number: select it, type the number, maybe Enter.
        action.kind = MonkeyAction::Type;
        action.target = boxes.at(static_cast<int>(s.Below(boxes.size())))->objectName();
        action.keys = {Key(Qt::Key_End), Key(Qt::Key_Home, true)};
        if (s.Below(8) == 0)
            action.keys.append(Char('-'));
        const int digits = 1 + static_cast<int>(s.Below(4));
        for (int i = 0; i < digits; ++i)
            action.keys.append(Char(static_cast<char>('0' + s.Below(10))));
        if (s.Below(4) == 0) {
            action.keys.append(Char('.'));
            action.keys.append(Char(static_cast<char>('0' + s.Below(10))));
        }
        if (s.Below(10) == 0) {
            action.keys.append(Char('e'));
            if (s.Below(2) == 0)
                action.keys.append(Char('-'));
            action.keys.append(Char(static_cast<char>('0' + s.Below(10))));
            action.keys.append(Char(static_cast<char>('0' + s.Below(10))));
        }
        if (s.Below(4) == 0)
            action.keys.append(Key(Qt::Key_Return));
        return action;
    }
    if (roll < 30 || (roll < 60 && boxes.isEmpty())) {
        action.kind = MonkeyAction::Click;
        action.target = buttons.at(static_cast<int>(s.Below(buttons.size())))->objectName();
    } else if (roll < 60) {
        action.kind = MonkeyAction::Type;
        action.target = boxes.at(static_cast<int>(s.Below(boxes.size())))->objectName();
        const int count = 1 + static_cast<int>(s.Below(6));
        for (int i = 0; i < count; ++i)
            action.keys.append(TypingKeys().at(static_cast<int>(s.Below(TypingKeys().size()))));
    } else if (roll < 72) {
        action.kind = MonkeyAction::FocusKeys;
        const int count = 1 + static_cast<int>(s.Below(3));
        for (int i = 0; i < count; ++i)
            action.keys.append(FocusKeys().at(static_cast<int>(s.Below(FocusKeys().size()))));
    } else if (roll < 86) {
        action.kind = MonkeyAction::Menu;
        int total = 0;
        for (const auto& item : target_.menuItems)
            total += item.second;
        int pick = static_cast<int>(s.Below(total));
        for (const auto& item : target_.menuItems) {
            if (pick < item.second) {
                action.target = item.first;
                break;
            }
            pick -= item.second;
        }
    } else {
        action.kind = MonkeyAction::Point;
        const QWidget* client = window->findChild<QWidget*>(QStringLiteral("clientArea"));
        action.point =
            QPoint(static_cast<int>(s.Below(client->width())), static_cast<int>(s.Below(client->height())));
    }
    return action;
}

QString Monkey::Perform(const MonkeyAction& action)
{
    State& s = *state_;
    QDialog* window = s.window.get();
    s.answers = action.answers;
    s.question = 0;
    s.shown.clear();
    s.given.clear();

    // A window opened modally meanwhile is answered from inside its own event loop: a help window
    // of a menu is closed with Escape; a picker that a click or key opened is answered with Enter
    // (a number typed into its box first, at random) or Escape, as the action says.
    QString stuck;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == window || !modal->isVisible())
            return;
        ++s.modalWindows;
        const bool accept = action.kind != MonkeyAction::Menu && MonkeyAcceptsModal(action);
        QString typed;
        if (accept && MonkeyTypesIntoModal(action))
            for (QLineEdit* box : modal->findChildren<QLineEdit*>())
                if (Usable(box)) {
                    box->setFocus(Qt::OtherFocusReason);
                    QTest::keyClicks(box, QLatin1String(kMonkeyModalNumber));
                    typed = QStringLiteral(" after typing %1 into %2")
                                .arg(QLatin1String(kMonkeyModalNumber), box->objectName());
                    break;
                }
        s.log << QStringLiteral("    window \"%1\" opened, answered with %2%3")
                     .arg(modal->windowTitle(), accept ? QStringLiteral("Enter") : QStringLiteral("Escape"),
                          typed);
        QTest::keyClick(modal, accept ? Qt::Key_Return : Qt::Key_Escape);
        if (modal->isVisible()) {
            stuck = modal->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    closer.start();
    if (target_.starting)
        target_.starting(action);

    switch (action.kind) {
    case MonkeyAction::Click: {
        auto* button = window->findChild<QAbstractButton*>(action.target);
        if (!Usable(button))
            break; // a replay that no longer reaches it
        // Option buttons and check boxes are hit on their indicator, buttons in the middle.
        const bool indicator = qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                          indicator ? QPoint(6, button->height() / 2) : button->rect().center());
        break;
    }
    case MonkeyAction::Type: {
        auto* box = window->findChild<QLineEdit*>(action.target);
        if (!Usable(box))
            break;
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        for (const MonkeyKey& key : action.keys)
            Press(box, key);
        break;
    }
    case MonkeyAction::FocusKeys:
        for (const MonkeyKey& key : action.keys) {
            QWidget* focus = QApplication::focusWidget();
            Press(focus && focus->window() == window ? focus : window, key);
        }
        break;
    case MonkeyAction::Menu: {
        auto* item = window->findChild<QAction*>(action.target);
        if (!item)
            return QStringLiteral("missing control: no menu item %1").arg(action.target);
        item->trigger();
        break;
    }
    case MonkeyAction::Point: {
        QWidget* client = window->findChild<QWidget*>(QStringLiteral("clientArea"));
        QWidget* target = client->childAt(action.point);
        if (!target)
            target = client;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(client, action.point));
        break;
    }
    }
    closer.stop();
    if (!stuck.isEmpty())
        return QStringLiteral("window kept open: %1 does not close \"%2\"")
            .arg(action.kind != MonkeyAction::Menu && MonkeyAcceptsModal(action) ? QStringLiteral("Enter")
                                                                                 : QStringLiteral("Escape"),
                 stuck);

    for (int m = 0; m < s.shown.size(); ++m) {
        const ShownMessage& message = s.shown[m];
        ++s.messagesByTitle[message.title];
        const int answer = s.given[m];
        s.log << QStringLiteral("    message [%1] %2 (%3)")
                     .arg(message.title,
                          QString(message.prompt).replace(QLatin1Char('\r'), QLatin1String("\\r")),
                          answer == kAnswerYes  ? QStringLiteral("Yes")
                          : answer == kAnswerNo ? QStringLiteral("No")
                                                : QStringLiteral("OK"));
    }
    const bool closed = !window->isVisible();
    if (closed && action.kind == MonkeyAction::Menu && action.target == target_.closingItem) {
        OpenWindow(); // the launcher opens a fresh window
        s.log << QStringLiteral("    (closed; a fresh window opens)");
        return Check(action, false);
    }
    return Check(action, closed);
}

QString Monkey::Check(const MonkeyAction& action, bool closed)
{
    State& s = *state_;
    QDialog* window = s.window.get();
    if (closed)
        return QStringLiteral("window closed: the calculator went away although nobody closed it");
    for (const ShownMessage& message : s.shown) {
        if (message.prompt.contains(QStringLiteral("内部エラー")))
            return QStringLiteral("internal error report: [%1] %2").arg(message.title, message.prompt);
        if (ShowsNonNumber(message.title) || ShowsNonNumber(message.prompt))
            return QStringLiteral("inf or nan shown: message [%1] %2").arg(message.title, message.prompt);
    }
    for (QButtonGroup* group : window->findChildren<QButtonGroup*>()) {
        const QList<QAbstractButton*> buttons = group->buttons();
        if (buttons.isEmpty())
            continue;
        int selected = 0;
        for (QAbstractButton* button : buttons)
            selected += button->isChecked() ? 1 : 0;
        const QString name = buttons.first()->objectName();
        if (selected > 1 || (selected == 0 && !target_.groupsAllowedEmpty.contains(name)))
            return QStringLiteral("group selection: the group of %1 holds %2 selections")
                .arg(name)
                .arg(selected);
    }
    for (const QString& text : ShownTexts(window))
        if (ShowsNonNumber(text))
            return QStringLiteral("inf or nan shown: \"%1\"").arg(text);
    const QString broken = target_.invariants(window);
    if (!broken.isEmpty() || !target_.compare)
        return broken;
    return target_.compare(window, action, s.shown);
}

QString Monkey::Run(quint64 seed, int count)
{
    State& s = *state_;
    s.random.seed(seed);
    s.log.clear();
    g_trace = "seed " + std::to_string(seed) + "\n";
    OpenWindow();
    QList<MonkeyAction> sinceOpening; // replaying these on a fresh window repeats the run's state
    int opening = 0;
    for (int i = 0; i < count; ++i) {
        const MonkeyAction action = NextAction();
        sinceOpening.append(action);
        const QString line = QStringLiteral("%1. %2").arg(i + 1).arg(action.Describe());
        s.log << line;
        g_trace += line.toStdString() + "\n";
        if (Tracing())
            qInfo().noquote() << line;
        const QString failure = Perform(action);
        if (!failure.isEmpty()) {
            const QStringList runLog = s.log;
            const QList<MonkeyAction> shortest = Shrink(sinceOpening, failure);
            QStringList shortLog;
            Replay(shortest, nullptr);
            shortLog = s.log;
            QString report =
                QStringLiteral("monkey failure with seed %1 at action %2 (window opened at action %3):\n"
                               "  %4\n")
                    .arg(seed)
                    .arg(i + 1)
                    .arg(opening + 1)
                    .arg(failure);
            report +=
                QStringLiteral("%1 actions from a fresh window that still fail:\n").arg(shortest.size());
            for (const QString& entry : shortLog)
                report += QStringLiteral("  ") + entry + QLatin1Char('\n');
            const int tail = 60;
            report += QStringLiteral("The run's last actions (TESVALI_MONKEY_TRACE=1 prints all):\n");
            for (int k = std::max<int>(0, runLog.size() - tail); k < runLog.size(); ++k)
                report += QStringLiteral("  ") + runLog[k] + QLatin1Char('\n');
            report += QStringLiteral("Again: TESVALI_MONKEY_SEED=%1 TESVALI_MONKEY_ACTIONS=%2\n")
                          .arg(seed)
                          .arg(i + 1);
            return report;
        }
        if (target_.resultShown && target_.resultShown(s.window.get()))
            ++s.results;
        if (action.kind == MonkeyAction::Menu && action.target == target_.closingItem) {
            sinceOpening.clear();
            opening = i + 1;
        }
    }
    QStringList messages;
    for (auto it = s.messagesByTitle.cbegin(); it != s.messagesByTitle.cend(); ++it)
        messages << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    qInfo().noquote() << QStringLiteral(
                             "%1 actions on %2 windows; %3 modal windows; a result on show after %4 "
                             "actions; messages: %5")
                             .arg(count)
                             .arg(s.windows)
                             .arg(s.modalWindows)
                             .arg(s.results)
                             .arg(messages.join(QStringLiteral(", ")));
    return {};
}

QString Monkey::Replay(const QList<MonkeyAction>& actions, int* failedAt)
{
    State& s = *state_;
    s.log.clear();
    OpenWindow();
    for (int i = 0; i < actions.size(); ++i) {
        s.log << QStringLiteral("%1. %2").arg(i + 1).arg(actions[i].Describe());
        const QString failure = Perform(actions[i]);
        if (!failure.isEmpty()) {
            if (failedAt)
                *failedAt = i;
            s.log << QStringLiteral("    -> %1").arg(failure);
            return failure;
        }
    }
    return {};
}

// Cuts chunks out of a failing list while the same kind of failure remains, halving the chunk
// size after every pass. The number of replays is bounded, so a long list may stay longish.
QList<MonkeyAction> Monkey::Shrink(QList<MonkeyAction> actions, const QString& failure)
{
    const QString kind = KindOf(failure);
    const std::string trace = g_trace; // replays must not hide the run from a crash report
    int budget = 400;
    for (int chunk = std::max<int>(1, actions.size() / 2); chunk >= 1 && budget > 0; chunk /= 2) {
        for (int start = 0; start < actions.size() && budget > 0; --budget) {
            QList<MonkeyAction> candidate = actions.mid(0, start) + actions.mid(start + chunk);
            int failedAt = -1;
            const QString again = Replay(candidate, &failedAt);
            if (!again.isEmpty() && KindOf(again) == kind)
                actions = candidate.mid(0, failedAt + 1);
            else
                start += chunk;
        }
    }
    g_trace = trace;
    return actions;
}

// The top bits of an action's answers, which its Yes/No questions hardly ever reach.
bool MonkeyAcceptsModal(const MonkeyAction& action)
{
    return (action.answers >> 31) & 1u;
}

bool MonkeyTypesIntoModal(const MonkeyAction& action)
{
    return (action.answers >> 30) & 1u;
}

int MonkeyActionCount(int defaultCount)
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("TESVALI_MONKEY_ACTIONS", &ok);
    return ok && count > 0 ? count : defaultCount;
}

quint64 MonkeySeed(quint64 defaultSeed)
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("TESVALI_MONKEY_SEED").toULongLong(&ok);
    return ok ? seed : defaultSeed;
}
