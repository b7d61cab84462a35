// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/window_look.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

QFont WindowFont()
{
    static const bool substituted = [] {
        // fontconfig knows no alias for this name; IPAGothic has the same metrics and pitch.
        QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                                   {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                    QStringLiteral("Noto Sans Mono CJK JP")});
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(QStringLiteral("ＭＳ ゴシック"), 9);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

const QIcon& ProgramIcon()
{
    // Kept until the program ends, past the application object, like the windows' own copies.
    static const QIcon* const icon = [] {
        auto* made = new QIcon;
        // The rasters the build rendered from icon.svg, one a size ("icon<size>.argb",
        // resources/CMakeLists.txt), stored uncompressed in the pixmaps' own format: nothing is
        // decoded or converted, which matters because the window system takes every size of
        // the icon when a window is made, the launcher's at start.
        const QDir rasters(QStringLiteral(":/tesvali"), QStringLiteral("icon*.argb"));
        for (const QString& name : rasters.entryList(QDir::Files)) {
            const QResource resource(rasters.filePath(name));
            const int size = QStringView(name).sliced(4, name.size() - 9).toInt();
            const QByteArray bytes = resource.uncompressedData();
            if (size <= 0 || bytes.size() != qsizetype(size) * size * 4)
                continue;
            // The resource's bytes stay where they are (a copy of the array keeps them alive
            // should they have been uncompressed), and the pixmap shares the image.
            QImage image(
                reinterpret_cast<const uchar*>(bytes.constData()), size, size, size * 4,
                QImage::Format_ARGB32_Premultiplied,
                [](void* data) { delete static_cast<QByteArray*>(data); }, new QByteArray(bytes));
            made->addPixmap(QPixmap::fromImage(std::move(image)));
        }
        return made;
    }();
    return *icon;
}

void ApplyWindowLook(QDialog* window, const QString& caption)
{
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowIcon(ProgramIcon());
    window->setFont(WindowFont());
    window->setSizeGripEnabled(false);
}

QWidget* CreateClientArea(QDialog* window, QMenuBar* menuBar, int widthTwips, int heightTwips)
{
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (menuBar)
        layout->setMenuBar(menuBar);
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("clientArea"));
    client->setFixedSize(Twips(widthTwips), Twips(heightTwips));
    layout->addWidget(client);
    return client;
}

namespace {

class FrameStyle : public QProxyStyle {
public:
    FrameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control == CC_GroupBox && part == SC_GroupBoxFrame)
            rect.setTop(option->fontMetrics.height() / 2);
        return rect;
    }
};

// A frame that is not checkable has no use for keys. Since Qt 6 a group box takes the theme's
// button-press keys (under the GNOME and GTK themes Return and Enter among them) and keeps them
// from the window, so the window's default button would never see Enter.
class FrameKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (key && !static_cast<QGroupBox*>(watched)->isCheckable()) {
            // Handled here without the frame, and ignored: the event goes on to the parent.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

template <typename T> T* ApplicationWide()
{
    static T* const made = [] {
        auto* created = new T;
        created->setParent(qApp);
        return created;
    }();
    return made;
}

} // namespace

void ApplyFrameLook(QGroupBox* frame)
{
    // One style and one key filter for every frame of the program, owned by the application.
    frame->setStyle(ApplicationWide<FrameStyle>());
    frame->installEventFilter(ApplicationWide<FrameKeys>());
}

