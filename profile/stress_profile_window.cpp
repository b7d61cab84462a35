// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/stress_profile_window.h"

#include "common/checked.h"
#include "common/number_text.h"
#include "common/save_file.h"
#include "common/window_look.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QShortcut>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The curves are drawn through this many radii, whatever N the table has: a segment spans a few
// pixels of a smooth curve, and a change of N leaves the plot as it is.
constexpr int kCurveRadii = 101;

struct CurveLook {
    ProfileColumn column;
    QColor colour;
    Qt::PenStyle style;
};
const CurveLook kCurveLooks[] = {
    {kColSigmaR, QColor(0x1f, 0x4e, 0xb4), Qt::SolidLine},
    {kColSigmaT, QColor(0xc0, 0x30, 0x30), Qt::SolidLine},
    {kColSigmaZ, QColor(0x70, 0x70, 0x70), Qt::DashLine},
    {kColTauR, QColor(0x20, 0x90, 0x40), Qt::SolidLine},
    {kColMises, QColor(0x80, 0x30, 0xa0), Qt::DashDotLine},
    {kColTresca, QColor(0xd0, 0x80, 0x10), Qt::DotLine},
    {kColU, QColor(0x10, 0x10, 0x10), Qt::DashDotDotLine},
};

constexpr int kTitleFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// SVG viewers look the font up by the name written in the file: the designed name, which no
// Linux desktop has, becomes the substitute the program draws with.
QByteArray SvgWithSubstitute(QByteArray svg)
{
    return svg.replace("font-family=\"" + WindowFont().family().toUtf8() + "\"", "font-family=\"IPAGothic\"");
}

// The axis range of a set of values, with a margin, never empty.
std::pair<double, double> RangeOf(const std::vector<double>& values)
{
    double low = 0, high = 0;
    for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    if (high - low <= 0)
        high = low + 1;
    const double margin = (high - low) * 0.05;
    return {low - margin, high + margin};
}

} // namespace

// The plot follows the mouse and the arrow keys with its cursor.
class ProfileChartView : public QChartView {
public:
    ProfileChartView(QChart* chart, StressProfileWindow* window) : QChartView(chart), window_(window)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setRenderHint(QPainter::Antialiasing);
    }
    QValueAxis* axisR = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (chart()->plotArea().contains(event->position()))
            window_->SetCursorRadius(float(chart()->mapToValue(event->position()).x()));
        QChartView::mouseMoveEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            window_->StepCursor(-1);
            return;
        case Qt::Key_Right:
        case Qt::Key_Up:
            window_->StepCursor(1);
            return;
        case Qt::Key_Home:
            window_->StepCursor(-kProfileRadiiMax);
            return;
        case Qt::Key_End:
            window_->StepCursor(kProfileRadiiMax);
            return;
        default:
            QChartView::keyPressEvent(event);
        }
    }

private:
    StressProfileWindow* window_;
};

// The table's cells are made when they are asked for: the view shows a dozen of the up to 1001
// rows, and a screen reader reads each cell through the same data().
class ProfileTableModel : public QAbstractTableModel {
public:
    ProfileTableModel(const ProfileWall& wall, QObject* parent) : QAbstractTableModel(parent), wall_(wall)
    {
        SetEnds(AxialEnds::Open);
    }
    void SetEnds(AxialEnds ends)
    {
        headings_.clear();
        for (int column = 0; column < kProfileColumnCount; ++column)
            headings_ << Q(ProfileHeading(ProfileColumn(column), wall_.unit, ends));
        emit headerDataChanged(Qt::Horizontal, 0, kProfileColumnCount - 1);
    }
    const std::vector<ProfilePoint>& Rows() const { return rows_; }
    void SetRows(std::vector<ProfilePoint> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : kProfileColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        if (role == Qt::DisplayRole)
            return Q(ProfileCell(rows_[size_t(index.row())], ProfileColumn(index.column()), wall_));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < kProfileColumnCount)
            return headings_[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    ProfileWall wall_;
    QStringList headings_;
    std::vector<ProfilePoint> rows_;
};

StressProfileWindow::StressProfileWindow(QWidget* parent, const ProfileSource& source, Dialogue& dialogue)
    : QDialog(parent), source_(source), dialogue_(dialogue)
{
    ApplyWindowLook(this, QStringLiteral("応力分布"));
    setObjectName(QStringLiteral("frm9"));
    BuildControls();
    BuildChart();
    cursor_ = source_.marker ? source_.marker->r : source_.wall.r1;
    Recompute();
}

void StressProfileWindow::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    lblSource = new QLabel(Q(source_.description), this);
    NameControl(lblSource, QStringLiteral("lblSource"), QStringLiteral("計算の条件"));
    layout->addWidget(lblSource);

