// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/journal_player.h"

#include <istream>

namespace vantora::script {

DialogButton JournalPort::openDialog(Dialog dialog, Session& session)
{
    const std::optional<DialogButton> first = answers.take(dialog, session.state);
    unanswered = unanswered || !first;
    return answers.answer(dialog, session, first.value_or(DialogButton::CloseBox));
}

std::optional<JournalProblem> playJournal(std::istream& in, Session& session, JournalPort& port, TakeBack& kept)
{
    std::string line;
    std::string error;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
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
        std::optional<JournalCommand> command;
        if (line.front() == ':' && isJournalCommand(line)) {
            command = parseJournalCommand(line, error);
            if (!command) {
                return problem(Kind::MalformedCommand, error);
            }
        }
        if (command && command->kind == JournalCommand::Kind::Answer) {
            port.answers.push(command->answer);
            continue;
        }
        if (!session.sessionStarted()) {
            session.startSession();
        }
        if (command) {
            if (!applyJournalCommand(*command, session, port.answers, kept)) {
                return problem(Kind::NothingToTakeBack, "nothing to take back");
            }
        } else if (line == resetLine()) {
            kept.run(session, [&] { session.reset(); });
        } else if (line.starts_with(":games ")) {
            const auto games = parseGames(std::string_view(line).substr(7));
            if (!games) {
                return problem(Kind::MalformedCommand, "malformed command '" + line + "'");
            }
            session.state.Games = *games;
        } else if (line.front() == ':' || line != coupLine(line)) {
            return problem(Kind::NotAJournalLine, "not a line of a session journal: '" + line + "'");
        } else {
            session.state.InputBox = line;
            kept.run(session, [&] { session.enterCoup(); });
        }
        if (port.unanswered || !port.answers.empty()) {
            return port.unanswered
                       ? problem(Kind::DialogWithoutAnswer, "a dialog opened that the journal gives no answer for")
                       : problem(Kind::AnswerLeftOver, "an answer that no dialog took");
        }
        if (session.ended()) {
            return problem(Kind::SessionEnded, "the session was ended by \"Beenden\"");
        }
    }
    if (!port.answers.empty() && !session.sessionStarted()) {
        session.startSession();
    }
    if (port.unanswered || !port.answers.empty()) {
        return JournalProblem{0, JournalProblem::Kind::EndsInsideACommand, "the journal ends inside a command"};
    }
    return std::nullopt;
}

} // namespace vantora::script