namespace {

// The designed widths of the options were made for an indicator of 12 pixels (13 for a check
// box) with the label close beside it; they leave only a few pixels after a label before the
// next option of a row begins ("Pa" has 33 pixels and the next option starts one pixel before
// their end). Styles of today draw a larger indicator with a wider gap, which moves the label
// right up against the next option's indicator. The indicator keeps the designed size, and the
// gap to the label stays clearly smaller than the room the row leaves after it.
constexpr int kOptionIndicator = 12;
constexpr int kCheckIndicator = 13;
constexpr int kLabelSpacing = 3;

qreal Luminance(const QColor& colour)
{
    const auto channel = [](qreal value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

qreal Contrast(const QColor& one, const QColor& other)
{
    const qreal a = Luminance(one), b = Luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The outline of a control under a dark palette: from the window colour towards the text colour
// until it stands out by 4.5:1, so that even its anti-aliased edge keeps the 3:1 asked of the
// parts of a control; the text colour itself when less does not reach it (a disabled control).
QColor DistinctOutline(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    for (int step = 1; step < 10; ++step) {
        const qreal t = step / 10.0;
        const QColor mixed = QColor::fromRgbF(window.redF() + (text.redF() - window.redF()) * t,
                                              window.greenF() + (text.greenF() - window.greenF()) * t,
                                              window.blueF() + (text.blueF() - window.blueF()) * t);
        if (Contrast(mixed, window) >= 4.5)
            return mixed;
    }
    return text;
}

bool IsDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

class ControlStyle : public QProxyStyle {
public:
    // No base style given: the style of the application, whichever the platform chose.
    ControlStyle() = default;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return std::min(kOptionIndicator, QProxyStyle::pixelMetric(metric, option, widget));
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return std::min(kCheckIndicator, QProxyStyle::pixelMetric(metric, option, widget));
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return std::min(kLabelSpacing, QProxyStyle::pixelMetric(metric, option, widget));
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    // The style derives these outlines from the window colour (a shade darker), which a dark
    // palette makes almost the window itself; the outline is drawn again where it stands out.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (!IsDark(option->palette))
            return;
        const QRectF outline = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(DistinctOutline(option->palette), 1));
        painter->setBrush(Qt::NoBrush);
        switch (element) {
        case PE_IndicatorRadioButton:
            painter->drawEllipse(outline);
            break;
        case PE_IndicatorCheckBox:
        case PE_FrameLineEdit:
            painter->drawRect(outline);
            break;
        case PE_PanelButtonCommand:
            painter->drawRoundedRect(outline, 2, 2);
            break;
        default:
            break;
        }
        painter->restore();
    }

    // A spin box is drawn as one control, its box included: its outline is drawn again alike.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_SpinBox || !IsDark(option->palette))
            return;
        painter->save();
        painter->setPen(QPen(DistinctOutline(option->palette), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
    }
};

} // namespace

void ApplyControlLook(QWidget* clientArea)
{
    QStyle* const style = ApplicationWide<ControlStyle>();
    for (QWidget* control : clientArea->findChildren<QWidget*>()) {
        if (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control) ||
            qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control) ||
            qobject_cast<QAbstractSpinBox*>(control))
            control->setStyle(style);
    }
}

void SetAccessKeys(QWidget* window, std::span<const AccessKeyDesign> keys)
{
    for (const AccessKeyDesign& design : keys) {
        auto* control = window->findChild<QAbstractButton*>(QLatin1String(design.name));
        const QKeySequence sequence(Qt::ALT | design.key);
        control->setShortcut(sequence);
        if (control->toolTip().isEmpty())
            control->setToolTip(sequence.toString(QKeySequence::NativeText));
    }
}

void NameControl(QWidget* control, const QString& objectName, const QString& accessibleName)
{
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
}

void SetBoxOpen(QLineEdit* box, bool open)
{
    box->setEnabled(open);
    const QColor colour =
        QApplication::palette(box).color(QPalette::Active, open ? QPalette::Base : QPalette::Button);
    QPalette palette = box->palette();
    if (palette.color(QPalette::Active, QPalette::Base) == colour &&
        palette.color(QPalette::Inactive, QPalette::Base) == colour &&
        palette.color(QPalette::Disabled, QPalette::Base) == colour)
        return;
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

QButtonGroup* MakeButtonGroup(QObject* owner, std::span<QRadioButton* const> buttons)
{
    auto* group = new QButtonGroup(owner);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        group->addButton(buttons[i], static_cast<int>(i));
    return group;
}

void ShowSelection(QButtonGroup* group, int index)
{
    if (index >= 0) {
        if (QAbstractButton* button = group->button(index); button && !button->isChecked())
            button->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group->checkedButton()) {
        // An exclusive group keeps one button selected; deselecting all needs it open for a moment.
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}
