// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window 応力分布: the stress state across the wall as a plot and as a table, for the source
// a calculator's run gave. It lives in a module of its own (with Qt Charts), which the
// calculators load when the window first opens; its one entry is the plugin of
// profile/stress_profile_module.h.
#include "common/dialogue.h"
#include "profile/stress_profile.h"

#include <QDialog>

#include <vector>

class QChart;
class QChartView;
class QLabel;
class QPainter;
class QLineSeries;
class QPushButton;
class QRadioButton;
class QScatterSeries;
class QSpinBox;
class QTableView;
class QValueAxis;
class PlotLabel;
class ProfileLegend;
class ProfileChartView;
class ProfileTableModel;

class StressProfileWindow : public QDialog {
    Q_OBJECT
public:
    StressProfileWindow(QWidget* parent, const ProfileSource& source, Dialogue& dialogue);

    // What the window writes when the user saves: the table as UTF-8 CSV, the plot by the
    // file's suffix (png, svg, pdf). False when the file could not be written (the user is told).
    bool SaveTable(const QString& path);
    bool SavePlot(const QString& path);
    void CopyTable();

    // The cursor: a radius within the wall, read off every curve.
    void SetCursorRadius(float r);
    float CursorRadius() const { return cursor_; }
    void StepCursor(int steps); // by table radii

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildChart();
    // The points at that many radii; none when the formulas fail (the user is told).
    std::vector<ProfilePoint> Profile(int radii);
    void Recompute(); // after a change of the axial assumption: the plot and the table
    void ShowTable(std::vector<ProfilePoint> table); // N changes the table only
    void FillPlot();
    void UpdateCursor();
    void PlaceLabels(); // the marker's and the cursor's labels, clear of the axes and each other
    AxialEnds Ends() const;
    // The plot as a file shows it: the title (the case), then the chart.
    QString PlotTitle() const;
    int PlotTitleHeight(int width) const;
    void RenderPlot(QPainter& painter, int width);
    QString AskFileName(const QString& caption, const QString& filters, const QString& suffix);

    ProfileSource source_;
    Dialogue& dialogue_;
    std::vector<ProfilePoint> curve_;
    float cursor_ = 0;

    QLabel* lblSource = nullptr;
    QRadioButton* optEnds[kAxialEndsCount] = {};
    QLabel* lblEnds = nullptr;
    ProfileChartView* chartView = nullptr;
    QChart* chart = nullptr;
    QValueAxis* axisR = nullptr;
    QValueAxis* axisStress = nullptr;
    QValueAxis* axisU = nullptr;
    std::vector<QLineSeries*> curves; // by column, σr ... トレスカ, u; null for r
    QLineSeries* targetLine = nullptr;
    QLineSeries* cursorLine = nullptr;
    QScatterSeries* markerPoint = nullptr;
    ProfileLegend* legend = nullptr;      // under the plot: each line's piece and name
    PlotLabel* markerLabel = nullptr;     // in the plot, the value "Ans" showed
    PlotLabel* cursorLabel = nullptr;     // in the plot, the cursor's radius
    double stressScale_ = 1, uScale_ = 1; // the axes show values times these (a power of ten)
    QLabel* lblMarker = nullptr;
    QLabel* lblCursor = nullptr;
    QLabel* lblComparison = nullptr;
    QLabel* lblSummary = nullptr;
    QSpinBox* spnRadii = nullptr;
    QTableView* grdTable = nullptr;
    ProfileTableModel* tableModel = nullptr;
    QPushButton* cmdCsv = nullptr;
    QPushButton* cmdPlot = nullptr;
    QPushButton* cmdClose = nullptr;
};
