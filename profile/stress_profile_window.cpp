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
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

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
// Okabe and Ito's colours, which stay apart for readers with red-green colour blindness too, and
// a line style of their own for the pairs that come closest.
const CurveLook kCurveLooks[] = {
    {kColSigmaR, QColor(0x00, 0x72, 0xb2), Qt::SolidLine},  // blue
    {kColSigmaT, QColor(0xd5, 0x5e, 0x00), Qt::SolidLine},  // vermilion
    {kColSigmaZ, QColor(0x56, 0xb4, 0xe9), Qt::DashLine},   // sky blue
    {kColTauR, QColor(0x00, 0x9e, 0x73), Qt::SolidLine},    // bluish green
    {kColMises, QColor(0xcc, 0x79, 0xa7), Qt::DashDotLine}, // reddish purple
    {kColTresca, QColor(0xe6, 0x9f, 0x00), Qt::DotLine},    // orange
    {kColU, QColor(0x00, 0x00, 0x00), Qt::DashDotDotLine},  // black
};
const QColor kDesignColour(0x59, 0x59, 0x59); // dark grey, long dashes
const QColor kCursorColour(0x80, 0x80, 0x80);

// A round step for about `count` intervals over the range: 1, 2 or 5 times a power of ten.
double NiceStep(double range, int count)
{
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power * 1.0000001)
            return factor * power;
    return 10 * power;
}

// The power of ten (a multiple of 3, as SI prefixes go) that brings large or tiny values to a
// readable size; 0 when they read well as they are.
int ScaleExponent(double low, double high)
{
    const double size = std::max(std::fabs(low), std::fabs(high));
    if (size <= 0 || (size < 1e4 && size >= 1e-2))
        return 0;
    return 3 * int(std::floor(std::log10(size) / 3));
}

QString ScaledTitle(const QString& quantity, int exponent, const QString& unit)
{
    if (exponent == 0)
        return QStringLiteral("%1 (%2)").arg(quantity, unit);
    return QStringLiteral("%1 (×10^%2 %3)").arg(quantity).arg(exponent).arg(unit);
}

} // namespace

// A label whose long lines wrap. QLabel finds its hints by laying the whole text out at up to five
// widths, each time its text changes (the cursor's line at every move); the window's width comes
// from its table and the label's height from heightForWidth, so the hints here are the wrapped
// text at one width and, as the least, one line of the label's lines.
class WrapLabel : public QLabel {
public:
    explicit WrapLabel(QWidget* parent, const QString& text = QString()) : QLabel(text, parent)
    {
        setWordWrap(true);
    }
    QSize sizeHint() const override
    {
        const int width = std::min(fontMetrics().averageCharWidth() * 80, maximumWidth());
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override
    {
        const QMargins margins = contentsMargins();
        const int lines = int(text().count(QLatin1Char('\n'))) + 1;
        return {fontMetrics().averageCharWidth() * 4 + margins.left() + margins.right(),
                lines * fontMetrics().height() + margins.top() + margins.bottom()};
    }
    // The window's opening asks each label's height at the same widths three times over (its own
    // hint, the window's hint, the layout); each answer lays the whole text out again.
    int heightForWidth(int width) const override
    {
        if (heightsText_ != text()) {
            heightsText_ = text();
            heights_.clear();
        }
        auto found = heights_.constFind(width);
        if (found == heights_.constEnd())
            found = heights_.insert(width, QLabel::heightForWidth(width));
        return *found;
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::ContentsRectChange)
            heights_.clear();
        QLabel::changeEvent(event);
    }

private:
    mutable QString heightsText_;
    mutable QHash<int, int> heights_;
};

