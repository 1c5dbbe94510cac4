// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "script/journal_port.h"
#include "script/session_runner.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace vantora::script {

// Why a journal does not replay: the line, from 1 (for a journal that ends inside a command, the first of the answers
// that wait for its dialogs, or its last line), what went wrong, and the reason in words
// for a log or a test.
struct JournalProblem
{
    enum class Kind {
        NotAJournalLine,
        MalformedCommand,
        NothingToTakeBack,
        DialogWithoutAnswer,
        AnswerLeftOver,
        SessionEnded,
        EndsInsideACommand,
    };
    std::size_t line = 0;
    Kind kind = Kind::NotAJournalLine;
    std::string reason;
};

// Plays a journal silently through the runner's new session, whose port is `port`: the answers before the first other
// line answer the session start's dialogs, which runs there. Keeps the commands for taking back as the window did.
// Reads only what the window writes (coups one to a line, :coup, :games, :reset, :open, :answer, :undo). Returns the
// first line that does not replay: unknown or malformed, an answer left over or missing, nothing to take back, or a
// session ended by "Beenden".
std::optional<JournalProblem> playJournal(std::istream& in, SessionRunner& runner, JournalPort& port);

} // namespace vantora::script
