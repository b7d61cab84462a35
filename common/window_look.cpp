#include "common/window_look.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QMenuBar>
#include <QProxyStyle>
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

const QIcon& ProgramIcon()
{
    // Kept until the program ends, past the application object, like the windows' own copies.
    static const QIcon* const icon = [] {
        auto* made = new QIcon;
        // The rasters the build rendered from icon.svg (resources/CMakeLists.txt), one a size:
        // the window system picks among them, and no SVG renderer is loaded at start.
        const QDir rasters(QStringLiteral(":/tesvali"), QStringLiteral("icon*.png"));
        for (const QString& name : rasters.entryList(QDir::Files))
            made->addFile(rasters.filePath(name));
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