    auto* top = new QHBoxLayout;
    auto* fraEnds = new QGroupBox(QStringLiteral(" 軸方向の仮定 "), this);
    fraEnds->setObjectName(QStringLiteral("fraEnds"));
    auto* endsLayout = new QHBoxLayout(fraEnds);
    auto* group = new QButtonGroup(this);
    optEnds[0] = new QRadioButton(QStringLiteral("両端開放(&O) σz = 0"), fraEnds);
    optEnds[1] =
        new QRadioButton(QStringLiteral("両端閉鎖(&L) σz = (p1 r1^2 - p2 r2^2) / (r2^2 - r1^2)"), fraEnds);
    optEnds[2] = new QRadioButton(QStringLiteral("平面ひずみ(&P) σz = ν (σr + σt)"), fraEnds);
    if (!AxialEndsAvailable(source_.wall, AxialEnds::PlaneStrain)) {
        optEnds[2]->setEnabled(false);
        optEnds[2]->setToolTip(QStringLiteral("ポアソン比 ν を読む計算でだけ選べます。"));
    }
    for (int i = 0; i < kAxialEndsCount; ++i) {
        optEnds[i]->setObjectName(QStringLiteral("optEnds_%1").arg(i));
        group->addButton(optEnds[i], i);
        endsLayout->addWidget(optEnds[i]);
    }
    optEnds[0]->setChecked(true);
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            Recompute();
    });
    top->addWidget(fraEnds);
    top->addStretch();
    auto* radiiLabel = new QLabel(QStringLiteral("半径の数(&N)"), this);
    spnRadii = new QSpinBox(this);
    NameControl(spnRadii, QStringLiteral("spnRadii"), QStringLiteral("表の半径の数"));
    spnRadii->setRange(kProfileRadiiMin, kProfileRadiiMax);
    spnRadii->setValue(kProfileRadiiDefault);
    spnRadii->setKeyboardTracking(false);
    radiiLabel->setBuddy(spnRadii);
    connect(spnRadii, &QSpinBox::valueChanged, this, [this](int radii) { ShowTable(Profile(radii)); });
    top->addWidget(radiiLabel);
    top->addWidget(spnRadii);
    layout->addLayout(top);

    lblEnds = new QLabel(this);
    NameControl(lblEnds, QStringLiteral("lblEnds"), QStringLiteral("軸方向の仮定"));
    layout->addWidget(lblEnds);

    chart = new QChart;
    chartView = new ProfileChartView(chart, this);
    NameControl(chartView, QStringLiteral("chartView"), QStringLiteral("応力分布の図"));
    // At least this wide; as wide as the window when a line of values or the table is wider.
    chartView->setFixedHeight(380);
    chartView->setMinimumWidth(720);
    layout->addWidget(chartView);

    lblMarker = new QLabel(this);
    NameControl(lblMarker, QStringLiteral("lblMarker"), QStringLiteral("計算位置の値"));
    lblCursor = new QLabel(this);
    NameControl(lblCursor, QStringLiteral("lblCursor"), QStringLiteral("カーソル位置の値"));
    lblComparison = new QLabel(this);
    lblComparison->setWordWrap(true);
    NameControl(lblComparison, QStringLiteral("lblComparison"), QStringLiteral("比較"));
    lblSummary = new QLabel(this);
    NameControl(lblSummary, QStringLiteral("lblSummary"), QStringLiteral("最大値"));
    // Plain labels: a selectable one lays out a text document whenever it changes (the cursor
    // line at every mouse move); the same numbers are in the table, which Ctrl+C copies.
    for (QLabel* label : {lblMarker, lblCursor, lblComparison, lblSummary})
        layout->addWidget(label);
    lblMarker->setVisible(source_.marker.has_value());
    lblComparison->setVisible(source_.design || source_.thin);

    tableModel = new ProfileTableModel(source_.wall, this);
    grdTable = new QTableView(this);
    NameControl(grdTable, QStringLiteral("grdTable"), QStringLiteral("応力分布の表"));
    grdTable->setModel(tableModel);
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTable->verticalHeader()->setVisible(false);
    grdTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Wide enough for every heading in full ("ミーゼス (N/mm^2)"), however the columns share it.
    int tableWidth = 2 * grdTable->frameWidth() + grdTable->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < kProfileColumnCount; ++column)
        tableWidth += grdTable->horizontalHeader()->sectionSizeHint(column);
    grdTable->setFixedHeight(220);
    grdTable->setMinimumWidth(std::max(720, tableWidth));
    grdTable->setWordWrap(false); // one number a cell
    // Tab leaves the table for the buttons; the arrow keys move within it (and the cursor).
    grdTable->setTabKeyNavigation(false);
    connect(grdTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const std::vector<ProfilePoint>& table = tableModel->Rows();
                if (current.isValid() && current.row() < int(table.size()))
                    SetCursorRadius(table[size_t(current.row())].r);
            });
    layout->addWidget(grdTable);

    auto* buttons = new QHBoxLayout;
    cmdCsv = new QPushButton(QStringLiteral("CSV で保存..."), this);
    cmdCsv->setObjectName(QStringLiteral("cmdCsv"));
    cmdPlot = new QPushButton(QStringLiteral("図を保存(&S)..."), this);
    cmdPlot->setObjectName(QStringLiteral("cmdPlot"));
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Enter commits the number of radii; it presses no button.
    for (QPushButton* button : {cmdCsv, cmdPlot, cmdClose})
        button->setAutoDefault(false);
    buttons->addWidget(cmdCsv);
    buttons->addWidget(cmdPlot);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdCsv, &QPushButton::clicked, this, [this] {
        const QString path =
            AskFileName(QStringLiteral("CSV で保存"), QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
        if (!path.isEmpty())
            SaveTable(path);
    });
    connect(cmdPlot, &QPushButton::clicked, this, [this] {
        const QString path = AskFileName(
            QStringLiteral("図を保存"),
            QStringLiteral("PNG 画像 (*.png);;SVG 画像 (*.svg);;PDF 文書 (*.pdf)"), QStringLiteral("png"));
        if (!path.isEmpty())
            SavePlot(path);
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // The table would copy its current cell only; Ctrl+C copies all of it, wherever the focus is.
    grdTable->installEventFilter(this);
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &StressProfileWindow::CopyTable);
}

