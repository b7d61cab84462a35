#include "common/window_look.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenuBar>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QVBoxLayout>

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

void ApplyWindowLook(QDialog* window, const QString& caption)
{
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // The 32 x 32 raster of the icon: an SVG icon would be rendered at four sizes for every window.
    window->setWindowIcon(QIcon(QStringLiteral(":/tesvali/icon32.png")));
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

} // namespace

void ApplyFrameLook(QGroupBox* frame)
{
    // One style for every frame of the program, owned by the application.
    static QStyle* const style = [] {
        auto* created = new FrameStyle;
        created->setParent(qApp);
        return created;
    }();
    frame->setStyle(style);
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
