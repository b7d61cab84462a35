// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher as a user meets it: its look, the enlargement toggle, the calculators it opens
// and that it takes no input while one of its modal windows is open.
#include "common/version.h"
#include "modal_helper.h"

#include "shell/about_window.h"
#include "shell/launcher_window.h"
#include "shell/module1.h"
#include "shell/version_window.h"
#include "stress/stress_window.h"
#include "thickness/thickness_window.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

enum class Target { Surface, Cmd1, Cmd2, Label1, Image1, MenuBar };

const QSize kNormalClient(143, 92);    // 2145 x 1380 twips
const QSize kEnlargedClient(474, 556); // 7110 x 8340 twips

} // namespace
Q_DECLARE_METATYPE(Target)

class TestLauncher : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LauncherWindow> launcher;

    // Where a press lands, in the launcher window's coordinates.
    QPoint PointOn(Target target) const
    {
        switch (target) {
        case Target::Surface: // between the two buttons
            return launcher->ClientArea()->mapTo(launcher.get(), QPoint(70, 48));
        case Target::Cmd1:
            return launcher->cmd1->mapTo(launcher.get(), launcher->cmd1->rect().center());
        case Target::Cmd2:
            return launcher->cmd2->mapTo(launcher.get(), launcher->cmd2->rect().center());
        case Target::Label1:
            return launcher->Label1->mapTo(launcher.get(), launcher->Label1->rect().center());
        case Target::Image1:
            return launcher->Image1->mapTo(launcher.get(), QPoint(200, 200));
        case Target::MenuBar:
            return launcher->menuBar->mapTo(launcher.get(), QPoint(launcher->menuBar->width() - 5, 5));
        }
        return {};
    }

    // A press through the window system, as the desktop delivers it: to the control under the
    // pointer, and not at all while a modal window blocks the launcher.
    void Press(Target target, Qt::MouseButton button, Qt::KeyboardModifiers keys)
    {
        QTest::mouseClick(launcher->windowHandle(), button, keys, PointOn(target));
    }

    void CheckSize(bool enlarged)
    {
        QCOMPARE(LauncherEnlarged, enlarged);
        QCOMPARE(launcher->OuterWidth(), enlarged ? 7300 : 2335);
        QCOMPARE(launcher->OuterHeight(), enlarged ? 9000 : 2040);
        QCOMPARE(launcher->ClientArea()->size(), enlarged ? kEnlargedClient : kNormalClient);
        QCOMPARE(launcher->height(), launcher->menuBar->height() + launcher->ClientArea()->height());
    }