void StressProfileWindow::BuildChart()
{
    // Fonts and formats are set before the parts join the chart: the chart's theme gives its own
    // fonts only to parts that still have the default, and laying out text in fonts that are
    // replaced at once would cost the opening a font search for each.
    chart->setFont(WindowFont());
    chart->legend()->setFont(WindowFont());
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);

    const auto makeAxis = [](const QString& title) {
        auto* axis = new QValueAxis;
        axis->setLabelsFont(WindowFont());
        axis->setTitleFont(WindowFont());
        axis->setLabelFormat(QStringLiteral("%.4g"));
        axis->setTitleText(title);
        return axis;
    };
    axisR = makeAxis(QStringLiteral("r (mm)"));
    axisStress = makeAxis(QStringLiteral("応力 (%1)").arg(QLatin1String(UnitText(source_.wall.unit))));
    chart->addAxis(axisR, Qt::AlignBottom);
    chart->addAxis(axisStress, Qt::AlignLeft);
    if (source_.wall.elastic) {
        axisU = makeAxis(QStringLiteral("u (mm)"));
        chart->addAxis(axisU, Qt::AlignRight);
    }

    curves.assign(kProfileColumnCount, nullptr);
    for (const CurveLook& look : kCurveLooks) {
        if (look.column == kColU && !source_.wall.elastic)
            continue;
        auto* series = new QLineSeries;
        series->setName(Q(ProfileSymbol(look.column)));
        QPen pen(look.colour, 2, look.style);
        series->setPen(pen);
        chart->addSeries(series);
        series->attachAxis(axisR);
        series->attachAxis(look.column == kColU ? axisU : axisStress);
        curves[look.column] = series;
    }
    if (source_.target) {
        targetLine = new QLineSeries;
        targetLine->setName(QStringLiteral("設計応力"));
        targetLine->setPen(QPen(QColor(0xc0, 0x30, 0x30), 1, Qt::DashLine));
        chart->addSeries(targetLine);
        targetLine->attachAxis(axisR);
        targetLine->attachAxis(axisStress);
    }
    if (source_.marker) {
        markerPoint = new QScatterSeries;
        markerPoint->setName(QStringLiteral("計算位置"));
        markerPoint->setMarkerSize(10);
        markerPoint->setColor(Qt::black);
        markerPoint->setPointLabelsVisible(true);
        markerPoint->setPointLabelsFont(WindowFont());
        markerPoint->setPointLabelsClipping(false);
        chart->addSeries(markerPoint);
        markerPoint->attachAxis(axisR);
        markerPoint->attachAxis(source_.marker->column == kColU ? axisU : axisStress);
    }
    cursorLine = new QLineSeries;
    cursorLine->setName(QStringLiteral("カーソル"));
    cursorLine->setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DotLine));
    chart->addSeries(cursorLine);
    cursorLine->attachAxis(axisR);
    cursorLine->attachAxis(axisStress);
    // The cursor is no curve: it has no entry in the legend.
    for (QLegendMarker* marker : chart->legend()->markers(cursorLine))
        marker->setVisible(false);
}

