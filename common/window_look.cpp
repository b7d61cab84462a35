#include "common/window_look.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QProxyStyle>
#include <QResource>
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
