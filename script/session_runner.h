// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"
#include "engine/take_back.h"
#include "script/command.h"
#include "script/dialog_answers.h"
#include "script/session_journal.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora::script {

// The user at the keyboard as a script plays it, for the commands that type into a dialog (:hub, :start-balance,
// :play-start): the next opening of the dialog types these texts into its fields, in their tab order (an absent text
// leaves the field as it is), and presses OK.
class DialogTyping
{
public:
    virtual ~DialogTyping() = default;
    virtual void typeNext(Dialog dialog, std::optional<std::string> field1, std::optional<std::string> field2) = 0;
};

// Runs the commands of a session for every front end: the window as the user gives them, the resume of a journal and
// vantora-replay as a script holds them. Keeps the states before the latest commands, so that :undo and Ctrl+Z take
// them back, and, while it records, the journal's lines of each command: the :games line of switches changed since
// the last command, an :answer line for each press in a dialog the command opened, then the command's own line. The
// lines wait until taken, so that a journal holds only commands that have run to their end.
class SessionRunner
{
public:
    explicit SessionRunner(Session& session, std::size_t depth = TakeBack::DefaultDepth);
    // A runner whose session comes later, by attach().
    explicit SessionRunner(std::size_t depth = TakeBack::DefaultDepth) : kept_(depth) {}

    // Goes on with another session, as a new one starts in its place: nothing of the old one can be taken back.
    void attach(Session& session);

    Session& session() { return *session_; }
    const SessionState& state() const { return session_->state; }
    TakeBack& kept() { return kept_; }
    const TakeBack& kept() const { return kept_; }

    // Whether the journal's lines are made; a player that writes no journal spares their cost.
    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    // The journal that flush() writes the lines to; none by default. Setting one turns recording on.
    void setJournal(SessionJournal* journal)
    {
        journal_ = journal;
        recording_ = journal != nullptr;
    }
    SessionJournal* journal() const { return journal_; }
    // Writes the lines made since the last call to the journal, once their command has run to its end; the journal's
    // makeDurable() is the caller's. False when the journal failed just now, so that the front end says so, once,
    // with the journal's failure().
    bool flush();
    // A press in a dialog, with the texts its fields then held, as the port reports it.
    void notePress(Dialog dialog, const DialogFields& fields, DialogButton button);
    // A dialog opens inside the running command and waits for the user: the lines made so far go to the journal at
    // once, followed by a mark naming the command, and are made durable, so that a program killed while the dialog
    // waits loses nothing; resumeJournal() hands the command back to run again to that dialog. False when the journal
    // failed just now.
    bool dialogOpens();
    // The comment that marks a command whose dialog waited; the command's line follows it.
    static constexpr std::string_view OpenMark = "# offen: ";
    // The lines made since the last call, for the journal.
    std::vector<std::string> takeLines();

    // The session start; the answers to its dialog are the lines it makes.
    void startSession();
    // The text the input holds as the user typed it, which the next command finds there.
    void typeInput(std::string_view text);

    // Who types what :hub, :start-balance and :play-start give; without one their dialog opens for the port to
    // answer as any other.
    void setTyping(DialogTyping* typing) { typing_ = typing; }

    // Runs a command. A coup, :reset, :open and the commands that type into a dialog keep the state they found for
    // taking back unless `keep` is false; :undo takes back and returns false, changing nothing, when there is nothing
    // to take back; :games sets the switches; :hub, :start-balance and :play-start hand their texts to the typing
    // and open their dialog. An :answer is for the port that answers the next dialogs, and the policies, which only
    // vantora-replay knows, are its own: run() leaves them alone.
    bool run(const Command& command, bool keep = true);
    // A coup typed as `typed`, as run() runs a coup command, without making the command first.
    void enterCoup(std::string_view typed, bool keep = true);
    // Opens a dialog from the window, as run() runs :open.
    void open(Dialog dialog, bool keep = true);
    // Keeps the current state as if a command had run, for one that is skipped.
    void keepState() { kept_.keep(session_->state); }

private:
    template <typename Run>
    void runKept(bool keep, const Run& run)
    {
        kept_.run(*session_, run, keep);
    }
    void record(std::string line);

    Session* session_ = nullptr;
    const Command* running_ = nullptr; // the command that run() runs, while it runs
    TakeBack kept_;
    bool recording_ = false;
    std::vector<std::string> lines_;
    SessionJournal* journal_ = nullptr;
    DialogTyping* typing_ = nullptr;
};

} // namespace vantora::script
