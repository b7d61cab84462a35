// SPDX-License-Identifier: GPL-3.0-or-later
// Every window as a screen reader and a keyboard user meet it: the accessible tree names every
// control so that it can be told from its neighbours, Tab visits every control that can take
// input in reading order, arrows reach the rest of an option group, the menus and the controls
// of the calculators have access keys that work, each option's label sits by its own indicator,
// and under a dark palette every control stands out from the window.
#include "common/messages.h"
#include "common/number_text.h"
#include "profile/stress_profile_window.h"
#include "shell/about_window.h"
#include "shell/launcher_window.h"
#include "shell/version_window.h"
#include "stress/stress_help_windows.h"
#include "stress/stress_window.h"
#include "support/private_data_folder.h"
#include "support/scripted_messages.h"
#include "support/window_fixtures.h"
#include "support/window_steps.h"
#include "thickness/code_thickness_window.h"
#include "thickness/material_picker.h"
#include "thickness/materials_window.h"
#include "thickness/thickness_help_window.h"
#include "thickness/thickness_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>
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

// The controls of a calculator that a user reaches by an access key, and what the key must not
// change: the caption stays as designed.
QStringList ControlKeyProblems(QWidget* window, const QStringList& keyed)
{
    QStringList problems;
    QHash<QString, QString> owners; // key -> who answers it
    for (QAction* action : window->findChild<QMenuBar*>()->actions())
        owners.insert(QKeySequence::mnemonic(action->text()).toString(), action->text());
    for (QAbstractButton* control : window->findChildren<QAbstractButton*>()) {
        const QKeySequence key = control->shortcut();
        if (key.isEmpty()) {
            if (keyed.contains(control->objectName()))
                problems << QStringLiteral("no access key: %1").arg(control->objectName());
            continue;
        }
        if (owners.contains(key.toString()))
            problems << QStringLiteral("%1 twice: %2 and %3")
                            .arg(key.toString(), owners[key.toString()], control->objectName());
        owners.insert(key.toString(), control->objectName());
        if (control->text().contains(QLatin1Char('&')))
            problems
                << QStringLiteral("caption changed: %1 \"%2\"").arg(control->objectName(), control->text());
        // A screen reader hears the key: a button's key binding, or the description.
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
        QStringList heard{node->text(QAccessible::Description)};
        if (QAccessibleActionInterface* actions = node->actionInterface())
            for (const QString& action : actions->actionNames())
                heard << actions->keyBindingsForAction(action);
        const QString spoken = key.toString(QKeySequence::NativeText);
        if (!heard.join(QLatin1Char(' ')).contains(spoken))
            problems << QStringLiteral("%1 is not told its key %2: %3")
                            .arg(control->objectName(), spoken, heard.join(QLatin1Char('|')));
    }
    return problems;
}

// For every option and check box: the label is drawn in full, and it is nearer to its own
// indicator than to the indicator of the next control in its row, by at least two pixels.
QStringList LabelPlacementProblems(QWidget* window)
{
    struct Placed {
        QAbstractButton* control;
        int indicatorLeft, indicatorRight, textLeft, textRight;
    };
    QList<Placed> placed;
    for (QAbstractButton* control : window->findChildren<QAbstractButton*>()) {
        const bool option = qobject_cast<QRadioButton*>(control);
        if (!option && !qobject_cast<QCheckBox*>(control))
            continue;
        QStyleOptionButton style;
        style.initFrom(control);
        style.text = control->text();
        const QRect indicator = control->style()->subElementRect(
            option ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &style, control);
        const QRect contents = control->style()->subElementRect(
            option ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &style, control);
        const int x = control->x();
        const int textLeft = x + contents.left();
        placed.append({control, x + indicator.left(), x + indicator.right() + 1, textLeft,
                       textLeft + control->fontMetrics().horizontalAdvance(control->text())});
    }
    QStringList problems;
    for (const Placed& one : placed) {
        const QString name = one.control->objectName();
        if (one.textRight > one.control->geometry().right() + 1)
            problems << QStringLiteral("%1: the label is cut off").arg(name);
        const int own = one.textLeft - one.indicatorRight;
        const Placed* next = nullptr;
        for (const Placed& other : placed)
            if (other.control->parentWidget() == one.control->parentWidget() &&
                other.control->y() == one.control->y() && other.control->x() > one.control->x() &&
                (!next || other.control->x() < next->control->x()))
                next = &other;
        if (next && next->indicatorLeft - one.textRight < own + 2)
            problems << QStringLiteral("%1: the label is %2 px from its indicator and %3 px from that of %4")
                            .arg(name)
                            .arg(own)
                            .arg(next->indicatorLeft - one.textRight)
                            .arg(next->control->objectName());
    }
    return problems;
}

