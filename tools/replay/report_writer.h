// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"
#include "tools/replay/output_buffer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantora::replay {

// What one script action did: a coup typed and confirmed, or a command line. The state is the session's after the
// action; everything else is what the action itself showed or booked.
struct Record
{
    enum class Kind { Coup, FailedCoup, Command };

    Kind kind = Kind::Coup;
    std::size_t line = 0;
    std::string_view input;
    std::optional<std::string_view> error; // the first error shown, if any
    const std::vector<Dialog>* dialogs = nullptr;
    // Of those, the limit dialogs, each as often as it opened, and the one opened last, whose "Beenden" ends a
    // session that the action ended: decided here once for all that the reports make of them.
    std::uint32_t winGoalOpened = 0;   // "Beenden mit Gewinn"
    std::uint32_t lossLimitOpened = 0; // "Verlustbegrenzung"
    std::optional<Dialog> lastLimitDialog;
    bool ended = false;
    // Of a complete cycle, as the engine recorded them in the state: whether step 14 hid the bet it counted,
    // because the balance is above the play-start threshold; the stake it booked (the win is the state's); and
    // whether the bet so settled was a virtual one.
    bool isVirtual = false;
    Amount settledStake = 0;
    bool settledVirtual = false;
    // Of a complete cycle: the coup entered is not one of the numbers 0 to 36.
    bool outsideRange = false;
    // The values typed or proposed in this action that failed the integer conversion, a failed coup's own entry
    // among them.
    std::uint32_t failedValues = 0;
    // The coups entered in this file so far, over all its sessions, failed entries included, those that an :undo took
    // back not.
    std::int64_t fileCoup = 0;
    // In a series of sessions, the session's number in the file, from 1; 0 without a series.
    std::int64_t session = 0;
    const SessionState* state = nullptr;
};

// How the play of one file came to its end.
struct FileOutcome
{
    std::optional<std::size_t> endedLine;   // a "Beenden" ended the program on this line
    std::optional<std::size_t> stoppedLine; // a bad command stopped the file on this line
};

// How a session came to its end: a "Beenden" pressed in "Beenden mit Gewinn" or in "Verlustbegrenzung", any other
// "Beenden", its number of coups (--session-coups), the end of its file, or a bad command that stopped the file.
enum class SessionEnd : std::uint8_t { WinGoal, LossLimit, Beenden, SessionCoups, EndOfFile, Stopped };

// Writes each record of one variant's play of one file as a line of the report on standard output, or what it
// gathers of a session when the session ends.
class RecordWriter
{
public:
    virtual ~RecordWriter() = default;
    virtual void beginSession(const SessionState& /*state*/) {}
    virtual void record(const Record& record, OutputBuffer& out) = 0;
    virtual void endSession(const SessionState& /*state*/, SessionEnd /*end*/, OutputBuffer& /*out*/) {}
    // What it gathered of the session goes with the runner's take-back: kept, as the last of at most `depth`, where
    // the runner keeps a state, and given back with the state that an :undo restores.
    virtual void keep(std::size_t /*depth*/) {}
    virtual void takeBack() {}
};

} // namespace vantora::replay
