#pragma once
// The look every window shares and the one place where design units (twips, 1/1440 inch) become
// pixels: 15 twips make a pixel at 96 dpi; Qt's high-DPI scaling does the rest.
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

class QDialog;
class QGroupBox;
class QMenuBar;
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
// draws captions above the line would crowd them.
void ApplyFrameLook(QGroupBox* frame);

// Names a control for tests (objectName, e.g. "txt4_4") and for screen readers.
void NameControl(QWidget* control, const QString& objectName, const QString& accessibleName);