// The legend under the plot: a piece of each line in its colour and style, then its name, in rows
// as wide as the plot. Plain text painted directly: the chart's own legend lays out a rich-text
// document for every entry, which cost the window's opening more than its curves.
class ProfileLegend : public QWidget {
public:
    struct Entry {
        QString name;
        QPen pen;
        bool diamond = false; // the marker's shape instead of a line
    };
    explicit ProfileLegend(QWidget* parent) : QWidget(parent)
    {
        setFont(WindowFont());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white); // the chart's ground
        palette.setColor(QPalette::WindowText, Qt::black);
        setPalette(palette);
    }
    void SetEntries(QList<Entry> entries)
    {
        entries_ = std::move(entries);
        // Painted, so told in words to a screen reader: the names in order.
        QStringList names;
        for (const Entry& entry : entries_)
            names << entry.name;
        setAccessibleDescription(names.join(QStringLiteral("、")));
        updateGeometry();
        update();
    }
    const QList<Entry>& Entries() const { return entries_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(Rows(width).size()) * RowHeight() + 6; }
    QSize sizeHint() const override
    {
        int width = 0;
        for (const Entry& entry : entries_)
            width += EntryWidth(entry);
        return {width + 8, RowHeight() + 6};
    }
    QSize minimumSizeHint() const override { return {kSample * 4, RowHeight() + 6}; }
    void Paint(QPainter& painter, int width) const
    {
        painter.setFont(font());
        painter.setRenderHint(QPainter::Antialiasing, true);
        const int row = RowHeight();
        int y = 3;
        for (const QList<int>& indexes : Rows(width)) {
            int used = 0;
            for (int i : indexes)
                used += EntryWidth(entries_[i]);
            int x = (width - used) / 2;
            for (int i : indexes) {
                const Entry& entry = entries_[i];
                const int middle = y + row / 2;
                painter.setPen(entry.pen);
                if (entry.diamond) {
                    painter.setBrush(Qt::white);
                    const QPointF c(x + kSample / 2.0, middle);
                    painter.drawPolygon(QPolygonF{c + QPointF(0, -5), c + QPointF(5, 0), c + QPointF(0, 5),
                                                  c + QPointF(-5, 0)});
                } else {
                    painter.drawLine(QPointF(x, middle), QPointF(x + kSample, middle));
                }
                painter.setPen(palette().color(QPalette::WindowText));
                painter.drawText(QRect(x + kSample + kGap, y, width, row), Qt::AlignLeft | Qt::AlignVCenter,
                                 entry.name);
                x += EntryWidth(entry);
            }
            y += row;
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Paint(painter, width());
    }

private:
    static constexpr int kSample = 28, kGap = 4, kSpacing = 14;
    int RowHeight() const { return fontMetrics().height() + 4; }
    int EntryWidth(const Entry& entry) const
    {
        return kSample + kGap + fontMetrics().horizontalAdvance(entry.name) + kSpacing;
    }
    QList<QList<int>> Rows(int width) const
    {
        QList<QList<int>> rows(1);
        int used = 0;
        for (int i = 0; i < entries_.size(); ++i) {
            const int w = EntryWidth(entries_[i]);
            if (used + w > width - 8 && !rows.back().isEmpty()) {
                rows.append(QList<int>());
                used = 0;
            }
            rows.back().append(i);
            used += w;
        }
        return rows;
    }
    QList<Entry> entries_;
};

