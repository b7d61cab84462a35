// SPDX-License-Identifier: GPL-3.0-or-later
// The window 応力分布 opened from both calculators as a user opens it: ツール(&T) by keyboard or
// by mouse, the same checks as "Ans" first, then the plot, the table, the cursor and the output.
#include "common/number_text.h"
#include "common/units.h"
#include "common/window_look.h"
#include "profile/stress_profile.h"
#include "stress/stress_cases.h"
#include "support/full_filesystem.h"
#include "support/scripted_messages.h"
#include "support/stress_window_driver.h"
#include "support/thickness_window_driver.h"

#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPainter>
#include <QProcess>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Runs the action on the next modal window of the given name as soon as it shows, once; the
// action must close that window. The watch ends with its scope, so no test acts in another's.
class ModalWatch {
public:
    ModalWatch(const QString& name, std::function<void(QWidget*)> action)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, name, action] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != name || !modal->isVisible())
                return;
            timer_.stop();
            seen_ = true;
            action(modal);
        });
        timer_.start();
    }
    bool operator*() const { return seen_; }
    explicit operator bool() const { return true; }

private:
    QTimer timer_;
    bool seen_ = false;
};
using WatchPtr = std::unique_ptr<ModalWatch>;
WatchPtr OnModal(const QString& name, std::function<void(QWidget*)> action)
{
    return std::make_unique<ModalWatch>(name, std::move(action));
}

template <class T> T* In(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QString Label(QWidget* window, const char* name)
{
    return In<QLabel>(window, name)->text();
}

void Close(QWidget* window)
{
    QTest::mouseClick(In<QPushButton>(window, "cmdClose"), Qt::LeftButton);
}

// ツール(&T), then 応力分布(&G), with the keyboard alone.
void OpenByKeyboard(QWidget* window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_T, Qt::AltModifier);
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("men60"));
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_G);
}

// The same with the mouse: the menu title in the menu bar, then the item.
void OpenByMouse(QWidget* window)
{
    auto* bar = window->findChild<QMenuBar*>(QStringLiteral("menuBar"));
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("men60"));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QAction* item = window->findChild<QAction*>(QStringLiteral("men61"));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
}

bool ItemEnabledWhenMenuOpens(QWidget* window)
{
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("men60"));
    emit menu->aboutToShow();
    return window->findChild<QAction*>(QStringLiteral("men61"))->isEnabled();
}

QString TableText(QTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// A stress case with every box filled, all in kgf/mm^2, radii typed as radii.
void FillStressCase(StressWindowDriver& d, int code, bool linked, const QString& position, int output = 1)
{
    if (d.Item("men33")->isChecked())
        d.Choose("men33"); // the input units stay where they are put
    d.ChooseCase(code);
    d.Click(QStringLiteral("opt5_%1").arg(output));
    for (const char* unit : {"opt4_1_1", "opt4_2_1", "opt4_3_1"})
        if (d.window.findChild<QRadioButton*>(QLatin1String(unit))->isEnabled())
            d.Click(QLatin1String(unit));
    for (int n = 1; n <= 3; ++n)
        if (d.Diameter(n)->isEnabled() && d.Diameter(n)->isChecked())
            StressWindowDriver::Click(d.Diameter(n));
    const bool nowLinked = d.Item("men31")->isChecked();
    if (nowLinked != linked && CaseOf(code).position != PositionKind::None)
        d.Choose("men31");
    const QString texts[] = {"3.9", "7.3", "61.3", "37.7", position, "20500", "0.27"};
    for (int row = 0; row < 7; ++row)
        if (d.Box(row)->isEnabled())
            d.Type(row, texts[row]);
}

// What the plot shows, as the plot itself tells it: its area, axes, curves and labels.
QVariantMap PlotState(QWidget* window)
{
    QVariantMap state;
    QMetaObject::invokeMethod(In<QWidget>(window, "chartView"), "State", Q_RETURN_ARG(QVariantMap, state));
    return state;
}

QList<QVariantMap> Items(const QVariantMap& state, const char* kind)
{
    QList<QVariantMap> items;
    for (const QVariant& item : state.value(QLatin1String(kind)).toList())
        items << item.toMap();
    return items;
}

// The plot's labels that the window places: the value "Ans" showed and the cursor's radius.
QList<QVariantMap> PlotLabels(QWidget* window)
{
    QList<QVariantMap> labels;
    for (const QVariantMap& label : Items(PlotState(window), "labels"))
        if (label.value(QStringLiteral("name")).toString().endsWith(QLatin1String("Label")))
            labels << label;
    return labels;
}

// Each label lies inside the plot area, where no axis label stands, and clear of the others.
QString LabelOverlaps(QWidget* window, const QString& when)
{
    const QRectF area = PlotState(window).value(QStringLiteral("plotArea")).toRectF();
    QList<QRectF> boxes;
    for (const QVariantMap& label : PlotLabels(window)) {
        const QRectF box = label.value(QStringLiteral("rect")).toRectF();
        if (box.isEmpty() || !area.contains(box))
            return QStringLiteral("%1: %2 leaves the plot area")
                .arg(when, label.value(QStringLiteral("name")).toString());
        for (const QRectF& other : boxes)
            if (box.intersects(other))
                return QStringLiteral("%1: the labels overlap").arg(when);
        boxes << box;
    }
    return {};
}

// Linear sRGB to CIELAB (D65), and the colour as readers without red (protanopia) or green
// (deuteranopia) cones see it: Machado, Oliveira and Fernandes, "A physiologically-based model
// for simulation of color vision deficiency", IEEE TVCG 15 (2009), severity 1.0.
using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;
const Matrix kNormalVision = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Matrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};

