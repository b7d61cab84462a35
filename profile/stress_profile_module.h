// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam between the calculators and the module tesvali_profile, which holds the window
// 応力分布 and its plot. The module is a Qt plugin: Qt's loader checks its Qt version and build
// before it is mapped, and the cast to this interface checks the IID. The IID's number changes
// with every change of this interface or of the types it passes; the module's metadata also names
// the program version and a digest of the headers the seam passes through, and the calculators
// refuse a module whose metadata is not their own (profile/stress_profile_opener.cpp).
//
// The module keeps no copy of the core or of the window look: it takes both from the program
// that loads it, so there is one of each in the process.
#include "common/dialogue.h"
#include "profile/stress_profile.h"

#include <QPicture>
#include <QSize>
#include <QtPlugin>

class QWidget;

class StressProfileModule {
public:
    virtual ~StressProfileModule() = default;
    // Shows the window modally over parent and returns when it is closed; every message goes
    // through dialogue.
    virtual void Open(QWidget* parent, const ProfileSource& source, Dialogue& dialogue) = 0;
    // The window's plot of source under ends, as its PNG, SVG and PDF files show it (the case,
    // the chart, the legend), the chart at chartSize in pixels of 96 per inch, recorded for the
    // calculation sheet; its bounding rectangle is its size. A null picture when the formulas
    // fail; the dialogue has been told.
    virtual QPicture Plot(const ProfileSource& source, AxialEnds ends, QSize chartSize,
                          Dialogue& dialogue) = 0;
    // Does once, before the first opening, what the first window would otherwise do while the
    // user waits: it builds and paints a window of a typical case unseen, which loads the fonts
    // and glyphs, the style's pieces and the table's heading sizes the window uses. Called in the
    // calculator's idle time after the module has loaded; nothing if a window has opened.
    virtual void Warm() = 0;
};

#define TESVALI_STRESS_PROFILE_MODULE_IID "org.tesvali.Tesvali.StressProfileModule/3"
Q_DECLARE_INTERFACE(StressProfileModule, TESVALI_STRESS_PROFILE_MODULE_IID)
