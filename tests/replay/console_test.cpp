// SPDX-License-Identifier: GPL-3.0-or-later
// What a run does at a terminal: Ctrl-C ends it between blocks with every report whole, and a progress line.

#include "tests/replay/replay_run.h"
#include "tools/replay/console.h"

#include <gtest/gtest.h>

#include <istream>
#include <regex>
#include <sstream>
#include <streambuf>

namespace vantora::replay {
namespace {

// A permanence of one coup a line that never ends, and presses Ctrl-C once it has handed out `bytes`.
class InterruptedPermanence : public std::streambuf
{
public:
    explicit InterruptedPermanence(std::size_t bytes) : left_(bytes) {}

protected:
    int_type underflow() override
    {
        if (left_ == 0) {
            console::requestInterruption();
        } else {
            left_ -= std::min(left_, buffer_.size());
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        return traits_type::to_int_type(buffer_[0]);
    }
    std::streamsize showmanyc() override { return static_cast<std::streamsize>(buffer_.size()); }

private:
    std::size_t left_;
    std::string buffer_ = [] {
        std::string text;
        for (int i = 0; i < 1000; ++i) {
            text += std::to_string(i % 37) + "\n";
        }
        return text;
    }();
};

class Interruption : public ::testing::Test
{
protected:
    void TearDown() override { console::clearInterruption(); }
};

TEST_F(Interruption, EndsOnAWholeRecordAndSaysWhere)
{
    for (const std::string format : {"jsonl", "csv", "sessions-jsonl", "summary"}) {
        SCOPED_TRACE(format);
        InterruptedPermanence permanence(1 << 20);
        std::istream in(&permanence);
        std::ostringstream out;
        std::ostringstream err;
        const int status =
            runReplay({"--format", format, "--session-coups", "100", "--variant", "A=", "--variant", "B=--games seven"},
                      in, out, err);
        console::clearInterruption();
        EXPECT_EQ(status, 130);
        std::smatch where;
        const std::string messages = err.str();
        ASSERT_TRUE(std::regex_search(messages, where, std::regex("vantora-replay: interrupted at -:([0-9]+)\n$")))
            << messages;
        const std::size_t line = std::stoul(where[1]);
        EXPECT_GE(line, 100'000U) << "the input read before Ctrl-C is played";
        const std::string report = out.str();
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.back(), '\n');
        if (format == "jsonl") {
            // Both variants' records of every line, the last one's included.
            const auto lines = testing::Run{0, report, ""}.lines();
            EXPECT_EQ(lines.size(), 2 * line);
            EXPECT_EQ(testing::field(lines.back(), "line"), std::to_string(line));
            EXPECT_EQ(lines.back().substr(lines.back().size() - 2), "}}");
        }
        if (format == "summary") {
            EXPECT_EQ(testing::summaryRow(report, "Coups entered"),
                      (std::vector<std::string>{std::to_string(line), std::to_string(line)}));
        }
    }
}

TEST(Progress, IsALineOnStandardErrorTakenAwayAtTheEnd)
{
    console::showProgress(true, std::chrono::milliseconds(0));
    const auto result = testing::run({"--random", "300000", "--seed", "1", "--jobs", "1"});
    console::showProgress(false);
    EXPECT_EQ(result.status, 0);
    const std::string& err = result.err;
    ASSERT_EQ(err.rfind("\rrandom-1: ", 0), 0U) << err;
    EXPECT_TRUE(std::regex_search(err, std::regex("\rrandom-1: [0-9]+ coups played, [0-9]+ a second, [0-9]+ s left")))
        << err;
    // Blanked out at the end, so that nothing of it stays on the terminal.
    const std::size_t last = err.rfind('\r', err.size() - 2);
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(err.substr(last + 1, err.size() - last - 2).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(err.back(), '\r');
    // Without a terminal, none.
    EXPECT_EQ(testing::run({"--random", "3000", "--seed", "1"}).err, "");
}

} // namespace
} // namespace vantora::replay