Vector SeenLab(const QColor& colour, const Matrix& vision)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const Vector in = {linear(colour.redF()), linear(colour.greenF()), linear(colour.blueF())};
    Vector rgb;
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::clamp(vision[i][0] * in[0] + vision[i][1] * in[1] + vision[i][2] * in[2], 0.0, 1.0);
    const double X = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double Y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double Z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

// Every two lines of the legend differ in colour by a ΔE (CIE 1976) of at least 15, a difference
// seen at a glance, for normal vision and both kinds of red-green colour blindness.
QStringList ColourProblems(QWidget* window)
{
    // The lines the legend names (its words for screen readers), as the plot draws them.
    const QStringList named =
        In<QWidget>(window, "legend")->accessibleDescription().split(QStringLiteral("、"));
    QList<QVariantMap> lines;
    for (const QVariantMap& curve : Items(PlotState(window), "curves"))
        if (named.contains(curve.value(QStringLiteral("name")).toString()))
            lines << curve;
    QStringList problems;
    const std::pair<const char*, Matrix> visions[] = {
        {"normal", kNormalVision}, {"protanopia", kProtanopia}, {"deuteranopia", kDeuteranopia}};
    for (int i = 0; i < lines.size(); ++i)
        for (int j = i + 1; j < lines.size(); ++j)
            for (const auto& [name, vision] : visions) {
                const Vector a = SeenLab(lines[i].value(QStringLiteral("colour")).value<QColor>(), vision);
                const Vector b = SeenLab(lines[j].value(QStringLiteral("colour")).value<QColor>(), vision);
                const double distance = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
                if (distance < 15)
                    problems << QStringLiteral("%1 and %2 (%3): ΔE %4")
                                    .arg(lines[i].value(QStringLiteral("name")).toString(),
                                         lines[j].value(QStringLiteral("name")).toString(),
                                         QLatin1String(name))
                                    .arg(distance);
            }
    if (lines.size() < 6 || named.contains(QStringLiteral("カーソル")))
        problems << QStringLiteral("the legend names %1").arg(named.join(QLatin1Char(' ')));
    return problems;
}

} // namespace

class TestStressProfileWindow : public QObject {
    Q_OBJECT
private slots:
    void itemFollowsTheInputs();
    void keyboardOpensTheProfileOfAStressCase();
    void markerShowsWhatAnsShows_data();
    void markerShowsWhatAnsShows();
    void refusedLikeAns_data();
    void refusedLikeAns();
    void axialAssumptionIsAChoice();
    void outputFiles_data();
    void outputFiles();
    void fullDiskLosesNothing_data();
    void fullDiskLosesNothing();
    void thicknessResultByMouse_data();
    void thicknessResultByMouse();
    void plotTicksAreRound_data();
    void plotTicksAreRound();
    void plotLabelsKeepClear_data();
    void plotLabelsKeepClear();
    void windowFitsSmallScreens_data();
    void windowFitsSmallScreens();
    void everyOpeningShowsTheSame();
};

void TestStressProfileWindow::itemFollowsTheInputs()
{
    StressWindowDriver d;
    QVERIFY(!ItemEnabledWhenMenuOpens(&d.window)); // no case yet
    d.ChooseCase(122);
    QVERIFY(ItemEnabledWhenMenuOpens(&d.window));
    d.Click(QStringLiteral("opt2_0")); // Step 3 cleared: no case is chosen now
    QVERIFY(!ItemEnabledWhenMenuOpens(&d.window));
    d.Click(QStringLiteral("opt3_1"));
    d.Type(3, QStringLiteral("1e")); // "Ans" waits for a number, and so does the profile
    QVERIFY(!ItemEnabledWhenMenuOpens(&d.window));
    d.Type(3, QStringLiteral("50"));
    QVERIFY(ItemEnabledWhenMenuOpens(&d.window));

    ScriptedMessages messages;
    ThicknessWindow thickness;
    thickness.show();
    QVERIFY(!ItemEnabledWhenMenuOpens(&thickness)); // no result to draw yet
    for (const auto& [name, text] : {std::pair{"txt1_0", "100"}, {"txt1_1", "10"}, {"txt1_2", "30"}})
        QTest::keyClicks(In<QLineEdit>(&thickness, name), QLatin1String(text));
    QTest::mouseClick(In<QPushButton>(&thickness, "cmd1"), Qt::LeftButton);
    QVERIFY(ItemEnabledWhenMenuOpens(&thickness));
    QTest::mouseClick(In<QPushButton>(&thickness, "cmd2"), Qt::LeftButton); // Reset clears the result
    QVERIFY(!ItemEnabledWhenMenuOpens(&thickness));
}

