// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/replay/output_buffer.h"
#include "tools/replay/report_writer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantora::replay {

// The figures of the summary for one file played with one variant, kept as running sums and extremes, nothing per
// coup. The figures of several files add up to a variant's column or the total. A bet counts as virtual when the
// cycle that counted it hid it; its stake and win are booked at the next complete cycle, under that flag.
struct alignas(64) SummaryFigures
{
    struct Bets
    {
        std::int64_t count = 0; // settled with a stake
        Amount stake = 0;
        // Of the bets with a stake: a win on the bet that "Reset" left on the table at a stake of 0 is booked in
        // `won`, and is no bet and no hit.
        std::int64_t hits = 0;
        Amount won = 0;
        // For the spread of the results: over the settled bets, the sums of result², stake² and result × stake. In
        // whole numbers, as every other figure here, so that two groups of bets add up to exactly the figures of
        // their union: all bets are the shown and the hidden ones.
        Amount resultSquares = 0;
        Amount stakeSquares = 0;
        Amount resultTimesStake = 0;

        // A settled bet: its stake and the win it brought.
        void book(Amount settled, Amount win)
        {
            count += settled > 0 ? 1 : 0;
            stake += settled;
            hits += win > 0 && settled > 0 ? 1 : 0;
            won += win;
            const Amount result = win - settled;
            resultSquares += result * result;
            stakeSquares += settled * settled;
            resultTimesStake += result * settled;
        }
        void add(const Bets& later);
    };

    // Against another variant, the reference, which played the same coups: its bets, and over the coups that
    // either of the two settled, the sums of the products of this variant's result and stake with the reference's.
    struct Comparison
    {
        bool known = false;
        Bets reference;
        std::int64_t coups = 0;
        double resultTimesResult = 0;
        double resultTimesStake = 0; // this variant's result × the reference's stake
        double stakeTimesResult = 0;
        double stakeTimesStake = 0;
    };

    explicit SummaryFigures(bool sessions = false) : sessions(sessions) {}

    void beginSession(const SessionState& state);
    void record(const Record& record);
    void endSession(const SessionState& state);
    void endFile(const FileOutcome& fileOutcome) { outcome = fileOutcome; }
    // Keeps these figures in `place` for an :undo to go back to, and goes back to them. The sessions' results are
    // neither kept nor given back: only a session's end changes them, and no :undo reaches back over the start of a
    // session. A copy of them for every coup that could be taken back cost more than the coups.
    void keepIn(SummaryFigures& place);
    void takeBackTo(const SummaryFigures& kept);
    // Adds the figures of a file played after these.
    void add(const SummaryFigures& later);

    bool sessions;                 // sessions follow each other in a file
    std::int64_t files = 1;        // the files these figures are of
    std::int64_t coups = 0;        // entered, failed entries included
    std::int64_t failed = 0;       // coups whose entry failed the conversion
    std::int64_t failedFields = 0; // dialog fields whose text failed it, as a limit dialog's proposal may
    std::int64_t outsideRange = 0;
    // The bets by whether they were shown, each booked in one of them; all bets are the two together.
    Bets shown;
    Bets hidden;
    Bets all() const
    {
        Bets both = shown;
        both.add(hidden);
        return both;
    }
    Amount balance = 0; // the last one
    // Of the balances shown: the start balance when a session starts, and the balance display after each complete
    // cycle; not a balance that only "Anfangssaldo" set, which no display shows as the balance.
    Amount highest = 0;
    Amount lowest = 0;
    Amount drawdown = 0; // from the highest balance of the session so far
    std::int64_t longestLossRun = 0;
    std::int64_t winGoalOpened = 0;
    std::int64_t lossLimitOpened = 0;
    std::optional<std::int64_t> winGoalFirstCoup; // counted over the files in order
    std::optional<std::int64_t> lossLimitFirstCoup;
    FileOutcome outcome;

    // The sessions, each ended by "Beenden", its number of coups or the end of its file.
    std::int64_t sessionsPlayed = 0;
    std::int64_t sessionsWon = 0;
    std::int64_t sessionsLost = 0;
    std::int64_t sessionsReachingWinGoal = 0;
    std::int64_t sessionsReachingLossLimit = 0;
    // How many sessions ended with each result, and with each result of their shown bets alone: one entry per
    // distinct result, whatever the number of sessions.
    std::map<Amount, std::int64_t> sessionResults;
    std::map<Amount, std::int64_t> shownSessionResults;
    Comparison comparison;

private:
    void noteBalance(Amount value);

    Amount sessionHighest_ = 0;
    Amount shownAtStart_ = 0; // the shown bets' result when the session began
    std::int64_t lossRun_ = 0;
    bool sessionReachedWinGoal_ = false;
    bool sessionReachedLossLimit_ = false;
};

// The point below which the share p of the results lie, of how many ended with each: with the n results in order as
// x(0) … x(n − 1), at h = (n − 1) p it is x(⌊h⌋) and the part h − ⌊h⌋ of the way to the next, so that p = 0.5 gives
// the median. None of no results.
std::optional<double> pointOf(const std::map<Amount, std::int64_t>& results, double p);

// What a coup booked, by its number in the file (a bet's stake and result are a few units); or, `takenBack()`, that an
// :undo took back the coups after that number. Small, as one is handed over for every coup of every variant.
struct Booking
{
    std::int64_t coup = 0;
    std::int32_t result = 0;
    std::int32_t stake = 0; // -1: taken back

    static Booking takeBack(std::int64_t coup) { return {coup, 0, -1}; }
    bool takenBack() const { return stake < 0; }
};

// Pairs what the variants of one file booked coup by coup with what the reference variant booked at the same coup,
// for the spread of the difference between their results per unit staked: the variants play the same coups, so the
// luck of the table, which is most of either's spread, falls out of the difference. Holds the bookings that an :undo
// could still take back, and sums up the others.
class Pairing
{
public:
    Pairing(std::size_t variants, std::size_t reference);

    // The bookings of a block, in their order, of one variant.
    void book(std::size_t variant, const std::vector<Booking>& bookings);
    // Every variant has booked the coups up to `coup` for good: they are paired and summed up.
    void settle(std::int64_t coup);
    // The figures of one variant of the file, played to its end, get what they are against the reference.
    void compare(std::size_t variant, SummaryFigures& figures, const SummaryFigures& reference);

private:
    std::size_t reference_;
    std::vector<std::vector<Booking>> pending_; // per variant, by coup
    std::vector<SummaryFigures::Comparison> sums_;
};

// The summary report: for people, in the user's language, a table with one column per file, or per variant with its
// files added up, and a total column when several files are played without variants; for collecting many runs, CSV
// with a row per variant and file and a column per figure under a fixed key.
class SummaryWriter
{
public:
    struct Column
    {
        std::string name;
        SummaryFigures figures;
    };

    // One row of summary-csv: the figures of one file played with one variant, or of all its files.
    struct CsvRow
    {
        std::string variant;
        std::string options; // the variant's options as given
        std::string file;    // empty for the total of the variant's files
        const SummaryFigures* figures;
    };

    static void write(OutputBuffer& out, const std::vector<Column>& columns, bool withTotal);
    // The rows of summary-csv go out one at a time, as the files are played, under the header.
    static void writeCsvHeader(OutputBuffer& out);
    static void writeCsvRow(OutputBuffer& out, const CsvRow& row);
};

} // namespace vantora::replay
