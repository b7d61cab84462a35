// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key list of a window (キー操作一覧), read from the window's own bindings when it is shown:
// the access keys of the menu bar and of every menu item, the shortcuts of its buttons, actions
// and shortcut objects, and the default button that Enter presses. A control or menu item added
// later is listed with its key without anyone keeping a list.
#include <QList>
#include <QString>

class QWidget;

struct KeyBinding {
    QString keys; // as the user types them, e.g. "Alt+K" or "Alt+S, R" (the menu, then the item)
    QString what; // the menu, item or control, by the name the user sees or hears
};

// The bindings in the order the user meets them: the menus from left to right with their items,
// then the controls in the window's order, then Enter.
QList<KeyBinding> WindowKeyBindings(QWidget* window);

// The text the list window shows: one binding a line, the keys in a column of their own and the
// name after at least two blanks; lines of prose between them have no such gap.
QString KeyListText(QWidget* window);

// Shows the list of the window's keys modally over it.
void ShowKeyList(QWidget* window);