void TestStressProfileWindow::keyboardOpensTheProfileOfAStressCase()
{
    StressWindowDriver d;
    FillStressCase(d, 132, false, QStringLiteral("45.1"), 3); // output N/mm^2
    d.Ans();
    const QString ans = d.ResultBox()->text();
    QVERIFY(!ans.isEmpty());
    d.messages.Clear();

    QString failure;
    const auto seen = OnModal(QStringLiteral("frm9"), [&](QWidget* w) {
        const auto check = [&](bool ok, const QString& what) {
            if (!ok && failure.isEmpty())
                failure = what;
        };
        check(w->windowTitle() == QStringLiteral("応力分布"), QStringLiteral("caption"));
        check(w->font() == WindowFont(), QStringLiteral("font"));
        check(!w->windowIcon().isNull(), QStringLiteral("icon"));
        check(Label(w, "lblMarker")
                  .contains(QStringLiteral("σt = ") + ans + QStringLiteral(" N/mm^2 (Ans の値)")),
              Label(w, "lblMarker"));
        check(Label(w, "lblEnds").contains(QStringLiteral("両端開放")), Label(w, "lblEnds"));
        auto* table = In<QTableView>(w, "grdTable");
        check(table->model()->rowCount() == 11 && table->model()->columnCount() == 8,
              QStringLiteral("table size"));
        check(table->model()->headerData(1, Qt::Horizontal).toString().simplified() ==
                  QStringLiteral("σr (N/mm^2)"),
              QStringLiteral("heading"));
        check(TableText(table, 0, 0) == QStringLiteral("37.7") &&
                  TableText(table, 10, 0) == QStringLiteral("61.3"),
              QStringLiteral("radii"));
        // σr at the bore is −p1, in N/mm^2.
        check(TableText(table, 0, 1) ==
                  QString::fromStdString(SingleToText(FromInternalUnit(-7.3f, PressureUnit::NPerMm2))),
              TableText(table, 0, 1));
        // The cursor starts at the marker and steps to the table's radii with the arrow keys.
        auto* view = In<QWidget>(w, "chartView");
        view->setFocus();
        check(Label(w, "lblCursor").startsWith(QStringLiteral("カーソル r = 45.1 mm: σr = ")),
              Label(w, "lblCursor"));
        QTest::keyClick(view, Qt::Key_Right);
        check(Label(w, "lblCursor").startsWith(QStringLiteral("カーソル r = 47.14 mm")),
              Label(w, "lblCursor"));
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Left);
        check(Label(w, "lblCursor").startsWith(QStringLiteral("カーソル r = 42.42 mm")),
              Label(w, "lblCursor"));
        QTest::keyClick(view, Qt::Key_End);
        check(Label(w, "lblCursor")
                  .contains(QStringLiteral("r = 61.3 mm: σr = ") + TableText(table, 10, 1) +
                            QStringLiteral("、σt = ") + TableText(table, 10, 2)),
              Label(w, "lblCursor"));
        check(view->accessibleDescription() == Label(w, "lblCursor"), QStringLiteral("described cursor"));
        // Ctrl+C: the table as tab-separated text, heading first.
        QApplication::clipboard()->clear();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines =
            QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        check(lines.size() == 12, QStringLiteral("copied lines"));
        check(lines.value(1).split(QLatin1Char('\t')).value(2) == TableText(table, 0, 2),
              QStringLiteral("copied cell"));
        // N from 11 to 1001.
        auto* radii = In<QSpinBox>(w, "spnRadii");
        radii->setFocus();
        radii->selectAll();
        QTest::keyClicks(radii, QStringLiteral("1001"));
        QTest::keyClick(radii, Qt::Key_Return);
        check(table->model()->rowCount() == 1001 && TableText(table, 1000, 0) == QStringLiteral("61.3"),
              QStringLiteral("N = 1001"));
        check(Label(w, "lblSummary").startsWith(QStringLiteral("最大 |σt| = ")), Label(w, "lblSummary"));
        Close(w);
    });
    OpenByKeyboard(&d.window);
    QTRY_VERIFY(**seen);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(d.messages.Shown().isEmpty());
    QCOMPARE(d.ResultBox()->text(), ans); // the result frame is left as it was
}

// Every thick case code, at a typed position and at the linked surface: the marker says what
// "Ans" showed, digit for digit, in the unit "Ans" showed it in.
void TestStressProfileWindow::markerShowsWhatAnsShows_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("position");
    for (int code : {111, 112, 114, 115, 116, 121, 122, 124, 125, 126, 131, 132, 135, 136}) {
        const bool single = CaseOf(code).position == PositionKind::SinglePressure;
        QTest::addRow("%d at r", code)
            << code << (CaseOf(code).position == PositionKind::None) << QStringLiteral("45.1");
        if (single)
            QTest::addRow("%d linked", code) << code << true << QString();
    }
}

