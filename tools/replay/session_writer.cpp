// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/session_writer.h"

#include "tools/replay/jsonl_writer.h"
#include "tools/replay/text_escape.h"

#include <algorithm>

namespace vantora::replay {

namespace {

// EndOfFile leaves the switch and meets the final return, so a value outside the listed ones also
// gives "end-of-file".
std::string_view endWord(SessionEnd end)
{
    switch (end) {
    case SessionEnd::WinGoal:
        return "win-goal";
    case SessionEnd::LossLimit:
        return "loss-limit";
    case SessionEnd::Beenden:
        return "beenden";
    case SessionEnd::SessionCoups:
        return "session-coups";
    case SessionEnd::Stopped:
        return "stopped";
    case SessionEnd::EndOfFile:
        break;
    }
    return "end-of-file";
}

// The variant's and the file's fields of a csv row, each with its comma.
std::string csvRowStart(const std::string* variant, std::string_view file)
{
    std::string start;
    // A null variant leaves its field out altogether, so writeHeader must be given withVariant =
    // false for such rows or the columns shift.
    if (variant != nullptr) {
        appendCsvField(start, *variant);
        start += ',';
    }
    appendCsvField(start, file);
    start += ',';
    return start;
}

} // namespace

// The fixed start of a row is built once per file and ends just where the session number goes.
SessionWriter::SessionWriter(const std::string* variant, std::string_view file, bool jsonl)
    : jsonl_(jsonl),
      rowStart_(jsonl ? JsonlWriter::objectStart(variant, file) + ",\"session\":" : csvRowStart(variant, file))
{}

void SessionWriter::writeHeader(OutputBuffer& out, bool withVariant)
{
    // The order of these names must follow the order in which endSession appends its fields.
    if (withVariant) {
        out.append("variant,");
    }
    out.append("file,session,first_coup,last_coup,coups,bets,stake,won,result,shown_result,largest_drawdown,end\r\n");
}

// Sessions count from 1. The highest balance starts at the opening one, so a first loss already
// counts as drawdown, and the kept tallies go because they belong to the session before.
void SessionWriter::beginSession(const SessionState& state)
{
    ++session_;
    tally_ = Tally();
    tally_.highest = state.Balance;
    kept_.clear();
}

void SessionWriter::record(const Record& record, OutputBuffer& /*out*/)
{
    Tally& t = tally_;
    // A failed coup counts here too, but only a settled one reaches the sums below.
    if (record.kind != Record::Kind::Command) {
        ++t.coups;
        t.firstCoup = t.firstCoup.value_or(record.fileCoup);
        t.lastCoup = record.fileCoup;
    }
    if (record.kind == Record::Kind::Coup) {
        const Amount stake = record.settledStake;
        const Amount win = record.state->CoupWin;
        t.bets += stake > 0 ? 1 : 0;
        t.stake += stake;
        t.won += win;
        // Virtual settlements stay in stake and won and are left out of the shown result alone.
        if (!record.settledVirtual) {
            t.shownResult += win - stake;
        }
        // The balance display shows the balance only when a cycle completes.
        t.highest = std::max(t.highest, record.state->Balance);
        // Balances of 100, 130, 90 and 110 give a highest of 130 and a drawdown of 40, which the
        // recovery to 110 leaves as it is.
        t.drawdown = std::max(t.drawdown, t.highest - record.state->Balance);
    }
}

void SessionWriter::keep(std::size_t depth)
{
    kept_.keep(depth, tally_);
}

void SessionWriter::takeBack()
{
    kept_.takeBack(tally_);
}

void SessionWriter::endSession(const SessionState& state, SessionEnd end, OutputBuffer& out)
{
    std::string row = rowStart_;
    // Each field brings its own separator, so the session number, whose separator ends rowStart_,
    // is appended directly.
    const auto number = [&](std::string_view key, std::int64_t value) {
        if (jsonl_) {
            row += ",\"";
            row += key;
            row += "\":";
        } else {
            row += ',';
        }
        appendNumber(row, value);
    };
    appendNumber(row, session_);
    const auto coup = [&](std::string_view key, std::optional<std::int64_t> value) {
        if (value) {
            number(key, *value);
        } else if (jsonl_) {
            row += ",\"";
            row += key;
            row += "\":null";
        } else {
            row += ',';
        }
    };
    const Tally& t = tally_;
    coup("first_coup", t.firstCoup);
    // lastCoup is a plain number, so firstCoup tells whether it was ever set.
    coup("last_coup", t.firstCoup ? std::optional(t.lastCoup) : std::nullopt);
    number("coups", t.coups);
    number("bets", t.bets);
    number("stake", t.stake);
    number("won", t.won);
    number("result", state.Balance - state.StartBalance);
    number("shown_result", t.shownResult);
    number("largest_drawdown", t.drawdown);
    if (jsonl_) {
        row += ",\"end\":\"";
        row += endWord(end);
        row += "\"}\n";
    } else {
        row += ',';
        // The end words hold no comma or quote and need no escaping.
        row += endWord(end);
        row += "\r\n";
    }
    out.append(row);
    out.flushIfFull();
}

} // namespace vantora::replay
