// SPDX-License-Identifier: GPL-3.0-or-later
// The real modal path: QtSessionPort shows the dialogs and the error message with exec(). A ModalDriver answers them
// from inside their event loops; every check comes after the command has returned.

#include "tests/support/real_program.h"
#include "ui/fonts.h"
#include "ui/session_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace vantora::ui {
namespace {

using testing::ModalDriver;
using testing::press;
using testing::RealProgram;
using testing::type;

// Adds reading and typing to the real program. Both helpers use findChild() or the input without a
// null check, so the names passed in must exist in the window.
struct Program : RealProgram
{
    QString text(const char* name) const { return window.findChild<QLabel*>(name)->text(); }

    // Puts the text in as a whole, without key events for its characters; setText() cuts it at the
    // input's maximum length. If the coup opens modal windows, keyClick() returns only after they
    // have been answered, so actions have to be queued on the driver beforehand.
    void enter(const QString& coup)
    {
        input()->setText(coup);
        input()->setFocus();
        QTest::keyClick(input(), Qt::Key_Return);
    }
};

QString fieldText(QWidget& dialog, const char* field)
{
    return dialog.findChild<QLineEdit*>(field)->text();
}

// Words, numbers and long runs without a blank, repeated up to the length.
QString mixedText(qsizetype length)
{
    // One round adds 679 characters, so 40,000 take 59 rounds (40,061) before the cut. For 200
    // characters a single round is enough, and the cut falls inside the run of zeros.
    QString text;
    while (text.size() < length) {
        text += "17 rot 0815 " + QString(90, '3') + " Zahl" + QString(70, 'x') + "-" + QString(500, '0') + " ";
    }
    return text.left(length);
}

// Presses the keys one after another where the keyboard is: in an open menu, else in the widget with the focus.
void pressKeys(QWidget& window, const QList<Qt::Key>& keys)
{
    for (const Qt::Key key : keys) {
        QWidget* target = QApplication::activePopupWidget();
        if (target == nullptr) {
            target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
        }
        QTest::keyClick(target, key);
    }
}

} // namespace

