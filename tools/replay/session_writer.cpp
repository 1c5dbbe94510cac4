// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/session_writer.h"

#include "tools/replay/text_escape.h"

#include <algorithm>

namespace vantora::replay {

namespace {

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

} // namespace

SessionWriter::SessionWriter(const std::string* variant, std::string_view file, bool jsonl) : jsonl_(jsonl)
{
    if (jsonl) {
        if (variant != nullptr) {
            rowStart_ += "{\"variant\":";
            appendJsonString(rowStart_, *variant);
            rowStart_ += ",\"file\":";
        } else {
            rowStart_ += "{\"file\":";
        }
        appendJsonString(rowStart_, file);
        rowStart_ += ",\"session\":";
    } else {
        if (variant != nullptr) {
            appendCsvField(rowStart_, *variant);
            rowStart_ += ',';
        }
        appendCsvField(rowStart_, file);
        rowStart_ += ',';
    }
}

void SessionWriter::writeHeader(OutputBuffer& out, bool withVariant)
{
    if (withVariant) {
        out.append("variant,");
    }
    out.append("file,session,first_coup,last_coup,coups,bets,stake,won,result,shown_result,largest_drawdown,end\r\n");
}

void SessionWriter::beginSession(const SessionState& state)
{
    ++session_;
    firstCoup_.reset();
    lastCoup_ = 0;
    coups_ = bets_ = 0;
    stake_ = won_ = shownResult_ = drawdown_ = 0;
    highest_ = state.Balance;
}

void SessionWriter::record(const Record& record, OutputBuffer& /*out*/)
{
    if (record.kind != Record::Kind::Command) {
        ++coups_;
        firstCoup_ = firstCoup_.value_or(record.fileCoup);
        lastCoup_ = record.fileCoup;
    }
    if (record.kind == Record::Kind::Coup) {
        const Amount stake = record.settledStake;
        const Amount win = record.state->CoupWin;
        bets_ += stake > 0 ? 1 : 0;
        stake_ += stake;
        won_ += win;
        if (!record.settledVirtual) {
            shownResult_ += win - stake;
        }
    }
    highest_ = std::max(highest_, record.state->Balance);
    drawdown_ = std::max(drawdown_, highest_ - record.state->Balance);
}

void SessionWriter::endSession(const SessionState& state, SessionEnd end, OutputBuffer& out)
{
    std::string row = rowStart_;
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
    coup("first_coup", firstCoup_);
    coup("last_coup", firstCoup_ ? std::optional(lastCoup_) : std::nullopt);
    number("coups", coups_);
    number("bets", bets_);
    number("stake", stake_);
    number("won", won_);
    number("result", state.Balance - state.StartBalance);
    number("shown_result", shownResult_);
    number("largest_drawdown", drawdown_);
    if (jsonl_) {
        row += ",\"end\":\"";
        row += endWord(end);
        row += "\"}\n";
    } else {
        row += ',';
        row += endWord(end);
        row += "\r\n";
    }
    out.append(row);
    out.flushIfFull();
}

} // namespace vantora::replay