qreal Luminance(QRgb pixel)
{
    const auto channel = [](int value) {
        const qreal v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

// How many pixels of the area stand out from the colour by the contrast given.
int DistinctPixels(const QImage& image, const QRect& area, QRgb colour, qreal contrast, bool ringOnly)
{
    const qreal base = Luminance(colour);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (ringOnly && y != area.top() && y != area.bottom() && x != area.left() && x != area.right())
                continue;
            const qreal l = Luminance(image.pixel(x, y));
            if ((std::max(l, base) + 0.05) / (std::min(l, base) + 0.05) >= contrast)
                ++count;
        }
    return count;
}

// Under the dark palette: every option and check box shows its indicator, every text box and
// button its outline (open or closed), against the window: by 3:1, the contrast asked of the
// parts of a control, and a disabled one, dimmed as it is, by 2:1.
QStringList DarkPaletteProblems(QWidget* window)
{
    QStringList problems;
    const QImage image = window->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRgb background = window->palette().color(QPalette::Window).rgb();
    const auto inImage = [&](QWidget* control, const QRect& rect) {
        const QRect inWindow(control->mapTo(window, rect.topLeft()), rect.size());
        return QRect((inWindow.topLeft() * ratio), inWindow.size() * ratio);
    };
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible())
            continue;
        const qreal contrast = control->isEnabled() ? 3.0 : 2.0;
        const bool option = qobject_cast<QRadioButton*>(control);
        if (option || qobject_cast<QCheckBox*>(control)) {
            auto* button = static_cast<QAbstractButton*>(control);
            QStyleOptionButton style;
            style.initFrom(button);
            const QRect indicator =
                inImage(control, control->style()->subElementRect(option ? QStyle::SE_RadioButtonIndicator
                                                                         : QStyle::SE_CheckBoxIndicator,
                                                                  &style, button));
            if (DistinctPixels(image, indicator, background, contrast, false) < indicator.width())
                problems
                    << QStringLiteral("%1: the indicator is lost in the window").arg(control->objectName());
        } else if (auto* edit = qobject_cast<QLineEdit*>(control); edit && !edit->hasFrame()) {
            continue; // the inside of a spin box, whose outline is the spin box's own
        } else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control) ||
                   qobject_cast<QAbstractSpinBox*>(control)) {
            const QRect outline = inImage(control, control->rect());
            if (DistinctPixels(image, outline, background, contrast, true) <
                outline.width() + outline.height())
                problems
                    << QStringLiteral("%1: the outline is lost in the window").arg(control->objectName());
        }
    }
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
    PerformSteps(window, {Choose(QLatin1String(name))});
}
void Click(QWidget* window, const char* name)
{
    PerformSteps(window, {Click(QLatin1String(name))});
}
void Type(QWidget* window, const char* name, const char* text)
{
    PerformSteps(window, {Type(QLatin1String(name), QLatin1String(text))});
}

