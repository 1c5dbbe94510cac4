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
    // Each refill hands out the whole buffer again, so the stream never reports an end and only an
    // interruption can stop the run. The refill that finds `left_` at 0 makes the request and
    // still returns coups, so the reader meets it with input in hand.
    int_type underflow() override
    {
        if (left_ == 0) {
            console::requestInterruption();
        } else {
            // `left_` is unsigned: without the min, the last subtraction would wrap around and the
            // request would not come.
            left_ -= std::min(left_, buffer_.size());
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        return traits_type::to_int_type(buffer_[0]);
    }
    // A positive count tells `in_avail()` that more can be read at once when the get area is used
    // up.
    std::streamsize showmanyc() override { return static_cast<std::streamsize>(buffer_.size()); }

private:
    std::size_t left_;
    // The text ends in a newline, so a repeat never joins two numbers. It takes 2729 bytes: 27
    // rounds of 0 to 36 at 101 bytes each, and a last "0\n".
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
    // The request outlives the run that it ends, so it is cleared even when a test leaves early.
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
        // Cleared before the checks, or the next format's run would start already interrupted.
        console::clearInterruption();
        // 128 + 2, the shell's convention for a process ended by SIGINT.
        EXPECT_EQ(status, 130);
        std::smatch where;
        // Needs a name: `where` keeps iterators into this string.
        const std::string messages = err.str();
        ASSERT_TRUE(std::regex_search(messages, where, std::regex("vantora-replay: interrupted at -:([0-9]+)\n$")))
            << messages;
        const std::size_t line = std::stoul(where[1]);
        // 1 << 20 bytes last 385 refills of 1000 lines, so 385,000 lines go out before the request
        // and the bound leaves ample room.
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
            // One value per variant, and both the same: neither variant may be a coup ahead when
            // the run stops.
            EXPECT_EQ(testing::summaryRow(report, "Coups entered"),
                      (std::vector<std::string>{std::to_string(line), std::to_string(line)}));
        }
    }
}

TEST(Progress, IsALineOnStandardErrorTakenAwayAtTheEnd)
{
    console::showProgress(true, std::chrono::milliseconds(0));
    const auto result = testing::run({"--random", "300000", "--seed", "1", "--jobs", "1"});
    // Switched off before the checks, because a failed ASSERT returns at once and would leave it
    // on for later tests.
    console::showProgress(false);
    EXPECT_EQ(result.status, 0);
    const std::string& err = result.err;
    ASSERT_EQ(err.rfind("\rrandom-1: ", 0), 0U) << err;
    EXPECT_TRUE(std::regex_search(err, std::regex("\rrandom-1: [0-9]+ coups played, [0-9]+ a second, [0-9]+ s left")))
        << err;
    // Blanked out at the end, so that nothing of it stays on the terminal.
    const std::size_t last = err.rfind('\r', err.size() - 2);
    ASSERT_NE(last, std::string::npos);
    // Takes what lies between the last two carriage returns. With 10 characters and returns at 4
    // and 9, that is positions 5 to 8.
    EXPECT_EQ(err.substr(last + 1, err.size() - last - 2).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(err.back(), '\r');
    // Without a terminal, none.
    EXPECT_EQ(testing::run({"--random", "3000", "--seed", "1"}).err, "");
}

TEST(Progress, CountsTheCoupsOfTheFileItNames)
{
    console::showProgress(true, std::chrono::milliseconds(0));
    const auto result = testing::run({"--random", "600000", "--runs", "3", "--seed", "1", "--jobs", "1"});
    console::showProgress(false);
    EXPECT_EQ(result.status, 0);
    const std::regex line("\rrandom-[0-9]: ([0-9]+) coups played");
    std::size_t lines = 0;
    long most = 0;
    for (auto it = std::sregex_iterator(result.err.begin(), result.err.end(), line); it != std::sregex_iterator();
         ++it, ++lines) {
        most = std::max(most, std::stol((*it)[1]));
    }
    // Without a match `most` would stay 0 and the next check would pass on nothing.
    EXPECT_GT(lines, 0U) << result.err;
    // A count carried on over the three runs could climb to 1,800,000.
    EXPECT_LE(most, 600'000);
}

// What the user named reaches a terminal as messages show it, in the progress line and in the summary's header.
TEST(Names, ReachTheTerminalEscaped)
{
    const auto variants = testing::run({"--variant", "A\x1b]0;x\x07=", "--variant", "B\nC\r="}, "1\n");
    EXPECT_EQ(variants.status, 0) << variants.err;
    // The newline is left out here because the report has its own. One let through raw from B's
    // name would cut the header short, which the check for "B\\nC\\r" catches.
    EXPECT_EQ(variants.out.find_first_of("\x1b\x07\r"), std::string::npos);
    const std::string header = variants.out.substr(0, variants.out.find('\n'));
    EXPECT_NE(header.find("A\\x1b]0;x\\x07"), std::string::npos) << header;
    EXPECT_NE(header.find("B\\nC\\r"), std::string::npos) << header;
#ifndef _WIN32
    // Windows takes no control characters in a file's name.
    testing::ScriptFolder folder;
    std::string coups;
    for (int i = 0; i < 100'000; ++i) {
        coups += "7\n";
    }
    const std::string file = folder.write("t\x1b[2J.txt", coups);
    console::showProgress(true, std::chrono::milliseconds(0));
    // The same file twice, so that its name is shown with a number, here "(1)".
    const auto played = testing::run({file, file});
    console::showProgress(false);
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.substr(0, played.out.find('\n')).find("t\\x1b[2J.txt (1)"), std::string::npos) << played.out;
    EXPECT_EQ(played.out.find('\x1b'), std::string::npos);
    EXPECT_NE(played.err.find("\rt\\x1b[2J.txt (1): "), std::string::npos) << played.err;
    // Only the escape character is looked for, as the progress line itself uses carriage returns.
    EXPECT_EQ(played.err.find('\x1b'), std::string::npos);
#endif
}

} // namespace
} // namespace vantora::replay
