#include "file_replay.h"

#include "script_reader.h"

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
    if (options.playStartClose) {
        port.closeNext(Dialog::FiktiverVerlust);
    } else {
        port.typeNext(Dialog::FiktiverVerlust, options.playStartText);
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

int FileReplay::play(std::string_view file, std::istream& in, const std::function<void()>& beforeWait)
{
    ReplayPort port;
    Session session(port);
    // The options' errors were reported once for all files before the first one.
    prepare(session, port, options_, [](std::string_view, std::string_view) {});
    SessionState& state = session.state;
    writer_.beginFile(file, state);

    ScriptReader reader(in);
    reader.setBeforeWait(beforeWait);
    int status = 0;
    FileOutcome outcome;
    std::string message;
    for (ScriptItem item = reader.next(); item.kind != ScriptItem::Kind::End; item = reader.next()) {
        port.beginRecord();
        Record record;
        record.line = item.line;
        record.input = item.text;
        record.dialogs = &port.opened();
        record.state = &state;
        if (item.kind == ScriptItem::Kind::Command) {
            const auto command = ScriptCommand::parse(item.text, message);
            if (!command) {
                reportError(file, item.line, message);
                status = 2;
                outcome.stoppedLine = item.line;
                break;
            }
            command->apply(session, port);
            record.kind = Record::Kind::Command;
        } else {
            state.InputBox.assign(item.text);
            session.enterCoup();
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
        if (record.ended) {
            outcome.endedLine = item.line;
            break;
        }
    }
    writer_.endFile(outcome);
    return status;
}

} // namespace vantora::replay
