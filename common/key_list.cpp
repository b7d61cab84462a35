// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/key_list.h"

#include "common/text_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>

#include <algorithm>

namespace {

// A caption as the user reads it: "計算位置を関連付けする(&R)" is 計算位置を関連付けする, "&&" one "&".
QString Readable(QString caption)
{
    static const QRegularExpression japaneseStyle(QStringLiteral("\\(&[^&]\\)"));
    caption.remove(japaneseStyle);
    static const QRegularExpression single(QStringLiteral("&(.)"));
    return caption.replace(single, QStringLiteral("\\1")).trimmed();
}

QString Native(const QKeySequence& keys)
{
    return keys.toString(QKeySequence::NativeText);
}

// The key of an access key in a menu that is open: its letter, without Alt.
QKeyCombination Letter(const QString& caption)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return mnemonic.isEmpty() ? QKeyCombination() : QKeyCombination(mnemonic[0].key());
}

void AddMenu(QList<KeyBinding>& bindings, QMenu* menu, const QKeySequence& opened, const QString& path)
{
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        const QString what = path + QStringLiteral(" > ") + Readable(item->text());
        const QKeyCombination letter = Letter(item->text());
        if (!opened.isEmpty() && letter.key() != Qt::Key_unknown && opened.count() < 4) {
            QKeyCombination chords[4] = {QKeyCombination::fromCombined(0), QKeyCombination::fromCombined(0),
                                         QKeyCombination::fromCombined(0), QKeyCombination::fromCombined(0)};
            for (int k = 0; k < opened.count(); ++k)
                chords[k] = opened[k];
            chords[opened.count()] = letter;
            const QKeySequence keys(chords[0], chords[1], chords[2], chords[3]);
            if (item->menu()) {
                // A submenu opens with its letter; its items (the recent files, as last shown) follow.
                bindings.append({Native(keys), what + QStringLiteral(" メニュー")});
                AddMenu(bindings, item->menu(), keys, what);
            } else {
                bindings.append({Native(keys), what});
            }
        } else if (item->menu()) {
            AddMenu(bindings, item->menu(), {}, what);
        }
        if (!item->shortcut().isEmpty())
            bindings.append({Native(item->shortcut()), what});
    }
}

// A control by the name a screen reader gives it, else by its caption.
QString Name(QWidget* control)
{
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return Readable(button->text());
    return control->objectName();
}

} // namespace

QList<KeyBinding> WindowKeyBindings(QWidget* window)
{
    QList<KeyBinding> bindings;
    if (auto* bar = window->findChild<QMenuBar*>()) {
        for (QAction* title : bar->actions()) {
            const QKeySequence opens = QKeySequence::mnemonic(title->text());
            const QString what = Readable(title->text());
            if (!opens.isEmpty())
                bindings.append({Native(opens), title->menu() ? what + QStringLiteral(" メニュー") : what});
            if (title->menu())
                AddMenu(bindings, title->menu(), opens, what);
        }
    }
    for (QAbstractButton* control : window->findChildren<QAbstractButton*>()) {
        if (!control->shortcut().isEmpty())
            bindings.append({Native(control->shortcut()), Name(control)});
        else if (const QKeySequence mnemonic = QKeySequence::mnemonic(control->text()); !mnemonic.isEmpty())
            bindings.append({Native(mnemonic), Name(control)});
    }
    for (QShortcut* shortcut : window->findChildren<QShortcut*>())
        if (!shortcut->key().isEmpty())
            bindings.append({Native(shortcut->key()), shortcut->whatsThis().isEmpty()
                                                          ? shortcut->objectName()
                                                          : shortcut->whatsThis()});
    // Actions of the window itself, outside the menus (a menu's own are listed with it, also when
    // the window carries them so that their shortcuts work while the menu is closed).
    for (QAction* action : window->actions()) {
        const QList<QObject*> owners = action->associatedObjects();
        const bool inMenu = std::any_of(owners.begin(), owners.end(),
                                        [](QObject* owner) { return qobject_cast<QMenu*>(owner); });
        if (!inMenu && !action->shortcut().isEmpty())
            bindings.append({Native(action->shortcut()), Readable(action->text())});
    }
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isDefault())
            bindings.append({QStringLiteral("Enter"), Name(button)});
    return bindings;
}

QString KeyListText(QWidget* window)
{
    const QList<KeyBinding> bindings = WindowKeyBindings(window);
    qsizetype width = 0;
    for (const KeyBinding& binding : bindings)
        width = std::max(width, binding.keys.size());
    QString text = window->windowTitle() + QStringLiteral(" のキー操作\n\n");
    for (const KeyBinding& binding : bindings)
        text += binding.keys.leftJustified(width + 2) + binding.what + QLatin1Char('\n');
    text +=
        QStringLiteral("\nメニューは Alt と下線の文字で開き、続けて項目の文字で選びます。\n"
                       "Enter はどの入力欄からでも既定のボタンを押します。\n"
                       "Tab と Shift+Tab で次と前のコントロールへ、矢印キーで同じ枠の選択肢へ移ります。\n");
    return text;
}

void ShowKeyList(QWidget* window)
{
    // Tall enough for the stress window's keys without scrolling.
    // clang-format off
    const TextWindowDesign design{
        QStringLiteral("frmKeys"),
        QStringLiteral("キー操作一覧"), 7575, 8055, // client area
        120, 120, 7335, 7815,                     // Text1
        false,                                    // lines wrap
        true,
    };
    // clang-format on
    TextWindow list(window, design, KeyListText(window));
    list.exec();
}