namespace {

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

QList<double> ProfilePlot::Axis::Ticks() const
{
    QList<double> ticks;
    // Each tick as a whole multiple of the step, so that its label has no stray digits.
    const long long from = std::llround(std::ceil(first / step - 1e-9));
    for (long long k = from; k * step <= max + step * 1e-9 && ticks.size() < 100; ++k)
        ticks << double(k) * step;
    return ticks;
}

namespace {

constexpr double kTickLength = 5, kGap = 4, kMargin = 4;
const QColor kGridColour(0xd7, 0xd7, 0xd7);
const QColor kFrameColour(0x80, 0x80, 0x80);

QString TickLabel(double tick)
{
    return QString::asprintf("%.6g", std::fabs(tick) < 1e-12 ? 0.0 : tick); // the ticks are round
}

int WidestLabel(const QFontMetrics& metrics, const ProfilePlot::Axis& axis)
{
    int widest = 0;
    for (double tick : axis.Ticks())
        widest = std::max(widest, metrics.horizontalAdvance(TickLabel(tick)));
    return widest;
}

} // namespace

ProfilePlot::ProfilePlot(StressProfileWindow* window) : QWidget(window), window_(window)
{
    setFont(WindowFont());
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted: Qt need not clear the ground first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSizeF ProfilePlot::LabelSize(const QString& text) const
{
    return QSizeF(fontMetrics().horizontalAdvance(text) + 6, fontMetrics().height() + 2);
}

void ProfilePlot::Relayout()
{
    const QFontMetrics metrics = fontMetrics();
    const double line = metrics.height();
    const double left = kMargin + line + kGap + WidestLabel(metrics, axisStress) + kGap + kTickLength;
    const double right = axisU ? kMargin + line + kGap + WidestLabel(metrics, *axisU) + kGap + kTickLength
                               : kMargin + metrics.horizontalAdvance(TickLabel(axisR.max)) / 2.0 + kGap;
    const double top = kMargin + line / 2 + kGap;
    const double bottom = kMargin + line + kGap + line + kGap + kTickLength;
    area_ = QRectF(left, top, std::max(1.0, width() - left - right), std::max(1.0, height() - top - bottom));
    PlaceLabels();
}

QPointF ProfilePlot::ToPixel(QPointF value, bool onU) const
{
    const Axis& vertical = onU && axisU ? *axisU : axisStress;
    const double x = area_.left() + (value.x() - axisR.min) / (axisR.max - axisR.min) * area_.width();
    const double y =
        area_.bottom() - (value.y() - vertical.min) / (vertical.max - vertical.min) * area_.height();
    return {x, y};
}

void ProfilePlot::PlaceLabels()
{
    const QRectF area = area_;
    // Tried in turn: beside the point, on either side, above and below; the first that lies in
    // the plot area and clear of `avoid` wins, else the one that overlaps it least.
    const auto place = [&area](QSizeF size, QPointF at, const QList<QPointF>& offsets, const QRectF& avoid) {
        QRectF best;
        double bestOverlap = -1;
        for (const QPointF& offset : offsets) {
            QRectF box(at + offset, size);
            // Kept inside the plot area, where no axis label stands.
            box.moveLeft(std::clamp(box.left(), area.left() + 1,
                                    std::max(area.left() + 1, area.right() - size.width() - 1)));
            box.moveTop(std::clamp(box.top(), area.top() + 1,
                                   std::max(area.top() + 1, area.bottom() - size.height() - 1)));
            const QRectF common = box.intersected(avoid);
            const double overlap = common.isEmpty() ? 0 : common.width() * common.height();
            if (bestOverlap < 0 || overlap < bestOverlap) {
                best = box;
                bestOverlap = overlap;
            }
            if (overlap == 0)
                break;
        }
        return best;
    };
    // The cursor's radius stands at the top of its line, to the right when there is room.
    const double x = ToPixel(QPointF(cursor, 0), false).x();
    const QSizeF cursorSize = LabelSize(cursorText);
    const double gap = 4;
    if (marker) {
        const QPointF point = ToPixel(*marker, markerOnU);
        const QSizeF size = LabelSize(markerText);
        const double d = 8;
        markerBox_ = place(size, point,
                           {QPointF(d, -size.height() - d), QPointF(d, d),
                            QPointF(-size.width() - d, -size.height() - d), QPointF(-size.width() - d, d)},
                           QRectF());
        cursorBox_ = place(cursorSize, QPointF(x, area.top()),
                           {QPointF(gap, 0), QPointF(-cursorSize.width() - gap, 0),
                            QPointF(gap, area.height() - cursorSize.height()),
                            QPointF(-cursorSize.width() - gap, area.height() - cursorSize.height())},
                           markerBox_.adjusted(-2, -2, 2, 2));
    } else {
        cursorBox_ = place(cursorSize, QPointF(x, area.top()),
                           {QPointF(gap, 0), QPointF(-cursorSize.width() - gap, 0)}, QRectF());
    }
    update();
}

void ProfilePlot::Paint(QPainter& painter) const
{
    const QFontMetricsF metrics(font(), painter.device());
    painter.setFont(font());
    painter.fillRect(QRectF(0, 0, width(), height()), Qt::white);
    const QRectF area = area_;
    const QList<double> rTicks = axisR.Ticks(), stressTicks = axisStress.Ticks();
    const QList<double> uTicks = axisU ? axisU->Ticks() : QList<double>();

    // The grid at the ticks of r and of the stress, the frame, the ticks.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QList<QLineF> grid, ticks;
    for (double r : rTicks) {
        const double x = ToPixel(QPointF(r, 0), false).x();
        grid << QLineF(x, area.top(), x, area.bottom());
        ticks << QLineF(x, area.bottom(), x, area.bottom() + kTickLength);
    }
    for (double v : stressTicks) {
        const double y = ToPixel(QPointF(0, v), false).y();
        grid << QLineF(area.left(), y, area.right(), y);
        ticks << QLineF(area.left() - kTickLength, y, area.left(), y);
    }
    for (double v : uTicks) {
        const double y = ToPixel(QPointF(0, v), true).y();
        ticks << QLineF(area.right(), y, area.right() + kTickLength, y);
    }
    painter.setPen(QPen(kGridColour, 1));
    painter.drawLines(grid);
    painter.setPen(QPen(kFrameColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    painter.drawLines(ticks);

    // The tick labels and the axes' titles, plain text.
    painter.setPen(Qt::black);
    const double line = metrics.height();
    for (double r : rTicks) {
        const double x = ToPixel(QPointF(r, 0), false).x();
        painter.drawText(QRectF(x - 100, area.bottom() + kTickLength + kGap, 200, line),
                         Qt::AlignHCenter | Qt::AlignTop, TickLabel(r));
    }
    for (double v : stressTicks) {
        const double y = ToPixel(QPointF(0, v), false).y();
        painter.drawText(QRectF(0, y - line / 2, area.left() - kTickLength - kGap, line),
                         Qt::AlignRight | Qt::AlignVCenter, TickLabel(v));
    }
    for (double v : uTicks) {
        const double y = ToPixel(QPointF(0, v), true).y();
        painter.drawText(QRectF(area.right() + kTickLength + kGap, y - line / 2, 200, line),
                         Qt::AlignLeft | Qt::AlignVCenter, TickLabel(v));
    }
    painter.drawText(QRectF(area.left(), height() - kMargin - line, area.width(), line),
                     Qt::AlignHCenter | Qt::AlignBottom, axisR.title);
    painter.save();
    painter.translate(kMargin, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, 0, area.height(), line), Qt::AlignCenter, axisStress.title);
    painter.restore();
    if (axisU) {
        painter.save();
        painter.translate(width() - kMargin, area.center().y());
        painter.rotate(90);
        painter.drawText(QRectF(-area.height() / 2, 0, area.height(), line), Qt::AlignCenter, axisU->title);
        painter.restore();
    }

    // The curves, inside the plot area.
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // On screen and in a PNG, a curve is a list of segments: the raster engine draws those (their
    // dashes too) with its line rasterizer, where a dashed polyline is outlined dash by dash as a
    // path and filled, which cost five times the solid curves. A vector file keeps the polyline,
    // whose dashes run on across its points.
    const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    for (const Curve& curve : curves) {
        QPolygonF polyline;
        polyline.reserve(curve.points.size());
        for (const QPointF& point : curve.points)
            polyline << ToPixel(point, curve.onU);
        QPen pen = curve.pen;
        if (raster) {
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            QList<QLineF> segments;
            segments.reserve(polyline.size());
            for (qsizetype i = 1; i < polyline.size(); ++i)
                segments << QLineF(polyline[i - 1], polyline[i]);
            painter.drawLines(segments);
        } else {
            painter.setPen(pen);
            painter.drawPolyline(polyline);
        }
    }
    // The cursor, a dotted line over the whole height.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double x = ToPixel(QPointF(cursor, 0), false).x();
    painter.setPen(QPen(kCursorColour, 1, Qt::DotLine));
    painter.drawLine(QLineF(x, area.top(), x, area.bottom()));
    // The marker: a white diamond with a black edge, which no curve has.
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (marker) {
        const QPointF c = ToPixel(*marker, markerOnU);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::white);
        painter.drawPolygon(
            QPolygonF{c + QPointF(0, -7), c + QPointF(7, 0), c + QPointF(0, 7), c + QPointF(-7, 0)});
    }
    painter.restore();

    // The labels on a pale ground, so that a curve under them does not hide them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto label = [&](const QRectF& box, const QString& text) {
        painter.setPen(QPen(kFrameColour, 1));
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        painter.drawText(box.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    };
    if (marker)
        label(markerBox_, markerText);
    label(cursorBox_, cursorText);
}

QVariantMap ProfilePlot::State() const
{
    QVariantList axes;
    const auto axis = [&axes](const Axis& a, const QString& side) {
        QVariantList ticks;
        QStringList labels;
        for (double tick : a.Ticks()) {
            ticks << tick;
            labels << TickLabel(tick);
        }
        axes << QVariantMap{{QStringLiteral("title"), a.title}, {QStringLiteral("side"), side},
                            {QStringLiteral("min"), a.min},     {QStringLiteral("max"), a.max},
                            {QStringLiteral("ticks"), ticks},   {QStringLiteral("labels"), labels}};
    };
    axis(axisStress, QStringLiteral("left"));
    axis(axisR, QStringLiteral("bottom"));
    if (axisU)
        axis(*axisU, QStringLiteral("right"));
    QVariantList lines;
    for (const Curve& curve : curves) {
        QVariantList points;
        for (const QPointF& point : curve.points)
            points << point;
        lines << QVariantMap{{QStringLiteral("name"), curve.name},
                             {QStringLiteral("colour"), curve.pen.color()},
                             {QStringLiteral("style"), int(curve.pen.style())},
                             {QStringLiteral("points"), points}};
    }
    QVariantList labels;
    if (marker)
        labels << QVariantMap{{QStringLiteral("name"), QStringLiteral("markerLabel")},
                              {QStringLiteral("rect"), markerBox_},
                              {QStringLiteral("text"), markerText}};
    labels << QVariantMap{{QStringLiteral("name"), QStringLiteral("cursorLabel")},
                          {QStringLiteral("rect"), cursorBox_},
                          {QStringLiteral("text"), cursorText}};
    return {{QStringLiteral("plotArea"), area_},
            {QStringLiteral("axes"), axes},
            {QStringLiteral("curves"), lines},
            {QStringLiteral("marker"), marker ? QVariant(ToPixel(*marker, markerOnU)) : QVariant()},
            {QStringLiteral("labels"), labels}};
}

void ProfilePlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void ProfilePlot::resizeEvent(QResizeEvent*)
{
    Relayout();
}

// The plot follows the mouse and the arrow keys with its cursor.
void ProfilePlot::mouseMoveEvent(QMouseEvent* event)
{
    if (area_.contains(event->position()))
        window_->SetCursorRadius(float(axisR.min + (event->position().x() - area_.left()) / area_.width() *
                                                       (axisR.max - axisR.min)));
    QWidget::mouseMoveEvent(event);
}

void ProfilePlot::keyPressEvent(QKeyEvent* event)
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
        QWidget::keyPressEvent(event);
    }
}

