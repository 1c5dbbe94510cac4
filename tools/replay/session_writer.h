// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/replay/kept_ring.h"
#include "tools/replay/report_writer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantora::replay {

// The sessions report: one row per session of one variant's play of one file, csv (RFC 4180, with a header row) or
// jsonl. Gathers a session's figures from its records and writes its row when it ends; holds nothing of the
// sessions before.
class SessionWriter : public RecordWriter
{
public:
    SessionWriter(const std::string* variant, std::string_view file, bool jsonl);

    static void writeHeader(OutputBuffer& out, bool withVariant);
    void beginSession(const SessionState& state) override;
    void record(const Record& record, OutputBuffer& out) override;
    void endSession(const SessionState& state, SessionEnd end, OutputBuffer& out) override;
    void keep(std::size_t depth) override;
    void takeBack() override;

private:
    // The figures of the session so far.
    struct Tally
    {
        std::optional<std::int64_t> firstCoup;
        std::int64_t lastCoup = 0;
        std::int64_t coups = 0;
        std::int64_t bets = 0;
        Amount stake = 0;
        Amount won = 0;
        Amount shownResult = 0;
        Amount highest = 0; // of the balances shown
        Amount drawdown = 0;
    };

    bool jsonl_;
    std::string rowStart_; // the variant's and the file's fields
    std::int64_t session_ = 0;
    Tally tally_;
    KeptRing<Tally> kept_;
};

} // namespace vantora::replay
