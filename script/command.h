// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands of a session script, as the window's journal writes them and vantora-replay and the window's resume
// read them. A script is made of coups and of lines that start with ":":
//
//   :coup "TEXT"                     a coup whose typed text is no plain coup word (empty, blanks, separators)
//   :reset                           "Reset"
//   :games none|seven,sleeper,favourite  the check boxes of the games
//   :hub MAXLOSS GOAL                "Hub ein", with the two texts typed and OK
//   :start-balance TEXT              "Anfangssaldo eingeben", with the text typed and OK
//   :play-start TEXT                 "Spielbeginn festlegen", with the text typed and OK
//   :on-win-goal end|continue|close  what the player answers "Beenden mit Gewinn" from now on
//   :on-loss-limit end|continue|close  the same for "Verlustbegrenzung"
//   :on-win confirm|close            what the player answers "Fiktiver Verlust" after a win from now on
//   :open DIALOG                     a menu command or "Hub ein": opens the dialog
//   :answer DIALOG ["TEXT"...] BUTTON  one press in a dialog of the next command, with the texts its fields held
//   :undo                            takes back the last command
//
// DIALOG is one of anfangssaldo, fiktiver-verlust, hub, beenden-mit-gewinn, verlustbegrenzung, beenden, info;
// BUTTON one of ok, beenden, weiterspielen, schliessen, close (the close box). Texts of :coup and :answer stand in
// double quotes, with \" \\ and \xHH for a quote, a backslash and a control character; the text of :start-balance
// and :play-start is the rest of the line after the one blank, blanks included.

#include "engine/session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora::script {

// What the player answers when "Beenden mit Gewinn" or "Verlustbegrenzung" opens.
enum class LimitPolicy : std::uint8_t {
    End,      // "Beenden"
    Continue, // "Weiterspielen", then OK of the Hub with the proposed fields
    Close,    // the close box
};

// What the player answers when "Fiktiver Verlust" opens after a win.
enum class WinPolicy : std::uint8_t {
    Confirm, // OK with the proposed balance
    Close,   // the close box
};

// One press in a dialog, as the user made it: the texts the fields held (in tab order; none leaves them as they
// stand) and the button or the close box.
struct Answer
{
    Dialog dialog = Dialog::Hub;
    std::vector<std::string> texts;
    DialogButton button = DialogButton::CloseBox;

    bool operator==(const Answer&) const = default;
};

enum class CommandKind : std::uint8_t {
    Coup,
    Reset,
    Games,
    Hub,
    StartBalance,
    PlayStart,
    OnWinGoal,
    OnLossLimit,
    OnWin,
    Open,
    Answer,
    Undo,
};

// Why a command line was not read.
struct CommandError
{
    enum class Kind : std::uint8_t {
        UnknownCommand, // the command word is none of the language's
        MissingText,    // :start-balance or :play-start without its text
        WrongArguments, // the arguments of :reset, :games, :hub or a policy do not fit; `command` says which
        Malformed,      // :coup, :open, :answer or :undo malformed; `reason` says how, as a whole message
    };
    Kind kind = Kind::UnknownCommand;
    CommandKind command = CommandKind::Coup;
    std::string word;        // the command word
    std::string reason;      // for Malformed, the whole message, the line in it as it stands
    std::string usage;       // for Malformed, the command's form when its arguments do not fit it
    std::string_view detail; // for Malformed, what is wrong with a quoted text otherwise
};

// One command of a session script: a coup or one of the lines above. Read from its line and written back to exactly
// that line when the line is in the form the journal writes.
class Command
{
public:
    using Kind = CommandKind;

    // Reads a line that starts with ":". Returns nothing, with the reason in `error`, for an unknown command or
    // malformed arguments.
    static std::optional<Command> parse(std::string_view line, CommandError& error);

    static Command coup(std::string typed);
    static Command reset() { return Command(Kind::Reset); }
    static Command games(GameSwitches games);
    static Command hub(std::string maxLoss, std::string winGoal);
    static Command startBalance(std::string text);
    static Command playStart(std::string text);
    static Command onWinGoal(LimitPolicy policy);
    static Command onLossLimit(LimitPolicy policy);
    static Command onWin(WinPolicy policy);
    static Command open(Dialog dialog);
    static Command answer(Answer answer);
    // The press with the texts that all the dialog's fields hold.
    static Command answer(Dialog dialog, const DialogFields& fields, DialogButton button);
    static Command undo() { return Command(Kind::Undo); }

    // The values of :games and the policies, shared with vantora-replay's options.
    static std::optional<GameSwitches> parseGames(std::string_view list);
    static std::optional<LimitPolicy> parseLimitPolicy(std::string_view word);
    static std::optional<WinPolicy> parseWinPolicy(std::string_view word);

    Kind kind() const { return kind_; }
    // The line of the command, without its line end: a coup whose text is a plain coup word stands as it is.
    std::string line() const;

    // The coup's typed text, the text of :start-balance and :play-start, the Hub's "Maximalverlust".
    const std::string& text() const { return text_; }
    // The Hub's "Gewinnziel".
    const std::string& secondText() const { return secondText_; }
    GameSwitches gameSwitches() const { return games_; }
    LimitPolicy limitPolicy() const { return limitPolicy_; }
    WinPolicy winPolicy() const { return winPolicy_; }
    // The dialog of :open, and the dialog, texts and button of :answer.
    const Answer& press() const { return answer_; }

    // A command that the user gives in the window and that can be taken back: a coup, :reset, :open and the
    // commands that open a dialog.
    bool canBeTakenBack() const;

    bool operator==(const Command&) const = default;

private:
    explicit Command(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::string text_;
    std::string secondText_;
    GameSwitches games_{};
    LimitPolicy limitPolicy_ = LimitPolicy::Continue;
    WinPolicy winPolicy_ = WinPolicy::Confirm;
    Answer answer_;
};

// The first line of a journal: a comment with the program's version and the session's start time.
std::string journalHeader(std::string_view version, std::string_view startTime);

// The word of a dialog for :open and :answer.
std::string_view dialogWord(Dialog dialog);

} // namespace vantora::script