// The table's headings, measured once each in the run: the header measures all of them again
// whenever the rows or the headings change, and a heading of three lines of Japanese costs as much
// to shape as the rest of the table's opening. The sizes are kept by font and style, for every
// window of the run (the warm-up measures them before the first opening).
class ProfileHeader : public QHeaderView {
public:
    explicit ProfileHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        static QHash<QString, QSize> sizes;
        const QString text =
            model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        const QString key = font().key() + QChar(0x1f) + style()->name() + QChar(0x1f) + text;
        auto found = sizes.constFind(key);
        if (found == sizes.constEnd())
            found = sizes.insert(key, QHeaderView::sectionSizeFromContents(logicalIndex));
        return *found;
    }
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
        // Every change of a heading has the header measure all of them again.
        if (!headings_.isEmpty() && ends == ends_)
            return;
        ends_ = ends;
        headings_.clear();
        // One part a line ("ミーゼス", "(N/mm^2,", "両端閉鎖)"), so that every heading shows in
        // full in a table that fits a small screen.
        for (int column = 0; column < kProfileColumnCount; ++column)
            headings_ << Q(ProfileHeading(ProfileColumn(column), wall_.unit, ends))
                             .replace(QStringLiteral(" ("), QStringLiteral("\n("))
                             .replace(QStringLiteral(", "), QStringLiteral(",\n"));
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
    AxialEnds ends_ = AxialEnds::Open;
    std::vector<ProfilePoint> rows_;
};

