// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the real engine; the dialogs are answered by the engine tests' scripted user.

#include "tests/support/fake_port.h"
#include "ui/main_window.h"
#include "ui/toolkit_translation.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <QWindow>

#include <memory>

namespace vantora::ui {
namespace {

// The scripted user, who also moves the window's focus when the engine asks for it.
class WindowPort : public vantora::testing::FakePort
{
public:
    // Null until the Program constructor sets it, and focusInput() uses it unchecked, so the
    // engine may ask for the focus only after a Program is fully built.
    MainWindow* window = nullptr;

    void focusInput() override
    {
        // The base class still handles the call first, so the fake's own behaviour is kept; the
        // real window is an addition to it.
        FakePort::focusInput();
        window->focusInput();
    }
};

// The program under test: scripted port, engine and window wired together. The member order
// matters: session takes port and window takes session by reference, so each must be built after
// the one it refers to, and the reverse order of destruction keeps those references valid to the
// end.
struct Program
{
    WindowPort port;
    Session session{port};
    MainWindow window{session};

    // The port comes first yet needs the window, which comes last, so this link can be made only
    // once the three members exist.
    Program() { port.window = &window; }

    // Looks a widget up by object name and type. A missing name ends the whole test program
    // through qFatal instead of returning null, so callers use the result without a check. With
    // the default type any widget of that name matches.
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        auto* widget = window.findChild<T*>(name);
        if (widget == nullptr) {
            qFatal("no widget %s", qPrintable(name));
        }
        return widget;
    }

    QLineEdit* input() const { return find<QLineEdit>("inputBox"); }
    QString text(const QString& name) const { return find<QLabel>(name)->text(); }

    // Shows the window; its first activation starts the session.
    bool start()
    {
        // The result must be checked by the caller: false means the window did not become active
        // within the wait, and then the session cannot be relied on to have started.
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }

    // Plays one coup as a user would. Selecting everything first makes the typed text replace what
    // the input holds; without it, typing 5 after a leftover 12 would enter 125. An empty coup
    // types nothing, so Enter would confirm the text already there.
    void enter(const QString& coup)
    {
        input()->setFocus();
        input()->selectAll();
        QTest::keyClicks(input(), coup);
        QTest::keyClick(input(), Qt::Key_Return);
    }

    // The numbers whose grid cell is on show, in ascending order. isVisible() also needs the
    // window itself to be shown, so before start() the list is empty even if a cell is not hidden.
    QList<int> litCells() const
    {
        QList<int> lit;
        for (int n = 0; n < NumberCount; ++n) {
            if (find(QStringLiteral("cell%1").arg(n))->isVisible()) {
                lit << n;
            }
        }
        return lit;
    }

    // The engine's side of the comparison with litCells(): the numbers bet on, in the same
    // ascending order, so the two lists can be compared directly.
    QList<int> betSet() const
    {
        QList<int> bet;
        for (int n = 0; n < NumberCount; ++n) {
            if (session.state.BetSet.test(static_cast<std::size_t>(n))) {
                bet << n;
            }
        }
        return bet;
    }

    // Finds a command by its exact text, on the bar itself or one level down in a menu. A title of
    // the bar is compared before the items of its menu, and the first match wins. An unknown text
    // ends the program, which is why no return follows the loop.
    QAction* menuCommand(const QString& text) const
    {
        for (QAction* top : window.menuBar()->actions()) {
            if (top->text() == text) {
                return top;
            }
            if (top->menu() != nullptr) {
                for (QAction* item : top->menu()->actions()) {
                    if (item->text() == text) {
                        return item;
                    }
                }
            }
        }
        qFatal("no menu command %s", qPrintable(text));
    }

