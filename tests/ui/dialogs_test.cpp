// SPDX-License-Identifier: GPL-3.0-or-later
// The seven dialogs built and driven on their own, without exec() and without the engine.

#include "ui/anfangssaldo_dialog.h"
#include "ui/application_title.h"
#include "ui/beenden_frage_dialog.h"
#include "ui/beenden_mit_gewinn_dialog.h"
#include "ui/fiktiver_verlust_dialog.h"
#include "ui/hub_dialog.h"
#include "ui/info_dialog.h"
#include "ui/screen_place.h"
#include "ui/verlustbegrenzung_dialog.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace vantora::ui {
namespace {

// One row of expectations, shared by eachDialog() and keys(). tabOrder must name the fields first
// and then the buttons, in the order of `fields` and `buttons`, because keys() finds a button's
// name by its position.
struct DialogCase
{
    const char* name;
    // Makes a new dialog that the caller owns. The table lives until the program ends, so it holds
    // recipes and not widgets, which must not outlive the QApplication.
    std::function<SessionDialog*()> make;
    QString caption;
    QRect outer; // place on the screen and outer size with a classic frame (3 pixel border, 19 pixel title bar)
    // The expected label texts in the order of the labels, compared from the first one on; a row
    // may list fewer than the dialog has, as "Info" does.
    QStringList texts;
    QStringList fields;                // initial texts, in tab order
    QStringList tabOrder;              // object names of the controls that take the focus
    std::vector<DialogButton> buttons; // in tab order
};

const std::vector<DialogCase>& dialogCases()
{
    static const std::vector<DialogCase> cases{
        {"Anfangssaldo",
         [] { return new AnfangssaldoDialog; },
         "Anfangssaldo",
         {717, 4, 233, 127},
         {"Bitte geben Sie hier Ihren Anfangssaldo ein:"},
         {"1000"},
         {"startBalanceField", "okButton"},
         {DialogButton::Ok}},
        {"FiktiverVerlust",
         [] { return new FiktiverVerlustDialog; },
         "Fiktiver Verlust",
         {744, 3, 205, 195},
         {"Hier können Sie einen fiktiven Verlust", "eingeben. Erst wenn dieser erreicht",
          "ist, beginnt das Programm, die  Sätze", "anzuzeigen. ", "Endsaldo eingeben, ab wann gespielt",
          "werden soll:"},
         {"1000"},
         {"playStartField", "okButton"},
         {DialogButton::Ok}},
        {"Hub",
         [] { return new HubDialog; },
         "Hub",
         {736, 3, 213, 150},
         {"Maximalverlust:", "Stücke", "Gewinnziel:", "Stücke"},
         {"100", "50"},
         {"maxLossField", "winGoalField", "okButton"},
         {DialogButton::Ok}},
        {"BeendenMitGewinn",
         [] { return new BeendenMitGewinnDialog; },
         "Beenden mit Gewinn",
         {762, 3, 186, 142},
         {"Ihr Gewinnziel ist erreicht.", "Herzlichen Glückwunsch!"},
         {},
         {"beendenButton", "weiterspielenButton"},
         {DialogButton::Beenden, DialogButton::Weiterspielen}},
        {"Verlustbegrenzung",
         [] { return new VerlustbegrenzungDialog; },
         "Verlustbegrenzung",
         {772, 1, 178, 153},
         {"Leider Pech gehabt.", "Ihr Maximalverlust ist erreicht!"},
         {},
         {"beendenButton", "weiterspielenButton"},
         {DialogButton::Beenden, DialogButton::Weiterspielen}},
        {"BeendenFrage",
         [] { return new BeendenFrageDialog; },
         "Beenden?",
         {780, 4, 169, 121},
         {"Wirklich Beenden?"},
         {},
         {"beendenButton", "weiterspielenButton"},
         {DialogButton::Beenden, DialogButton::Weiterspielen}},
        {"Info",
         [] { return new InfoDialog; },
         "Vantora 3.0",
         {748, 3, 201, 150},
         {"Vantora 3.0 - Crest Version "}, // the three lines after it are our own credit
         {},
         {"schliessenButton"},
         {DialogButton::Schliessen}},
    };
    return cases;
}

// A dialog shown on its own, with every button it reports.
struct Shown
{
    // Takes ownership of the new dialog and connects before showing it, so that no report is
    // missed. The connection holds `this`, so a Shown has to stay where it was made.
    explicit Shown(const DialogCase& c) : dialog(c.make())
    {
        QObject::connect(dialog.get(), &SessionDialog::buttonPressed,
                         [this](DialogButton button) { pressed.push_back(button); });
        dialog->show();
    }