AxialEnds StressProfileWindow::Ends() const
{
    for (int i = 0; i < kAxialEndsCount; ++i)
        if (optEnds[i]->isChecked())
            return AxialEnds(i);
    return AxialEnds::Open;
}

std::vector<ProfilePoint> StressProfileWindow::Profile(int radii)
{
    try {
        return ProfileTable(source_.wall, radii, Ends());
    } catch (const CalcFailure& failure) {
        dialogue_.Tell(InterruptedRunReport(failure.number()));
        return {};
    }
}

void StressProfileWindow::Recompute()
{
    lblEnds->setText(Q(AxialEndsText(Ends())));
    tableModel->SetEnds(Ends());
    curve_ = Profile(kCurveRadii);
    if (source_.design || source_.thin) {
        try {
            lblComparison->setText(Q(ProfileComparison(source_, Ends())));
        } catch (const CalcFailure&) {
            lblComparison->clear(); // the table's failure below tells it
        }
    }
    if (curve_.empty()) // told once; the table would fail alike
        ShowTable({});
    else
        ShowTable(Profile(spnRadii->value()));
    FillPlot();
    UpdateCursor();
}

void StressProfileWindow::ShowTable(std::vector<ProfilePoint> table)
{
    lblSummary->setText(Q(SummaryText(table, source_.wall)));
    tableModel->SetRows(std::move(table));
}

