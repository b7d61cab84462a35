// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look every window shares and the one place where design units (twips, 1/1440 inch) become
// pixels: 15 twips make a pixel at 96 dpi; Qt's high-DPI scaling does the rest.
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

#include <span>

class QButtonGroup;
class QDialog;
class QGroupBox;
class QLineEdit;
class QMenuBar;
class QObject;
class QRadioButton;
class QWidget;

constexpr int kTwipsPerPixel = 15;
constexpr int Twips(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// "ＭＳ ゴシック" 9 pt, with fixed-pitch Japanese substitutes (IPAGothic) where it is missing.
QFont WindowFont();

// The program icon with every size rendered from its drawing, made once and shared by every
// window: a fresh icon per window leaves its own pixmaps in the pixmap cache at every opening.
const QIcon& ProgramIcon();

// Fixed single border, no minimise or maximise button, the program icon, the window font.
void ApplyWindowLook(QDialog* window, const QString& caption);

// Gives the window its client area of the designed size (twips), under the menu bar when there
// is one, and returns it: the controls are placed on it in twips. The window cannot be resized.
QWidget* CreateClientArea(QDialog* window, QMenuBar* menuBar, int widthTwips, int heightTwips);

// Frames as designed: the caption stands on the top line, and a frame without a caption keeps its
// line at the same height. Controls are placed from a frame's outer top left, so a style that
// draws captions above the line would crowd them. A frame only groups: keys typed in its controls
// go on to the window, so that Enter in a text box presses the default button under every
// platform theme (some themes make every frame take Enter as if it were a check box).
void ApplyFrameLook(QGroupBox* frame);

// The look of the option buttons, check boxes, text boxes and buttons placed on a calculator's
// client area (call once all are made):
// - an option or check box keeps its label next to its own indicator: the designed widths leave
//   a narrow room after the label, so the style's gap between indicator and label is kept
//   smaller than the gap to the next control in a row;
// - under a dark palette the outlines of indicators, boxes and buttons, which the style derives
//   from the window colour, are drawn in a colour that stands out from the window.
void ApplyControlLook(QWidget* clientArea);

// Access keys that leave the designed captions as they are: Alt+key does what a mnemonic in the
// caption would do (focus and click; an option is chosen, a check box toggled), screen readers
// hear it (the key binding of a button, the description of an option or a check box) and the
// tooltip shows it. The controls are found in the window by objectName.
struct AccessKeyDesign {
    const char* name;
    Qt::Key key;
};
void SetAccessKeys(QWidget* window, std::span<const AccessKeyDesign> keys);

// Names a control for tests (objectName, e.g. "txt4_4") and for screen readers.
void NameControl(QWidget* control, const QString& objectName, const QString& accessibleName);

// The row look of an input box: open (enabled, in the system window-background colour) or closed
// (disabled, in the system button-face colour). The colour is only set when it changes.
void SetBoxOpen(QLineEdit* box, bool open);

// An option array as one exclusive group whose ids are the indexes.
QButtonGroup* MakeButtonGroup(QObject* owner, std::span<QRadioButton* const> buttons);

// Shows a selection in an exclusive group, -1 for none. Only buttons whose state differs are
// touched; the caller blocks the group's signals when this is painting and not a change.
void ShowSelection(QButtonGroup* group, int index);
