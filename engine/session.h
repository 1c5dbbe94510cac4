// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine of Vantora: everything the program decides, without any window code.
//
//   coup.h             Coup and Amount, the numbers of the wheel and sets of them.
//   counted_history.h  CountedHistory, a history of coups that counts the numbers in a window of it as it shifts.
//   seven_number_history.h  SevenNumberHistory, the seven-number game's history, which keeps how many of its newest
//                      coups are present and different as coups enter it and as it is cleared.
//   sleeper_marks.h    SleeperMarks, the sleeper game's marks of the numbers, kept as its signal and the numbers seen.
//   display_text.h     the texts of the displays, held in place so that writing a number never allocates.
//   input_text.h       InputText, the text of the input, a coup held in place so that typing it copies a few bytes.
//   field_text.h       FieldText, the text of a dialog field with the value the integer conversion reads from it;
//                      a number the program proposes is kept as that number, its digits written only when read.
//   session_state.h    SessionState, the one record of all state: four histories of past coups (the sleeper and
//                      favourite ones count their games' windows), the bet, the bankroll, the games' fields, what
//                      the last cycle decided (the stake it settled, whether it hid its bet), and the texts that the
//                      window shows and edits.
//   dialog_description.h  the one list of the dialogs and their buttons: caption, fields in tab order, buttons,
//                      the words of the journal; AllDialogs, caption() and fieldsOf() are read from it.
//   game_description.h the one list of the games: the switch, its check box's caption, its word in :games.
//   session_port.h     SessionPort, the one way out: dialogs opened by caption, the error message, the focus.
//   session.h          Session, the commands of the main window and of the dialog buttons (this file).
//   steps.h            the steps, one small function each named for what it does (settleWin), and the SpinCycle
//                      table, which gives each step of the cycle its name and its handler's name.
//   integer_text.h     the strict integer conversion by which every typed number is read, its error text, and the
//                      decimal text that the program writes into a field.
//   spin_cycle.cpp     the cycle's own steps, the shift, the permanence column, the session start and "Reset".
//   bankroll.cpp       stake, win, balance, the limits with the Hub, the play-start threshold, and what the
//                      dialogs' buttons do (Session::press hands each dialog to a function of its own).
//   games.cpp          the sleeper, seven-number and favourite games.
//
// A coup flows like this. The user types it and presses Enter: Session::enterCoup() runs the SpinCycle. The early
// steps clear the win and the bet and count the coup; step 18 reads the input by the strict integer conversion and
// writes the coup to position 0 of every history (a text that does not convert ends the cycle there). Steps 24, 19
// and 20 settle the bet counted in the previous cycle, step 19 recording the stake it settled and whether that bet
// was hidden, and step 20 may open a limit dialog through the port, which returns when the user has closed it.
// Steps 37 and 36 may restart the seven-number game; step 8 shifts the histories and step 11 writes the permanence
// column. Step 35 runs the switched-on games, which add numbers to BetSet; step 7 counts that bet, step 14 hides it
// while the balance is above the play-start threshold and records whether it did, step 23 empties the input.

#include "engine/session_port.h"
#include "engine/session_state.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

// Drives one run of the program: owns the state and runs the commands of the main window and of the dialogs on it.
// It keeps no window state and knows nothing of how dialogs are shown; the port does that.
class Session
{
public:
    explicit Session(SessionPort& port) : port_(port) {}

    // Public on purpose: the steps work on it and the front ends render it. What the user types and switches comes
    // in through typeInput, setGames and typeField, so that no front end writes to it.
    SessionState state;

    SessionPort& port() { return port_; }

    // The session start, run on the first activation of the main window; later calls do nothing.
    void startSession();
    bool sessionStarted() const { return started_; }
    // Goes back to a state before the start, for a front end that cannot wait inside a dialog: it runs the start
    // again with the answers given so far.
    void restart(const SessionState& before)
    {
        state = before;
        started_ = false;
    }
    // Goes on from a state that an earlier run of the same session reached after its start.
    void resume(const SessionState& reached)
    {
        state = reached;
        started_ = true;
    }

    // Enter in the main window: one spin cycle on the text of the input.
    void enterCoup();
    // Enter on this text, typed into the input first.
    void enterCoup(std::string_view typed)
    {
        typeInput(typed);
        enterCoup();
    }
    // The text of the input as the user typed it, which the next command finds there.
    void typeInput(std::string_view text) { state.InputBox.assign(text); }
    // The check boxes of the games.
    void setGames(const GameSwitches& games) { state.Games = games; }
    // Types into the dialog's field at this place of its tab order (fieldsOf); a dialog without it takes nothing.
    void typeField(Dialog dialog, std::size_t field, std::string_view text)
    {
        const auto fields = fieldsOf(dialog);
        if (field < fields.size()) {
            state.Fields.*fields[field] = text;
        }
    }
    // The "Reset" button.
    void reset();
    // The menu commands and "Hub ein": opens the dialog, as the user does.
    DialogButton openDialog(Dialog dialog);
    // A button of an open dialog: runs its action. Returns true when the dialog closes, false when it stays open
    // because a field did not convert (the error has been shown).
    bool press(Dialog dialog, DialogButton button);

    // True once a "Beenden" button was pressed: the program ends after the running command.
    bool ended() const { return state.EndRequested; }

    // Shows the error message for a dialog field whose text the integer conversion refused. A table past its limits
    // refuses the same proposal at every coup: the message of the field refused last is kept, and made anew only for
    // another text, over the old one's room.
    [[gnu::cold]] void refuseField(const FieldText& field);

private:
    SessionPort& port_;
    bool started_ = false;
    // The field refused last and its message, which is always notAnIntegerMessage(refused_->text()).
    std::optional<FieldText> refused_;
    std::string message_;
};

} // namespace vantora
