// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/file_replay.h"

#include "script/journal.h"
#include "tools/replay/translation.h"

#include <algorithm>

namespace vantora::replay {

FileReplay::FileReplay(const SessionOptions& options, std::unique_ptr<RecordWriter> writer,
                       std::unique_ptr<SummaryFigures> figures, std::unique_ptr<PlotCurve> curve)
    : options_(options), writer_(std::move(writer)), figures_(std::move(figures)), curve_(std::move(curve))
{}

void FileReplay::prepare(Session& session, ReplayPort& port, const SessionOptions& options,
                         const std::function<void(std::string_view, std::string_view)>& onError)
{
    auto reportErrors = [&](std::string_view option) {
        for (std::size_t i = 0; i < port.errorCount(); ++i) {
            onError(option, port.error(i));
        }
    };
    port.beginRecord();
    // A journal's own answers to the session start come before the option's.
    if (port.answers.empty()) {
        if (options.playStartClose) {
            port.closeNext(Dialog::FiktiverVerlust);
        } else {
            port.typeNext(Dialog::FiktiverVerlust, options.playStartText);
        }
    }
    session.startSession();
    reportErrors("--play-start");
    for (const SetupOption& option : options.setup) {
        port.beginRecord();
        option.command.apply(session, port);
        reportErrors(option.name);
    }
    port.beginRecord();
}

void FileReplay::beginSession()
{
    started_ = true;
    // Afresh, as the program starts, but with a journal's answers to the start that came before.
    script::DialogAnswers answers = std::move(port_.answers);
    port_ = ReplayPort();
    port_.answers = std::move(answers);
    kept_.forgetAll();
    session_.emplace(port_);
    // The options' values were checked before anything was played.
    prepare(*session_, port_, options_, [](std::string_view, std::string_view) {});
    if (figures_) {
        figures_->beginSession(session_->state);
    }
    if (curve_) {
        curve_->beginSession(fileCoups_, session_->state);
    }
}

void FileReplay::endSession()
{
    if (figures_) {
        figures_->endSession(session_->state);
    }
    session_.reset();
}

void FileReplay::finish()
{
    // A file without a line to play still had its session start.
    if (!started_) {
        beginSession();
    }
    if (session_) {
        endSession();
    }
    if (figures_) {
        figures_->endFile(outcome_);
    }
}

namespace {

// The commands that the user gives in the window, which can be taken back; the others change the tool's settings.
bool isKeptCommand(ScriptCommand::Kind kind)
{
    return kind == ScriptCommand::Kind::Reset || kind == ScriptCommand::Kind::Hub ||
           kind == ScriptCommand::Kind::StartBalance || kind == ScriptCommand::Kind::PlayStart;
}

// The items of a block whose states an :undo can still reach. Keeping a state copies the whole of it, which costs
// more than the spin cycle, so a permanence keeps only these: the items before the block's last :undo, and those from
// where the block's last `depth` coups begin, which an :undo of a later block may reach. Any other item is buried
// under `depth` coups before an :undo comes, and the ring holds no more than that.
struct UndoReach
{
    std::size_t before = 0;
    std::size_t from = 0;