// The stress window with every row open (both pressures, displacement, links off) and a result.
void StressAllRows(QWidget* window)
{
    EnterEveryStressRow(window);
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

// 規格による板厚 with a JIS result: the ASME-only boxes closed, every result box filled.
void CodeThicknessResult(QWidget* window)
{
    Click(window, "opt1_1");
    Type(window, "txt1_0", "1");
    Type(window, "txt1_1", "1000");
    Type(window, "txt1_2", "0");
    Type(window, "txt1_3", "6");
    Type(window, "txt1_5", "103");
    Click(window, "cmd1");
}

// The material picker as the calculators open it, with the shipped rows (and the temperature box
// of an allowable).
std::function<std::unique_ptr<QWidget>()> MakePicker(bool temperature)
{
    return [temperature] {
        QList<MaterialPickRow> rows;
        for (const ElasticRow& row : ShippedElasticRows())
            rows.append({QString::fromStdString(row.material), QString::fromStdString(row.source)});
        return std::make_unique<MaterialPicker>(nullptr, QStringLiteral("材料表"), rows,
                                                temperature ? std::optional<QString>(QString())
                                                            : std::nullopt);
    };
}

void Enlarge(QWidget* window)
{
    static_cast<LauncherWindow*>(window)->frm1_MouseDown(2, 3);
}

template <typename T> std::function<std::unique_ptr<QWidget>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

// 応力分布 (frm9), for the two sources the calculators give it: a stress case at a position (the
// marker, the u axis) and a thickness result (the design line and the comparison).
ProfileSource StressCaseProfile()
{
    ProfileSource source;
    source.wall = {.p1 = 10,
                   .r1 = 50,
                   .r2 = 100,
                   .elastic = true,
                   .E = 21000,
                   .nu = 0.3f,
                   .unit = PressureUnit::KgfPerMm2};
    source.description = "厚肉円筒、内圧のみ、円周方向応力 σt";
    source.marker = ProfileMarker{
        75, kColSigmaT, "σt", SingleToText(ProfileAt(source.wall, 75, AxialEnds::Open).sigmaT), "kgf/mm^2"};
    return source;
}
ProfileSource ThicknessResultProfile()
{
    DesignedWall designed;
    designed.innerDiameter = 100;
    designed.outerDiameter = 141.4f;
    designed.thickness = 20.7f;
    designed.pressure = 10;
    designed.stress = 30;
    designed.unit = PressureUnit::KgfPerMm2;
    return DesignedWallSource(
        designed, "厚肉円筒の設計 (内圧) 内直径(d1) = 100 mm、内圧(p1) = 10 kgf/mm^2、σ = 30 kgf/mm^2");
}
std::function<std::unique_ptr<QWidget>()> MakeProfile(ProfileSource (*source)())
{
    return [source] {
        static WindowDialogue dialogue(nullptr); // its messages go to the scripted handler
        return std::make_unique<StressProfileWindow>(nullptr, source(), dialogue);
    };
}

// Access keys written into captions (options, buttons, a label's key for its buddy): each one
// once in the window, and Alt with it puts the focus where the caption says.
QStringList MnemonicProblems(QWidget* window)
{
    QStringList problems;
    QHash<QString, QString> owners;
    QList<std::pair<QString, QWidget*>> keyed; // key -> the control that should take the focus
    const auto add = [&](const QString& text, QWidget* owner, QWidget* target) {
        const QString key = QKeySequence::mnemonic(text).toString();
        if (key.isEmpty())
            return;
        if (owners.contains(key))
            problems << QStringLiteral("%1 twice: %2 and %3").arg(key, owners[key], owner->objectName());
        owners.insert(key, owner->objectName());
        keyed.append({key, target});
    };
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        add(button->text(), button, button);
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy())
            add(label->text(), label, label->buddy());
    for (const auto& [key, target] : keyed) {
        if (!target->isEnabled())
            continue;
        window->activateWindow(); // again after a file dialog
        if (!QTest::qWaitForWindowActive(window))
            problems << QStringLiteral("the window is not active again");
        window->setFocus(Qt::OtherFocusReason);
        // A button's key presses it: 図を保存 asks for a file, and the dialog is closed unused.
        bool asked = false;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget();
                modal && modal->objectName() == QLatin1String("dlgSave")) {
                asked = true;
                static_cast<QDialog*>(modal)->reject();
            }
        });
        closer.start();
        QTest::keySequence(window, QKeySequence(key));
        if (qobject_cast<QPushButton*>(target)) {
            if (!QTest::qWaitFor([&] { return asked; }, 2000))
                problems << QStringLiteral("%1 does not press %2").arg(key, target->objectName());
            continue;
        }
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != target && focus->focusProxy() != target && target->focusProxy() != focus &&
                       !target->isAncestorOf(focus)))
            problems << QStringLiteral("%1 leaves the focus on %2, not on %3")
                            .arg(key, focus ? focus->objectName() : QStringLiteral("nothing"),
                                 target->objectName());
    }
    return problems;
}

// The key list of a calculator (ヘルプ > キー操作一覧), opened by keyboard as its user would, and
// read from its window: one (keys, what) pair a line, the keys before a gap of two blanks.
struct ListedKey {
    QString keys, what;
    bool operator==(const ListedKey&) const = default;
};

QList<ListedKey> ParseKeyLines(const QString& text)
{
    static const QRegularExpression entry(QStringLiteral("^(\\S+(?:, \\S+)*) {2,}(\\S.*)$"));
    QList<ListedKey> keys;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch match = entry.match(line); match.hasMatch())
            keys.append({match.captured(1), match.captured(2)});
    return keys;
}

QString OpenKeyList(QWidget* window, QString* caption)
{
    QString text;
    QTimer reader;
    reader.setInterval(5);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && modal->objectName() == QLatin1String("frmKeys")) {
            *caption = modal->windowTitle();
            text = modal->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
            static_cast<QDialog*>(modal)->reject();
        }
    });
    reader.start();
    QTest::keyClick(window, Qt::Key_H, Qt::AltModifier);
    if (QWidget* help = QApplication::activePopupWidget())
        QTest::keyClick(help, Qt::Key_K);
    return QTest::qWaitFor([&] { return !text.isEmpty(); }, 2000) ? text : QString();
}

// A caption without its access key: "計算位置を関連付けする(&R)" reads 計算位置を関連付けする.
QString WithoutAccessKey(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    return caption.remove(QLatin1Char('&')).trimmed();
}