void TestStressProfileWindow::markerShowsWhatAnsShows()
{
    QFETCH(int, code);
    QFETCH(bool, linked);
    QFETCH(QString, position);
    StressWindowDriver d;
    FillStressCase(d, code, linked, position, 2); // psi: a unit that is converted both ways
    d.Ans();
    const QString ans = d.ResultBox()->text();
    const QString unit = d.ResultLabel(2)->text();
    QVERIFY(!ans.isEmpty());
    QString marker;
    const auto seen = OnModal(QStringLiteral("frm9"), [&](QWidget* w) {
        marker = Label(w, "lblMarker");
        Close(w);
    });
    d.Choose("men61");
    QVERIFY(**seen);
    QVERIFY2(marker.contains(QStringLiteral(" = ") + ans + QLatin1Char(' ') + unit +
                             QStringLiteral(" (Ans の値)")),
             qPrintable(marker + QStringLiteral(" / ") + ans));
}

// Before it reads anything the profile runs the checks of "Ans": the same messages, in the same
// order, and no window.
void TestStressProfileWindow::refusedLikeAns_data()
{
    QTest::addColumn<int>("clearRow");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("empty r1") << 3 << QStringLiteral("内直径(d1) の値が不適切です。");
    QTest::newRow("empty p1") << 1 << QStringLiteral("内圧(p1) の値が不適切です。");
}

void TestStressProfileWindow::refusedLikeAns()
{
    QFETCH(int, clearRow);
    QFETCH(QString, prompt);
    StressWindowDriver d;
    d.ChooseCase(122);
    d.Type(1, QStringLiteral("10"));
    d.Type(2, QStringLiteral("200"));
    d.Type(3, QStringLiteral("100"));
    d.Box(clearRow)->selectAll();
    QTest::keyClick(d.Box(clearRow), Qt::Key_Backspace);
    d.Ans();
    const QList<ShownMessage> ans = d.messages.Shown();
    QCOMPARE(ans.size(), 1);
    QCOMPARE(ans[0].prompt, prompt);
    d.messages.Clear();
    const auto seen = OnModal(QStringLiteral("frm9"), [](QWidget* w) { Close(w); });
    OpenByKeyboard(&d.window);
    QCOMPARE(d.messages.Shown(), ans);
    QVERIFY(!**seen);
}

// The three assumptions by mouse, against the closed forms: σz = 0, A = (p1 r1² − p2 r2²) /
// (r2² − r1²) and 2νA (plane strain: ν (σr + σt), and σr + σt = 2A); u, von Mises and the
// headings follow the choice.
void TestStressProfileWindow::axialAssumptionIsAChoice()
{
    StressWindowDriver d;
    FillStressCase(d, 136, false, QStringLiteral("40"));
    const double A = (7.3 * 37.7 * 37.7 - 3.9 * 61.3 * 61.3) / (61.3 * 61.3 - 37.7 * 37.7);
    const double sigmaZ[] = {0, A, 2 * 0.27 * A};
    const char* names[] = {"両端開放", "両端閉鎖", "平面ひずみ"};
    QString failure;
    const auto seen = OnModal(QStringLiteral("frm9"), [&](QWidget* w) {
        auto* table = In<QTableView>(w, "grdTable");
        QStringList mises, u;
        for (int ends = 0; ends < 3; ++ends) {
            auto* option = In<QRadioButton>(w, qPrintable(QStringLiteral("optEnds_%1").arg(ends)));
            if (!option->isEnabled())
                failure = QStringLiteral("assumption %1 disabled with ν given").arg(ends);
            QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
            const double shown = TableText(table, 3, 3).toDouble();
            if (std::fabs(shown - sigmaZ[ends]) > 1e-5 * std::fabs(A))
                failure =
                    QStringLiteral("%1: σz %2").arg(QString::fromUtf8(names[ends]), TableText(table, 3, 3));
            if (!Label(w, "lblEnds").contains(QString::fromUtf8(names[ends])))
                failure = Label(w, "lblEnds");
            const QString heading = table->model()->headerData(3, Qt::Horizontal).toString().simplified();
            if (heading != QStringLiteral("σz (kgf/mm^2, %1)").arg(QString::fromUtf8(names[ends])))
                failure = heading;
            mises << TableText(table, 3, 5);
            u << TableText(table, 3, 7);
        }
        if (mises.removeDuplicates() != 0 || u.removeDuplicates() != 0)
            failure = QStringLiteral("von Mises and u follow the assumption: ") +
                      mises.join(u.join(QLatin1Char(' ')));
        Close(w);
    });
    d.Choose("men61");
    QVERIFY(**seen);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestStressProfileWindow::outputFiles_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("CSV") << "cmdCsv"
                         << "profile.csv"
                         << QByteArray("\xEF\xBB\xBFr (mm) [応力分布: 厚肉円筒・内圧のみ (ケース 126) ");
    QTest::newRow("PNG") << "cmdPlot"
                         << "plot.png" << QByteArray("\x89PNG");
    QTest::newRow("SVG") << "cmdPlot"
                         << "plot.svg" << QByteArray("<?xml");
    QTest::newRow("PDF") << "cmdPlot"
                         << "plot.pdf" << QByteArray("%PDF");
}

