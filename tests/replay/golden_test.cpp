// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts and the jsonl records they give, side by side under golden/: the behaviour at a glance. Run with
// VANTORA_UPDATE_GOLDEN=1 to write the records anew after an intended change, and read the difference.

#include "tests/replay/replay_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vantora::replay {
namespace {

class Golden : public ::testing::TestWithParam<const char*>
{};

TEST_P(Golden, ScriptGivesTheRecords)
{
    // Played from the folder, so that the records name the script as it is given here.
    std::filesystem::current_path(VANTORA_GOLDEN_DIR);
    const std::string script = std::string(GetParam()) + ".script";
    const std::string expectedFile = std::string(GetParam()) + ".jsonl";
    const auto result = testing::run({"--format", "jsonl", script});
    if (std::getenv("VANTORA_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(expectedFile, std::ios::binary) << result.out;
    }
    std::ifstream in(expectedFile, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(result.out, expected);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Golden, ::testing::Values("first-coups", "win-goal-end"));

} // namespace
} // namespace vantora::replay
