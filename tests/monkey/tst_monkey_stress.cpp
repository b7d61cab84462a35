// SPDX-License-Identifier: GPL-3.0-or-later
// The stress window under thousands of random user actions. Besides what every calculator keeps
// (see monkey.h), the window must keep its settings and its "Ans" honest after every action.
#include "monkey/monkey.h"
#include "stress/stress_cases.h"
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
    auto* window = static_cast<StressWindow*>(dialog);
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

    // Which Step choices are offered follows Step 1 and Step 2; a chosen quantity is one that is
    // offered, and it is the case that CaseCode holds.
    const auto selected = [&option](const char* prefix, int count) {
        for (int i = 0; i < count; ++i)
            if (option(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i).toLatin1().constData())
                    ->isChecked())
                return i;
        return -1;
    };
    const auto offered = [&option](const char* prefix, int count) {
        QString flags;
        for (int i = 0; i < count; ++i)
            flags += option(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i).toLatin1().constData())
                             ->isEnabled()
                         ? QLatin1Char('1')
                         : QLatin1Char('0');
        return flags;
    };
    const int shape = selected("opt1", 2), loading = selected("opt2", 3), quantity = selected("opt3", 6);
    const QString step2 = shape == 1 ? QStringLiteral("010") : QStringLiteral("111");
    const QString step3 = shape == 1     ? QStringLiteral("011100")
                          : loading == 2 ? QStringLiteral("110011")
                                         : QStringLiteral("110111");
    if (offered("opt2", 3) != step2 || offered("opt3", 6) != step3)
        return QStringLiteral("availability: Step 2 offers %1, Step 3 offers %2 (shape %3, loading %4)")
            .arg(offered("opt2", 3), offered("opt3", 6))
            .arg(shape)
            .arg(loading);
    if (quantity >= 0) {
        if (step3[quantity] != QLatin1Char('1'))
            return QStringLiteral("availability: the chosen opt3_%1 is not offered").arg(quantity);
        const int chosen = (shape + 1) * 100 + (loading + 1) * 10 + quantity + 1;
        if (code != static_cast<float>(chosen))
            return QStringLiteral("case code: CaseCode %1 with the choices of %2").arg(code).arg(chosen);
    }

    // The rows the case opens; every row stays closed until a quantity is chosen.
    QString rows = QStringLiteral("0000000");
    if (quantity >= 0) {
        const StressCase& steps = CaseOf(static_cast<int>(code));
        const bool modulus = steps.readsModulus;
        const QChar on = QLatin1Char('1'), off = QLatin1Char('0');
        if (steps.thin)
            rows = QStringLiteral("0111000");
        else
            rows = QString(steps.readsExternal ? on : off) + (steps.readsInternal ? on : off) +
                   QStringLiteral("111") + (modulus ? on : off) + (modulus ? on : off);
    }
    for (int row = 0; row < 7; ++row) {
        const bool opened = rows[row] == QLatin1Char('1');
        const bool boxOpen = opened && (row != 4 || !linked);
        if (label(row)->isEnabled() != opened || box(row)->isEnabled() != boxOpen)
            return QStringLiteral("row look: row %1 is %2 (label %3, box %4) in case %5")
                .arg(row)
                .arg(opened ? QStringLiteral("needed") : QStringLiteral("not needed"),
                     label(row)->isEnabled() ? QStringLiteral("open") : QStringLiteral("closed"),
                     box(row)->isEnabled() ? QStringLiteral("open") : QStringLiteral("closed"))
                .arg(code);
    }
    const bool diameterLinked = item("men32")->isChecked();
    const bool unitLinked = item("men33")->isChecked();
    const bool checkEnabled[3] = {box(2)->isEnabled(), box(3)->isEnabled() && !diameterLinked,
                                  box(4)->isEnabled() && !diameterLinked};
    for (int n = 1; n <= 3; ++n)
        if (check(n)->isEnabled() != checkEnabled[n - 1])
            return QStringLiteral("diameter check: chk4_%1 is %2")
                .arg(n)
                .arg(check(n)->isEnabled() ? QStringLiteral("clickable") : QStringLiteral("not clickable"));
    const QList<QPair<const char*, int>> unitRows = {{"opt4_1", 0}, {"opt4_2", 1}, {"opt4_3", 5}};
    for (const auto& [units, row] : unitRows)
        for (int k = 0; k < 4; ++k)
            if (option(QStringLiteral("%1_%2").arg(QLatin1String(units)).arg(k).toLatin1().constData())
                    ->isEnabled() != (box(row)->isEnabled() && !unitLinked))
                return QStringLiteral("unit buttons: %1_%2 does not follow its row and men33")
                    .arg(QLatin1String(units))
                    .arg(k);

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

MonkeyTarget StressTarget()
{
    MonkeyTarget target;
    target.create = [] { return std::make_unique<StressWindow>(); };
    target.inputBoxPrefix = QStringLiteral("txt4_");
    target.menuItems = {{QStringLiteral("men20"), 2}, {QStringLiteral("men31"), 6},
                        {QStringLiteral("men32"), 4}, {QStringLiteral("men33"), 4},
                        {QStringLiteral("men41"), 1}, {QStringLiteral("men42"), 1}};
    target.closingItem = QStringLiteral("men10");
    target.groupsAllowedEmpty = {QStringLiteral("opt3_0")}; // Step 3 is empty until chosen
    target.invariants = StressInvariants;
    target.resultShown = [](QDialog* window) {
        return window->findChild<QLineEdit*>(QStringLiteral("txta1"))->isVisible();
    };
    return target;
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
        Monkey monkey(StressTarget());
        const QString failure = monkey.Run(seed, count);
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }
};

QTEST_MAIN(MonkeyStress)
#include "tst_monkey_stress.moc"