// The save buttons ask for a file in the file dialog and write it.
void TestStressProfileWindow::outputFiles()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    StressWindowDriver d;
    FillStressCase(d, 126, true, QString());
    WatchPtr saved;
    const auto seen = OnModal(QStringLiteral("frm9"), [&](QWidget* w) {
        saved = OnModal(QStringLiteral("dlgSave"), [&](QWidget* dialog) {
            auto* files = static_cast<QFileDialog*>(dialog);
            files->selectFile(path);
            static_cast<QDialog*>(files)->accept(); // as the dialog's Save button does
        });
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        Close(w);
    });
    d.Choose("men61");
    QVERIFY(**seen);
    QVERIFY(saved && **saved);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray content = written.readAll();
    QVERIFY2(content.startsWith(start), content.left(60).constData());
    if (file.endsWith(QLatin1String(".csv"))) {
        QCOMPARE(content.count("\r\n"), 12);
        // UTF-8 with a BOM; the header with the case, the units and the assumption; then r1 with
        // σr = −p1.
        QVERIFY(content.contains("、応力の単位 kgf/mm^2、軸方向 両端開放],σr (kgf/mm^2),"));
        QVERIFY(content.contains(",\"u (mm, 両端開放)\"\r\n37.7,-7.3,"));
    }
    // A picture carries its case above the plot: the same title as the table's first heading.
    const QString title = QStringLiteral("応力分布: 厚肉円筒・内圧のみ (ケース 126) 内圧(p1) = 7.3 kgf/mm^2");
    if (file.endsWith(QLatin1String(".svg"))) {
        const QString svg = QString::fromUtf8(content);
        QVERIFY(svg.contains(QStringLiteral("<title>") + title));
        QVERIFY2(svg.contains(QStringLiteral("font-family=\"IPAGothic\"")), qPrintable(svg.left(2000)));
        QVERIFY(!svg.contains(QStringLiteral("ＭＳ ゴシック")));
        // librsvg, which Linux desktops view SVG with, draws it as Qt does: the same font found,
        // the same text in the same places (anti-aliasing aside).
        QProcess rsvg;
        rsvg.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-b"), QStringLiteral("white"), path});
        QVERIFY2(rsvg.waitForFinished(30000) && rsvg.exitCode() == 0,
                 "rsvg-convert (librsvg2-bin) did not render the SVG");
        const QImage byRsvg =
            QImage::fromData(rsvg.readAllStandardOutput()).convertToFormat(QImage::Format_RGB32);
        QSvgRenderer renderer(path);
        QImage byQt(byRsvg.size(), QImage::Format_RGB32);
        byQt.fill(Qt::white);
        QPainter painter(&byQt);
        renderer.render(&painter);
        painter.end();
        QVERIFY(!byRsvg.isNull());
        qint64 different = 0;
        for (int y = 0; y < byQt.height(); ++y)
            for (int x = 0; x < byQt.width(); ++x) {
                const QColor a = byQt.pixelColor(x, y), b = byRsvg.pixelColor(x, y);
                different += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                       std::abs(a.blue() - b.blue())}) > 96;
            }
        const double share = double(different) / (qint64(byQt.width()) * byQt.height());
        QVERIFY2(share < 0.01, qPrintable(QStringLiteral("%1 % of the pixels differ").arg(share * 100)));
    } else if (file.endsWith(QLatin1String(".pdf"))) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString said = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(said.contains(title.simplified()), qPrintable(said.left(300)));
        QVERIFY2(said.contains(QStringLiteral("軸方向 両端開放")), qPrintable(said.left(300)));
    } else if (file.endsWith(QLatin1String(".png"))) {
        // The title's strip above the chart holds text: dark pixels on the chart's white.
        const QImage picture(path);
        QVERIFY(!picture.isNull());
        int dark = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < picture.width() / 2; ++x)
                dark += qGray(picture.pixel(x, y)) < 128;
        QVERIFY2(dark > 50, QByteArray::number(dark).constData());
    }
    QVERIFY(d.messages.Shown().isEmpty());
}

void TestStressProfileWindow::fullDiskLosesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("replacing");
    for (const auto& [button, file] : {std::pair{"cmdCsv", "profile.csv"}, std::pair{"cmdPlot", "plot.png"},
                                       std::pair{"cmdPlot", "plot.svg"}, std::pair{"cmdPlot", "plot.pdf"}}) {
        QTest::addRow("%s, new file", file) << button << file << false;
        QTest::addRow("%s, replaced file", file) << button << file << true;
    }
}

