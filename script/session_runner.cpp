// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/session_runner.h"

#include <utility>

namespace vantora::script {

// Passes session commands to the engine and, while recording, collects their journal lines in
// lines_. Presses reported during an engine call add their answer lines first; the command's own
// line follows once the call returns, so a replay meets the answers before the command that needs
// them. flush() hands the waiting lines over after a command, dialogOpens() in the middle of one.
SessionRunner::SessionRunner(Session& session, std::size_t depth) : session_(&session), kept_(depth) {}

// Only the kept states are dropped; lines not yet taken, the journal and the recording switch
// carry over to the new session.
void SessionRunner::attach(Session& session)
{
    session_ = &session;
    kept_.forgetAll();
}

void SessionRunner::record(std::string line)
{
    if (recording_) {
        lines_.push_back(std::move(line));
    }
}

void SessionRunner::notePress(Dialog dialog, const DialogFields& fields, DialogButton button)
{
    if (recording_) {
        record(Command::answer(dialog, fields, button).line());
    }
}

std::vector<std::string> SessionRunner::takeLines()
{
    return std::exchange(lines_, {});
}

bool SessionRunner::dialogOpens()
{
    // running_ is set only inside run(), so a dialog of startSession(), or of enterCoup() or
    // open() called directly, writes no mark and its lines go on waiting.
    if (journal_ == nullptr || running_ == nullptr) {
        return true;
    }
    std::vector<std::string> lines = takeLines();
    lines.push_back(std::string(OpenMark) + running_->line());
    // The dialog may wait for long: its lines are durable while it does.
    const bool written = journal_->write(lines);
    // makeDurable() stands first so that it runs even when the write returned false.
    return journal_->makeDurable() && written;
}

bool SessionRunner::flush()
{
    // Taken even without a journal, which discards them.
    const std::vector<std::string> lines = takeLines();
    return journal_ == nullptr || journal_->write(lines);
}

void SessionRunner::startSession()
{
    session_->startSession();
}

void SessionRunner::typeInput(std::string_view text)
{
    session_->typeInput(text);
}

void SessionRunner::enterCoup(std::string_view typed, bool keep)
{
    runKept(keep, [this, typed] { session_->enterCoup(typed); });
    if (recording_) {
        record(Command::coup(std::string(typed)).line());
    }
}

void SessionRunner::open(Dialog dialog, bool keep)
{
    runKept(keep, [this, dialog] { session_->openDialog(dialog); });
    if (recording_) {
        record(Command::open(dialog).line());
    }
}

bool SessionRunner::run(const Command& command, bool keep)
{
    // Clears running_ on every way out, exceptions included, as the command belongs to the caller
    // and may not outlive the call.
    struct Running
    {
        const Command*& running;
        ~Running() { running = nullptr; }
    } const guard{running_ = &command};
    switch (command.kind()) {
    case Command::Kind::Coup:
        enterCoup(command.text(), keep);
        // Returns instead of breaking, since enterCoup() has recorded the line already; the code
        // below would add it twice.
        return true;
    case Command::Kind::Open:
        open(command.press().dialog, keep);
        return true;
    case Command::Kind::Reset:
        runKept(keep, [this] { session_->reset(); });
        break;
    case Command::Kind::Hub:
    case Command::Kind::StartBalance:
    case Command::Kind::PlayStart: {
        const Dialog dialog = command.kind() == Command::Kind::Hub            ? Dialog::Hub
                              : command.kind() == Command::Kind::StartBalance ? Dialog::Anfangssaldo
                                                                              : Dialog::FiktiverVerlust;
        // The texts must be handed over before the dialog opens, because that opening uses them.
        if (typing_ != nullptr) {
            typing_->typeNext(dialog, command.text(),
                              command.kind() == Command::Kind::Hub ? std::optional(command.secondText())
                                                                   : std::nullopt);
        }
        runKept(keep, [this, dialog] { session_->openDialog(dialog); });
        break;
    }
    case Command::Kind::Games:
        // Unchanged switches make no line, so a caller can run this before every command.
        if (session_->state.Games == command.gameSwitches()) {
            return true;
        }
        session_->setGames(command.gameSwitches());
        break;
    case Command::Kind::Undo:
        if (!kept_.takeBack(*session_)) {
            // Leaves before recording: an undo that took nothing back gets no line.
            return false;
        }
        // The input is left empty for the next coup. Back in it, the text of the coup taken back would take the
        // digits typed next after it ("23", taken back, then "32" played 2332).
        session_->typeInput({});
        break;
    default:
        return true;
    }
    if (recording_) {
        record(command.line());
    }
    return true;
}

} // namespace vantora::script
