// SPDX-License-Identifier: GPL-3.0-or-later
// The real message boxes behind the seam, each closed from inside its own event loop: titles,
// icons, buttons, Yes as default, "\r" shown as a line break; and the error report's title.
// With Qt's Japanese catalogue installed as at start, Qt's own words are Japanese while the
// catalogue's titles and texts stay as they are.
#include "common/messages.h"
#include "shell/qt_translations.h"
#include "support/scripted_messages.h"

#include <QAbstractButton>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

struct SeenBox {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QStringList buttons;
    QMap<QString, QString> buttonTexts; // "Yes", "No", "Ok" -> the text shown on the button
    QString defaultButton;
};

enum class Close { Enter, PressNo, PressOk };

// Once the box is open, remembers what it shows and closes it as a user would.
void CloseNextBox(SeenBox* seen, Close how)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        seen->text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            const QString name = box->standardButton(button) == QMessageBox::Yes  ? "Yes"
                                 : box->standardButton(button) == QMessageBox::No ? "No"
                                 : box->standardButton(button) == QMessageBox::Ok ? "Ok"
                                                                                  : "other";
            seen->buttons.append(name);
            seen->buttonTexts.insert(name, button->text());
        }
        seen->buttons.sort();
        if (QPushButton* def = box->defaultButton())
            seen->defaultButton = box->standardButton(def) == QMessageBox::Yes ? "Yes" : def->text();
        switch (how) {
        case Close::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Close::PressNo:
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            break;
        case Close::PressOk:
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            break;
        }
    });
    poll->start();
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void realBoxes_data()
    {
        QTest::addColumn<int>("kind"); // 0 error report, 1 operation, 2 notice, 3 question
        QTest::addColumn<int>("close");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("answer");
        const QStringList ok{"Ok"};
        const QStringList yesNo{"No", "Yes"};
        QTest::newRow("error report")
            << 0 << int(Close::Enter) << "Error: 13" << int(QMessageBox::Warning) << ok << kAnswerOk;
        QTest::newRow("operation, exclamation")
            << 1 << int(Close::PressOk) << "Operation:" << int(QMessageBox::Warning) << ok << kAnswerOk;
        QTest::newRow("notice") << 2 << int(Close::Enter) << QStringLiteral("お知らせ:")
                                << int(QMessageBox::Information) << ok << kAnswerOk;
        QTest::newRow("question, Enter takes Yes") << 3 << int(Close::Enter) << QStringLiteral("確認:")
                                                   << int(QMessageBox::NoIcon) << yesNo << kAnswerYes;
        QTest::newRow("question, No") << 3 << int(Close::PressNo) << QStringLiteral("確認:")
                                      << int(QMessageBox::NoIcon) << yesNo << kAnswerNo;
    }

    void realBoxes()
    {
        QFETCH(int, kind);
        QFETCH(int, close);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(int, answer);
        const QString prompt = QStringLiteral("一行目です。\r二行目です。");
        SeenBox seen;
        CloseNextBox(&seen, static_cast<Close>(close));
        int answered = kAnswerOk;
        switch (kind) {
        case 0:
            WindowDialogue(nullptr).Tell(ErrorMessage(prompt.toStdString(), ErrorNumber::NotANumber));
            break;
        case 1:
            WindowDialogue(nullptr).Tell(OperationMessage(prompt.toStdString(), MessageIcon::Exclamation));
            break;
        case 2:
            WindowDialogue(nullptr).Tell(Notice(prompt.toStdString()));
            break;
        case 3:
            answered = WindowDialogue(nullptr).Ask(Question(prompt.toStdString()));
            break;
        }
        QCOMPARE(seen.title, title);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.text, QStringLiteral("一行目です。\n二行目です。"));
        QCOMPARE(seen.buttons, buttons);
        if (buttons.contains("Yes"))
            QCOMPARE(seen.defaultButton, QStringLiteral("Yes"));
        QCOMPARE(answered, answer);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Qt's words come from the catalogue that start-up installs; the box's own title and text,
    // the default button and the answer codes stay as designed.
    void qtWordsInJapanese_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("close");
        QTest::addColumn<QStringList>("buttonTexts"); // Yes, then No
        QTest::addColumn<int>("answer");
        const QStringList japanese{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")};
        const QStringList english{QStringLiteral("&Yes"), QStringLiteral("&No")};
        QTest::newRow("catalogue, Enter takes Yes") << true << int(Close::Enter) << japanese << kAnswerYes;
        QTest::newRow("catalogue, No") << true << int(Close::PressNo) << japanese << kAnswerNo;
        QTest::newRow("no catalogue, Enter takes Yes") << false << int(Close::Enter) << english << kAnswerYes;
        QTest::newRow("no catalogue, No") << false << int(Close::PressNo) << english << kAnswerNo;
    }

    void qtWordsInJapanese()
    {
        QFETCH(bool, installed);
        QFETCH(int, close);
        QFETCH(QStringList, buttonTexts);
        QFETCH(int, answer);
        QTemporaryDir empty;
        QTranslator* translator = installed ? InstallQtTranslations() : InstallQtTranslations(empty.path());
        if (installed)
            QVERIFY2(translator,
                     qPrintable("no qtbase_ja in " + QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                " (qt6-translations-l10n; scripts/setup.sh installs it)"));
        else
            QVERIFY(!translator); // and nothing else happens: no message, English words
        const auto uninstall = qScopeGuard([translator] { delete translator; });

        SeenBox seen;
        CloseNextBox(&seen, static_cast<Close>(close));
        const int answered = WindowDialogue(nullptr).Ask(Question("一行目です。\r二行目です。"));
        QCOMPARE(seen.title, QStringLiteral("確認:"));
        QCOMPARE(seen.text, QStringLiteral("一行目です。\n二行目です。"));
        QCOMPARE(seen.buttons, (QStringList{"No", "Yes"}));
        QCOMPARE(seen.buttonTexts.value("Yes"), buttonTexts.value(0));
        QCOMPARE(seen.buttonTexts.value("No"), buttonTexts.value(1));
        QCOMPARE(seen.defaultButton, QStringLiteral("Yes"));
        QCOMPARE(answered, answer);

        // A text box's context menu speaks the same language.
        QLineEdit box;
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList items;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text().section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(items.first(), installed ? QStringLiteral("元に戻す(&U)") : QStringLiteral("&Undo"));
        QCOMPARE(items.last(), installed ? QStringLiteral("すべてを選択") : QStringLiteral("Select All"));
    }

    void errorTitle_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("title");
        QTest::newRow("5") << int(ErrorNumber::InvalidOperation) << "Error: 5";
        QTest::newRow("6") << int(ErrorNumber::Overflow) << "Error: 6";
        QTest::newRow("11") << int(ErrorNumber::DivisionByZero) << "Error: 11";
        QTest::newRow("13") << int(ErrorNumber::NotANumber) << "Error: 13";
    }

    void errorTitle()
    {
        QFETCH(int, number);
        QFETCH(QString, title);
        ScriptedMessages messages;
        WindowDialogue(nullptr).Tell(
            ErrorMessage("不条理な操作により処理が中断されました。", ErrorNumber(number)));
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown().first(),
                 (ShownMessage{title, MessageIcon::Exclamation,
                               QStringLiteral("不条理な操作により処理が中断されました。")}));
    }

    // The seam answers in place of the user while installed, and gives the real boxes back.
    void scriptedAnswers()
    {
        {
            ScriptedMessages messages;
            messages.QueueAnswer(kAnswerNo);
            QCOMPARE(WindowDialogue(nullptr).Ask(Question("q1")), kAnswerNo);
            QCOMPARE(WindowDialogue(nullptr).Ask(Question("q2")), kAnswerYes);
            QCOMPARE(messages.Shown().size(), 2);
            QVERIFY(!QApplication::activeModalWidget());
        }
        SeenBox seen;
        CloseNextBox(&seen, Close::PressNo);
        QCOMPARE(WindowDialogue(nullptr).Ask(Question("q3")), kAnswerNo);
        QCOMPARE(seen.text, QStringLiteral("q3"));
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