StressProfileWindow::StressProfileWindow(QWidget* parent, const ProfileSource& source, Dialogue& dialogue)
    : QDialog(parent), source_(source), dialogue_(dialogue)
{
    ApplyWindowLook(this, QStringLiteral("応力分布"));
    setObjectName(QStringLiteral("frm9"));
    // Unlike the calculators, this window can be resized and maximised: its plot and its table
    // take the room. The minimum fits a 1366×768 screen, and 1920×1080 at 150 %.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    CreateControls();
    CreateChart();
    CreateConnections();
    ApplyControlLook(this); // the outlines under a dark palette, as the calculators have them
    Form_Load();
}

void StressProfileWindow::Form_Load()
{
    cursor_ = source_.marker ? source_.marker->r : source_.wall.r1;
    Recompute();
    // Opened at its natural size where the screen has room for it, else as large as it has.
    QSize size = sizeHint().expandedTo(minimumSizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() - QSize(16, 48)).expandedTo(minimumSizeHint());
    resize(size);
}

void StressProfileWindow::CreateControls()
{
    auto* layout = new QVBoxLayout(this);

    // Long lines wrap: the window keeps a width that fits a small screen.
    lblSource = new WrapLabel(this, Q(source_.description));
    lblSource->setWordWrap(true);
    NameControl(lblSource, QStringLiteral("lblSource"), QStringLiteral("計算の条件"));
    layout->addWidget(lblSource);

    auto* top = new QHBoxLayout;
    auto* fraEnds = new QGroupBox(QStringLiteral(" 軸方向の仮定 "), this);
    NameControl(fraEnds, QStringLiteral("fraEnds"), QStringLiteral("軸方向の仮定"));
    auto* endsLayout = new QHBoxLayout(fraEnds);
    optEndsGroup = new QButtonGroup(this);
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
        optEndsGroup->addButton(optEnds[i], i);
        endsLayout->addWidget(optEnds[i]);
    }
    optEnds[0]->setChecked(true);
    top->addWidget(fraEnds);
    top->addStretch();
    auto* radiiLabel = new QLabel(QStringLiteral("半径の数(&N)"), this);
    spnRadii = new QSpinBox(this);
    NameControl(spnRadii, QStringLiteral("spnRadii"), QStringLiteral("表の半径の数"));
    spnRadii->setRange(kProfileRadiiMin, kProfileRadiiMax);
    spnRadii->setValue(kProfileRadiiDefault);
    spnRadii->setKeyboardTracking(false);
    radiiLabel->setBuddy(spnRadii);
    top->addWidget(radiiLabel);
    top->addWidget(spnRadii);
    layout->addLayout(top);

    lblEnds = new WrapLabel(this);
    lblEnds->setWordWrap(true);
    NameControl(lblEnds, QStringLiteral("lblEnds"), QStringLiteral("軸方向の仮定の式"));
    layout->addWidget(lblEnds);

    chartView = new ProfilePlot(this);
    NameControl(chartView, QStringLiteral("chartView"), QStringLiteral("応力分布の図"));
    // The plot takes what the window gives beyond the minimum; the table shares it.
    chartView->setMinimumSize(640, 240);
    chartView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(chartView, 3);
    legend = new ProfileLegend(this);
    NameControl(legend, QStringLiteral("legend"), QStringLiteral("凡例"));
    layout->addWidget(legend);

    lblMarker = new WrapLabel(this);
    NameControl(lblMarker, QStringLiteral("lblMarker"), QStringLiteral("計算位置の値"));
    lblCursor = new WrapLabel(this);
    NameControl(lblCursor, QStringLiteral("lblCursor"), QStringLiteral("カーソル位置の値"));
    lblComparison = new WrapLabel(this);
    lblComparison->setWordWrap(true);
    NameControl(lblComparison, QStringLiteral("lblComparison"), QStringLiteral("比較"));
    lblSummary = new WrapLabel(this);
    NameControl(lblSummary, QStringLiteral("lblSummary"), QStringLiteral("最大値"));
    // Plain labels: a selectable one lays out a text document whenever it changes (the cursor
    // line at every mouse move); the same numbers are in the table, which Ctrl+C copies.
    for (QLabel* label : {lblMarker, lblCursor, lblComparison, lblSummary}) {
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    lblMarker->setVisible(source_.marker.has_value());
    lblComparison->setVisible(source_.design || source_.thin);

    tableModel_ = new ProfileTableModel(source_.wall, this);
    grdTable = new QTableView(this);
    NameControl(grdTable, QStringLiteral("grdTable"), QStringLiteral("応力分布の表"));
    auto* header = new ProfileHeader(grdTable);
    header->setSectionsClickable(true); // as the table's own header is
    header->setHighlightSections(true);
    grdTable->setHorizontalHeader(header);
    grdTable->setModel(tableModel_);
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTable->verticalHeader()->setVisible(false);
    grdTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Wide enough for every heading in full, under every assumption, however the columns share it.
    // Each assumption's headings are measured once, and a heading the assumptions share once; the
    // header is told of the headings only when they are back as they open (the measuring reads
    // them straight from the model, and every notice would have it measure all of them again).
    int tableWidth = 2 * grdTable->frameWidth() + grdTable->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int widest[kProfileColumnCount] = {};
    QStringList measured[kProfileColumnCount];
    tableModel_->blockSignals(true);
    for (int ends = kAxialEndsCount - 1; ends >= 0; --ends) {
        tableModel_->SetEnds(AxialEnds(ends));
        for (int column = 0; column < kProfileColumnCount; ++column) {
            const QString heading =
                tableModel_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            if (measured[column].contains(heading))
                continue;
            measured[column] << heading;
            widest[column] = std::max(widest[column], grdTable->horizontalHeader()->sectionSizeHint(column));
        }
    }
    tableModel_->blockSignals(false); // the loop ends at the assumption the window opens with
    for (int width : widest)
        tableWidth += width;
    grdTable->setMinimumSize(tableWidth, 150);
    grdTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grdTable->setWordWrap(false); // one number a cell
    // Tab leaves the table for the buttons; the arrow keys move within it (and the cursor).
    grdTable->setTabKeyNavigation(false);
    layout->addWidget(grdTable, 2);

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
}

