// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/journal_player.h"

#include <istream>

namespace vantora::script {

namespace {

// The commands a journal holds: those the window writes.
bool isJournalCommand(Command::Kind kind)
{
    using Kind = Command::Kind;
    return kind == Kind::Coup || kind == Kind::Reset || kind == Kind::Games || kind == Kind::Open ||
           kind == Kind::Answer || kind == Kind::Undo;
}

} // namespace

// Answers are only queued; any other line runs at once and has to use up the queue. The first
// problem stops the replay and leaves the session as far as it had come.
std::optional<JournalProblem> playJournal(std::istream& in, SessionRunner& runner, JournalPort& port)
{
    Session& session = runner.session();
    std::string line;
    CommandError error;
    std::size_t number = 1;
    std::size_t waitingSince = 0; // the line of the first answer that waits for its dialog
    for (; std::getline(in, line); ++number) {
        // getline() cuts only the line feed, so a CRLF line still ends in a carriage return, which
        // would upset the exact comparison of coups below.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        using Kind = JournalProblem::Kind;
        const auto problem = [&](Kind kind, std::string reason) {
            return JournalProblem{number, kind, std::move(reason)};
        };
        const auto notAJournalLine = [&] {
            return problem(Kind::NotAJournalLine, "not a line of a session journal: '" + line + "'");
        };
        std::optional<Command> command;
        if (line.front() != ':') {
            // A plain coup, as the window writes it: one to a line.
            command = Command::coup(line);
            // The coup written back has to give the very same line, so one that comes out
            // differently is refused.
            if (command->line() != line) {
                return notAJournalLine();
            }
        } else {
            command = Command::parse(line, error);
            if (!command) {
                // Wrong arguments count as malformed for :games alone; with another command they
                // make it no journal line.
                const bool malformed =
                    error.kind == CommandError::Kind::Malformed ||
                    (error.kind == CommandError::Kind::WrongArguments && error.command == Command::Kind::Games);
                if (!malformed) {
                    return notAJournalLine();
                }
                return problem(Kind::MalformedCommand,
                               error.reason.empty() ? "malformed command '" + line + "'" : error.reason);
            }
            if (!isJournalCommand(command->kind())) {
                return notAJournalLine();
            }
        }
        if (command->kind() == Command::Kind::Answer) {
            // Each command that runs must leave the queue empty, so an empty queue here means the
            // first answer of a new group.
            if (port.answers.empty()) {
                waitingSince = number;
            }
            port.answers.push(command->press());
            continue;
        }
        if (!session.sessionStarted()) {
            session.startSession();
        }
        if (!runner.run(*command)) {
            return problem(Kind::NothingToTakeBack, "nothing to take back");
        }
        if (port.unanswered || !port.answers.empty()) {
            return port.unanswered
                       ? problem(Kind::DialogWithoutAnswer, "a dialog opened that the journal gives no answer for")
                       : problem(Kind::AnswerLeftOver, "an answer that no dialog took");
        }
        // Holds for the last line too: a journal whose final command ends the session does not
        // replay.
        if (session.ended()) {
            return problem(Kind::SessionEnded, "the session was ended by \"Beenden\"");
        }
    }
    // With answers but no command after them the loop never started the session; its opening
    // dialogs get their chance at the answers here.
    if (!port.answers.empty() && !session.sessionStarted()) {
        session.startSession();
    }
    if (port.unanswered || !port.answers.empty()) {
        return JournalProblem{port.answers.empty() ? number - 1 : waitingSince,
                              JournalProblem::Kind::EndsInsideACommand, "the journal ends inside a command"};
    }
    return std::nullopt;
}

} // namespace vantora::script