void StressProfileWindow::FillPlot()
{
    std::vector<double> stresses, displacements;
    for (int column = kColSigmaR; column < kProfileColumnCount; ++column) {
        QLineSeries* series = curves[column];
        if (!series)
            continue;
        QList<QPointF> points;
        points.reserve(qsizetype(curve_.size()));
        for (const ProfilePoint& point : curve_) {
            const double value = ProfileValue(point, ProfileColumn(column));
            points.append(QPointF(point.r, value));
            (column == kColU ? displacements : stresses).push_back(value);
        }
        series->replace(points);
    }
    const ProfileWall& wall = source_.wall;
    if (targetLine) {
        targetLine->replace({QPointF(wall.r1, *source_.target), QPointF(wall.r2, *source_.target)});
        stresses.push_back(*source_.target);
    }
    axisR->setRange(wall.r1, wall.r2);
    const auto [low, high] = RangeOf(stresses);
    axisStress->setRange(low, high);
    if (axisU) {
        const auto [uLow, uHigh] = RangeOf(displacements);
        axisU->setRange(uLow, uHigh);
    }
    if (markerPoint) {
        const ProfileMarker& marker = *source_.marker;
        // The marker sits on the value the calculation showed, labelled with that text.
        double value = 0;
        try {
            value = ProfileValue(ProfileAt(wall, marker.r, Ends()), marker.column);
        } catch (const CalcFailure&) {
        }
        markerPoint->replace({QPointF(marker.r, value)});
        markerPoint->setPointLabelsFormat(Q(marker.symbol + " = " + marker.text + " " + marker.unit));
        try {
            const ProfilePoint at = ProfileAt(wall, marker.r, Ends());
            QString others;
            for (int column = kColSigmaR; column < kProfileColumnCount; ++column) {
                if (column == kColU && !wall.elastic)
                    continue;
                others += QStringLiteral("、%1 = %2")
                              .arg(Q(ProfileSymbol(ProfileColumn(column))),
                                   Q(ProfileCell(at, ProfileColumn(column), wall)));
            }
            lblMarker->setText(QStringLiteral("計算位置 r = %1 mm: %2 = %3 %4 (Ans の値)%5")
                                   .arg(Q(SingleToText(marker.r)), Q(marker.symbol), Q(marker.text),
                                        Q(marker.unit), others));
        } catch (const CalcFailure&) {
        }
    }
}

void StressProfileWindow::SetCursorRadius(float r)
{
    cursor_ = std::clamp(r, source_.wall.r1, source_.wall.r2);
    UpdateCursor();
}

void StressProfileWindow::StepCursor(int steps)
{
    const std::vector<ProfilePoint>& table = tableModel->Rows();
    if (table.empty())
        return;
    // From the cursor to the next table radius in the direction of the step.
    int index = 0;
    if (steps > 0) {
        while (index < int(table.size()) - 1 && table[index].r <= cursor_)
            ++index;
        index = std::min(int(table.size()) - 1, index + steps - 1);
    } else {
        index = int(table.size()) - 1;
        while (index > 0 && table[index].r >= cursor_)
            --index;
        index = std::max(0, index + steps + 1);
    }
    SetCursorRadius(table[index].r);
}

void StressProfileWindow::UpdateCursor()
{
    cursorLine->replace({QPointF(cursor_, axisStress->min()), QPointF(cursor_, axisStress->max())});
    QString text = QStringLiteral("カーソル r = %1 mm").arg(Q(SingleToText(cursor_)));
    try {
        const ProfilePoint at = ProfileAt(source_.wall, cursor_, Ends());
        for (int column = kColSigmaR; column < kProfileColumnCount; ++column) {
            if (column == kColU && !source_.wall.elastic)
                continue;
            text += QStringLiteral("%1%2 = %3")
                        .arg(column == kColSigmaR ? QStringLiteral(": ") : QStringLiteral("、"),
                             Q(ProfileSymbol(ProfileColumn(column))),
                             Q(ProfileCell(at, ProfileColumn(column), source_.wall)));
        }
    } catch (const CalcFailure&) {
    }
    lblCursor->setText(text);
    chartView->setAccessibleDescription(text);
}

