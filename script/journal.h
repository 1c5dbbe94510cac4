// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of a session journal: what the window writes as the user plays and what vantora-replay and the window's
// resume read back. A journal is a session script; besides coups, ":games" and ":reset" it uses the commands here:
//
//   :coup "TEXT"                     a coup whose typed text is no plain coup word (empty, blanks, separators)
//   :open DIALOG                     a menu command or "Hub ein": opens the dialog
//   :answer DIALOG ["TEXT"...] BUTTON  one press in a dialog of the next command, with the texts its fields held
//   :undo                            takes back the last command
//
// DIALOG is one of anfangssaldo, fiktiver-verlust, hub, beenden-mit-gewinn, verlustbegrenzung, beenden, info;
// BUTTON one of ok, beenden, weiterspielen, schliessen, close (the close box). Texts stand in double quotes, with
// \" \\ and \xHH for a quote, a backslash and a control character.

#include "engine/session.h"
#include "engine/take_back.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora::script {

// One press in a dialog, as the user made it: the texts the fields held (in tab order; none leaves them as they
// stand) and the button or the close box.
struct Answer
{
    Dialog dialog = Dialog::Hub;
    std::vector<std::string> texts;
    DialogButton button = DialogButton::CloseBox;
};

// The answers waiting for the dialogs of the next command, in the order the dialogs will be pressed.
class DialogAnswers
{
public:
    void push(Answer answer) { queue_.push_back(std::move(answer)); }
    bool empty() const { return queue_.empty(); }
    void clear() { queue_.clear(); }

    // When the next answer is for this dialog: types its texts into the state's fields and returns its button.
    std::optional<DialogButton> take(Dialog dialog, SessionState& state);

    // Answers an open dialog from the queue until it closes, as the window's port would: the first press is the
    // next answer for it, or `first` when there is none; after a press that failed, the next answer for it or the
    // close box. Returns the button that closed it.
    DialogButton answer(Dialog dialog, Session& session, DialogButton first);

private:
    std::deque<Answer> queue_;
};

// A journal command, read from its line.
struct JournalCommand
{
    enum class Kind { Coup, Open, Answer, Undo };
    Kind kind = Kind::Undo;
    std::string text; // the coup's typed text
    Answer answer;    // the dialog of :open and :answer, with the texts and button of :answer
};

// True for a line whose command word is one of the journal's own.
bool isJournalCommand(std::string_view line);
// Reads a line that isJournalCommand() accepted. Returns nothing, with the reason in `error`, when it is malformed.
std::optional<JournalCommand> parseJournalCommand(std::string_view line, std::string& error);

// What a journal command does to a session. A coup or an opened dialog is kept for taking back; :answer queues its
// answer; :undo takes back and returns false when there was nothing to take back.
bool applyJournalCommand(const JournalCommand& command, Session& session, DialogAnswers& answers, TakeBack& kept);

// The line of each thing the window journals, without its line end.
std::string headerLine(std::string_view version, std::string_view startTime);
std::string coupLine(std::string_view typed);
std::string gamesLine(const GameSwitches& games);
// The list of a :games line: none, or a comma list of seven, sleeper and favourite.
std::optional<GameSwitches> parseGames(std::string_view list);
std::string resetLine();
std::string openLine(Dialog dialog);
std::string answerLine(Dialog dialog, const DialogFields& fields, DialogButton button);
std::string undoLine();

// The word of a dialog for :open and :answer.
std::string_view dialogWord(Dialog dialog);

} // namespace vantora::script