void StressProfileWindow::CreateChart()
{
    ProfilePlot& plot = *chartView;
    plot.axisR.title = QStringLiteral("r (mm)");
    if (source_.wall.elastic)
        plot.axisU.emplace();
    curveOf_.assign(kProfileColumnCount, -1);
    QList<ProfileLegend::Entry> entries;
    for (const CurveLook& look : kCurveLooks) {
        if (look.column == kColU && !source_.wall.elastic)
            continue;
        curveOf_[look.column] = int(plot.curves.size());
        plot.curves.append(
            {Q(ProfileSymbol(look.column)), QPen(look.colour, 2, look.style), look.column == kColU, {}});
        entries.append({plot.curves.back().name, plot.curves.back().pen});
    }
    if (source_.target) {
        QPen pen(kDesignColour, 2, Qt::CustomDashLine);
        pen.setDashPattern({6, 3});
        plot.curves.append({QStringLiteral("設計応力"), pen, false, {}});
        entries.append({plot.curves.back().name, pen});
    }
    // The cursor is no curve: it has no entry in the legend.
    if (source_.marker) {
        plot.markerOnU = source_.marker->column == kColU;
        entries.append({QStringLiteral("計算位置"), QPen(Qt::black, 2), true});
    }
    legend->SetEntries(entries);
}

void StressProfileWindow::CreateConnections()
{
    connect(optEndsGroup, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked)
            optEnds_Click(index);
    });
    connect(spnRadii, &QSpinBox::valueChanged, this, &StressProfileWindow::spnRadii_Change);
    connect(grdTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &StressProfileWindow::grdTable_RowColChange);
    connect(cmdCsv, &QPushButton::clicked, this, &StressProfileWindow::cmdCsv_Click);
    connect(cmdPlot, &QPushButton::clicked, this, &StressProfileWindow::cmdPlot_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // The table would copy its current cell only; Ctrl+C copies all of it, wherever the focus is.
    grdTable->installEventFilter(this);
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &StressProfileWindow::CopyTable);
}