// On a full disk each save is told with the path and the reason, an earlier file stays as it was
// and nothing partial is left.
void TestStressProfileWindow::fullDiskLosesNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(bool, replacing);
    FullFilesystem disk;
    QString why;
    if (!disk.Mount(&why))
        QSKIP(qPrintable(why));
    const QString path = disk.FilePath(file);
    const QByteArray old("the earlier file");
    if (replacing) {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        QCOMPARE(earlier.write(old), old.size());
    }
    QVERIFY(disk.Fill());
    StressWindowDriver d;
    FillStressCase(d, 126, true, QString());
    WatchPtr saved;
    const auto seen = OnModal(QStringLiteral("frm9"), [&](QWidget* w) {
        saved = OnModal(QStringLiteral("dlgSave"), [&](QWidget* dialog) {
            auto* files = static_cast<QFileDialog*>(dialog);
            files->setOption(QFileDialog::DontConfirmOverwrite); // replacing is the point here
            files->selectFile(path);
            static_cast<QDialog*>(files)->accept();
        });
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        Close(w);
    });
    d.Choose("men61");
    QVERIFY(**seen);
    QVERIFY(saved && **saved);
    QCOMPARE(d.messages.Shown().size(), 1);
    QCOMPARE(d.messages.Shown().constFirst().prompt,
             QStringLiteral("ファイル ") + path +
                 QStringLiteral(" に書き込めませんでした。\rNo space left on device"));
    QCOMPARE(disk.Files(), replacing ? QStringList{file} : QStringList());
    if (replacing) {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), old);
    }
}

void TestStressProfileWindow::thicknessResultByMouse_data()
{
    QTest::addColumn<WindowSteps>("entries");
    QTest::addColumn<QString>("comparison");
    QTest::newRow("thick, internal") << WindowSteps{Click("opt3_1"), Type("txt1_0", "100"),
                                                    Type("txt1_1", "10"), Type("txt1_2", "30")}
                                     << QStringLiteral("設計応力 30 kgf/mm^2 との差 ");
    QTest::newRow("thin, σt") << WindowSteps{Click("opt1_1"),     Click("opt6_1"),        Click("opt8_1"),
                                             Click("opt7_1"),     Type("txt1_3", "1000"), Type("txt1_4", "1"),
                                             Type("txt1_5", "10")}
                              << QStringLiteral(
                                     "内面の σt (Lamé) = 10.52381 kgf/mm^2、設計応力 10 kgf/mm^2 との差 ");
}

// From a thickness result: the designed wall, its design stress drawn as a line and the
// statement how far Lamé's σt at the bore lies from it.
void TestStressProfileWindow::thicknessResultByMouse()
{
    QFETCH(WindowSteps, entries);
    QFETCH(QString, comparison);
    ThicknessWindowDriver d;
    d.Do(WindowSteps{Click("opt4_1"), Click("opt5_1")} + entries);
    d.Ans();
    QVERIFY(d.messages.Shown().isEmpty());
    const QString d1 = d.ResultBox(2)->text();
    QString stated, source, series;
    bool planeStrain = true;
    QStringList colours;
    const auto seen = OnModal(QStringLiteral("frm9"), [&](QWidget* w) {
        stated = Label(w, "lblComparison");
        planeStrain = In<QRadioButton>(w, "optEnds_2")->isEnabled(); // no ν in a thickness result
        colours = ColourProblems(w);                                 // the design line among them
        source = Label(w, "lblSource");
        const QVariantMap plot = PlotState(w);
        for (const QVariantMap& curve : Items(plot, "curves"))
            series += curve.value(QStringLiteral("name")).toString() + QLatin1Char(' ');
        if (plot.value(QStringLiteral("marker")).isValid())
            series += QStringLiteral("計算位置 ");
        Close(w);
    });
    OpenByMouse(&d.window);
    QTRY_VERIFY(**seen);
    QVERIFY2(stated.contains(comparison), qPrintable(stated));
    QVERIFY(!planeStrain);
    QVERIFY2(colours.isEmpty(), qPrintable(colours.join(QLatin1Char('\n'))));
    QVERIFY2(source.contains(QStringLiteral("d1 = ") + d1 + QStringLiteral(" mm")), qPrintable(source));
    QVERIFY2(series.contains(QStringLiteral("設計応力")) && !series.contains(QStringLiteral("計算位置")) &&
                 !series.contains(QStringLiteral("u ")),
             qPrintable(series));
}

// Ticks at round values (1, 2 or 5 times a power of ten, and their multiples), short labels, and
// large values brought to size by a power of ten the axis title states: the curve's values
// times that power are the table's.
void TestStressProfileWindow::plotTicksAreRound_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("output"); // index of the output unit
    QTest::addColumn<QString>("stressTitle");
    QTest::newRow("122 in Pa") << 122 << 0 << QStringLiteral("応力 (×10^6 Pa)");
    QTest::newRow("136 in kgf/mm^2, with u") << 136 << 1 << QStringLiteral("応力 (kgf/mm^2)");
    QTest::newRow("111 in psi") << 111 << 2 << QStringLiteral("応力 (×10^3 psi)");
}