    // A mouse click at a point of the client area, delivered to whatever lies there, as the mouse would.
    void clickAt(QPoint point) const
    {
        // childAt() passes over hidden widgets and gives null where no child lies. A click on an
        // unlit cell therefore reaches what is behind it, and a click on bare background goes to
        // the client area itself.
        QWidget* client = window.centralWidget();
        QWidget* target = client->childAt(point);
        if (target == nullptr) {
            target = client;
        }
        // mouseClick() expects a point in the target's own coordinates, so the client point is
        // converted; for the client area itself it stays the same.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(client, point));
    }
};

// Reads the palette's WindowText colour, the role a QLabel draws its plain text with. It needs no
// painting, so it also works for a cell that is hidden at the moment.
QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// Turns literals into the type of the port's list of opened dialogs, since QCOMPARE wants the same
// type on both sides. The braces pick the vector's range constructor, because these iterators
// cannot become strings.
std::vector<std::string> captions(std::initializer_list<const char*> list)
{
    return {list.begin(), list.end()};
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data. Each test builds its own Program, so no engine or window state passes from
// one test or row to the next.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void sessionStartsOnceOnFirstActivation()
    {
        Program p;
        // isVisibleTo() tells whether a cell would show once the window does; isVisible() would be
        // false for each of them here, as the window is not yet shown.
        QVERIFY(!p.find("cell1")->isVisibleTo(&p.window));
        QVERIFY(p.find("cell0")->isVisibleTo(&p.window));
        QVERIFY(p.find("cell36")->isVisibleTo(&p.window));
        // Kept to show that starting the session does not move the window.
        const QPoint place = p.window.pos();

        QVERIFY(p.start());
        QVERIFY(p.session.sessionStarted());
        QCOMPARE(p.port.opened, captions({"Fiktiver Verlust"}));
        QVERIFY(p.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The widget and its native window each hold flags, so both are asked. Changing the flags
        // of a shown widget hides it in Qt, hence the checks on visibility and position that
        // follow.
        QVERIFY(p.window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(p.window.isVisible());
        QCOMPARE(p.window.pos(), place);
        QCOMPARE(p.text("dateDisplay"), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        QCOMPARE(p.text("startBalanceDisplay"), QString("1000"));
        QCOMPARE(p.text("balanceDisplay"), QString("0"));
        QCOMPARE(p.text("coupDisplay"), QString("--"));
        QCOMPARE(p.text("historyCell1"), QString("--"));
        QVERIFY(p.litCells().isEmpty());
        QCOMPARE(p.input()->text(), QString("00"));
        QVERIFY(p.input()->hasFocus());
        QCOMPARE(p.input()->selectedText(), QString("00"));

        // Neither a dialog nor switching to another window and back runs it again.
        p.menuCommand("Info")->trigger();
        // A second top-level window takes the activation away, so that the main window gets a real
        // second activation. Had that started the session again, the list below would hold a
        // second "Fiktiver Verlust".
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        p.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.window));
        QCOMPARE(p.port.opened, captions({"Fiktiver Verlust", "Vantora 3.0"}));
    }

    void coupTypedAndConfirmedWithEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("colour");
        // Typing an empty text sends no key, so Enter confirms the "00" that the session start put
        // there, and the column shows it as 0.
        QTest::newRow("untouched 00 enters 0") << ""
                                               << "0" << QColor(0, 255, 0);
        QTest::newRow("typing replaces the selected 00") << "-3"
                                                         << "-3" << QColor(0, 0, 0);
        QTest::newRow("red number") << "5"
                                    << "5" << QColor(255, 0, 0);
    }

    // The first coup after the session start: "00" is selected, so typing replaces it.
    void coupTypedAndConfirmedWithEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QColor, colour);
        Program p;
        QVERIFY(p.start());
        // The keys are sent directly and not through enter(), which sets the focus and selects the
        // text itself and would hide a session start that failed to do so.
        QTest::keyClicks(p.input(), typed);
        QTest::keyClick(p.input(), Qt::Key_Return);
        QVERIFY(p.port.errors.empty());
        QCOMPARE(p.text("historyCell1"), shown);
        QCOMPARE(textColour(p.find<QLabel>("historyCell1")), colour);
        QCOMPARE(p.text("historyCell2"), QString("--"));
        QCOMPARE(p.text("coupDisplay"), QString("1"));
        QCOMPARE(p.input()->text(), QString());
        QVERIFY(p.input()->hasFocus());
    }

    // The column "runs" names the expected effect: "cycle" plays the input as a coup, "reset"
    // clears the bet, "Hub" opens that dialog, and "nothing" leaves coups and dialogs as they are.
    void enterKey_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("runs");
        QTest::newRow("Enter in the input") << "inputBox" << int(Qt::Key_Return) << 0 << "cycle";
        // Qt reports the keypad's Enter as a key of its own with the keypad modifier set, so it
        // needs its own row beside Return.
        QTest::newRow("keypad Enter in the input")
            << "inputBox" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "cycle";
        QTest::newRow("Enter on a check box") << "sleeperGame" << int(Qt::Key_Return) << 0 << "cycle";
        QTest::newRow("Shift+Enter runs nothing")
            << "inputBox" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "nothing";
        QTest::newRow("Enter on Reset") << "resetButton" << int(Qt::Key_Return) << 0 << "reset";
        QTest::newRow("Space on Reset") << "resetButton" << int(Qt::Key_Space) << 0 << "reset";
        QTest::newRow("Enter on Hub ein") << "hubButton" << int(Qt::Key_Return) << 0 << "Hub";
    }

    // Enter is the window's default command everywhere but on its two push buttons.
    void enterKey()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, runs);
        Program p;
        QVERIFY(p.start());
        // Six coups bring the game to a bet. The check after them matters: with no cell lit
        // beforehand, the reset rows would find an empty grid even if Reset did nothing.
        for (const char* coup : {"1", "2", "3", "4", "5", "6"}) {
            p.enter(coup);
        }
        QVERIFY(!p.litCells().isEmpty());
        p.input()->setText("7");
        // A copy, not a reference, so the count from before the key press can still be compared
        // after the engine has changed its state.
        const SessionState before = p.session.state;

        QWidget* target = p.find(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        const SessionState& st = p.session.state;
        QCOMPARE(st.CoupCount, before.CoupCount + (runs == "cycle" ? 1 : 0));
        // The session start has already opened "Fiktiver Verlust", so that stays the last entry
        // unless the key opens the Hub.
        QCOMPARE(p.port.opened.back(), std::string(runs == "Hub" ? "Hub" : "Fiktiver Verlust"));
        if (runs == "reset") {
            QVERIFY(p.litCells().isEmpty());
            QCOMPARE(st.CoupStake, Amount{0});
            QCOMPARE(p.input()->text(), QString("7"));
        }
        // With no command run, the grid must still show the bet, which also rules out a reset.
        if (runs == "nothing") {
            QCOMPARE(p.litCells(), p.betSet());
            QVERIFY(!p.litCells().isEmpty());
        }
    }

    void typingOnAButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("typed");
        for (const char* focus : {"resetButton", "hubButton", "sevenNumberGame", "sleeperGame", "favouriteGame"}) {
            QTest::addRow("23 on %s", focus) << focus << "23";
            QTest::addRow("-3 on %s", focus) << focus << "-3";
        }
    }

    // Digits and a minus sign typed on a button or a check box are the next coup: they go into the input, replacing
    // what it held, and Enter then plays them. The switches stay as they were.
    void typingOnAButton()
    {
        QFETCH(QString, focus);
        QFETCH(QString, typed);
        Program p;
        QVERIFY(p.start());
        // Old text makes replacing and appending differ: typing 23 must leave "23", not "1223".
        p.input()->setText("12");
        const GameSwitches games = p.session.state.Games;
        QWidget* target = p.find(focus);
        target->setFocus(Qt::MouseFocusReason);
        // The focus widget is asked for again before each key. The first character goes to the
        // button and moves the focus into the input, so the second must go there; sending both to
        // the button would not be what a keyboard does.
        for (const QChar key : typed) {
            QTest::keyClicks(QApplication::focusWidget(), QString(key));
        }
        QVERIFY(p.input()->hasFocus());
        QCOMPARE(p.input()->text(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(p.session.state.CoupCount, Amount{1});
        QCOMPARE(p.text("historyCell1"), typed == "23" ? typed : QString("-3"));
        QCOMPARE(p.port.opened, captions({"Fiktiver Verlust"}));
        QVERIFY(p.session.state.Games == games);
    }

    // Space still switches a game's box, and Enter on it still plays the input.
    void spaceOnACheckBoxStillSwitches()
    {
        Program p;
        QVERIFY(p.start());
        auto* box = p.find<QCheckBox>("sleeperGame");
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
        QVERIFY(box->hasFocus());
        // The space must not be taken for typed input, so the text from the session start is still
        // there.
        QCOMPARE(p.input()->text(), QString("00"));
    }

    // The column shows positions 1 to 12 of the display history, newest first.
    void permanenceColumnTextsAndColours()
    {
        Program p;
        QVERIFY(p.start());
        // Entered oldest first, so the list reads backwards against the expected one: 0, typed
        // last, stands in cell 1 and 29, typed first, in cell 12. The entries 37 and 45 lie beyond
        // 36 and appear as "--" in cells 5 and 10. A minus sign makes a number black: -5 is black
        // although 5 is red.
        for (const char* coup : {"29", "28", "45", "11", "10", "-5", "2", "37", "36", "19", "1", "0"}) {
            p.enter(coup);
        }
        const QColor lime(0, 255, 0), red(255, 0, 0), black(0, 0, 0);
        const std::vector<std::pair<QString, QColor>> expected{
            {"0", lime},   {"1", red},    {"19", red},   {"36", red},   {"--", black}, {"2", black},
            {"-5", black}, {"10", black}, {"11", black}, {"--", black}, {"28", black}, {"29", black}};
        for (std::size_t k = 0; k < expected.size(); ++k) {
            // The cell names count from 1 and the vector from 0, hence k + 1.
            const auto* cell = p.find<QLabel>(QStringLiteral("historyCell%1").arg(k + 1));
            QCOMPARE(cell->text(), expected[k].first);
            QCOMPARE(textColour(cell), expected[k].second);
        }
    }

    void gridShowsExactlyTheBet()
    {
        Program p;
        QVERIFY(p.start());
        // Compared after each coup, so a cell left lit from an earlier bet is caught at the coup
        // where it goes wrong; the check after the loop makes sure the comparison was not just
        // between empty lists.
        for (const char* coup : {"8", "13", "21", "30", "34", "2"}) {
            p.enter(coup);
            QCOMPARE(p.litCells(), p.betSet());
        }
        QVERIFY(!p.litCells().isEmpty());

        // With every game switched off no cell is lit.
        p.find<QCheckBox>("sevenNumberGame")->setChecked(false);
        p.enter("9");
        QVERIFY(p.litCells().isEmpty());

        // Writes the bet straight into the engine's state, past the cycle, so render() has to be
        // called by hand before the cells follow.
        p.session.state.BetSet = NumberSet{}.set(0).set(17);
        p.window.render();
        QCOMPARE(p.litCells(), (QList<int>{0, 17}));
        // The grid's zero is a darker green than the lime zero of the permanence column. Cell 36
        // is not lit here, but its colour can still be read.
        QCOMPARE(textColour(p.find<QLabel>("cell0")), QColor(0, 128, 0));
        QCOMPARE(textColour(p.find<QLabel>("cell17")), QColor(0, 0, 0));
        QCOMPARE(textColour(p.find<QLabel>("cell36")), QColor(255, 0, 0));
    }

    // "Weiterspielen" of the loss limit proposes a new maximum loss in the Hub, inside the cycle's settlement.
    void limitDialogWithNestedHub()
    {
        Program p;
        QVERIFY(p.start());
        // A maximum loss of 0 puts the lower limit at the start balance: 1000 - 0 = 1000. The
        // first loss that takes the balance below it can then bring up the limit dialog.
        p.port.answer(Dialog::Hub, {DialogButton::Ok, "0", std::nullopt});
        QTest::mouseClick(p.find("hubButton"), Qt::LeftButton);
        QCOMPARE(p.session.state.LowerLimit, Amount{1000});

        p.port.answer(Dialog::Verlustbegrenzung, {DialogButton::Weiterspielen, std::nullopt, std::nullopt});
        // Empty fields accept what the Hub proposes. The proposal seen below is 1020, which gives
        // the new lower limit 1000 - 1020 = -20.
        p.port.answer(Dialog::Hub, {DialogButton::Ok, std::nullopt, std::nullopt});
        // Plays until four dialogs have opened, counting the two from before the loop. The bound
        // of 12 coups ends the loop if the limit is not reached, and the comparison after it then
        // fails.
        for (int coup = 1; coup <= 12 && p.port.opened.size() < 4; ++coup) {
            p.enter(QString::number(coup));
        }
        QCOMPARE(p.port.opened, captions({"Fiktiver Verlust", "Hub", "Verlustbegrenzung", "Hub"}));
        QCOMPARE(p.port.fieldsSeen.back(), std::string("1020|50"));
        QCOMPARE(p.session.state.LowerLimit, Amount{-20});
        QVERIFY(p.session.state.Balance < 1000);
        // The cycle goes on after the nested dialogs: the balance shown must match the engine's,
        // and the input must be emptied as after an ordinary coup.
        QCOMPARE(p.text("balanceDisplay"), QString::number(p.session.state.Balance));
        QCOMPARE(p.input()->text(), QString());
        QVERIFY(p.window.isVisible());
    }

    // A click where nothing lies moves the focus into the input and selects its text; a click on a text or a lit
    // cell does nothing.
    void clicksOnTheBackground_data()
    {
        // Points are in the client area's coordinates. The sums are offsets from a common corner,
        // (72, 112) for the grid rows and (8, 112) for the permanence rows, so "lit cell 0" is the
        // point (124, 128). If the layout moves, these points must move with it.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("focusesInput");
        QTest::newRow("window background") << QPoint(180, 300) << true;
        QTest::newRow("between two grid cells") << QPoint(72 + 36, 112 + 60) << true;
        QTest::newRow("hidden grid cell") << QPoint(72 + 20, 112 + 40) << true;
        QTest::newRow("empty permanence panel") << QPoint(8 + 3, 112 + 100) << true;
        QTest::newRow("lit cell 0") << QPoint(72 + 52, 112 + 16) << false;
        QTest::newRow("permanence text") << QPoint(8 + 24, 112 + 14) << false;
        QTest::newRow("Coup: strip") << QPoint(72 + 20, 112 + 330) << false;
    }

    void clicksOnTheBackground()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, focusesInput);
        Program p;
        QVERIFY(p.start());
        // Exactly one lit cell gives the rows both cases: cell 0 takes the click, while the other
        // cells are hidden and let it through.
        p.session.state.BetSet = NumberSet{}.set(0);
        p.window.render();
        p.input()->setText("12");
        // The input starts with nothing selected and, after the next line, without the focus, so
        // both checks at the end can only be met by what the click did.
        p.input()->deselect();
        p.find("favouriteGame")->setFocus();

        p.clickAt(point);
        QCOMPARE(p.input()->hasFocus(), focusesInput);
        QCOMPARE(p.input()->selectedText(), focusesInput ? QString("12") : QString());
    }

    void menu_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("opens");
        QTest::newRow("Anfangssaldo") << "1. Anfangssaldo eingeben"
                                      << "Anfangssaldo";
        QTest::newRow("Spielbeginn") << "2. Spielbeginn festlegen"
                                     << "Fiktiver Verlust";
        QTest::newRow("Beenden") << "Beenden"
                                 << "Beenden?";
        // The bar's blank title is 29 spaces and opens nothing; an empty "opens" stands for no
        // dialog beyond the one from the session start.
        QTest::newRow("blank item") << QString(29, ' ') << "";
        QTest::newRow("Info") << "Info"
                              << "Vantora 3.0";
    }

    void menu()
    {
        QFETCH(QString, command);
        QFETCH(QString, opens);
        Program p;
        QVERIFY(p.start());
        QStringList bar;
        for (const QAction* top : p.window.menuBar()->actions()) {
            bar << top->text();
        }
        QCOMPARE(bar, (QStringList{"Datei", QString(29, ' '), "Info"}));

        p.menuCommand(command)->trigger();
        std::vector<std::string> expected = captions({"Fiktiver Verlust"});
        if (!opens.isEmpty()) {
            expected.push_back(opens.toStdString());
        }
        QCOMPARE(p.port.opened, expected);
        QCOMPARE(p.session.state.CoupCount, Amount{0});
    }

    void menuByKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("opens");
        const int alt = Qt::Key_Alt;
        QTest::newRow("F10 and the first command")
            << QList<int>{Qt::Key_F10, Qt::Key_Down, Qt::Key_Return} << "Anfangssaldo";
        // Return opens "Datei" with its first command marked, so two steps down reach the third,
        // "Beenden".
        QTest::newRow("F10, down to Beenden")
            << QList<int>{Qt::Key_F10, Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "Beenden?";
        // Two steps right are needed because the blank title between "Datei" and "Info" is a stop
        // of its own.
        QTest::newRow("F10, right to Info")
            << QList<int>{Qt::Key_F10, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return} << "Vantora 3.0";
        QTest::newRow("F10, into Datei and out with Esc twice")
            << QList<int>{Qt::Key_F10, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Escape} << "";
        QTest::newRow("Alt, down into Datei")
            << QList<int>{alt, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "Fiktiver Verlust";
        QTest::newRow("Alt, right to Info")
            << QList<int>{alt, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return} << "Vantora 3.0";
        QTest::newRow("Alt and Esc") << QList<int>{alt, Qt::Key_Escape} << "";
    }

    // F10, or Alt pressed and released alone, puts the keyboard into the menu bar.
    void menuByKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, opens);
        Program p;
        QVERIFY(p.start());
        for (const int key : keys) {
            // Keys go to an open menu if there is one, otherwise to the focus widget. The choice
            // is made anew for each key, since the one before may have opened or closed a menu.
            QWidget* target = QApplication::activePopupWidget();
            if (target == nullptr) {
                target = QApplication::focusWidget();
            }
            if (key == Qt::Key_Alt) {
                // Press and release are sent separately, with no key between them, because Alt
                // reaches the menu bar only when it is released alone.
                QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(target, Qt::Key_Alt, Qt::AltModifier);
            } else {
                QTest::keyClick(target, static_cast<Qt::Key>(key));
            }
            // Lets a menu finish opening or closing before the next key picks its target.
            QCoreApplication::processEvents();
        }
        std::vector<std::string> expected = captions({"Fiktiver Verlust"});
        if (!opens.isEmpty()) {
            expected.push_back(opens.toStdString());
        }
        QCOMPARE(p.port.opened, expected);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // Afterwards the keys belong to the window again: a coup can be typed.
        QVERIFY(p.window.menuBar()->activeAction() == nullptr);
        // The Return that chose a command must not also reach the window, where it would play the
        // input as a coup.
        QCOMPARE(p.session.state.CoupCount, Amount{0});
    }

    void menuBarMarksWhereTheKeyboardIs_data()
    {
        QTest::addColumn<bool>("alt");
        QTest::newRow("F10") << false;
        QTest::newRow("Alt") << true;
    }

    // F10 or Alt marks "Datei" visibly, and only it; Esc takes the mark away again.
    void menuBarMarksWhereTheKeyboardIs()
    {
        QFETCH(bool, alt);
        Program p;
        QVERIFY(p.start());
        QMenuBar* bar = p.window.menuBar();
        const QRect datei = bar->actionGeometry(bar->actions().front());
        // Three pictures of the bar are compared: before, with the mark and after Esc. Grabbing
        // pixels shows that the mark can be seen, which activeAction() alone would not tell.
        const QImage before = bar->grab().toImage();
        if (alt) {
            QTest::keyPress(p.input(), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(p.input(), Qt::Key_Alt, Qt::AltModifier);
        } else {
            QTest::keyClick(p.input(), Qt::Key_F10);
        }
        QCOMPARE(bar->activeAction(), bar->actions().front());
        const QImage marked = bar->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        const QImage after = bar->grab().toImage();

        int inside = 0;
        int outside = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                if (before.pixel(x, y) != marked.pixel(x, y)) {
                    // Counts each changed pixel as inside or outside the title's rectangle; the
                    // conditional yields the counter itself, so the increment acts on it.
                    ++(datei.contains(x, y) ? inside : outside);
                }
            }
        }
        // More than half of the title's area must change, so a thin underline is not enough: a
        // title of 40 by 20 pixels needs over 400 changed ones.
        QVERIFY2(inside > datei.width() * datei.height() / 2, qPrintable(QString::number(inside)));
        QCOMPARE(outside, 0);
        QCOMPARE(after, before);
        QVERIFY(p.input()->hasFocus());
    }

    // Qt's own texts are German too, whatever the locale: the input's context menu.
    void toolkitTextsAreGerman()
    {
        QTranslator translator;
        QVERIFY(loadToolkitTranslation(translator));
        QCoreApplication::installTranslator(&translator);
        Program p;
        // The caller owns the menu that Qt creates here, hence the unique_ptr. Its texts are
        // translated while it is built, so the translator can be removed right after without
        // changing them, and it does not reach other tests.
        const std::unique_ptr<QMenu> menu(p.input()->createStandardContextMenu());
        QCoreApplication::removeTranslator(&translator);
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            // Qt may append the shortcut after a tab, as in "&Rückgängig\tCtrl+Z"; only the part
            // before the tab is kept. The ampersand marking the access key stays in the text, so
            // the expected strings contain it.
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
        }
        QVERIFY2(texts.contains(QStringLiteral("&Rückgängig")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("Einf&ügen")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // "Beenden" of "Beenden?" closes the main window, which ends the program.
    void beendenClosesTheWindow()
    {
        Program p;
        QVERIFY(p.start());
        // The refusal comes first: the same command must leave the window open when the answer is
        // "Weiterspielen", which shows that the answer closes it and not the menu command.
        p.port.answer(Dialog::BeendenFrage, {DialogButton::Weiterspielen, std::nullopt, std::nullopt});
        p.menuCommand("Beenden")->trigger();
        QVERIFY(p.window.isVisible());
        p.port.answer(Dialog::BeendenFrage, {DialogButton::Beenden, std::nullopt, std::nullopt});
        p.menuCommand("Beenden")->trigger();
        QVERIFY(!p.window.isVisible());
    }
};

} // namespace vantora::ui

// Creates the QApplication and runs the slots. The include after it is needed because a Q_OBJECT
// class declared in a .cpp file gets its generated code from there.
QTEST_MAIN(vantora::ui::MainWindowTest)
#include "main_window_test.moc"
