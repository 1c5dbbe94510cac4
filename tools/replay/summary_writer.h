// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output_buffer.h"
#include "report_writer.h"

#include <string>
#include <vector>

namespace vantora::replay {

// The summary report: a short table in German, one column per file and a total column when there are several.
// Keeps a few running figures per file, nothing per coup. A bet counts as virtual when the cycle that counted it
// hid it; its stake and win are booked at the next complete cycle, under that flag.
class SummaryWriter : public ReportWriter
{
public:
    explicit SummaryWriter(OutputBuffer& out) : out_(out) {}

    void beginFile(std::string_view file, const SessionState& state) override;
    void record(const Record& record) override;
    void endFile(const FileOutcome& outcome) override;
    bool finish() override;

private:
    struct Bets
    {
        Amount stake = 0;
        std::int64_t hits = 0;
        Amount won = 0;
    };

    struct Figures
    {
        std::string name;
        std::int64_t coups = 0;
        std::int64_t failed = 0;
        std::int64_t withBet = 0;
        Bets all;
        Bets shown;
        Bets hidden;
        Amount balance = 0;
        Amount highest = 0;
        Amount lowest = 0;
        Amount drawdown = 0;
        std::int64_t lossRun = 0;
        std::int64_t longestLossRun = 0;
        std::int64_t winGoalOpened = 0;
        std::int64_t lossLimitOpened = 0;
        FileOutcome outcome;
    };

    class Table; // the report's rows, in summary_writer.cpp

    void noteBalance(Figures& f, Amount balance);

    OutputBuffer& out_;
    std::vector<Figures> files_;
};

} // namespace vantora::replay
