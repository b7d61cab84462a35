// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One way to build a designed window: a table of its controls, container by container, in the
// order of creation (which is the default tab order and, for overlapping siblings, the stacking),
// each placed in twips. A window makes its controls from its table, takes them into its members
// by name and then applies only what the table cannot say.
#include <QHash>
#include <QString>
#include <QWidget>

#include <array>
#include <span>

enum class ControlKind {
    Frame,        // group box; the caption is its title
    Group,        // holds an exclusive group of option buttons and draws nothing itself
    Option,       // option button
    Check,        // check box
    Input,        // single-line text box, right-aligned; the caption is its first text
    TextArea,     // multi-line text box
    Label,        // left-aligned label
    RightLabel,   // right-aligned label
    CentredLabel, // centred label
    Button,
    Picture, // a label for a picture at its natural size, from its top left
    Line,    // a horizontal rule, one pixel high
};

struct ControlDesign {
    const char* name; // objectName: "txt1_4" for txt1(4)
    ControlKind kind;
    const char* container; // "" for the client area
    const char* caption;
    // Frames, boxes and repeated captions are named for screen readers; "" leaves a control to
    // speak its caption, which then follows the caption when the window changes it.
    const char* accessibleName;
    int left, top, width, height; // twips, relative to the container
    const char* description = ""; // what a button does, for screen readers
};

// The controls of a design, made on a client area, found by name.
class DesignedControls {
public:
    DesignedControls(std::span<const ControlDesign> design, QWidget* clientArea);

    template <typename Control> void Get(Control*& slot, const char* name) const
    {
        slot = qobject_cast<Control*>(Find(QString::fromLatin1(name)));
        Q_ASSERT(slot);
    }
    // A control array: prefix_0, prefix_1, ...
    template <typename Control, std::size_t N>
    void GetArray(std::array<Control*, N>& array, const char* prefix) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            array[i] =
                qobject_cast<Control*>(Find(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i)));
            Q_ASSERT(array[i]);
        }
    }

private:
    QWidget* Find(const QString& name) const { return made_.value(name); }
    QHash<QString, QWidget*> made_;
};