// What a screen reader calls a control.
QString HeardName(QWidget* control)
{
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

// Every key the window answers, found here from the widgets themselves: each title of the menu
// bar (Alt and its letter), each item of its menus (the title's key, then the item's letter),
// each button's shortcut or the key in its caption, and Enter for the default button. The list
// must name each exactly once, by what it acts on, and nothing else; each listed key of a control
// must click that control (and put the focus on an option or a check box), and each of a menu
// must open that menu.
QStringList KeyListProblems(QWidget* window, const QList<ListedKey>& listed)
{
    QStringList problems;
    QHash<QString, QString> listedWhat;
    for (const ListedKey& key : listed) {
        if (listedWhat.contains(key.keys))
            problems
                << QStringLiteral("%1 listed twice: %2 and %3").arg(key.keys, listedWhat[key.keys], key.what);
        listedWhat.insert(key.keys, key.what);
    }
    QSet<QString> bound;
    const auto expect = [&](const QKeySequence& keys, const QString& named) {
        const QString text = keys.toString(QKeySequence::NativeText);
        bound.insert(text);
        if (!listedWhat.contains(text))
            problems << QStringLiteral("%1 (%2) is not in the list").arg(text, named);
        else if (!listedWhat[text].contains(named))
            problems << QStringLiteral("%1 is listed as \"%2\", but it is bound to \"%3\"")
                            .arg(text, listedWhat[text], named);
    };
    // A menu's items: the keys that open it, then the item's letter; a shortcut as it is.
    std::function<void(QMenu*, const QKeySequence&, const QString&)> walkMenu =
        [&](QMenu* menu, const QKeySequence& opens, const QString& path) {
            for (QAction* item : menu->actions()) {
                if (item->isSeparator())
                    continue;
                const QString named = path + QStringLiteral(" > ") + WithoutAccessKey(item->text());
                if (!item->shortcut().isEmpty())
                    expect(item->shortcut(), named);
                const QKeySequence letter = QKeySequence::mnemonic(item->text());
                if (letter.isEmpty()) {
                    problems << QStringLiteral("%1 has no key").arg(item->text());
                    continue;
                }
                QList<QKeyCombination> chords;
                for (int k = 0; k < opens.count(); ++k)
                    chords << opens[k];
                chords << QKeyCombination(letter[0].key());
                while (chords.size() < 4)
                    chords << QKeyCombination::fromCombined(0);
                const QKeySequence keys(chords[0], chords[1], chords[2], chords[3]);
                expect(keys, named);
                if (item->menu())
                    walkMenu(item->menu(), keys, named);
            }
        };
    auto* bar = window->findChild<QMenuBar*>();
    for (QAction* title : bar->actions()) {
        const QKeySequence opens = QKeySequence::mnemonic(title->text());
        expect(opens, WithoutAccessKey(title->text()));
        if (title->menu())
            walkMenu(title->menu(), opens, WithoutAccessKey(title->text()));
    }
    for (QAbstractButton* control : window->findChildren<QAbstractButton*>()) {
        const QKeySequence keys =
            control->shortcut().isEmpty() ? QKeySequence::mnemonic(control->text()) : control->shortcut();
        if (!keys.isEmpty())
            expect(keys, HeardName(control));
    }
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isDefault()) {
            bound.insert(QStringLiteral("Enter"));
            if (listedWhat.value(QStringLiteral("Enter")) != HeardName(button))
                problems << QStringLiteral("Enter is not listed for %1").arg(button->objectName());
        }
    for (const ListedKey& key : listed)
        if (!bound.contains(key.keys))
            problems << QStringLiteral("%1 (%2) is listed, but nothing answers it").arg(key.keys, key.what);

    // The keys as the user presses them: a menu's opens that menu, a control's puts the focus on
    // the control (an enabled one: a closed control keeps the focus where it was). 表から opens
    // the material picker, which is closed unused.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && modal->objectName() == QLatin1String("frmMaterialPick"))
            static_cast<QDialog*>(modal)->reject();
    });
    closer.start();
    for (const ListedKey& key : listed) {
        const QKeySequence keys = QKeySequence::fromString(key.keys, QKeySequence::NativeText);
        if (keys.count() != 1)
            continue;
        QAction* title = nullptr;
        for (QAction* action : bar->actions())
            if (QKeySequence::mnemonic(action->text()) == keys)
                title = action;
        QAbstractButton* control = nullptr;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->shortcut() == keys || QKeySequence::mnemonic(button->text()) == keys)
                control = button;
        if ((title && !title->menu()) || (!title && !control))
            continue; // 終了, 印刷 and the shortcuts of menu items act at once: checked above as bound
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            problems << QStringLiteral("the window is not active again before %1").arg(key.keys);
        QTest::keySequence(window, keys);
        if (title) {
            QWidget* popup = QApplication::activePopupWidget();
            if (popup != title->menu())
                problems << QStringLiteral("%1 does not open %2").arg(key.keys, key.what);
            if (popup)
                popup->close();
        } else if (control && control->isEnabled()) {
            // The key clicks the control (a button's handler may move the focus on).
            QSignalSpy clicked(control, &QAbstractButton::clicked);
            if (!QTest::qWaitFor([&] { return clicked.count() == 1 && !control->isDown(); }, 2000))
                problems << QStringLiteral("%1 does not click %2").arg(key.keys, control->objectName());
            else if (!qobject_cast<QPushButton*>(control) && QApplication::focusWidget() != control)
                problems
                    << QStringLiteral("%1 does not put the focus on %2").arg(key.keys, control->objectName());
        }
    }
    return problems;
}

