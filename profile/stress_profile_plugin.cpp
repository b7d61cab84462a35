// SPDX-License-Identifier: GPL-3.0-or-later
// The module's one entry: the plugin object Qt's loader makes, which opens the window or draws
// its plot.
#include "profile/stress_profile_module.h"
#include "profile/stress_profile_window.h"

#include <QObject>

class StressProfilePlugin : public QObject, public StressProfileModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESVALI_STRESS_PROFILE_MODULE_IID FILE "tesvali_profile.json")
    Q_INTERFACES(StressProfileModule)
public:
    void Open(QWidget* parent, const ProfileSource& source, Dialogue& dialogue) override
    {
        warmed_ = true; // this window warms what a warm-up would
        StressProfileWindow window(parent, source, dialogue);
        window.exec();
    }
    QPicture Plot(const ProfileSource& source, AxialEnds ends, QSize chartSize, Dialogue& dialogue) override
    {
        StressProfileWindow window(nullptr, source, dialogue);
        return window.PlotPicture(ends, chartSize);
    }
    void Warm() override
    {
        if (!warmed_)
            StressProfileWindow::WarmUp();
        warmed_ = true;
    }

private:
    bool warmed_ = false;
};

#include "stress_profile_plugin.moc"
