// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/replay/kept_ring.h"
#include "tools/replay/report_writer.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vantora::replay {

// The balance curve of one file played with one variant: the balance after each coup against the coup number of the
// file, over all its sessions, with the start balance, the limits and the play-start threshold as they stood, where a
// limit dialog opened, and the stretches of virtual play. It keeps at most a fixed number of buckets, each the
// lowest, highest and last balance of a run of coups, and doubles the run when they are full: the memory stays the
// same for a permanence of any length, and a picture has no more detail than its width shows anyway.
class alignas(64) PlotCurve
{
public:
    // `group` picks the colour: the curves of one variant share it.
    explicit PlotCurve(std::string name, std::size_t group = 0) : name_(std::move(name)), group_(group) {}

    // A session starts after `fileCoup` coups of the file.
    void beginSession(std::int64_t fileCoup, const SessionState& state)
    {
        add(fileCoup, state, nullptr);
        kept_.clear();
    }
    // A session of a series has ended with this result.
    void endSession(Amount result);
    void record(const Record& record)
    {
        add(record.fileCoup, *record.state, &record);
        if (record.kind != Record::Kind::Command) {
            bySession(record);
        }
    }

    // The session in play by coup of the session goes with the runner's take-back: kept, as the last of at most
    // `depth`, where the runner keeps a state, and given back with the state that an :undo restores.
    void keep(std::size_t depth);
    void takeBack();

    const std::string& name() const { return name_; }
    std::size_t group() const { return group_; }

    struct Bucket
    {
        bool used = false;
        Amount first = 0;
        Amount low = 0;
        Amount high = 0;
        Amount last = 0;
        // The lines as they stood at the end of the bucket.
        Amount startBalance = 0;
        Amount upper = 0;
        Amount lower = 0;
        Amount playStart = 0;
        bool virtualPlay = false;
        bool winGoalOpened = false;
        bool lossLimitOpened = false;
        Amount winGoalAt = 0; // the balance at the first opening in the bucket
        Amount lossLimitAt = 0;
    };
    const std::vector<Bucket>& buckets() const { return buckets_; }
    std::int64_t coupsPerBucket() const { return coupsPerBucket_; }
    std::int64_t lastCoup() const { return lastCoup_; }

    // The running result of a series of sessions: the sum of the results after every `sessionsPerPoint`-th session
    // (points[k] after session (k + 1) × sessionsPerPoint), and after the last one; empty without a series. At most
    // MaxBuckets points are kept, every other one dropped when they are full.
    const std::vector<Amount>& sessionPoints() const { return sessionPoints_; }
    std::int64_t sessionsPerPoint() const { return sessionsPerPoint_; }
    std::int64_t sessions() const { return sessions_; }
    Amount runningResult() const { return runningResult_; }
    // How many sessions ended with each result.
    const std::map<Amount, std::int64_t>& sessionResults() const { return sessionResults_; }

    // A series of sessions by coup of the session, in columns of `coupsPerColumn()` coups: the results of the sessions
    // at the column's last coup, those that ended before it with their last result (they stand there), and the sums
    // of their stakes so far; and while there are few sessions, each one's own line.
    struct SessionColumn
    {
        std::map<Amount, std::int64_t> results; // of the sessions on at the column's end, or that ended in it
        double stakes = 0;
        std::map<Amount, std::int64_t> ended; // of those that ended in it
        double endedStakes = 0;
    };
    static constexpr std::int64_t FewSessions = 20;
    const std::vector<SessionColumn>& sessionColumns() const { return columns_; }
    std::int64_t coupsPerColumn() const { return coupsPerColumn_; }
    // Each session's result at the end of each column it reached; empty once there are more than FewSessions.
    const std::vector<std::vector<Amount>>& sessionLines() const { return lines_; }

private:
    static constexpr std::size_t MaxBuckets = 1024;

    static constexpr std::size_t MaxColumns = 240;

    static Bucket merged(const Bucket& a, const Bucket& b);
    void add(std::int64_t coup, const SessionState& state, const Record* record);
    void bySession(const Record& record);
    // The session so far into the column it is in.
    void commitColumn(bool ended);

    std::string name_;
    std::size_t group_;
    std::vector<Bucket> buckets_;
    std::int64_t coupsPerBucket_ = 1;
    std::int64_t lastCoup_ = 0;
    std::vector<Amount> sessionPoints_;
    std::int64_t sessionsPerPoint_ = 1;
    std::int64_t sessions_ = 0;
    Amount runningResult_ = 0;
    std::map<Amount, std::int64_t> sessionResults_;
    std::vector<SessionColumn> columns_;
    std::int64_t coupsPerColumn_ = 1;
    std::vector<std::vector<Amount>> lines_;
    // The session in play: its column, its result and the sum of its stakes so far.
    std::size_t column_ = 0;
    Amount result_ = 0;
    double stake_ = 0;
    // Its result and stakes where the runner kept a state.
    KeptRing<std::pair<Amount, double>> kept_;
};

// The picture of the balance curves as a self-contained SVG: one panel per curve (of few sessions, if a series),
// stacked, sharing the coup axis and one balance axis (or each its own), each named above its frame, in the colour of
// its group; the start balance, the limits and the play-start threshold as dashed lines where they fall in range,
// markers where a limit dialog opened, and the stretches of virtual play shaded; below them, for a series of sessions,
// a panel of each curve's running result against the sessions; a legend of what is drawn, with a line per group by its
// name.
class SvgPlot
{
public:
    static std::string render(const std::vector<const PlotCurve*>& curves, const std::vector<std::string>& groups,
                              bool ownScales = false);
};

} // namespace vantora::replay