QString StressProfileWindow::AskFileName(const QString& caption, const QString& filters,
                                         const QString& suffix)
{
    return AskSaveFileName(this, caption, QString(), filters, suffix);
}

bool StressProfileWindow::SaveTable(const QString& path)
{
    // UTF-8 with a byte order mark, which spreadsheets on Japanese desktops need to read it so.
    const QByteArray text =
        "\xEF\xBB\xBF" + QByteArray::fromStdString(ProfileCsv(tableModel->Rows(), source_, Ends()));
    return SaveFile(
        path, [&text](QIODevice& file) { return file.write(text) == text.size(); }, dialogue_);
}

QString StressProfileWindow::PlotTitle() const
{
    return Q(ProfileTitle(source_, Ends()));
}

int StressProfileWindow::PlotTitleHeight(int width) const
{
    return QFontMetrics(WindowFont())
               .boundingRect(QRect(8, 6, width - 16, 10000), kTitleFlags, PlotTitle())
               .bottom() +
           6;
}

void StressProfileWindow::RenderPlot(QPainter& painter, int width)
{
    // The case above the plot, so that a picture seen later still says what it shows; measured
    // as this painter sets it (a PDF page has metrics of its own).
    painter.setFont(WindowFont());
    const QRect text = painter.boundingRect(QRect(8, 6, width - 16, 10000), kTitleFlags, PlotTitle());
    const int titleHeight = text.bottom() + 6;
    painter.fillRect(QRect(0, 0, width, titleHeight), chart->backgroundBrush());
    painter.setPen(chart->titleBrush().color());
    painter.drawText(text, kTitleFlags, PlotTitle());
    painter.translate(0, titleHeight);
    chartView->render(&painter);
}

bool StressProfileWindow::SavePlot(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QSize chartSize = chartView->size();
    const QSize size(chartSize.width(), chartSize.height() + PlotTitleHeight(chartSize.width()));
    return SaveFile(
        path,
        [&](QIODevice& file) {
            if (suffix == QLatin1String("svg")) {
                QBuffer svg;
                QSvgGenerator generator;
                generator.setOutputDevice(&svg);
                generator.setSize(size);
                generator.setViewBox(QRect(QPoint(0, 0), size));
                generator.setTitle(PlotTitle());
                generator.setDescription(lblSource->text());
                QPainter painter;
                if (!painter.begin(&generator))
                    return false;
                RenderPlot(painter, size.width());
                if (!painter.end())
                    return false;
                const QByteArray text = SvgWithSubstitute(svg.data());
                return file.write(text) == text.size();
            }
            if (suffix == QLatin1String("pdf")) {
                QPdfWriter writer(&file);
                writer.setTitle(PlotTitle());
                writer.setPageSize(QPageSize(QPageSize::A4));
                writer.setPageOrientation(QPageLayout::Landscape);
                writer.setResolution(96);
                QPainter painter;
                if (!painter.begin(&writer))
                    return false;
                // The page holds the whole plot, however wide the window is.
                const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
                const double scale = std::min(
                    {1.0, double(page.width()) / size.width(), double(page.height()) / size.height()});
                painter.scale(scale, scale);
                RenderPlot(painter, size.width());
                return painter.end();
            }
            QImage image(size * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(devicePixelRatio());
            image.fill(Qt::white);
            QPainter painter(&image);
            RenderPlot(painter, size.width());
            painter.end();
            return image.save(&file, "PNG");
        },
        dialogue_);
}

bool StressProfileWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdTable && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopyTable();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void StressProfileWindow::CopyTable()
{
    QGuiApplication::clipboard()->setText(Q(ProfileTsv(tableModel->Rows(), source_, Ends())));
}