    std::unique_ptr<SessionDialog> dialog;
    std::vector<DialogButton> pressed;
};

// Notes the focused control before each Tab, so the first name is where the focus stood at the
// start. The window must be active by then, or there is no focus widget to ask.
QStringList focusChain(int length)
{
    QStringList names;
    for (int i = 0; i < length; ++i) {
        names << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before eachDialog() and runs that once per row. The row carries only an
    // index into the table, since an int needs no registration as a meta type.
    void eachDialog_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < dialogCases().size(); ++i) {
            QTest::newRow(dialogCases()[i].name) << static_cast<int>(i);
        }
    }

    // Caption, place, size, texts, initial fields and tab order; every text fits the window.
    void eachDialog()
    {
        QFETCH(int, index);
        const DialogCase& c = dialogCases()[static_cast<std::size_t>(index)];
        Shown shown(c);
        SessionDialog& d = *shown.dialog;
        QVERIFY(QTest::qWaitForWindowActive(&d));

        QCOMPARE(d.windowTitle(), c.caption);
        QCOMPARE(d.pos(), c.outer.topLeft());
        QCOMPARE(d.size(), c.outer.size() - QSize(6, 25));
        QStringList texts;
        for (const QLabel* label : d.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            texts << label->text();
            QVERIFY2(d.rect().contains(label->geometry()), qPrintable(label->text()));
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        QCOMPARE(texts.mid(0, c.texts.size()), c.texts);
        if (c.caption == "Vantora 3.0") {
            QCOMPARE(texts.size(), 4);
            // The credit names the program's authors and its licence, in German; a free program reserves no rights.
            const QString credit = texts.mid(1).join(' ');
            QVERIFY2(credit.contains("Autoren") && credit.contains("Lizenz: GPL-3.0-or-later"), qPrintable(credit));
            QVERIFY2(!credit.contains("vorbehalten"), qPrintable(credit));
        }
        QCOMPARE(d.fieldTexts(), c.fields);
        for (const QPushButton* button : d.findChildren<QPushButton*>()) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        QCOMPARE(focusChain(static_cast<int>(c.tabOrder.size()) + 1), c.tabOrder + c.tabOrder.mid(0, 1));
    }

    void keys_data() { eachDialog_data(); }

    // Enter in a field and Esc do nothing; Enter or Space on a button presses it; the close box reports itself.
    void keys()
    {
        QFETCH(int, index);
        const DialogCase& c = dialogCases()[static_cast<std::size_t>(index)];
        Shown shown(c);
        SessionDialog& d = *shown.dialog;
        QVERIFY(QTest::qWaitForWindowActive(&d));

        // Tries both the main Enter key and the one on the keypad, which Qt reports as different
        // keys. Dialogs without fields skip the loop.
        for (QLineEdit* field : d.findChildren<QLineEdit*>()) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        }
        // A plain QDialog would close on Esc; here it must neither close nor report a button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(shown.pressed.empty());
        QVERIFY(d.isVisible());

        // The buttons follow the fields in the tab order.
        std::vector<DialogButton> expected;
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            // For "Hub" the first button is at 2 + 0, okButton; for "BeendenFrage", which has no
            // fields, the second is at 0 + 1, weiterspielenButton.
            auto* button = d.findChild<QPushButton*>(c.tabOrder[static_cast<qsizetype>(c.fields.size() + i)]);
            QVERIFY(button != nullptr);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
            QTest::keyClick(button, Qt::Key_Space);
            // Two keys, two reports: a key that did nothing or pressed twice would upset the whole
            // list.
            expected.insert(expected.end(), {c.buttons[i], c.buttons[i]});
        }
        QVERIFY(shown.pressed == expected);
        // A press is only reported; the dialog does not close itself but leaves that to whoever
        // receives the signal.
        QVERIFY(d.isVisible());