class ModalTest : public QObject
{
    Q_OBJECT

private slots:
    void sessionStart_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("playStartBalance");
        // Only OK stores the typed 800; the close box leaves the play start balance at 0.
        QTest::newRow("OK after typing 800") << true << 800;
        QTest::newRow("close box") << false << 0;
    }

    // "Fiktiver Verlust" opens first, then the window is the active one with "00" selected; never again.
    void sessionStart()
    {
        QFETCH(bool, confirm);
        QFETCH(int, playStartBalance);
        Program p;
        QString fieldOnOpening;
        // Queued before start(), because the dialog opens during the window's first activation and
        // blocks until it is answered.
        p.driver.then([&](QWidget& dialog) {
            fieldOnOpening = fieldText(dialog, "playStartField");
            if (confirm) {
                type(dialog, "playStartField", "800");
                press(dialog, "okButton");
            } else {
                dialog.close();
            }
        });
        QVERIFY(p.start());
        QCOMPARE(p.driver.shown, QStringList{"Fiktiver Verlust"});
        QCOMPARE(fieldOnOpening, QString("1000"));
        QCOMPARE(p.session.state.PlayStartBalance, Amount{playStartBalance});
        QCOMPARE(p.text("startBalanceDisplay"), QString("1000"));
        // The port keeps the dialog object after it is closed, so it can still be asked whether it
        // is visible.
        QVERIFY(!p.port.dialog(Dialog::FiktiverVerlust).isVisible());
        QVERIFY(p.input()->hasFocus());
        QCOMPARE(p.input()->selectedText(), QString("00"));

        // Opening Info and activating the window again must not bring up "Fiktiver Verlust" a
        // second time; the list of shown windows below would have a third entry.
        p.driver.then([](QWidget& dialog) { press(dialog, "schliessenButton"); });
        p.command("Info");
        p.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.window));
        QCOMPARE(p.driver.shown, (QStringList{"Fiktiver Verlust", "Vantora 3.0"}));
        QCOMPARE(p.driver.unanswered, 0);
    }

    void errorMessage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("markup") << "<b>7</b>";
        QTest::newRow("format sign") << "%s";
        QTest::newRow("empty") << "";
        QTest::newRow("trailing blank") << "12 ";
        QTest::newRow("hexadecimal prefix") << "$";
    }

    // The exact message box, answered through its event loop; the failed text stays in the input, selected.
    void errorMessage()
    {
        QFETCH(QString, typed);
        Program p;
        QVERIFY(p.startConfirmed());
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        QStringList buttons;
        p.driver.then([&](QWidget& window) {
            auto& box = dynamic_cast<QMessageBox&>(window);
            caption = box.windowTitle();
            text = box.text();
            icon = box.icon();
            format = box.textFormat();
            for (const QAbstractButton* button : box.buttons()) {
                buttons << button->text();
            }
            box.button(QMessageBox::Ok)->click();
        });
        p.enter(typed);

        QCOMPARE(p.port.applicationTitle(), QString("ui_modal_test"));
        QCOMPARE(caption, p.port.applicationTitle());
        QCOMPARE(text, "'" + typed + "' ist kein gültiger Integerwert.");
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.front().remove('&'), QString("OK"));
        QCOMPARE(p.text("coupDisplay"), QString("1"));
        QCOMPARE(p.text("historyCell1"), QString("--"));
        QCOMPARE(p.input()->text(), typed);
        QVERIFY(QTest::qWaitForWindowActive(&p.window));
        QVERIFY(p.input()->hasFocus());
        // Selected: the coup typed next replaces it, and is not read together with it.
        QCOMPARE(p.input()->selectedText(), typed);
        QTest::keyClicks(p.input(), "17");
        QTest::keyClick(p.input(), Qt::Key_Return);
        QCOMPARE(p.text("historyCell1"), QString("17"));
    }

    void longErrorMessage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("scrolls");  // on the test's screen, 1024 × 768 or larger
        QTest::addColumn<bool>("restyled"); // the desktop's style changes while the box is open
        QTest::newRow("short") << "12a" << false << false;
        QTest::newRow("200 digits") << QString(200, '7') << false << false;
        QTest::newRow("200 mixed") << mixedText(200) << false << false;
        QTest::newRow("40,000 digits") << QString(40000, '7') << true << false;
        QTest::newRow("40,000 mixed") << mixedText(40000) << true << false;
        QTest::newRow("40,000 mixed, restyled") << mixedText(40000) << true << true;
    }

    // A refused text of any length gives a box on the screen, in the dialogs' font, with the whole message wrapped
    // within the box: no line wider than the view that shows it, every character on some line, a scroll bar only
    // where the screen is too small for the text. Enter closes it.
    void longErrorMessage()
    {
        QFETCH(QString, typed);
        QFETCH(bool, scrolls);
        QFETCH(bool, restyled);
        Program p;
        QVERIFY(p.startConfirmed());
        QRect frame;
        QString text, shown;
        QFont font;
        // The starting values are chosen to fail the checks below, such as -1 for a scroll range
        // that has to be 0, in case the action does not run or finds no view.
        bool viewInBox = false, okHasFocus = false;
        qreal widestLine = 0;
        int viewportWidth = 0, sidewaysScroll = -1, downwardScroll = -1;
        qsizetype charactersOnLines = 0;
        p.driver.then([&](QWidget& window) {
            auto& box = dynamic_cast<QMessageBox&>(window);
            // setStyle() does not take ownership. The pointer keeps the style alive while the box
            // uses it, and the box is given back the default style before the lambda ends and
            // deletes it.
            std::unique_ptr<QStyle> style;
            if (restyled) {
                style.reset(QStyleFactory::create("Windows"));
                box.setStyle(style.get());
            }
            // Read once the box is up and active, as the user sees it.
            okHasFocus = QTest::qWaitFor([&] { return box.isActiveWindow(); }) &&
                         box.focusWidget() == box.button(QMessageBox::Ok);
            frame = box.frameGeometry();
            text = box.text();
            // If there is no such view, the recorded text stays empty and viewInBox false, so the
            // test fails below instead of crashing here.
            if (auto* view = box.findChild<QTextEdit*>("errorText")) {
                shown = view->toPlainText();
                font = view->font();
                viewInBox = view->isVisible() && box.rect().contains(view->geometry());
                viewportWidth = view->viewport()->width();
                // A maximum of 0 means that there is nothing to scroll in that direction.
                sidewaysScroll = view->horizontalScrollBar()->maximum();
                downwardScroll = view->verticalScrollBar()->maximum();
                // Walks the laid-out lines of each paragraph. The natural width is what the text
                // of a line really takes up, so a run that was not broken shows up as wider than
                // the viewport. The sum of the line lengths shows whether any character was left
                // off the lines.
                for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
                    const QTextLayout* layout = block.layout();
                    for (int i = 0; i < layout->lineCount(); ++i) {
                        widestLine = std::max(widestLine, layout->lineAt(i).naturalTextWidth());
                        charactersOnLines += layout->lineAt(i).textLength();
                    }
                }
            }
            QTest::keyClick(&box, Qt::Key_Return);
            box.setStyle(nullptr);
        });
        p.enter(typed);

        // The message quotes what the input kept, not what was handed to it: texts beyond the
        // maximum length arrive cut. For the short rows left() changes nothing.
        const QString message = "'" + typed.left(p.input()->maxLength()) + "' ist kein gültiger Integerwert.";
        QCOMPARE(p.driver.unanswered, 0);
        // "Fiktiver Verlust" from the session start and the error box.
        QCOMPARE(p.driver.shown.size(), 2);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The intersection equals the frame only if no part of the frame lies off the screen.
        // Unlike a plain contains(), a failure prints both rectangles.
        QCOMPARE(frame & screen, frame);
        QCOMPARE(text, message);
        QCOMPARE(shown, message);
        QCOMPARE(font, sansSerifFont());
        QVERIFY(viewInBox);
        QVERIFY(okHasFocus);
        QVERIFY2(widestLine <= viewportWidth, qPrintable(QString("%1 > %2").arg(widestLine).arg(viewportWidth)));
        QCOMPARE(sidewaysScroll, 0);
        QCOMPARE(charactersOnLines, message.size());
        QCOMPARE(downwardScroll > 0, scrolls);
        QVERIFY(QTest::qWaitForWindowActive(&p.window));
    }

    // While a message or a dialog of a cycle waits, the main window shows what the steps before it did: after a failed
    // entry the new count and no bet; after a win, when "Fiktiver Verlust" opens, the count, the win and no bet.
    void windowShowsTheCycleWhileItWaits()
    {
        Program p;
        QVERIFY(p.startConfirmed());
        const auto grid = [&p] { return p.window.findChild<QWidget*>("gridPanel")->accessibleName(); };
        for (const char* coup : {"1", "2", "3", "4", "5"}) {
            p.enter(coup);
        }
        QCOMPARE(grid(), QString("Setzen: 1, 2, 3, 4, 5"));
        QStringList duringError, duringThreshold;
        const auto shown = [&p, &grid] { return QStringList{p.text("coupDisplay"), p.text("winDisplay"), grid()}; };
        p.driver.then([&](QWidget& box) {
            duringError = shown();
            box.close();
        });
        p.enter("x");
        p.driver.then([&](QWidget& threshold) {
            duringThreshold = shown();
            threshold.close();
        });
        p.enter("1");
        QCOMPARE(p.driver.shown, (QStringList{"Fiktiver Verlust", "ui_modal_test", "Fiktiver Verlust"}));
        QCOMPARE(duringError, (QStringList{"6", "0", "Setzen: keine Zahl"}));
        QCOMPARE(duringThreshold, (QStringList{"7", "36", "Setzen: keine Zahl"}));
    }

    void lossLimitInsideACycle_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("Weiterspielen into the Hub") << true;
        QTest::newRow("Beenden") << false;
    }

    // The loss limit opens inside step 20; the Hub opens inside it; "Beenden" ends the program after the cycle.
    void lossLimitInsideACycle()
    {
        QFETCH(bool, goOn);
        Program p;
        QVERIFY(p.startConfirmed());
        p.driver.then([](QWidget& hub) {
            type(hub, "maxLossField", "0");
            press(hub, "okButton");
        });
        QTest::mouseClick(p.window.findChild<QPushButton*>("hubButton"), Qt::LeftButton);
        QCOMPARE(p.session.state.LowerLimit, Amount{1000});

        QStringList hubFields;
        bool limitStillOpenDuringHub = false;
        QString countDuringLimit;
        p.driver.then([&](QWidget& limit) {
            countDuringLimit = p.text("coupDisplay"); // the cycle's own count is drawn while the dialog waits
            press(limit, goOn ? "weiterspielenButton" : "beendenButton");
        });
        if (goOn) {
            p.driver.then([&](QWidget& hub) {
                hubFields = QStringList{fieldText(hub, "maxLossField"), fieldText(hub, "winGoalField")};
                limitStillOpenDuringHub = p.port.dialog(Dialog::Verlustbegrenzung).isVisible();
                press(hub, "okButton");
            });
        }
        int coup = 1;
        while (coup <= 12 && !p.driver.shown.contains("Verlustbegrenzung")) {
            p.enter(QString::number(coup++));
        }
        const QString lastCoup = QString::number(coup - 1);

        QStringList expected{"Fiktiver Verlust", "Hub", "Verlustbegrenzung"};
        if (goOn) {
            expected << "Hub";
        }
        QCOMPARE(p.driver.shown, expected);
        QCOMPARE(p.driver.unanswered, 0);
        // The rest of the cycle ran in both cases.
        QCOMPARE(countDuringLimit, QString::number(p.session.state.CoupCount));
        QCOMPARE(p.text("historyCell1"), lastCoup);
        QCOMPARE(p.input()->text(), QString());
        if (goOn) {
            QCOMPARE(hubFields, (QStringList{"1020", "50"}));
            QVERIFY(limitStillOpenDuringHub);
            QVERIFY(!p.port.dialog(Dialog::Verlustbegrenzung).isVisible());
            QCOMPARE(p.session.state.LowerLimit, Amount{-20});
            QVERIFY(p.window.isVisible());
        } else {
            QVERIFY(p.session.ended());
            QVERIFY(!p.window.isVisible());
        }
    }

    void focusAfterMenuCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("closedBy");
        const QList<Qt::Key> none;
        struct Row
        {
            const char* command;
            QList<Qt::Key> keys;
            const char* opens;
            const char* closedBy;
        };
        const Row rows[] = {
            {"1. Anfangssaldo eingeben", {Qt::Key_F10, Qt::Key_Return, Qt::Key_Return}, "Anfangssaldo", "okButton"},
            {"2. Spielbeginn festlegen",
             {Qt::Key_F10, Qt::Key_Return, Qt::Key_Down, Qt::Key_Return},
             "Fiktiver Verlust",
             "okButton"},
            {"Beenden", {Qt::Key_F10, Qt::Key_Return, Qt::Key_Up, Qt::Key_Return}, "Beenden?", "weiterspielenButton"},
            {"Info", {Qt::Key_F10, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}, "Vantora 3.0", "schliessenButton"},
            {"", {Qt::Key_F10, Qt::Key_Right, Qt::Key_Return}, "", ""},
        };
        for (const Row& row : rows) {
            const QString name = *row.command != 0 ? QString(row.command) : QString("blank item");
            QTest::newRow(qPrintable(name + " by keyboard"))
                << QString(row.command) << true << row.keys << QString(row.opens) << QString(row.closedBy);
            if (*row.opens != 0) {
                QTest::newRow(qPrintable(name + " by mouse"))
                    << QString(row.command) << false << none << QString(row.opens) << QString(row.closedBy);
            }
        }
    }

    // Whatever way a menu command was chosen, once its dialog has closed the focus is in the input: the next coup's
    // digits go there and its Enter plays it.
    void focusAfterMenuCommand()
    {
        QFETCH(QString, command);
        QFETCH(bool, byKeyboard);
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(QString, opens);
        QFETCH(QString, closedBy);
        Program p;
        QVERIFY(p.startConfirmed());
        if (!opens.isEmpty()) {
            // Enter on the button, as a player who only uses the keyboard closes it.
            p.driver.then([closedBy](QWidget& dialog) {
                auto* button = dialog.findChild<QPushButton*>(closedBy);
                button->setFocus(Qt::TabFocusReason);
                QTest::keyClick(button, Qt::Key_Return);
            });
        }
        if (byKeyboard) {
            pressKeys(p.window, keys);
        } else {
            p.command(command);
        }
        QTRY_VERIFY(p.window.isActiveWindow());
        const QStringList shown = p.driver.shown;
        QWidget* focus = QApplication::focusWidget();
        pressKeys(p.window, {Qt::Key_5, Qt::Key_Return});
        QCOMPARE(shown, opens.isEmpty() ? QStringList{"Fiktiver Verlust"} : (QStringList{"Fiktiver Verlust", opens}));
        QCOMPARE(p.driver.unanswered, 0);
        QCOMPARE(focus, p.input());
        QCOMPARE(p.driver.shown, shown); // no error message: the coup was typed into the input
        QCOMPARE(p.session.state.CoupCount, 1);
        QCOMPARE(p.session.state.Display.HistoryColumn.front(), 5);
    }

    // A dialog field keeps what was typed, also when the dialog was closed by its close box, which stores nothing.
    // Enter in the field and Esc leave the dialog open.
    void fieldsKeepTheirTexts()
    {
        Program p;
        QVERIFY(p.startConfirmed());
        bool openAfterKeys = false;
        p.driver.then([&](QWidget& dialog) {
            // The leading blank makes the typed text differ from the number it converts to, so the
            // checks can tell which of the two is kept or shown.
            type(dialog, "startBalanceField", " 500");
            QTest::keyClick(dialog.findChild<QLineEdit*>("startBalanceField"), Qt::Key_Return);
            QTest::keyClick(dialog.findChild<QLineEdit*>("startBalanceField"), Qt::Key_Escape);
            openAfterKeys = dialog.isVisible();
            dialog.close();
        });
        p.command("1. Anfangssaldo eingeben");
        QVERIFY(openAfterKeys);
        QCOMPARE(p.session.state.StartBalance, Amount{1000});
        QCOMPARE(p.text("startBalanceDisplay"), QString("1000"));

        QString shownAgain;
        // The second opening finds the text from the first and confirms it without typing.
        p.driver.then([&](QWidget& dialog) {
            shownAgain = fieldText(dialog, "startBalanceField");
            press(dialog, "okButton");
        });
        p.command("1. Anfangssaldo eingeben");
        QCOMPARE(shownAgain, QString(" 500"));
        QCOMPARE(p.session.state.StartBalance, Amount{500});
        // After OK the display repeats the field's text, blank included, although the stored
        // balance is the number 500. The reset below writes the display anew from the number.
        QCOMPARE(p.text("startBalanceDisplay"), QString(" 500"));
        QTest::mouseClick(p.window.findChild<QPushButton*>("resetButton"), Qt::LeftButton);
        QCOMPARE(p.text("startBalanceDisplay"), QString("500"));
    }

    // A field that does not convert: the error shows over the dialog, which stays open with the text as typed.
    void badFieldKeepsTheDialogOpen()
    {
        Program p;
        QVERIFY(p.startConfirmed());
        QString error;
        bool openAfterError = false;
        QString textAfterError;
        // The first press of OK opens the error box and returns only after the second action has
        // closed it, so the two lines after it see the Hub as the error left it. The corrected 70
        // is then confirmed in the same dialog.
        p.driver.then([&](QWidget& hub) {
            type(hub, "winGoalField", "5x");
            press(hub, "okButton");
            openAfterError = hub.isVisible();
            textAfterError = fieldText(hub, "winGoalField");
            type(hub, "winGoalField", "70");
            press(hub, "okButton");
        });
        // Must be queued second: it answers the box that opens while the Hub's action is still
        // running.
        p.driver.then([&](QWidget& box) {
            error = dynamic_cast<QMessageBox&>(box).text();
            box.close();
        });
        QTest::mouseClick(p.window.findChild<QPushButton*>("hubButton"), Qt::LeftButton);
        QCOMPARE(p.driver.shown, (QStringList{"Fiktiver Verlust", "Hub", "ui_modal_test"}));
        QCOMPARE(error, QString("'5x' ist kein gültiger Integerwert."));
        QVERIFY(openAfterError);
        QCOMPARE(textAfterError, QString("5x"));
        // The corrected win goal counts from the balance of 1000: 1000 + 70 = 1070.
        QCOMPARE(p.session.state.UpperLimit, Amount{1070});
        QVERIFY(!p.port.dialog(Dialog::Hub).isVisible());
    }
};

} // namespace vantora::ui

QTEST_MAIN(vantora::ui::ModalTest)
#include "modal_test.moc"