// =============================================================================================
// Handlers.

void StressProfileWindow::optEnds_Click(int)
{
    Recompute();
}

void StressProfileWindow::spnRadii_Change(int radii)
{
    ShowTable(Profile(radii));
}

void StressProfileWindow::grdTable_RowColChange(const QModelIndex& current)
{
    const std::vector<ProfilePoint>& table = tableModel_->Rows();
    if (current.isValid() && current.row() < int(table.size()))
        SetCursorRadius(table[size_t(current.row())].r);
}

void StressProfileWindow::cmdCsv_Click()
{
    const QString path =
        AskFileName(QStringLiteral("CSV で保存"), QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
    if (!path.isEmpty())
        SaveTable(path);
}

void StressProfileWindow::cmdPlot_Click()
{
    const QString path = AskFileName(QStringLiteral("図を保存"),
                                     QStringLiteral("PNG 画像 (*.png);;SVG 画像 (*.svg);;PDF 文書 (*.pdf)"),
                                     QStringLiteral("png"));
    if (!path.isEmpty())
        SavePlot(path);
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
    tableModel_->SetEnds(Ends());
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
    tableModel_->SetRows(std::move(table));
}

void StressProfileWindow::FillPlot()
{
    ProfilePlot& plot = *chartView;
    // The ranges first, in the values as they are; then the scale that makes them readable.
    std::vector<double> stresses, displacements;
    for (const ProfilePoint& point : curve_)
        for (int column = kColSigmaR; column < kProfileColumnCount; ++column)
            if (curveOf_[column] >= 0)
                (column == kColU ? displacements : stresses)
                    .push_back(ProfileValue(point, ProfileColumn(column)));
    const ProfileWall& wall = source_.wall;
    if (source_.target)
        stresses.push_back(*source_.target);
    // Round ticks, 1, 2 or 5 times a power of ten, and the range widened to the ticks around it.
    const auto niceAxis = [](ProfilePlot::Axis& axis, double low, double high) {
        axis.step = NiceStep(high - low, 5);
        axis.min = std::floor(low / axis.step) * axis.step;
        axis.max = std::ceil(high / axis.step) * axis.step;
        axis.first = axis.min;
    };
    const auto [low, high] = RangeOf(stresses);
    const int stressExponent = ScaleExponent(low, high);
    stressScale_ = std::pow(10.0, -stressExponent);
    plot.axisStress.title =
        ScaledTitle(QStringLiteral("応力"), stressExponent, QLatin1String(UnitText(wall.unit)));
    niceAxis(plot.axisStress, low * stressScale_, high * stressScale_);
    if (plot.axisU) {
        const auto [uLow, uHigh] = RangeOf(displacements);
        const int uExponent = ScaleExponent(uLow, uHigh);
        uScale_ = std::pow(10.0, -uExponent);
        plot.axisU->title = ScaledTitle(QStringLiteral("u"), uExponent, QStringLiteral("mm"));
        niceAxis(*plot.axisU, uLow * uScale_, uHigh * uScale_);
    }
    // The wall is the range of r, from r1 to r2; its ticks stand at round radii within it.
    plot.axisR.min = wall.r1;
    plot.axisR.max = wall.r2;
    plot.axisR.step = NiceStep(double(wall.r2) - wall.r1, 5);
    plot.axisR.first = std::ceil(wall.r1 / plot.axisR.step) * plot.axisR.step;

    for (int column = kColSigmaR; column < kProfileColumnCount; ++column) {
        if (curveOf_[column] < 0)
            continue;
        const double scale = column == kColU ? uScale_ : stressScale_;
        QList<QPointF>& points = plot.curves[curveOf_[column]].points;
        points.clear();
        points.reserve(qsizetype(curve_.size()));
        for (const ProfilePoint& point : curve_)
            points.append(QPointF(point.r, ProfileValue(point, ProfileColumn(column)) * scale));
    }
    if (source_.target) {
        const double target = *source_.target * stressScale_;
        plot.curves.back().points = {QPointF(wall.r1, target), QPointF(wall.r2, target)};
    }
    if (source_.marker) {
        const ProfileMarker& marker = *source_.marker;
        // The marker sits on the value the calculation showed, labelled with that text; the
        // displacement results are the open-ends formula, whatever the assumption.
        const bool displacement = marker.column == kColU;
        const AxialEnds shownEnds = displacement ? AxialEnds::Open : Ends();
        double value = 0;
        try {
            value = ProfileValue(ProfileAt(wall, marker.r, shownEnds), marker.column);
        } catch (const CalcFailure&) {
        }
        plot.marker = QPointF(marker.r, value * (displacement ? uScale_ : stressScale_));
        plot.markerText = Q(marker.symbol + " = " + marker.text + " " + marker.unit);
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
            const QString which = displacement && Ends() != AxialEnds::Open
                                      ? QStringLiteral("Ans の値、両端開放の式")
                                      : QStringLiteral("Ans の値");
            lblMarker->setText(QStringLiteral("計算位置 r = %1 mm: %2 = %3 %4 (%5)%6")
                                   .arg(Q(SingleToText(marker.r)), Q(marker.symbol), Q(marker.text),
                                        Q(marker.unit), which, others));
        } catch (const CalcFailure&) {
        }
    }
    plot.Relayout();
}

