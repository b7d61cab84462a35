// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/stress_profile_opener.h"

#include "common/module_loader.h"
#include "modules/tesvali_profile_seam.h"
#include "profile/stress_profile_module.h"

#include <QWidget>

namespace {

ModuleLoader& Loader()
{
    static auto* loader = new ModuleLoader("tesvali_profile.so", "応力分布の表示部品",
                                           TESVALI_STRESS_PROFILE_MODULE_IID, kStressProfileSeam);
    return *loader;
}

// The module's entry, or nullptr when the dialogue has been told why not.
StressProfileModule* Module(Dialogue& dialogue)
{
    QString notice;
    StressProfileModule* module = Loader().Get<StressProfileModule>(&notice);
    if (!module)
        dialogue.Tell(Notice(notice.toStdString()));
    return module;
}

} // namespace

void PreloadStressProfile(QWidget* calculatorWindow)
{
    Loader().PreloadAfterFirstPaint(calculatorWindow, [](QObject* object) {
        if (auto* module = qobject_cast<StressProfileModule*>(object))
            module->Warm();
    });
}

bool OpenStressProfile(QWidget* parent, const ProfileSource& source, Dialogue& dialogue)
{
    StressProfileModule* module = Module(dialogue);
    if (!module)
        return false;
    module->Open(parent, source, dialogue);
    return true;
}

std::optional<QPicture> StressProfilePlot(const ProfileSource& source, AxialEnds ends, QSize chartSize,
                                          Dialogue& dialogue)
{
    StressProfileModule* module = Module(dialogue);
    if (!module)
        return std::nullopt;
    QPicture picture = module->Plot(source, ends, chartSize, dialogue);
    if (picture.isNull())
        return std::nullopt;
    return picture;
}
