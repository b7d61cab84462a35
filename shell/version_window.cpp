// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/version_window.h"

#include "common/messages.h"
#include "common/version.h"
#include "common/window_look.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Background of a label: the desktop's 3-D highlight colour or its highlighted-text colour.
enum class Back { Highlight3D, HighlightedText };

struct LabelRow {
    int number;
    const char16_t* caption;
    int left, top, width, height; // twips
    Back back;
};

const LabelRow kLabels[] = {
    {1, u"ソフトウェア名", 1080, 240, 1455, 255, Back::Highlight3D},
    {2, u": Tesvali", 2520, 240, 975, 255, Back::Highlight3D},
    {3, u"バージョン", 1080, 600, 1095, 255, Back::HighlightedText},
    {4, nullptr, 2520, 600, 855, 255, Back::HighlightedText}, // ": v" and the version
    {5, u"E-Mail", 120, 1080, 615, 255, Back::HighlightedText},
    {6, u": tesvali@example.org", 840, 1080, 2295, 255, Back::HighlightedText},
    {7, u"URL", 120, 1440, 375, 255, Back::HighlightedText},
    {8, u": https://tesvali.example.org/", 840, 1440, 4575, 255, Back::HighlightedText},
    {9, u"(c) 2026 Tesvali developers", 1440, 1920, 4095, 255, Back::HighlightedText},
};

} // namespace

VersionWindow::VersionWindow(QWidget* parent) : QDialog(parent)
{
    ApplyWindowLook(this, QStringLiteral("バージョン情報"));
    setObjectName(QStringLiteral("frm8"));
    QPalette look = palette();
    look.setColor(QPalette::Window, look.color(QPalette::Light));
    setPalette(look);
    setAutoFillBackground(true);
    QWidget* client = CreateClientArea(this, nullptr, 5670, 2280);

    Image1 = new QLabel(client);
    NameControl(Image1, QStringLiteral("Image1"), QStringLiteral("Tesvali"));
    Image1->setGeometry(TwipsRect(240, 360, 540, 540));
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setLineWidth(1);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(ProgramIcon().pixmap(QSize(32, 32), devicePixelRatioF()));

    for (const LabelRow& row : kLabels) {
        const QString caption =
            row.caption ? QString::fromUtf16(row.caption) : QStringLiteral(": v") + QLatin1String(kVersion);
        auto* label = new QLabel(caption, client);
        NameControl(label, QStringLiteral("Label%1").arg(row.number), label->text());
        label->setGeometry(TwipsRect(row.left, row.top, row.width, row.height));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        QPalette back = label->palette();
        back.setColor(
            QPalette::Window,
            back.color(row.back == Back::Highlight3D ? QPalette::Light : QPalette::HighlightedText));
        label->setPalette(back);
        label->setAutoFillBackground(true);
        Label[row.number] = label;
    }

    // The program's license, beside the version in the free right part of its row: the designed
    // labels keep their places, and the window its size.
    auto* license = new QLabel(QStringLiteral("GPL-3.0-or-later"), client);
    NameControl(license, QStringLiteral("lblLicense"), QStringLiteral("ライセンス: GPL-3.0-or-later"));
    license->setToolTip(QStringLiteral("GNU General Public License v3.0 or later"));
    license->setGeometry(TwipsRect(3480, 600, 2070, 255));
    license->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    license->setTextFormat(Qt::PlainText);
    QPalette back = license->palette();
    back.setColor(QPalette::Window, back.color(QPalette::HighlightedText));
    license->setPalette(back);
    license->setAutoFillBackground(true);

    // The Qt library in use (which may be newer than the one the program was built with), right
    // of the software name, and Qt's about box from a button right of the e-mail line.
    const QLatin1String qtInUse(qVersion());
    lblQtVersion = new QLabel(QStringLiteral("Qt ") + qtInUse, client);
    NameControl(lblQtVersion, QStringLiteral("lblQtVersion"), QStringLiteral("Qt バージョン: ") + qtInUse);
    lblQtVersion->setGeometry(TwipsRect(3600, 240, 1950, 255));
    lblQtVersion->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblQtVersion->setTextFormat(Qt::PlainText);

    cmdAboutQt = new QPushButton(QStringLiteral("Qt について(&Q)"), client);
    NameControl(cmdAboutQt, QStringLiteral("cmdAboutQt"), QStringLiteral("Qt について"));
    cmdAboutQt->setGeometry(TwipsRect(3480, 1020, 2070, 375));
    cmdAboutQt->setAutoDefault(false);
    connect(cmdAboutQt, &QPushButton::clicked, this, [this] { ShowAboutQt(this); });
}