// The section of the man page on a window (".SS" naming its caption): its ".TP" entries, the keys
// in bold and what they do on the next line.
QList<ListedKey> ManPageKeys(const QString& page, const QString& caption)
{
    QList<ListedKey> keys;
    bool inSection = false;
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString& line = lines[k];
        if (line.startsWith(QLatin1String(".SS")) || line.startsWith(QLatin1String(".SH")))
            inSection = line.startsWith(QLatin1String(".SS")) && line.contains(caption);
        else if (inSection && line.startsWith(QLatin1String(".B ")) && k > 0 &&
                 lines[k - 1].startsWith(QLatin1String(".TP")) && k + 1 < lines.size()) {
            QString keysText = line.mid(3).trimmed();
            if (keysText.startsWith(QLatin1Char('"')) && keysText.endsWith(QLatin1Char('"')))
                keysText = keysText.mid(1, keysText.size() - 2);
            keys.append({keysText.replace(QLatin1String("\\-"), QLatin1String("-")),
                         QString(lines[k + 1]).replace(QLatin1String("\\-"), QLatin1String("-"))});
        }
    }
    return keys;
}

} // namespace

Q_DECLARE_METATYPE(WindowCase)
Q_DECLARE_METATYPE(std::function<bool(QWidget*)>)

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
                                        "chk4_3",   "txt4_5", "opt4_3_0", "cmd5",   "txt4_6",   "cmd3",
                                        "opt5_0",   "cmd2",   "cmd1",     "txta1",  "cmd4"};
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
                                                   "opt4_0", "txt1_2", "opt5_0", "cmd5", "cmd3", "cmd2",
                                                   "cmd1", "cmd4"}};
        QTest::newRow("frm5 thin, allowable stress, result") << WindowCase{
            Make<ThicknessWindow>(),
            ThicknessThinResult,
            {"opt1_0", "txt1_3", "chk2", "txt1_4", "opt6_0", "opt7_0", "txt1_5", "opt8_0", "txt1_6", "txt1_7",
             "cmd5", "cmd3", "cmd2", "cmd1", "txt2_0", "txt2_1", "txt2_2", "cmd4"}};
        QTest::newRow("frm6") << WindowCase{Make<ThicknessHelpWindow>(), {}, {"Text1"}};
        // 規格による板厚 under ASME (the JIS-only class and η picker closed): top to bottom down
        // the input frame, each picker before its rows, then the buttons and the result frame.
        const QStringList codeOrder = {"opt1_0", "txt1_0", "opt2_0",  "opt3_0", "txt1_1", "txt1_2", "txt1_3",
                                       "cbo1",   "txt1_4", "cmd3",    "txt1_5", "txt1_6", "opt4_0", "txt1_7",
                                       "txt1_8", "txt1_9", "txt1_10", "opt5_0", "cmd2",   "cmd1",   "txt2_0",
                                       "txt2_1", "txt2_2", "txt2_3",  "txt2_4", "txt3"};
        QTest::newRow("frmCode fresh") << WindowCase{Make<CodeThicknessWindow>(), {}, codeOrder};
        QTest::newRow("frmCode JIS result")
            << WindowCase{Make<CodeThicknessWindow>(), CodeThicknessResult, {}};
        QTest::newRow("frmMaterials")
            << WindowCase{Make<MaterialsWindow>(), {}, {"txt2", "txt1", "cmd1", "cmd2"}};
        QTest::newRow("frmMaterialPick with a temperature")
            << WindowCase{MakePicker(true), {}, {"lst1", "txt1", "cmd1", "cmd2"}};
        QTest::newRow("frmMaterialPick") << WindowCase{MakePicker(false), {}, {"lst1", "cmd1", "cmd2"}};
        QTest::newRow("frm7") << WindowCase{Make<AboutWindow>(), {}, {"Text1"}};
        QTest::newRow("frm8") << WindowCase{Make<VersionWindow>(), {}, {}};
        // 応力分布: the axial assumption (one stop), N, the plot (its cursor), the table, the buttons.
        const QStringList profileOrder = {"optEnds_0", "spnRadii", "chartView", "grdTable",
                                          "cmdCsv",    "cmdPlot",  "cmdClose"};
        QTest::newRow("frm9 stress case") << WindowCase{MakeProfile(StressCaseProfile), {}, profileOrder};
        QTest::newRow("frm9 thickness result")
            << WindowCase{MakeProfile(ThicknessResultProfile), {}, profileOrder};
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

    // 応力分布 has no menus: the keys in its captions are unique and reach their controls.
    void profileAccessKeys_data()
    {
        QTest::addColumn<WindowCase>("windowCase");
        QTest::newRow("frm9 stress case") << WindowCase{MakeProfile(StressCaseProfile), {}, {}};
        QTest::newRow("frm9 thickness result") << WindowCase{MakeProfile(ThicknessResultProfile), {}, {}};
    }
    void profileAccessKeys()
    {
        QFETCH(WindowCase, windowCase);
        Open(windowCase);
        const QStringList problems = MnemonicProblems(window.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The table is the plot's accessible form: a screen reader reads every cell and its column
    // heading through QAccessible, and what it reads is what the table shows, at any N.
    void profileTableIsReadable_data()
    {
        QTest::addColumn<int>("radii");
        QTest::newRow("N = 11") << 11;
        QTest::newRow("N = 1001") << 1001;
    }
    void profileTableIsReadable()
    {
        QFETCH(int, radii);
        Open({MakeProfile(StressCaseProfile), {}, {}});
        auto* spin = window->findChild<QSpinBox*>(QStringLiteral("spnRadii"));
        spin->setValue(radii);
        auto* view = window->findChild<QTableView*>(QStringLiteral("grdTable"));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(view);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::Table);
        QCOMPARE(node->text(QAccessible::Name), QStringLiteral("応力分布の表"));
        QAccessibleTableInterface* table = node->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), radii);
        QCOMPARE(table->columnCount(), kProfileColumnCount);
        const ProfileWall wall = StressCaseProfile().wall;
        // The heading shows one part a line; read as text, it is the heading of the files.
        QCOMPARE(table->columnDescription(1).simplified(),
                 QString::fromStdString(ProfileHeading(kColSigmaR, wall.unit, AxialEnds::Open)));
        const std::vector<ProfilePoint> expected = ProfileTable(wall, radii, AxialEnds::Open);
        for (int row : {0, radii / 2, radii - 1})
            for (int column = 0; column < kProfileColumnCount; ++column) {
                QAccessibleInterface* cell = table->cellAt(row, column);
                QVERIFY(cell);
                QCOMPARE(cell->role(), QAccessible::Cell);
                QCOMPARE(
                    cell->text(QAccessible::Name),
                    QString::fromStdString(ProfileCell(expected[size_t(row)], ProfileColumn(column), wall)));
            }
    }

    // The cursor without a mouse: arrows on the plot and on the table move it, and the plot
    // tells a screen reader what the cursor reads, as the line under the plot shows it.
    void profileCursorByKeyboard()
    {
        Open({MakeProfile(StressCaseProfile), {}, {}});
        auto* plot = window->findChild<QWidget*>(QStringLiteral("chartView"));
        auto* line = window->findChild<QLabel*>(QStringLiteral("lblCursor"));
        QVERIFY(line->text().startsWith(QStringLiteral("カーソル r = 75 mm")));
        while (QApplication::focusWidget() != plot) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != window->findChild<QWidget*>(QStringLiteral("cmdClose")));
        }
        QTest::keyClick(plot, Qt::Key_Right);
        QVERIFY2(line->text().startsWith(QStringLiteral("カーソル r = 80 mm")), qPrintable(line->text()));
        QTest::keyClick(plot, Qt::Key_Home);
        QVERIFY2(line->text().startsWith(QStringLiteral("カーソル r = 50 mm")), qPrintable(line->text()));
        QCOMPARE(QAccessible::queryAccessibleInterface(plot)->text(QAccessible::Description), line->text());
        QTest::keyClick(plot, Qt::Key_Tab);
        auto* table = window->findChild<QTableView*>(QStringLiteral("grdTable"));
        QCOMPARE(QApplication::focusWidget(), table);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        const QString row = table->model()->index(table->currentIndex().row(), 0).data().toString();
        QVERIFY2(line->text().startsWith(QStringLiteral("カーソル r = ") + row + QStringLiteral(" mm")),
                 qPrintable(line->text() + QStringLiteral(" / ") + row));
        QVERIFY(table->currentIndex().row() > 0);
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
            // The box inside a spin box hands its focus to the spin box.
            if (widget->focusProxy() && reached.contains(widget->focusProxy()->objectName()))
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

    // The Step choices (the modes of the thickness window), the check boxes and the buttons
    // have access keys, unique in the window together with the menu bar's, which screen readers
    // hear; the captions stay as designed.
    void controlsHaveAccessKeys_data()
    {
        QTest::addColumn<WindowCase>("windowCase");
        QTest::addColumn<QStringList>("keyed");
        QTest::newRow("frm2") << WindowCase{Make<StressWindow>(), StressAllRows, {}}
                              << QStringList{"opt1_0", "opt1_1", "opt2_0", "opt2_1", "opt2_2",
                                             "opt3_0", "opt3_1", "opt3_2", "opt3_3", "opt3_4",
                                             "opt3_5", "chk4_1", "chk4_2", "chk4_3", "cmd1",
                                             "cmd2",   "cmd3",   "cmd4",   "cmd5"};
        QTest::newRow("frm5") << WindowCase{Make<ThicknessWindow>(), {}, {}}
                              << QStringList{"opt1_0", "opt1_1", "chk1", "chk2", "cmd1",
                                             "cmd2",   "cmd3",   "cmd4", "cmd5"};
        QTest::newRow("frmCode") << WindowCase{Make<CodeThicknessWindow>(), {}, {}}
                                 << QStringList{"cmd1", "cmd2", "cmd3"};
    }
    void controlsHaveAccessKeys()
    {
        QFETCH(WindowCase, windowCase);
        QFETCH(QStringList, keyed);
        Open(windowCase);
        const QStringList problems = ControlKeyProblems(window.get(), keyed);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Alt and the key act as a mnemonic in the caption would: the control takes the focus and is
    // clicked, from wherever the focus is; a closed control does not answer.
    void accessKeysActOnTheControls_data()
    {
        QTest::addColumn<WindowCase>("windowCase");
        QTest::addColumn<QString>("focus"); // where the user is when pressing the key; "": as opened
        QTest::addColumn<int>("key");
        QTest::addColumn<std::function<bool(QWidget*)>>("done");
        const auto checked = [](const char* name, bool state = true) {
            return std::function<bool(QWidget*)>([name, state](QWidget* w) {
                return w->findChild<QAbstractButton*>(QLatin1String(name))->isChecked() == state;
            });
        };
        const auto code = [](float expected) {
            return std::function<bool(QWidget*)>(
                [expected](QWidget* w) { return static_cast<StressWindow*>(w)->caseCode() == expected; });
        };
        const auto resultShown = [](const char* name, bool shown) {
            return std::function<bool(QWidget*)>([name, shown](QWidget* w) {
                return w->findChild<QLineEdit*>(QLatin1String(name))->isVisible() == shown;
            });
        };
        const Setup clearedResult = [](QWidget* w) {
            StressAllRows(w);
            Click(w, "cmd4");
        };
        QTest::newRow("frm2 Alt+N: thin")
            << WindowCase{Make<StressWindow>(), {}, {}} << "" << int(Qt::Key_N) << checked("opt1_1");
        QTest::newRow("frm2 Alt+B: both pressures")
            << WindowCase{Make<StressWindow>(), {}, {}} << "" << int(Qt::Key_B) << checked("opt2_2");
        QTest::newRow("frm2 Alt+O: hoop stress")
            << WindowCase{Make<StressWindow>(), {}, {}} << "" << int(Qt::Key_O) << code(114);
        QTest::newRow("frm2 Alt+R: radial stress, from a text box")
            << WindowCase{Make<StressWindow>(), StressAllRows, {}} << "txt4_6" << int(Qt::Key_R) << code(131);
        QTest::newRow("frm2 Alt+D: closed check box stays")
            << WindowCase{Make<StressWindow>(), {}, {}} << "" << int(Qt::Key_D) << checked("chk4_1");
        QTest::newRow("frm2 Alt+D: diameter of d2 off")
            << WindowCase{Make<StressWindow>(), [](QWidget* w) { Click(w, "opt3_0"); }, {}} << ""
            << int(Qt::Key_D) << checked("chk4_1", false);
        QTest::newRow("frm2 Alt+Q: diameter of d") << WindowCase{Make<StressWindow>(), StressAllRows, {}}
                                                   << "txt4_0" << int(Qt::Key_Q) << checked("chk4_3", true);
        QTest::newRow("frm2 Alt+A: Ans from a text box")
            << WindowCase{Make<StressWindow>(), clearedResult, {}} << "txt4_3" << int(Qt::Key_A)
            << resultShown("txta1", true);
        QTest::newRow("frm2 Alt+L: Clear of the result")
            << WindowCase{Make<StressWindow>(), StressAllRows, {}} << "txt4_2" << int(Qt::Key_L)
            << resultShown("txta1", false);
        QTest::newRow("frm2 Alt+E: Reset") << WindowCase{Make<StressWindow>(), StressAllRows, {}} << "txt4_2"
                                           << int(Qt::Key_E) << checked("opt2_0");
        QTest::newRow("frm5 Alt+N: thin mode")
            << WindowCase{Make<ThicknessWindow>(), {}, {}} << "txt1_0" << int(Qt::Key_N) << checked("opt1_1");
        QTest::newRow("frm5 Alt+J: diameter of the inner size off")
            << WindowCase{Make<ThicknessWindow>(), [](QWidget* w) { Click(w, "opt1_1"); }, {}} << "txt1_3"
            << int(Qt::Key_J) << checked("chk2", false);
        QTest::newRow("frm5 Alt+J: closed in thick mode")
            << WindowCase{Make<ThicknessWindow>(), {}, {}} << "" << int(Qt::Key_J) << checked("chk2");
        const Setup clearedThinResult = [](QWidget* w) {
            ThicknessThinResult(w);
            Click(w, "cmd4");
        };
        QTest::newRow("frm5 Alt+A: Ans") << WindowCase{Make<ThicknessWindow>(), clearedThinResult, {}}
                                         << "txt1_6" << int(Qt::Key_A) << resultShown("txt2_0", true);
        QTest::newRow("frm5 Alt+L: Clear of the results")
            << WindowCase{Make<ThicknessWindow>(), ThicknessThinResult, {}} << "txt1_6" << int(Qt::Key_L)
            << resultShown("txt2_0", false);
    }
    void accessKeysActOnTheControls()
    {
        QFETCH(WindowCase, windowCase);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(std::function<bool(QWidget*)>, done);
        Open(windowCase);
        if (!focus.isEmpty())
            window->findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
        // A key of a closed control leaves its state; the other keys change it.
        const bool closed = QString::fromLatin1(QTest::currentDataTag()).contains(QLatin1String("closed"));
        QCOMPARE(done(window.get()), closed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        // A mnemonic presses its control at once and releases it a moment later, with the click.
        const auto pressed = [this] {
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
                if (button->isDown())
                    return true;
            return false;
        };
        QTRY_VERIFY(!pressed());
        QVERIFY(done(window.get()));
        QVERIFY(messages->Shown().isEmpty());
    }

    // The designed widths leave little room after a label: each option's label must still be
    // drawn whole and sit by its own indicator rather than the next one's.
    void labelsSitByTheirOwnIndicators_data()
    {
        QTest::addColumn<WindowCase>("windowCase");
        QTest::newRow("frm2") << WindowCase{Make<StressWindow>(), StressAllRows, {}};
        QTest::newRow("frm5") << WindowCase{Make<ThicknessWindow>(), {}, {}};
        QTest::newRow("frmCode") << WindowCase{Make<CodeThicknessWindow>(), {}, {}};
    }
    void labelsSitByTheirOwnIndicators()
    {
        QFETCH(WindowCase, windowCase);
        Open(windowCase);
        const QStringList problems = LabelPlacementProblems(window.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Under a dark palette the outlines that the style derives from the window colour vanish;
    // every indicator, box and button must still stand out, in every state the window shows.
    void controlsStandOutUnderADarkPalette_data()
    {
        QTest::addColumn<WindowCase>("windowCase");
        QTest::newRow("frm2 fresh") << WindowCase{Make<StressWindow>(), {}, {}};
        QTest::newRow("frm2 every row open, result") << WindowCase{Make<StressWindow>(), StressAllRows, {}};
        QTest::newRow("frm5 fresh") << WindowCase{Make<ThicknessWindow>(), {}, {}};
        QTest::newRow("frm5 thin, result") << WindowCase{Make<ThicknessWindow>(), ThicknessThinResult, {}};
        QTest::newRow("frmCode JIS result")
            << WindowCase{Make<CodeThicknessWindow>(), CodeThicknessResult, {}};
        QTest::newRow("frm9 stress case") << WindowCase{MakeProfile(StressCaseProfile), {}, {}};
        QTest::newRow("frm9 thickness result") << WindowCase{MakeProfile(ThicknessResultProfile), {}, {}};
    }
    void controlsStandOutUnderADarkPalette()
    {
        QFETCH(WindowCase, windowCase);
        const QPalette light = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        Open(windowCase);
        const QStringList problems = DarkPaletteProblems(window.get());
        window.reset();
        QApplication::setPalette(light);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // A whole calculation with the keyboard alone: choose with arrows, move with Tab, type,
    // Enter for "Ans".
    // キー操作一覧 lists every key of its window as the window binds it, and the man page lists
    // the same keys under the window's caption.
    void keyListMatchesTheBindings_data()
    {
        QTest::addColumn<WindowCase>("windowCase");
        QTest::addColumn<bool>("asInManPage"); // the man page names the check boxes as a fresh window does
        QTest::newRow("frm2 fresh") << WindowCase{Make<StressWindow>(), {}, {}} << true;
        QTest::newRow("frm2 every row open") << WindowCase{Make<StressWindow>(), StressAllRows, {}} << false;
        QTest::newRow("frm5 fresh") << WindowCase{Make<ThicknessWindow>(), {}, {}} << true;
        QTest::newRow("frm5 thin, allowable stress")
            << WindowCase{Make<ThicknessWindow>(), ThicknessThinResult, {}} << false;
    }
    void keyListMatchesTheBindings()
    {
        QFETCH(WindowCase, windowCase);
        QFETCH(bool, asInManPage);
        Open(windowCase);
        const QString title = window->windowTitle();
        QString caption;
        const QString text = OpenKeyList(window.get(), &caption);
        QCOMPARE(caption, QStringLiteral("キー操作一覧"));
        const QList<ListedKey> listed = ParseKeyLines(text);
        QVERIFY2(listed.size() > 10, qPrintable(text));
        const QStringList problems = KeyListProblems(window.get(), listed);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        if (!asInManPage)
            return;

        QFile page(QStringLiteral(TESVALI_MAN_PAGE));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QList<ListedKey> inManPage = ManPageKeys(QString::fromUtf8(page.readAll()), title);
        QList<ListedKey> inWindow = listed;
        const auto order = [](const ListedKey& a, const ListedKey& b) { return a.keys < b.keys; };
        std::sort(inManPage.begin(), inManPage.end(), order);
        std::sort(inWindow.begin(), inWindow.end(), order);
        QStringList differences;
        for (const ListedKey& key : inWindow)
            if (!inManPage.contains(key))
                differences << QStringLiteral("missing in the man page: %1  %2").arg(key.keys, key.what);
        for (const ListedKey& key : inManPage)
            if (!inWindow.contains(key))
                differences << QStringLiteral("not in the window: %1  %2").arg(key.keys, key.what);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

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
