// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_replay.h"

#include "journal.h"
#include "script_reader.h"
#include "take_back.h"

#include <algorithm>
#include <istream>

namespace vantora::replay {

FileReplay::FileReplay(const CommandLine& options, ReportWriter& writer, OutputBuffer& errors)
    : options_(options), writer_(writer), errors_(errors)
{}

void FileReplay::prepare(Session& session, ReplayPort& port, const CommandLine& options,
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

void FileReplay::reportError(std::string_view file, std::size_t line, std::string_view message)
{
    errors_.append(file);
    errors_.append(':');
    errors_.appendNumber(static_cast<std::int64_t>(line));
    errors_.append(": ");
    errors_.append(message);
    errors_.append('\n');
}

void FileReplay::reportErrors(std::string_view file, std::size_t line, const ReplayPort& port)
{
    for (std::size_t i = 0; i < port.errorCount(); ++i) {
        reportError(file, line, port.error(i));
    }
    errors_.flushIfFull();
}

namespace {

// The commands that the user gives in the window, which can be taken back; the others change the tool's settings.
bool isKeptCommand(ScriptCommand::Kind kind)
{
    return kind == ScriptCommand::Kind::Reset || kind == ScriptCommand::Kind::Hub ||
           kind == ScriptCommand::Kind::StartBalance || kind == ScriptCommand::Kind::PlayStart;
}

} // namespace

int FileReplay::play(std::string_view file, std::istream& in, const std::function<void()>& beforeWait)
{
    ReplayPort port;
    Session session(port);
    SessionState& state = session.state;
    // The states before the latest commands, for :undo; as many as the window keeps, so that memory stays flat.
    TakeBack kept;
    // The session starts before the first line that is not an answer: the answers before it are the start's.
    bool started = false;
    const auto start = [&] {
        if (!started) {
            started = true;
            // The options' errors were reported once for all files before the first one.
            prepare(session, port, options_, [](std::string_view, std::string_view) {});
            writer_.beginFile(file, state);
        }
    };

    ScriptReader reader(in);
    reader.setBeforeWait(beforeWait);
    int status = 0;
    FileOutcome outcome;
    std::string message;
    const auto badCommand = [&](std::size_t line) {
        reportError(file, line, message);
        status = 2;
        outcome.stoppedLine = line;
    };
    for (ScriptItem item = reader.next(); item.kind != ScriptItem::Kind::End; item = reader.next()) {
        std::optional<script::JournalCommand> journal;
        std::optional<ScriptCommand> command;
        if (item.kind == ScriptItem::Kind::Command) {
            if (script::isJournalCommand(item.text)) {
                journal = script::parseJournalCommand(item.text, message);
            } else {
                command = ScriptCommand::parse(item.text, message);
            }
            if (!journal && !command) {
                start();
                badCommand(item.line);
                break;
            }
        }
        const bool isCoup =
            item.kind == ScriptItem::Kind::Coup || (journal && journal->kind == script::JournalCommand::Kind::Coup);
        if (options_.coupsOnly && !isCoup && !(journal && journal->kind == script::JournalCommand::Kind::Undo)) {
            // Skipped; a command that could be taken back still takes its place, so that an :undo after it takes
            // back nothing that was played.
            if ((command && isKeptCommand(command->kind())) ||
                (journal && journal->kind == script::JournalCommand::Kind::Open)) {
                start();
                kept.keep(state);
            }
            continue;
        }
        if (journal && journal->kind == script::JournalCommand::Kind::Answer) {
            port.answers.push(journal->answer);
            continue;
        }
        start();
        port.beginRecord();
        Record record;
        record.line = item.line;
        record.input = item.text;
        record.dialogs = &port.opened();
        record.state = &state;
        if (journal && !isCoup) {
            if (!script::applyJournalCommand(*journal, session, port.answers, kept)) {
                message = "nothing to take back";
                badCommand(item.line);
                break;
            }
            record.kind = Record::Kind::Command;
        } else if (command) {
            if (isKeptCommand(command->kind())) {
                kept.run(session, [&] { command->apply(session, port); });
            } else {
                command->apply(session, port);
            }
            record.kind = Record::Kind::Command;
        } else {
            if (journal) {
                state.InputBox = journal->text;
            } else {
                state.InputBox.assign(item.text);
            }
            kept.run(session, [&] { session.enterCoup(); });
            if (state.EntryFailed) {
                record.kind = Record::Kind::FailedCoup;
            } else {
                record.kind = Record::Kind::Coup;
                record.settledStake = state.SettledStake;
                record.settledVirtual = state.SettledBetHidden;
                record.isVirtual = state.BetHidden;
            }
        }
        if (port.errorCount() > 0) {
            record.error = port.error(0);
            reportErrors(file, item.line, port);
            status = std::max(status, 1);
        }
        record.ended = session.ended();
        writer_.record(record);
        if (!port.answers.empty()) {
            message = "an answer that no dialog of this line took";
            port.answers.clear();
            badCommand(item.line);
            break;
        }
        if (record.ended) {
            outcome.endedLine = item.line;
            break;
        }
    }
    start();
    writer_.endFile(outcome);
    return status;
}

} // namespace vantora::replay
