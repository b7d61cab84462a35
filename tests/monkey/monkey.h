// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A monkey for one calculator window: a seeded, reproducible stream of random user actions
// (clicks on enabled controls and anywhere on the window, keys typed into the input boxes, keys
// sent to whatever has the focus, menu items), with message boxes answered at random through the
// message seam. After every action the window must still be there and keep its invariants: the
// ones every calculator shares (checked here) and the window's own (given by the test).
//
// Each action carries everything it needs to be played again (its target and keys, and the
// Yes/No answers to give while it runs), so a failing stream is replayed and cut down to a short
// list of actions that still fails.
#include "common/messages.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;

struct MonkeyKey {
    int key = 0;        // Qt::Key
    char character = 0; // the typed character, or 0 for a key that makes none
    bool shift = false;
};

struct MonkeyAction {
    enum Kind { Click, Type, FocusKeys, Menu, Point };
    Kind kind = Click;
    QString target;        // objectName of the button, box or menu item
    QList<MonkeyKey> keys; // Type, FocusKeys
    QPoint point;          // Point: a place on the client area
    quint32 answers = 0;   // bit i answers the i-th question of the action: 1 Yes, 0 No

    QString Describe() const;
};

struct MonkeyTarget {
    // A fresh window, as the launcher makes one for each opening.
    std::function<std::unique_ptr<QDialog>()> create;
    // Input boxes take typed keys (objectName prefix, e.g. "txt4_").
    QString inputBoxPrefix;
    // Menu items that may be chosen, each with its weight, and the rarely chosen item that closes
    // the window (after which the launcher would open a fresh one).
    QList<QPair<QString, int>> menuItems;
    QString closingItem;
    // Button groups that may hold no selection, by the objectName of their first button.
    QStringList groupsAllowedEmpty;
    // Whether the window shows a calculated result (only counted, for the run's summary).
    std::function<bool(QDialog*)> resultShown;
    // The window's own invariants: an empty text when they hold, else what is wrong.
    std::function<QString(QDialog*)> invariants;
    // Optional: told of every fresh window before its first action, and asked after every
    // action, with the messages shown meanwhile, whether the window agrees with what the test
    // expects (an empty text, else what differs). A test follows the window with a model so.
    std::function<void(QDialog*)> opened;
    // Optional: told of every action before it is played.
    std::function<void(const MonkeyAction&)> starting;
    std::function<QString(QDialog*, const MonkeyAction&, const QList<ShownMessage>&)> compare;
};

class Monkey {
public:
    explicit Monkey(MonkeyTarget target);
    ~Monkey();

    // Runs count random actions from the seed on fresh windows. Returns an empty text when every
    // check held, else a report naming the seed, the failure and the actions that lead to it.
    QString Run(quint64 seed, int count);

    // Plays actions on a fresh window; returns the failure of the first action after which a
    // check does not hold (and its index), or an empty text.
    QString Replay(const QList<MonkeyAction>& actions, int* failedAt = nullptr);

private:
    struct State;
    std::unique_ptr<State> state_;
    MonkeyTarget target_;

    MonkeyAction NextAction();
    QString Perform(const MonkeyAction& action);
    QString Check(const MonkeyAction& action, bool closed);
    void OpenWindow();
    QList<MonkeyAction> Shrink(QList<MonkeyAction> actions, const QString& failure);
};

// How the monkey answers a modal window that one of its clicks or keys opened (a picker): with
// Enter (after typing a number into its first box, where it has one) or with Escape. Tests that
// follow the window with a model ask here what the window was told.
bool MonkeyAcceptsModal(const MonkeyAction& action);
bool MonkeyTypesIntoModal(const MonkeyAction& action);
inline constexpr const char* kMonkeyModalNumber = "100";

// Settings from the environment: TESVALI_MONKEY_ACTIONS (actions per window, default given) and
// TESVALI_MONKEY_SEED (default given).
int MonkeyActionCount(int defaultCount);
quint64 MonkeySeed(quint64 defaultSeed);