    bool covers(std::size_t item) const { return item < before || item >= from; }
};

UndoReach undoReach(const ItemBlock& block, std::size_t depth)
{
    UndoReach reach{0, block.size()};
    std::size_t coups = 0;
    for (std::size_t i = block.size(); i-- > 0;) {
        const ScriptItem item = block[i];
        if (item.kind == ScriptItem::Kind::Coup) {
            if (coups < depth) {
                ++coups;
                reach.from = i;
            }
        } else if (item.text.starts_with(":undo")) {
            reach.before = i;
            break;
        }
    }
    if (coups < depth) {
        reach.from = 0;
    }
    return reach;
}

} // namespace

void FileReplay::stop(Output& out, std::uint32_t item, std::size_t line, std::string message)
{
    out.notes.push_back({item, Note::Kind::BadCommand, std::move(message)});
    status_ = 2;
    outcome_.stoppedLine = line;
    stopped_ = true;
}

void FileReplay::play(const ItemBlock& block, Output& out)
{
    using Journal = script::JournalCommand;
    out.recordEnds.clear();
    out.notes.clear();
    // Counted here and written once at the end: the outputs of several variants lie side by side in memory, and
    // writing each item's count there would make the threads that play them fight over the same cache lines.
    std::size_t played = 0;
    Record record;
    std::optional<Journal> journal;
    std::optional<ScriptCommand> command;
    const UndoReach reach = undoReach(block, kept_.depth());
    // Runs a command that can be taken back, keeping the state it found where an :undo can reach it.
    const auto runKept = [&](std::size_t i, Session& session, const auto& run) {
        if (reach.covers(i)) {
            kept_.run(session, run);
        } else {
            run();
        }
    };
    for (std::size_t i = 0; i < block.size() && !stopped_; ++i) {
        const ScriptItem item = block[i];
        const auto index = static_cast<std::uint32_t>(i);
        ++played;
        // Every item has its end in the records, an empty one when it makes none.
        const auto noteEnd = [&] {
            if (out.records != nullptr) {
                out.recordEnds.push_back(out.records->text().size());
            }
        };
        journal.reset();
        command.reset();
        if (item.kind == ScriptItem::Kind::Command) {
            if (script::isJournalCommand(item.text)) {
                journal = script::parseJournalCommand(item.text, message_);
            } else {
                command = ScriptCommand::parse(item.text, message_);
            }
            if (!journal && !command) {
                noteEnd();
                stop(out, index, item.line, message_);
                break;
            }
        }
        const bool isCoup = item.kind == ScriptItem::Kind::Coup || (journal && journal->kind == Journal::Kind::Coup);
        const bool isUndo = journal && journal->kind == Journal::Kind::Undo;
        if (options_.coupsOnly && !isCoup && !isUndo) {
            // Skipped; a command that could be taken back still takes its place, so that an :undo after it takes
            // back nothing that was played.
            if ((command && isKeptCommand(command->kind())) || (journal && journal->kind == Journal::Kind::Open)) {
                if (!session_) {
                    beginSession();
                }
                if (reach.covers(i)) {
                    kept_.keep(session_->state);
                }
            }
            noteEnd();
            continue;
        }
        if (journal && journal->kind == Journal::Kind::Answer) {
            // For the dialogs of the next command, or of the session start when it is still to come.
            port_.answers.push(journal->answer);
            noteEnd();
            continue;
        }
        if (!session_) {
            beginSession();
        }
        Session& session = *session_;
        SessionState& state = session.state;
        port_.beginRecord();
        // Every field set anew: filling a fresh record with zeros first costs more than the rest of it.
        record.line = item.line;
        record.input = item.text;
        record.error.reset();
        record.dialogs = &port_.opened();
        record.isVirtual = false;
        record.settledStake = 0;
        record.settledVirtual = false;
        record.outsideRange = false;
        record.state = &state;
        if (journal && !isCoup) {
            if (!script::applyJournalCommand(*journal, session, port_.answers, kept_)) {
                noteEnd();
                stop(out, index, item.line, tr("nothing to take back"));
                break;
            }
            record.kind = Record::Kind::Command;
        } else if (command) {
            if (isKeptCommand(command->kind())) {
                runKept(i, session, [&] { command->apply(session, port_); });
            } else {
                command->apply(session, port_);
            }
            record.kind = Record::Kind::Command;
        } else {
            // What the input takes of the text, as the window's input would.
            const std::string_view typed = typedText(journal ? std::string_view(journal->text) : item.text);
            if (!journal) {
                record.input = typed;
            }
            state.InputBox.assign(typed);
            runKept(i, session, [&] { session.enterCoup(); });
            ++fileCoups_;
            if (state.EntryFailed) {
                record.kind = Record::Kind::FailedCoup;
            } else {
                record.kind = Record::Kind::Coup;
                record.settledStake = state.SettledStake;
                record.settledVirtual = state.SettledBetHidden;
                record.isVirtual = state.BetHidden;
                // Step 18 wrote the coup entered to position 0 of the histories.
                record.outsideRange = !isNumber(state.SevenHistory[0]);
                if (record.outsideRange) {
                    out.notes.push_back({index, Note::Kind::OutsideRange, std::string(typed)});
                }
            }
        }
        record.fileCoup = fileCoups_;
        if (port_.errorCount() > 0) {
            record.error = port_.error(0);
            for (std::size_t k = 0; k < port_.errorCount(); ++k) {
                out.notes.push_back({index, Note::Kind::FailedConversion, port_.error(k)});
            }
            status_ = std::max(status_, 1);
        }
        record.ended = session.ended();
        if (writer_) {
            writer_->record(record, *out.records);
        }
        if (figures_) {
            figures_->record(record);
        }
        if (curve_) {
            curve_->record(record);
        }
        noteEnd();
        if (!port_.answers.empty()) {
            port_.answers.clear();
            stop(out, index, item.line, tr("an answer that no dialog of this line took"));
            break;
        }

        if (record.ended) {
            endSession();
            if (!options_.sessions) {
                outcome_.endedLine = item.line;
                stopped_ = true;
            }
        } else if (options_.sessionCoups > 0 && record.kind != Record::Kind::Command &&
                   state.CoupCount >= options_.sessionCoups) {
            endSession();
        }
    }
    out.played = played;
}

} // namespace vantora::replay