        // Emptied so that the close is checked alone: it must give exactly one report, CloseBox,
        // and no button besides.
        shown.pressed.clear();
        d.close();
        QVERIFY(shown.pressed == std::vector<DialogButton>{DialogButton::CloseBox});
    }

    void focusMarked_data() { eachDialog_data(); }

    // The control that has the focus when the dialog opens looks focused at once, before any Tab: a keyboard player
    // sees which button Enter presses.
    void focusMarked()
    {
        QFETCH(int, index);
        Shown shown(dialogCases()[static_cast<std::size_t>(index)]);
        QVERIFY(QTest::qWaitForWindowActive(shown.dialog.get()));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr && focused->window() == shown.dialog.get());
        const QImage marked = focused->grab().toImage();
        focused->clearFocus();
        QVERIFY(marked != focused->grab().toImage());
    }

    // The fields give back what was typed, and show what they are given.
    void fieldsInAndOut()
    {
        HubDialog hub;
        hub.show();
        QVERIFY(QTest::qWaitForWindowActive(&hub));
        hub.setFieldTexts({"920", "1086"});
        auto* winGoal = hub.findChild<QLineEdit*>("winGoalField");
        winGoal->setFocus(Qt::TabFocusReason); // entering by keyboard selects the text, typing replaces it
        // The blank and the letter must come back unchanged, as the field neither trims nor checks
        // what is typed.
        QTest::keyClicks(winGoal, " 7a");
        QCOMPARE(hub.fieldTexts(), (QStringList{"920", " 7a"}));
    }

    // "Anfangssaldo" puts the focus into its field whenever it becomes active.
    void anfangssaldoFocusesItsField()
    {
        AnfangssaldoDialog dialog;
        QWidget other;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Moves the focus away from the field first. Qt gives a reactivated window its last focus
        // widget back, which would be the button, so the final check passes only if the dialog
        // sets the focus itself.
        dialog.findChild<QPushButton*>("okButton")->setFocus();
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("startBalanceField"));
    }

    void placeOnScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("mainWindow");
        QTest::addColumn<QPoint>("anfangssaldo");
        QTest::newRow("large enough: every place as it is")
            << QRect(0, 0, 1280, 1024) << QPoint(952, 2) << QPoint(717, 4);
        // The main window's outer right edge is at 1148, that is 952 + 196, so at this width
        // nothing has to move.
        QTest::newRow("exactly wide enough") << QRect(0, 0, 1148, 633) << QPoint(952, 2) << QPoint(717, 4);
        QTest::newRow("1024 x 768: left by 124") << QRect(0, 0, 1024, 768) << QPoint(828, 2) << QPoint(593, 4);
        // The top moves from 2 down to 30, and the dialog goes down by the same 28, from 4 to 32.
        QTest::newRow("a panel at the top") << QRect(0, 30, 1024, 738) << QPoint(828, 30) << QPoint(593, 32);
        // Both move left by 348 but up by only 2, where the main window's top meets the edge of
        // the screen.
        QTest::newRow("800 x 600: too low for the window, its top stays on the screen")
            << QRect(0, 0, 800, 600) << QPoint(604, 0) << QPoint(369, 2);
        // The main window moves left by 748; the same step would put the dialog at 717 - 748 =
        // -31, so it stops at 0.
        QTest::newRow("narrower than the dialog's old distance")
            << QRect(0, 0, 400, 700) << QPoint(204, 2) << QPoint(0, 4);
    }

    // A window keeps its place while the main window lies on the screen; otherwise all move together onto it.
    void placeOnScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, mainWindow);
        QFETCH(QPoint, anfangssaldo);
        // The ui:: is needed because the test slot of the same name hides the function inside this
        // class.
        QCOMPARE(ui::placeOnScreen(MainWindowOuter, available), mainWindow);
        // Only the dialog's own rectangle is passed, yet the result has to follow the shift that
        // the main window needs on this screen.
        QCOMPARE(ui::placeOnScreen(QRect(717, 4, 233, 127), available), anfangssaldo);
    }

    void applicationTitle_data()
    {
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/vantora"
                               << "vantora";
        // The first letter stays as it is and the rest become small, so VANTORA turns into Vantora
        // while the all-small name in the row above keeps its small v.
        QTest::newRow("capitals and extension") << "C:/Spiele/VANTORA.EXE"
                                                << "Vantora";
        QTest::newRow("only the last extension goes") << "/opt/Vantora.Test.exe"
                                                      << "Vantora.test";
        QTest::newRow("no folder") << "vantora"
                                   << "vantora";
    }

    void applicationTitle()
    {
        QFETCH(QString, programFile);
        QFETCH(QString, title);
        QCOMPARE(ui::applicationTitle(programFile), title);
    }
};

} // namespace vantora::ui

// Supplies main() with a QApplication, which the widgets need, and runs the test slots. The moc
// file has to be included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(vantora::ui::DialogsTest)
#include "dialogs_test.moc"
