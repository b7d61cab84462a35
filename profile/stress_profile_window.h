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
class QButtonGroup;
class QLabel;
class QModelIndex;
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
    // Building the window.
    void CreateControls();
    void CreateChart();
    void CreateConnections();

    // Handlers.
    void Form_Load();                // the cursor at the marker, the first plot and table, the opening size
    void optEnds_Click(int index);   // the axial assumption: the plot and the table
    void spnRadii_Change(int radii); // N changes the table only
    void grdTable_RowColChange(const QModelIndex& current); // the cursor to the row's radius
    void cmdCsv_Click();
    void cmdPlot_Click();

    // The points at that many radii; none when the formulas fail (the user is told).
    std::vector<ProfilePoint> Profile(int radii);
    void Recompute(); // the plot and the table
    void ShowTable(std::vector<ProfilePoint> table);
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
    QButtonGroup* optEndsGroup = nullptr;
    QLabel* lblEnds = nullptr;
    ProfileChartView* chartView = nullptr;
    QChart* chart_ = nullptr;
    QValueAxis* axisR_ = nullptr;
    QValueAxis* axisStress_ = nullptr;
    QValueAxis* axisU_ = nullptr;
    std::vector<QLineSeries*> curves_; // by column, σr ... トレスカ, u; null for r
    QLineSeries* targetLine_ = nullptr;
    QLineSeries* cursorLine_ = nullptr;
    QScatterSeries* markerPoint_ = nullptr;
    ProfileLegend* legend = nullptr;      // under the plot: each line's piece and name
    PlotLabel* markerLabel_ = nullptr;    // in the plot, the value "Ans" showed
    PlotLabel* cursorLabel_ = nullptr;    // in the plot, the cursor's radius
    double stressScale_ = 1, uScale_ = 1; // the axes show values times these (a power of ten)
    QLabel* lblMarker = nullptr;
    QLabel* lblCursor = nullptr;
    QLabel* lblComparison = nullptr;
    QLabel* lblSummary = nullptr;
    QSpinBox* spnRadii = nullptr;
    QTableView* grdTable = nullptr;
    ProfileTableModel* tableModel_ = nullptr;
    QPushButton* cmdCsv = nullptr;
    QPushButton* cmdPlot = nullptr;
    QPushButton* cmdClose = nullptr;
};