private slots:
    void init()
    {
        LauncherEnlarged = true; // whatever a previous run left: Load clears it
        launcher = std::make_unique<LauncherWindow>();
        launcher->show();
        QVERIFY(QTest::qWaitForWindowActive(launcher.get()));
    }

    void cleanup()
    {
        launcher.reset();
        QCOMPARE(VisibleTopLevels(), 0);
    }

    void opensNormalWithCmd1Focused()
    {
        QCOMPARE(launcher->windowTitle(), QStringLiteral(" Tesvali v") + QLatin1String(kVersion));
        CheckSize(false);
        QVERIFY(launcher->cmd1->isDefault());
        QCOMPARE(QApplication::focusWidget(), launcher->cmd1);
        QCOMPARE(launcher->cmd1->text(), QStringLiteral("応力値を求める"));
        QCOMPARE(launcher->cmd2->text(), QStringLiteral("板の厚さを求める"));
        QCOMPARE(launcher->Label1->text(), QStringLiteral("You must be kindding!!!"));
        QCOMPARE(launcher->men11->text(), QStringLiteral("終了(&X)"));
        QVERIFY(!launcher->men11->menu()); // a command of its own, no submenu
        QCOMPARE(launcher->man20->title(), QStringLiteral("ヘルプ(&H)"));
        QCOMPARE(launcher->man20->actions(), (QList<QAction*>{launcher->men21, launcher->men22}));
        QCOMPARE(launcher->men21->text(), QStringLiteral("このプログラムについて(&P)"));
        QCOMPARE(launcher->men22->text(), QStringLiteral("バージョン情報(&V)"));
        QCOMPARE(launcher->palette().color(QPalette::Window), launcher->palette().color(QPalette::Light));
        QVERIFY(launcher->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!launcher->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!launcher->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(launcher->minimumSize(), launcher->maximumSize()); // fixed border
        QVERIFY(!launcher->windowIcon().isNull());
    }

    // The images come from the resource file of the windows library.
    void picturesLoadAtTheirNaturalSize()
    {
        QCOMPARE(QImage(QStringLiteral(":/tesvali/cross_section.svg")).size(), QSize(464, 412));
        QCOMPARE(QImage(QStringLiteral(":/tesvali/icon.svg")).size(), QSize(32, 32));
        QCOMPARE(QImage(QStringLiteral(":/tesvali/icon32.png")).size(), QSize(32, 32));
        QCOMPARE(launcher->Image1->size(), QSize(464, 412));
        // The picture is drawn when the enlarged window first shows it.
        Press(Target::Surface, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
        const QImage shown = launcher->Image1->pixmap().toImage();
        QCOMPARE(shown.size() / shown.devicePixelRatio(), QSize(464, 412));
        // Not a blank picture: the wall is drawn in grey on white.
        QVERIFY(shown.pixelColor(shown.width() / 2, shown.height() / 2) != shown.pixelColor(2, 2));
    }

    void enlargementToggle_data()
    {
        QTest::addColumn<bool>("enlargedBefore");
        QTest::addColumn<Target>("target");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        QTest::addColumn<bool>("enlargedAfter");
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
        const auto S = Target::Surface;
        QTest::newRow("right Shift+Ctrl enlarges") << false << S << Qt::RightButton << shiftCtrl << true;
        QTest::newRow("right Shift+Ctrl shrinks") << true << S << Qt::RightButton << shiftCtrl << false;
        QTest::newRow("right Shift+Ctrl+Alt normal")
            << false << S << Qt::RightButton << (shiftCtrl | Qt::AltModifier) << false;
        QTest::newRow("right Shift+Ctrl+Alt enlarged")
            << true << S << Qt::RightButton << (shiftCtrl | Qt::AltModifier) << true;
        QTest::newRow("right Shift alone")
            << false << S << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("right Ctrl alone")
            << false << S << Qt::RightButton << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("right plain enlarged") << true << S << Qt::RightButton << none << true;
        QTest::newRow("left shrinks") << true << S << Qt::LeftButton << none << false;
        QTest::newRow("left Shift+Ctrl shrinks") << true << S << Qt::LeftButton << shiftCtrl << false;
        QTest::newRow("middle shrinks") << true << S << Qt::MiddleButton << none << false;
        QTest::newRow("left normal") << false << S << Qt::LeftButton << none << false;
        QTest::newRow("middle normal") << false << S << Qt::MiddleButton << none << false;
        QTest::newRow("right Shift+Ctrl on cmd1")
            << false << Target::Cmd1 << Qt::RightButton << shiftCtrl << false;
        QTest::newRow("right Shift+Ctrl on cmd2")
            << false << Target::Cmd2 << Qt::RightButton << shiftCtrl << false;
        QTest::newRow("middle on cmd1 enlarged") << true << Target::Cmd1 << Qt::MiddleButton << none << true;
        QTest::newRow("right Shift+Ctrl on Label1")
            << true << Target::Label1 << Qt::RightButton << shiftCtrl << true;
        QTest::newRow("left on Label1") << true << Target::Label1 << Qt::LeftButton << none << true;
        QTest::newRow("right Shift+Ctrl on Image1")
            << true << Target::Image1 << Qt::RightButton << shiftCtrl << true;
        QTest::newRow("left on Image1") << true << Target::Image1 << Qt::LeftButton << none << true;
        QTest::newRow("right Shift+Ctrl on menu bar")
            << true << Target::MenuBar << Qt::RightButton << shiftCtrl << true;
    }

    void enlargementToggle()
    {
        QFETCH(bool, enlargedBefore);
        QFETCH(Target, target);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, keys);
        QFETCH(bool, enlargedAfter);
        if (enlargedBefore)
            Press(Target::Surface, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
        CheckSize(enlargedBefore);
        Press(target, button, keys);
        CheckSize(enlargedAfter);
        QCOMPARE(VisibleTopLevels(), 1); // no press opened a window
    }

    void enterOpensTheStressWindow()
    {
        QString opened;
        WhenModalOpens([&](QWidget* modal) {
            opened = modal->objectName();
            modal->close();
        });
        QTest::keyClick(launcher->windowHandle(), Qt::Key_Return);
        QCOMPARE(opened, QStringLiteral("frm2"));
    }

    // Every press makes a new window; the one closed before is gone, with whatever was done in it.
    void eachPressOpensAFreshCalculator()
    {
        struct Opening {
            QPushButton* button;
            QString expected;
        };
        const QList<Opening> presses{{launcher->cmd1, "frm2"},
                                     {launcher->cmd1, "frm2"},
                                     {launcher->cmd2, "frm5"},
                                     {launcher->cmd1, "frm2"},
                                     {launcher->cmd2, "frm5"}};
        QList<QPointer<QWidget>> earlier;
        for (const Opening& press : presses) {
            QString opened;
            bool marked = true;
            WhenModalOpens([&](QWidget* modal) {
                opened = modal->objectName();
                marked = modal->property("usedBefore").toBool();
                modal->setProperty("usedBefore", true);
                earlier.append(modal);
                QCOMPARE(modal->parentWidget(), launcher.get());
                // Closed with its own 終了(&X) when it has one.
                if (auto* men10 = modal->findChild<QAction*>(QStringLiteral("men10")))
                    men10->trigger();
                else
                    modal->close();
            });
            QTest::mouseClick(press.button, Qt::LeftButton);
            QCOMPARE(opened, press.expected);
            QVERIFY(!marked);
            QVERIFY(earlier.last().isNull()); // released when closed
            QCOMPARE(VisibleTopLevels(), 1);
        }
    }

    // While a calculator is open, presses on the launcher do nothing; even activated behind it,
    // the launcher's keys and access keys do nothing.
    void noInputWhileAWindowIsModal()
    {
        Press(Target::Surface, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
        CheckSize(true);
        bool checked = false;
        WhenModalOpens([&](QWidget* modal) {
            QWindow* window = launcher->windowHandle();
            QTest::mouseClick(window, Qt::LeftButton, {}, PointOn(Target::Surface));
            QTest::mouseClick(window, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                              PointOn(Target::Surface));
            QTest::mouseClick(window, Qt::LeftButton, {}, PointOn(Target::Cmd2));
            QTest::mouseClick(window, Qt::LeftButton, {},
                              launcher->menuBar->actionGeometry(launcher->men11).center());
            launcher->activateWindow();
            QCoreApplication::processEvents();
            QTest::keyClick(window, Qt::Key_Return);
            QTest::keyClick(window, Qt::Key_H, Qt::AltModifier);
            QTest::keyClick(window, Qt::Key_V);
            QCoreApplication::processEvents();
            CheckSize(true);
            QCOMPARE(QApplication::activeModalWidget(), modal);
            QVERIFY(!QApplication::activePopupWidget());
            QVERIFY(!launcher->findChild<ThicknessWindow*>());
            QCOMPARE(VisibleTopLevels(), 2);
            checked = true;
        });
        QTest::mouseClick(launcher->cmd1, Qt::LeftButton);
        QVERIFY(checked);
        // Input again once it is closed.
        Press(Target::Surface, Qt::LeftButton, {});
        CheckSize(false);
    }

    // Alt+H opens the help menu, V in it the version window; the help menu holds P for about.
    void accessKeysOpenTheInformationWindows()
    {
        QString opened;
        WhenModalOpens([&](QWidget* modal) {
            opened = modal->objectName();
            modal->close();
        });
        QTest::keyClick(launcher->windowHandle(), Qt::Key_H, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), launcher->man20);
        QTest::keyClick(launcher->man20, Qt::Key_V);
        QTRY_COMPARE(opened, QStringLiteral("frm8"));
        QCOMPARE(VisibleTopLevels(), 1);
    }

    // The about text may be edited; closing keeps nothing and the next opening shows the design.
    void aboutWindowReopensWithItsDesignedText()
    {
        for (int opening = 0; opening < 2; ++opening) {
            QString shown;
            bool hadFocus = false;
            WhenModalOpens([&](QWidget* modal) {
                auto* window = qobject_cast<AboutWindow*>(modal);
                QVERIFY(window);
                shown = window->Text1->toPlainText();
                hadFocus = window->Text1->hasFocus();
                QTest::keyClicks(window->Text1, "edited ");
                QVERIFY(window->Text1->toPlainText() != shown);
                window->close();
            });
            launcher->men21->trigger();
            QCOMPARE(
                shown,
                QString(AboutWindow::DesignedText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            QVERIFY(hadFocus);
        }
    }

    void menuExitEndsTheRun()
    {
        QTimer::singleShot(0, launcher->men11, &QAction::trigger);
        // If the command did not end the loop, this ends it with a code the test refuses.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(30000);
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
