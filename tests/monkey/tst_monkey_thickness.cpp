// SPDX-License-Identifier: GPL-3.0-or-later
// The plate thickness window under thousands of random user actions. Besides what every
// calculator keeps (see monkey.h), the window must keep its modes and its result frame whole.
#include "monkey/monkey.h"
#include "thickness/thickness_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

QString ThicknessInvariants(QDialog* window)
{
    const auto option = [window](const char* name) {
        return window->findChild<QRadioButton*>(QLatin1String(name));
    };
    const auto box = [window](const QString& name) { return window->findChild<QLineEdit*>(name); };

    if (!window->findChild<QPushButton*>(QStringLiteral("cmd1"))->isEnabled())
        return QStringLiteral("Ans: disabled, although nothing checks the boxes while typing");

    // The mode decides which boxes take input; the σa kind opens the efficiency boxes.
    const bool thick = option("opt1_0")->isChecked();
    const bool allowable = option("opt7_3")->isChecked();
    const QColor open = QApplication::palette().color(QPalette::Active, QPalette::Base);
    const QColor closed = QApplication::palette().color(QPalette::Active, QPalette::Button);
    for (int i = 0; i < 8; ++i) {
        QLineEdit* input = box(QStringLiteral("txt1_%1").arg(i));
        const bool expected = i <= 2 ? thick : i <= 5 ? !thick : !thick && allowable;
        if (input->isEnabled() != expected)
            return QStringLiteral("mode: txt1_%1 is %2 in %3 mode")
                .arg(i)
                .arg(input->isEnabled() ? QStringLiteral("open") : QStringLiteral("closed"),
                     thick ? QStringLiteral("thick") : QStringLiteral("thin"));
        if (input->palette().color(QPalette::Base) != (input->isEnabled() ? open : closed))
            return QStringLiteral("box look: txt1_%1 has the colour of the other state").arg(i);
    }

    const bool diameter = window->findChild<QCheckBox*>(QStringLiteral("chk1"))->isChecked();
    const QString outer = diameter ? QStringLiteral("外直径(d2)") : QStringLiteral("外半径(r2)");
    const QString inner = diameter ? QStringLiteral("内直径(d1)") : QStringLiteral("内半径(r1)");
    if (option("opt2_0")->text() != outer || option("opt2_1")->text() != inner)
        return QStringLiteral("size caption: opt2 reads \"%1\", \"%2\" with chk1 %3")
            .arg(option("opt2_0")->text(), option("opt2_1")->text(),
                 diameter ? QStringLiteral("checked") : QStringLiteral("unchecked"));

    // The result frame shows all three results or none, and a verdict only with them. (The
    // result boxes take keys like any text box, so what they hold may be the user's.)
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        shown += box(QStringLiteral("txt2_%1").arg(i))->isVisible() ? 1 : 0;
    if (shown != 0 && shown != 3)
        return QStringLiteral("result frame: %1 of the three results shown").arg(shown);
    if (shown == 0 && window->findChild<QLabel*>(QStringLiteral("lbla2"))->isVisible())
        return QStringLiteral("result frame: a verdict without results");
    return {};
}

MonkeyTarget ThicknessTarget()
{
    MonkeyTarget target;
    target.create = [] { return std::make_unique<ThicknessWindow>(); };
    target.inputBoxPrefix = QStringLiteral("txt1_");
    target.menuItems = {{QStringLiteral("men20"), 2}, {QStringLiteral("men31"), 2}};
    target.closingItem = QStringLiteral("men10");
    target.invariants = ThicknessInvariants;
    target.resultShown = [](QDialog* window) {
        return window->findChild<QLineEdit*>(QStringLiteral("txt2_0"))->isVisible();
    };
    return target;
}

} // namespace

class MonkeyThickness : public QObject {
    Q_OBJECT
private slots:
    void randomActions()
    {
        const quint64 seed = MonkeySeed(1);
        const int count = MonkeyActionCount(3000);
        qInfo("thickness window: %d actions from seed %llu", count, static_cast<unsigned long long>(seed));
        Monkey monkey(ThicknessTarget());
        const QString failure = monkey.Run(seed, count);
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }
};

QTEST_MAIN(MonkeyThickness)
#include "tst_monkey_thickness.moc"