void TestStressProfileWindow::plotTicksAreRound()
{
    QFETCH(int, code);
    QFETCH(int, output);
    QFETCH(QString, stressTitle);
    StressWindowDriver d;
    FillStressCase(d, code, false, QStringLiteral("45.1"), output);
    QStringList failures;
    const auto seen = OnModal(QStringLiteral("frm9"), [&](QWidget* w) {
        const QVariantMap plot = PlotState(w);
        const QList<QVariantMap> axes = Items(plot, "axes");
        for (const QVariantMap& axis : axes) {
            const QString title = axis.value(QStringLiteral("title")).toString();
            QList<double> ticks;
            for (const QVariant& tick : axis.value(QStringLiteral("ticks")).toList())
                ticks << tick.toDouble();
            if (ticks.size() < 3)
                failures << title + QStringLiteral(": too few ticks");
            const double step = ticks.value(1) - ticks.value(0);
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
            if (std::min({std::fabs(mantissa - 1), std::fabs(mantissa - 2), std::fabs(mantissa - 2.5),
                          std::fabs(mantissa - 5)}) > 1e-6)
                failures << title + QStringLiteral(": step %1").arg(step);
            for (double tick : ticks)
                if (std::fabs(tick / step - std::round(tick / step)) > 1e-6)
                    failures << title + QStringLiteral(": tick %1").arg(tick);
            const QStringList labels = axis.value(QStringLiteral("labels")).toStringList();
            if (labels.size() != ticks.size())
                failures << title + QStringLiteral(": %1 labels").arg(labels.size());
            for (const QString& label : labels)
                if (label.size() > 6 || label.contains(QLatin1Char('e')))
                    failures << title + QStringLiteral(": label ") + label;
        }
        if (axes.value(0).value(QStringLiteral("side")) != QStringLiteral("left") ||
            axes.value(0).value(QStringLiteral("title")).toString() != stressTitle)
            failures << axes.value(0).value(QStringLiteral("title")).toString();
        // What the title says is true: σt at r1 on the plot, times the power, is the table's.
        const int exponent = stressTitle.contains(QStringLiteral("^6"))   ? 6
                             : stressTitle.contains(QStringLiteral("^3")) ? 3
                                                                          : 0;
        QVariantList sigmaT;
        for (const QVariantMap& curve : Items(plot, "curves"))
            if (curve.value(QStringLiteral("name")) == QStringLiteral("σt"))
                sigmaT = curve.value(QStringLiteral("points")).toList();
        const double table = TableText(In<QTableView>(w, "grdTable"), 0, 2).toDouble();
        if (sigmaT.isEmpty() ||
            std::fabs(sigmaT[0].toPointF().y() * std::pow(10.0, exponent) - table) > 1e-5 * std::fabs(table))
            failures << QStringLiteral("σt at r1 on the plot is not the table's");
        Close(w);
    });
    d.Choose("men61");
    QVERIFY(**seen);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// The marker's and the cursor's labels, by geometry: inside the plot area (the axes' labels stand
// outside it) and apart, with the cursor moved over the marker and the window at its smallest and
// large. The lines of the legend differ in colour for every reader.
void TestStressProfileWindow::plotLabelsKeepClear_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<int>("output");
    QTest::newRow("122 at the bore, the common internal-pressure case") << 122 << true << 3;
    QTest::newRow("121 at the bore, at the bottom") << 121 << true << 3;
    QTest::newRow("111 at the outer surface") << 111 << true << 0;
    QTest::newRow("126 u at the bore") << 126 << true << 1;
    QTest::newRow("132 at r") << 132 << false << 1;
}

void TestStressProfileWindow::plotLabelsKeepClear()
{
    QFETCH(int, code);
    QFETCH(bool, linked);
    QFETCH(int, output);
    StressWindowDriver d;
    FillStressCase(d, code, linked, linked ? QString() : QStringLiteral("45.1"), output);
    QStringList failures;
    const auto seen = OnModal(QStringLiteral("frm9"), [&](QWidget* w) {
        auto* view = In<QWidget>(w, "chartView");
        const auto check = [&](const QString& when) {
            QApplication::processEvents();
            if (PlotLabels(w).size() != 2)
                failures << when + QStringLiteral(": no marker and cursor labels");
            const QString problem = LabelOverlaps(w, when);
            if (!problem.isEmpty())
                failures << problem;
        };
        check(QStringLiteral("opened"));
        view->setFocus();
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_End, Qt::Key_Left}) {
            QTest::keyClick(view, key);
            check(QStringLiteral("after key %1").arg(key));
        }
        w->resize(w->minimumSize());
        QTest::keyClick(view, Qt::Key_Home);
        check(QStringLiteral("smallest"));
        w->resize(1600, 1000);
        check(QStringLiteral("large"));
        for (int ends = 1; ends < 3; ++ends) {
            auto* option = In<QRadioButton>(w, qPrintable(QStringLiteral("optEnds_%1").arg(ends)));
            if (option->isEnabled()) {
                QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
                check(QStringLiteral("assumption %1").arg(ends));
            }
        }
        failures << ColourProblems(w);
        Close(w);
    });
    d.Choose("men61");
    QVERIFY(**seen);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// Resizable, with a minimum that fits 1366×768 at 100 % and 1920×1080 at 150 % (1280×720 device
// independent pixels, less a title bar and a panel); at that minimum every heading of the table
// shows in full under every assumption, and the buttons are inside the window.
void TestStressProfileWindow::windowFitsSmallScreens_data()
{
    QTest::addColumn<bool>("fromThickness");
    QTest::newRow("from a stress case") << false;
    QTest::newRow("from a thickness result") << true;
}

