// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window 応力分布: the stress state across the wall as a plot and as a table, for the source
// a calculator's run gave. It lives in a module of its own, which the
// calculators load when the window first opens; its one entry is the plugin of
// profile/stress_profile_module.h.
#include "common/dialogue.h"
#include "profile/stress_profile.h"

#include <QDialog>
#include <QPen>
#include <QPicture>
#include <QVariantMap>

#include <optional>
#include <vector>

class QButtonGroup;
class QLabel;
class QModelIndex;
class QPainter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class ProfileLegend;
class ProfileTableModel;
class StressProfileWindow;

// The plot, painted in one pass with QPainter: the curves over the wall, the axes with round
// ticks, the marker of the value "Ans" showed, the cursor and their labels. A chart library's
// scene of items, rich-text labels and layouts cost the window's opening twice its frame.
class ProfilePlot : public QWidget {
    Q_OBJECT
public:
    struct Axis {
        QString title;
        double min = 0, max = 1;    // the range shown
        double first = 0, step = 1; // the ticks: first, first + step, ... up to max
        QList<double> Ticks() const;
    };
    struct Curve {
        QString name;
        QPen pen;
        bool onU = false;      // read on the right axis (u)
        QList<QPointF> points; // (r, the value as its axis reads it)
    };
    explicit ProfilePlot(StressProfileWindow* window);

    Axis axisR, axisStress;
    std::optional<Axis> axisU;
    QList<Curve> curves;
    std::optional<QPointF> marker; // where the value "Ans" showed stands
    bool markerOnU = false;
    QString markerText;
    double cursor = 0;
    QString cursorText;

    void Relayout();    // after the axes or the curves changed
    void PlaceLabels(); // after the cursor moved: its label, clear of the marker's
    QRectF PlotArea() const { return area_; }
    QPointF ToPixel(QPointF value, bool onU) const;
    void Paint(QPainter& painter) const; // as the screen shows it, at the widget's size
    // What the plot shows, as data, for those who check it: "plotArea", "axes" (title, side,
    // ticks, labels), "curves" (name, colour, style, points), "labels" (name, rect, text).
    Q_INVOKABLE QVariantMap State() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSizeF LabelSize(const QString& text) const;
    StressProfileWindow* window_;
    QRectF area_, markerBox_, cursorBox_;
};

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

    // The plot as the window's files show it, under an assumption the user could choose here, the
    // chart at chartSize; its bounding rectangle is its size. Null when the formulas failed.
    QPicture PlotPicture(AxialEnds ends, QSize chartSize);

    // Builds and paints unseen a window of a typical thick wall in each unit, one an event, so
    // that the first window the user opens finds the fonts, glyphs, style pieces and heading
    // sizes loaded (they are kept for the run).
    static void WarmUp();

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
    ProfilePlot* chartView = nullptr;
    std::vector<int> curveOf_;            // by column, σr ... トレスカ, u: its curve; -1 for r
    ProfileLegend* legend = nullptr;      // under the plot: each line's piece and name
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
