// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_description.h"
#include "engine/session_port.h"
#include "engine/take_back.h"
#include "script/command.h"
#include "script/session_runner.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vantora::ui {

class BankrollPanel;
class InputLine;
class NumberGrid;
class PermanenceColumn;

// The main window: the coup input, the three game switches, "Reset" and "Hub ein", the permanence column, the number
// grid, the bankroll panel, the date and the menu. It holds no rule and no value of the game: every command hands
// the input and the switches to the engine and calls it, and afterwards every display is redrawn from the engine's
// state. It starts the session when it first becomes active (unless it was resumed) and closes once a "Beenden" was
// pressed. It keeps the states before the latest commands, so that Ctrl+Z takes them back, and writes every command
// with its dialogs' answers to the session's journal, when it has one.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);

    // Redraws every display from the engine's state.
    void render();
    // Puts the keyboard focus into the input; its text is selected when the focus was elsewhere.
    void focusInput();
    // Selects the whole text of the input, so that what is typed next replaces it.
    void selectInput();

    // The journal that the commands are written to; none by default.
    void setJournal(script::SessionJournal* journal) { runner_.setJournal(journal); }
    // The states that Ctrl+Z takes back; a resumed session brings its own.
    TakeBack& kept() { return runner_.kept(); }
    // A button or the close box pressed in a dialog, with the texts its fields then held: noted for the journal.
    void notePress(Dialog dialog, const DialogFields& fields, DialogButton button);
    // A dialog of the running command is about to wait for the user: what the command noted so far goes to the
    // journal.
    void dialogOpens();
    // A command of a resumed session whose dialog waited when the program ended: it runs again once the session goes
    // on, to that dialog.
    void setPending(script::PendingCommand pending)
    {
        runner_.answerAgain(pending.answers);
        pending_ = std::move(pending.command);
    }
    // The answer a dialog of a resumed command was given before its program ended, given again.
    std::optional<DialogButton> givenBefore(Dialog dialog) { return runner_.givenBefore(dialog); }
    // Ctrl+Z: takes back the last command still kept.
    void takeBack();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    // The command of a menu item or button that opens the dialog.
    std::function<void()> opens(Dialog dialog);
    std::function<void()> opensFromMenu(Dialog dialog);
    void runCommand(const script::Command& command);
    void writeJournal();
    void startSession();
    void makeTopmost();

    Session& session_;
    InputLine* input_;
    QPushButton* reset_;
    std::array<QCheckBox*, GameDescriptions.size()> games_{}; // in the order of the games' descriptions
    PermanenceColumn* permanence_;
    NumberGrid* grid_;
    BankrollPanel* bankroll_;
    QLabel* date_;

    script::SessionRunner runner_;
    bool started_ = false;
    std::optional<script::Command> pending_;
};

} // namespace vantora::ui
