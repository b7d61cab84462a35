// The stress window under thousands of random user actions. Besides what every calculator keeps
// (see monkey.h), the window must keep its settings and its "Ans" honest after every action.
#include "monkey/monkey.h"
#include "stress/stress_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <clocale>
#include <cmath>
#include <locale.h>

namespace {

// Whether a text is a number, worked out apart from the window's own conversion: an optional
// sign, digits with at most one point, an optional exponent, blanks around, and a value that
// fits double precision.
bool IsNumberText(const QString& text)
{
    static const QRegularExpression grammar(
        QStringLiteral("^[ \\t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t]*$"));
    if (!grammar.match(text).hasMatch())
        return false;
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return std::isfinite(strtod_l(text.toLatin1().constData(), nullptr, c));
}

QString StressInvariants(QDialog* dialog)
{
    auto* window = static_cast<frm2*>(dialog);
    const auto item = [window](const char* name) { return window->findChild<QAction*>(QLatin1String(name)); };
    const auto option = [window](const char* name) {
        return window->findChild<QRadioButton*>(QLatin1String(name));
    };
    const auto box = [window](int row) {
        return window->findChild<QLineEdit*>(QStringLiteral("txt4_%1").arg(row));
    };
    const auto label = [window](int row) {
        return window->findChild<QLabel*>(QStringLiteral("lbl4_%1").arg(row));
    };
    const auto check = [window](int n) {
        return window->findChild<QCheckBox*>(QStringLiteral("chk4_%1").arg(n));
    };

    const float code = window->caseCode();
    static const QList<float> codes = {0,   111, 112, 114, 115, 116, 121, 122, 124,
                                       125, 126, 131, 132, 135, 136, 222, 223, 224};
    if (!codes.contains(code))
        return QStringLiteral("case code: CaseCode is %1").arg(code);

    const QString flag = window->positionLinkFlag();
    const bool linked = flag == QLatin1String("y");
    if (item("men31")->isChecked() != linked)
        return QStringLiteral("position link: men31 is %1 while PositionLinkFlag is \"%2\"")
            .arg(item("men31")->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"), flag);
    if (option("opt1_1")->isChecked() && !linked)
        return QStringLiteral("position link: thin cylinder with PositionLinkFlag \"%1\"").arg(flag);
    if (option("opt2_2")->isChecked() && linked)
        return QStringLiteral("position link: both pressures with the position linked");

    // "Ans" takes a calculation exactly while every box holds nothing or a number (no case, no check).
    QString failing;
    for (int row = 0; row < 7 && failing.isEmpty() && code != 0; ++row)
        if (!box(row)->text().isEmpty() && !IsNumberText(box(row)->text()))
            failing = QStringLiteral("row %1 holds \"%2\"").arg(row).arg(box(row)->text());
    const bool ans = window->findChild<QPushButton*>(QStringLiteral("cmd1"))->isEnabled();
    if (ans != failing.isEmpty())
        return ans ? QStringLiteral("Ans: enabled although %1").arg(failing)
                   : QStringLiteral("Ans: disabled although every box holds nothing or a number");

    // Rows: the box colour fits its state, an open box has an open label, the box is announced by
    // its row's caption, and rows 2 to 4 speak of what their check box says.
    const QColor open = QApplication::palette().color(QPalette::Active, QPalette::Base);
    const QColor closed = QApplication::palette().color(QPalette::Active, QPalette::Button);
    for (int row = 0; row < 7; ++row) {
        QLineEdit* input = box(row);
        if (input->palette().color(QPalette::Base) != (input->isEnabled() ? open : closed))
            return QStringLiteral("row look: txt4_%1 has the colour of the other state").arg(row);
        if (input->isEnabled() && !label(row)->isEnabled())
            return QStringLiteral("row look: txt4_%1 is open under a closed label").arg(row);
        if (input->accessibleName() != label(row)->text())
            return QStringLiteral("row name: txt4_%1 is announced as \"%2\" under \"%3\"")
                .arg(row)
                .arg(input->accessibleName(), label(row)->text());
    }
    static const char16_t* const wording[3][2] = {
        {u"外半径(r2)", u"外直径(d2)"}, {u"内半径(r1)", u"内直径(d1)"}, {u"計算位置(r)", u"計算位置(d)"}};
    for (int n = 1; n <= 3; ++n) {
        const QString expected = QString::fromUtf16(wording[n - 1][check(n)->isChecked() ? 1 : 0]);
        if (label(n + 1)->text() != expected)
            return QStringLiteral("row caption: lbl4_%1 reads \"%2\" with chk4_%3 %4")
                .arg(n + 1)
                .arg(label(n + 1)->text())
                .arg(n)
                .arg(check(n)->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"));
    }
    if (item("men32")->isChecked()) {
        for (int n = 2; n <= 3; ++n) {
            if (check(n)->isEnabled())
                return QStringLiteral("diameter link: chk4_%1 can be clicked while men32 is checked").arg(n);
            if (check(n)->isChecked() != check(1)->isChecked())
                return QStringLiteral("diameter link: chk4_%1 differs from chk4_1 while men32 is checked")
                    .arg(n);
        }
    }
    if (item("men33")->isChecked())
        for (const char* units : {"opt4_1", "opt4_2", "opt4_3"})
            for (int k = 0; k < 4; ++k)
                if (option(QStringLiteral("%1_%2").arg(QLatin1String(units)).arg(k).toLatin1().constData())
                        ->isEnabled())
                    return QStringLiteral("unit link: %1_%2 can be clicked while men33 is checked")
                        .arg(QLatin1String(units))
                        .arg(k);

    // The result frame shows one whole result or nothing: a value with its symbol, unit and
    // formula heading; the note, the bar and the "*" only with a value. (The value's box takes
    // keys like any text box, so what it holds may be the user's.)
    const auto shown = [window](const char* name) {
        return window->findChild<QWidget*>(QLatin1String(name))->isVisible();
    };
    const bool anything = shown("txta1") || shown("lbla1") || shown("lbla2") || shown("lbla3") ||
                          shown("lbla4") || shown("lbla5") || shown("lbla6") || shown("lbla7") ||
                          shown("lbla8") || shown("lia1");
    if (anything) {
        const bool whole = shown("txta1") && shown("lbla1") && shown("lbla2") && shown("lbla3");
        if (!whole)
            return QStringLiteral("result frame: part of a result on show");
        if (shown("lbla7") && !shown("lia1"))
            return QStringLiteral("result frame: the \"*\" without its fractions");
        if (shown("lia1") != (shown("lbla5") && shown("lbla6")))
            return QStringLiteral("result frame: a fraction bar without its fraction");
    }
    return {};
}

MonkeyWindowSpec StressSpec()
{
    MonkeyWindowSpec spec;
    spec.create = [] { return std::make_unique<frm2>(); };
    spec.inputBoxPrefix = QStringLiteral("txt4_");
    spec.menuItems = {{QStringLiteral("men20"), 2}, {QStringLiteral("men31"), 6},
                      {QStringLiteral("men32"), 4}, {QStringLiteral("men33"), 4},
                      {QStringLiteral("men41"), 1}, {QStringLiteral("men42"), 1}};
    spec.closingItem = QStringLiteral("men10");
    spec.groupsAllowedEmpty = {QStringLiteral("opt3_0")}; // Step 3 is empty until chosen
    spec.invariants = StressInvariants;
    spec.resultShown = [](QDialog* window) {
        return window->findChild<QLineEdit*>(QStringLiteral("txta1"))->isVisible();
    };
    return spec;
}

} // namespace

class MonkeyStress : public QObject {
    Q_OBJECT
private slots:
    void randomActions()
    {
        const quint64 seed = MonkeySeed(1);
        const int count = MonkeyActionCount(3000);
        qInfo("stress window: %d actions from seed %llu", count, static_cast<unsigned long long>(seed));
        Monkey monkey(StressSpec());
        const QString failure = monkey.Run(seed, count);
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }
};

QTEST_MAIN(MonkeyStress)
#include "tst_monkey_stress.moc"
