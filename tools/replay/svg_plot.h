// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report_writer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantora::replay {

// The balance curve as a self-contained SVG picture: the balance after each coup against the coup number, one curve
// per file, with the start balance and the limits as lines where they fall in range, markers where a limit dialog
// opened, and the stretches of virtual play shaded. A curve keeps at most a fixed number of buckets, each the
// lowest, highest and last balance of a run of coups, and doubles the run when they are full: the memory stays the
// same for a permanence of any length, and a picture has no more detail than its width shows anyway.
class SvgPlot : public ReportWriter
{
public:
    // Writes the picture to `path` when finished.
    explicit SvgPlot(std::string path) : path_(std::move(path)) {}

    void beginFile(std::string_view file, const SessionState& state) override;
    void record(const Record& record) override;
    void endFile(const FileOutcome&) override {}
    bool finish() override;

    // The picture as text.
    std::string render() const;

private:
    static constexpr std::size_t MaxBuckets = 1024;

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
        bool virtualPlay = false;
        bool winGoalOpened = false;
        bool lossLimitOpened = false;
        Amount winGoalAt = 0; // the balance at the first opening in the bucket
        Amount lossLimitAt = 0;
    };

    struct Curve
    {
        std::string name;
        std::vector<Bucket> buckets;
        std::int64_t coupsPerBucket = 1;
        std::int64_t lastCoup = 0;
    };

    class Drawing; // the picture's layers, in svg_plot.cpp

    static Bucket merged(const Bucket& a, const Bucket& b);
    static void add(Curve& curve, std::int64_t coup, const SessionState& state, const Record* record);

    std::string path_;
    std::vector<Curve> curves_;
};

} // namespace vantora::replay
