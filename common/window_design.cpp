// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/window_design.h"

#include "common/window_look.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A group box that paints nothing: the text box of its row may overlap its top.
class GroupOnly : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {}
};

QLabel* MakeLabel(const QString& caption, QWidget* container, Qt::Alignment alignment)
{
    auto* label = new QLabel(caption, container);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QWidget* MakeControl(const ControlDesign& design, QWidget* container)
{
    const QString caption = QString::fromUtf8(design.caption);
    switch (design.kind) {
    case ControlKind::Frame:
    case ControlKind::Group: {
        auto* frame = design.kind == ControlKind::Frame ? new QGroupBox(caption, container)
                                                        : new GroupOnly(caption, container);
        ApplyFrameLook(frame);
        return frame;
    }
    case ControlKind::Option:
        return new QRadioButton(caption, container);
    case ControlKind::Check:
        return new QCheckBox(caption, container);
    case ControlKind::Input: {
        auto* box = new QLineEdit(caption, container);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    }
    case ControlKind::TextArea:
        return new QPlainTextEdit(caption, container);
    case ControlKind::Label:
        return MakeLabel(caption, container, Qt::AlignLeft);
    case ControlKind::RightLabel:
        return MakeLabel(caption, container, Qt::AlignRight);
    case ControlKind::CentredLabel:
        return MakeLabel(caption, container, Qt::AlignHCenter);
    case ControlKind::Button:
        return new QPushButton(caption, container);
    case ControlKind::Picture: {
        auto* picture = new QLabel(container);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return picture;
    }
    case ControlKind::Line: {
        auto* line = new QFrame(container);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        return line;
    }
    }
    Q_UNREACHABLE();
}

} // namespace

DesignedControls::DesignedControls(std::span<const ControlDesign> design, QWidget* clientArea)
{
    for (const ControlDesign& row : design) {
        QWidget* container = *row.container ? Find(QString::fromLatin1(row.container)) : clientArea;
        Q_ASSERT(container);
        QWidget* control = MakeControl(row, container);
        control->setObjectName(QString::fromLatin1(row.name));
        if (*row.accessibleName)
            control->setAccessibleName(QString::fromUtf8(row.accessibleName));
        if (*row.description)
            control->setAccessibleDescription(QString::fromUtf8(row.description));
        control->setGeometry(TwipsRect(row.left, row.top, row.width, row.height));
        made_.insert(control->objectName(), control);
    }
}