void TestStressProfileWindow::windowFitsSmallScreens()
{
    QFETCH(bool, fromThickness);
    QStringList failures;
    const auto inspect = [&](QWidget* w) {
        if (w->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint) ||
            w->minimumSize() == w->maximumSize())
            failures << QStringLiteral("not resizable");
        const QSize smallest = w->minimumSize().expandedTo(w->minimumSizeHint());
        if (smallest.width() > 1280 - 16 || smallest.height() > 720 - 64)
            failures << QStringLiteral("minimum %1×%2").arg(smallest.width()).arg(smallest.height());
        w->resize(smallest);
        auto* table = In<QTableView>(w, "grdTable");
        for (int ends = 0; ends < 3; ++ends) {
            auto* option = In<QRadioButton>(w, qPrintable(QStringLiteral("optEnds_%1").arg(ends)));
            if (option->isEnabled())
                QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
            QApplication::processEvents();
            QHeaderView* header = table->horizontalHeader();
            for (int column = 0; column < header->count(); ++column)
                if (header->sectionSize(column) < header->sectionSizeHint(column))
                    failures
                        << QStringLiteral("heading %1 clipped: %2 < %3")
                               .arg(
                                   table->model()->headerData(column, Qt::Horizontal).toString().simplified())
                               .arg(header->sectionSize(column))
                               .arg(header->sectionSizeHint(column));
        }
        for (const char* button : {"cmdCsv", "cmdPlot", "cmdClose"}) {
            auto* control = In<QPushButton>(w, button);
            if (!w->rect().contains(QRect(control->mapTo(w, QPoint()), control->size())))
                failures << QLatin1String(button) + QStringLiteral(" outside the window");
        }
        const QSize before = w->size();
        w->resize(before + QSize(300, 200));
        if (w->size() == before)
            failures << QStringLiteral("does not grow");
        Close(w);
    };
    if (!fromThickness) {
        StressWindowDriver d;
        FillStressCase(d, 136, false, QStringLiteral("45.1"), 3);
        const auto seen = OnModal(QStringLiteral("frm9"), inspect);
        d.Choose("men61");
        QVERIFY(**seen);
    } else {
        ScriptedMessages messages;
        ThicknessWindow window;
        window.show();
        for (const auto& [name, text] : {std::pair{"txt1_0", "100"}, {"txt1_1", "10"}, {"txt1_2", "30"}})
            QTest::keyClicks(In<QLineEdit>(&window, name), QLatin1String(text));
        QTest::mouseClick(In<QPushButton>(&window, "cmd1"), Qt::LeftButton);
        const auto seen = OnModal(QStringLiteral("frm9"), inspect);
        OpenByMouse(&window);
        QTRY_VERIFY(**seen);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// The window keeps what it measured for the run (heading sizes, fonts, the module's warm-up) and
// each label its heights: a later opening, after the warm-up, lays out and draws exactly as the
// first did, and a label whose text changes is measured anew.
void TestStressProfileWindow::everyOpeningShowsTheSame()
{
    QStringList failures;
    QList<QVariantList> openings;
    const auto inspect = [&](QWidget* w) {
        QVariantList seen;
        seen << w->size() << w->minimumSizeHint();
        for (QWidget* child : w->findChildren<QWidget*>())
            if (!child->objectName().isEmpty() && child->isVisible())
                seen << child->objectName() << child->geometry();
        QHeaderView* header = In<QTableView>(w, "grdTable")->horizontalHeader();
        for (int column = 0; column < header->count(); ++column)
            seen << header->sectionSizeHint(column) << header->sectionSize(column);
        QVariantMap plot;
        QMetaObject::invokeMethod(In<QWidget>(w, "chartView"), "State", Q_RETURN_ARG(QVariantMap, plot));
        seen << plot;
        openings << seen;

        // The assumption's sentence changes with the choice; at every width its height is that
        // of a label that has only ever had the new text.
        auto* ends = In<QLabel>(w, "lblEnds");
        const QList<int> widths{ends->width(), ends->width() / 3, 120};
        for (int width : widths)
            ends->heightForWidth(width);
        QTest::mouseClick(In<QRadioButton>(w, "optEnds_1"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        QLabel fresh(ends->text());
        fresh.setFont(ends->font());
        fresh.setWordWrap(true);
        fresh.setContentsMargins(ends->contentsMargins());
        for (int width : widths)
            if (ends->heightForWidth(width) != fresh.heightForWidth(width))
                failures << QStringLiteral("lblEnds at %1: %2 high, a new label %3")
                                .arg(width)
                                .arg(ends->heightForWidth(width))
                                .arg(fresh.heightForWidth(width));
        Close(w);
    };
    StressWindowDriver d;
    FillStressCase(d, 136, false, QStringLiteral("45.1"), 3);
    for (int opening = 0; opening < 3; ++opening) {
        const auto seen = OnModal(QStringLiteral("frm9"), inspect);
        d.Choose("men61");
        QVERIFY(**seen);
        QTest::qWait(200); // the module's warm-up, when it had not run yet
    }
    QCOMPARE(openings.size(), 3);
    QCOMPARE(openings[1], openings[0]);
    QCOMPARE(openings[2], openings[0]);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestStressProfileWindow)
#include "tst_stress_profile_window.moc"
