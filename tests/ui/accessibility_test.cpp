// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the window program, read through Qt's accessibility interfaces: the names of the
// inputs, the bankroll rows, the lit numbers, the permanence column as a list and the blank menu item.
//
// On the offscreen platform Qt's accessibility is never active, and QAccessible::setActive() does not change that, so
// no change event reaches an update handler; the tests read the interfaces after each change instead, as a screen
// reader does when it asks.

#include "engine/integer_text.h"
#include "tests/support/real_program.h"
#include "ui/engine_text.h"
#include "ui/session_dialog.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <map>
#include <vector>

namespace vantora::ui {
namespace {

using testing::RealProgram;

QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    if (face == nullptr) {
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    }
    return face;
}

QString nameOf(QObject* object)
{
    return accessible(object)->text(QAccessible::Name);
}

struct Program : RealProgram
{
    QString name(const char* objectName) const { return nameOf(window.findChild<QWidget*>(objectName)); }

    void enter(const QString& coup)
    {
        input()->setText(coup);
        input()->setFocus();
        QTest::keyClick(input(), Qt::Key_Return);
    }

    // The names of the permanence column's items, top to bottom.
    QStringList permanence() const
    {
        QStringList items;
        QAccessibleInterface* list = accessible(window.findChild<QWidget*>("permanencePanel"));
        for (int i = 0; i < list->childCount(); ++i) {
            items << list->child(i)->text(QAccessible::Name);
        }
        return items;
    }
};

QStringList dashes(int count)
{
    return QStringList(count, QStringLiteral("--"));
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    // Every input of the main window and of the seven dialogs is named after its label or prompt.
    void everyInputIsNamed()
    {
        const std::map<QString, QString> names{
            {"inputBox", "Eingabe"},
            {"startBalanceField", "Bitte geben Sie hier Ihren Anfangssaldo ein"},
            {"playStartField", "Endsaldo eingeben, ab wann gespielt werden soll"},
            {"maxLossField", "Maximalverlust"},
            {"winGoalField", "Gewinnziel"},
        };
        Program p;
        QList<QWidget*> windows{&p.window};
        for (const Dialog dialog : AllDialogs) {
            windows << &p.port.dialog(dialog);
        }
        QStringList found;
        for (QWidget* window : windows) {
            for (QLineEdit* input : window->findChildren<QLineEdit*>()) {
                if (input->window() != window) {
                    continue;
                }
                found << input->objectName();
                QAccessibleInterface* face = accessible(input);
                QCOMPARE(face->role(), QAccessible::EditableText);
                QCOMPARE(face->text(QAccessible::Name), names.at(input->objectName()));
            }
        }
        QCOMPARE(found.size(), qsizetype(names.size()));
    }

    // The bankroll values with their rows, the coup counter with its caption and the lit numbers, each time they
    // change: at the session start, once the seven-number game bets, and after a win, which lifts the balance above
    // the play-start threshold, so that the bet counted is not shown.
    void displaysFollowTheirValues()
    {
        struct Step
        {
            QStringList coups;
            QStringList names; // start balance, stake, win, balance, coup counter, grid
        };
        const std::vector<Step> steps{
            {{},
             {"Anfangssaldo: 1000 Stücke", "Einsatz Coup: 0 Stücke", "Gewinn: 0 Stücke", "Saldo Neu: 0 Stücke",
              "Coup: --", "Setzen: keine Zahl"}},
            {{"1", "2", "3", "4", "5", "6"},
             {"Anfangssaldo: 1000 Stücke", "Einsatz Coup: 6 Stücke", "Gewinn: 0 Stücke", "Saldo Neu: 995 Stücke",
              "Coup: 6", "Setzen: 1, 2, 3, 4, 5, 6"}},
            {{"1"},
             {"Anfangssaldo: 1000 Stücke", "Einsatz Coup: 5 Stücke", "Gewinn: 36 Stücke", "Saldo Neu: 1025 Stücke",
              "Coup: 7", "Setzen: keine Zahl"}},
        };
        Program p;
        QVERIFY(p.startConfirmed());
        for (const Step& step : steps) {
            for (const QString& coup : step.coups) {
                p.enter(coup);
            }
            QStringList names;
            for (const char* display :
                 {"startBalanceDisplay", "stakeDisplay", "winDisplay", "balanceDisplay", "coupDisplay", "gridPanel"}) {
                names << p.name(display);
            }
            QCOMPARE(names, step.names);
        }
        // The session start and the win open "Fiktiver Verlust"; no error came between.
        QCOMPARE(p.driver.shown, (QStringList{"Fiktiver Verlust", "Fiktiver Verlust"}));
    }

    // The bankroll panel and the date are named, and the date's name says what it is.
    void panelAndDateAreNamed()
    {
        Program p;
        QVERIFY(p.startConfirmed());
        QCOMPARE(p.name("bankrollPanel"), QString("Kasse"));
        const QString date = p.window.findChild<QLabel*>("dateDisplay")->text();
        QVERIFY(!date.isEmpty());
        QCOMPARE(p.name("dateDisplay"), "Datum: " + date);
    }

    // The menu bar and its menu are named, and the error box, as it opens, is described by its message.
    void menusAndErrorBoxAreNamed()
    {
        Program p;
        QVERIFY(p.startConfirmed());
        QCOMPARE(accessible(p.window.menuBar())->text(QAccessible::Name), QString("Menüleiste"));
        QCOMPARE(accessible(p.window.menuBar()->actions().at(0)->menu())->text(QAccessible::Name), QString("Datei"));
        QString described;
        p.driver.then([&](QWidget& box) {
            described = accessible(&box)->text(QAccessible::Description);
            box.close();
        });
        p.enter("x");
        QCOMPARE(p.driver.shown.size(), 2);
        QCOMPARE(described, toQString(notAnIntegerMessage("x")));
    }

    // A dialog's text lines are its description, read as one text; the Hub's texts only caption its fields, which are
    // named after them.
    void dialogTextsDescribeTheDialog()
    {
        const std::map<Dialog, QString> descriptions{
            {Dialog::Anfangssaldo, "Bitte geben Sie hier Ihren Anfangssaldo ein:"},
            {Dialog::FiktiverVerlust,
             "Hier können Sie einen fiktiven Verlust eingeben. Erst wenn dieser erreicht ist, beginnt das Programm, "
             "die Sätze anzuzeigen. Endsaldo eingeben, ab wann gespielt werden soll:"},
            {Dialog::Hub, ""},
            {Dialog::BeendenMitGewinn, "Ihr Gewinnziel ist erreicht. Herzlichen Glückwunsch!"},
            {Dialog::Verlustbegrenzung, "Leider Pech gehabt. Ihr Maximalverlust ist erreicht!"},
            {Dialog::BeendenFrage, "Wirklich Beenden?"},
            {Dialog::Info, "Vantora 3.0 - Crest Version Freie Software der Vantora-Autoren Lizenz: GPL-3.0-or-later"},
        };
        Program p;
        for (const Dialog dialog : AllDialogs) {
            QAccessibleInterface* face = accessible(&p.port.dialog(dialog));
            QCOMPARE(face->text(QAccessible::Name), p.port.dialog(dialog).windowTitle());
            QCOMPARE(face->text(QAccessible::Description), descriptions.at(dialog));
        }
    }

    // The permanence column is a list of twelve items, newest first.
    void permanenceIsAList()
    {
        Program p;
        QVERIFY(p.startConfirmed());
        p.enter("32");
        p.enter("-5");
        QAccessibleInterface* list = accessible(p.window.findChild<QWidget*>("permanencePanel"));
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QString("Permanenz"));
        QCOMPARE(list->childCount(), 12);
        for (int i = 0; i < list->childCount(); ++i) {
            QCOMPARE(list->child(i)->role(), QAccessible::ListItem);
            QCOMPARE(list->indexOfChild(list->child(i)), i);
            QCOMPARE(list->child(i)->parent()->object(), list->object());
        }
        QCOMPARE(p.permanence(), QStringList({"-5", "32"}) + dashes(10));
    }

    // The blank menu item keeps its caption of 29 blanks and is read as "Abstand"; the others by their captions.
    void blankMenuItemIsNamed()
    {
        Program p;
        QVERIFY(p.startConfirmed());
        QMenuBar* bar = p.window.menuBar();
        QCOMPARE(bar->actions().at(1)->text(), QString(29, ' '));
        QAccessibleInterface* face = accessible(bar);
        QStringList names;
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* item = face->child(i);
            names << item->text(QAccessible::Name);
            QCOMPARE(item->role(), QAccessible::MenuItem);
            QCOMPARE(face->indexOfChild(item), i);
            QCOMPARE(item->parent()->object(), bar);
            QVERIFY(bar->rect().contains(bar->mapFromGlobal(item->rect().center())));
        }
        QCOMPARE(names, (QStringList{"Datei", "Abstand", "Info"}));

        // Pressed by a screen reader, it does what a click does: nothing.
        QAccessibleInterface* blank = face->child(1);
        QVERIFY(blank->actionInterface() != nullptr);
        blank->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(p.driver.shown, QStringList{"Fiktiver Verlust"});
    }
};

} // namespace vantora::ui

QTEST_MAIN(vantora::ui::AccessibilityTest)
#include "accessibility_test.moc"