void StressProfileWindow::SetCursorRadius(float r)
{
    cursor_ = std::clamp(r, source_.wall.r1, source_.wall.r2);
    UpdateCursor();
}

void StressProfileWindow::StepCursor(int steps)
{
    const std::vector<ProfilePoint>& table = tableModel_->Rows();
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
    chartView->cursor = cursor_;
    chartView->cursorText = QStringLiteral("r = %1 mm").arg(Q(SingleToText(cursor_)));
    chartView->PlaceLabels();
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
        "\xEF\xBB\xBF" + QByteArray::fromStdString(ProfileCsv(tableModel_->Rows(), source_, Ends()));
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
    painter.fillRect(QRect(0, 0, width, titleHeight), Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(text, kTitleFlags, PlotTitle());
    painter.translate(0, titleHeight);
    chartView->Paint(painter);
    painter.translate(0, chartView->height());
    const int legendHeight = legend->heightForWidth(width);
    painter.fillRect(QRect(0, 0, width, legendHeight), Qt::white);
    legend->Paint(painter, width);
}

QPicture StressProfileWindow::PlotPicture(AxialEnds ends, QSize chartSize)
{
    chartView->resize(chartSize);
    QRadioButton* option = optEnds[static_cast<int>(ends)];
    if (Ends() != ends && option->isEnabled())
        option->click();
    chartView->Relayout();
    QPicture picture;
    if (curve_.empty())
        return picture;
    QPainter painter(&picture);
    RenderPlot(painter, chartSize.width());
    painter.end();
    picture.setBoundingRect(QRect(0, 0, chartSize.width(),
                                  PlotTitleHeight(chartSize.width()) + chartSize.height() +
                                      legend->heightForWidth(chartSize.width())));
    return picture;
}

bool StressProfileWindow::SavePlot(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QSize chartSize = chartView->size();
    const QSize size(chartSize.width(), chartSize.height() + PlotTitleHeight(chartSize.width()) +
                                            legend->heightForWidth(chartSize.width()));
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
            // Encoded in memory first: Qt's PNG writer loses a buffer when the file's write fails
            // under it, while a failed write of the finished bytes is caught like any other.
            QByteArray png;
            QBuffer buffer(&png);
            return image.save(&buffer, "PNG") && file.write(png) == png.size();
        },
        dialogue_);
}

namespace {

// The warm-up's window tells nobody: its case is valid, and nobody sees it.
class SilentDialogue : public Dialogue {
public:
    void Tell(const Message&) override {}
    int Ask(const Message&) override { return kAnswerNo; }
};

// A thick wall under external pressure with E and ν, its σt marked at the bore: every part the
// window has (the u axis, the marker, both labels), every digit, sign and point, in unit.
ProfileSource WarmUpSource(PressureUnit unit)
{
    ProfileSource source;
    source.wall = {0, 1.0f, 25, 50, true, 21000, 0.3f, unit};
    source.description =
        "p2 = 1234567890.5 " + std::string(UnitText(unit)) + "、r2 = 50 mm、r1 = 25 mm、r = 25 mm";
    source.marker = ProfileMarker{25, kColSigmaT, ProfileSymbol(kColSigmaT), "-2.666667", UnitText(unit)};
    return source;
}

} // namespace

void StressProfileWindow::WarmUp()
{
    // One window an event, each a few milliseconds, so that the calculator answers between them.
    // Painted once, at the unit the calculators open with; the others measure their headings.
    const auto build = [](PressureUnit unit, bool paint) {
        SilentDialogue silent;
        StressProfileWindow window(nullptr, WarmUpSource(unit), silent);
        if (paint)
            window.grab();
    };
    build(PressureUnit::NPerMm2, true);
    for (PressureUnit unit : {PressureUnit::Pa, PressureUnit::KgfPerMm2, PressureUnit::Psi})
        QTimer::singleShot(0, qApp, [build, unit] { build(unit, false); });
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
    QGuiApplication::clipboard()->setText(Q(ProfileTsv(tableModel_->Rows(), source_, Ends())));
}
