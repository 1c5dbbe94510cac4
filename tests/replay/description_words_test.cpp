// SPDX-License-Identifier: GPL-3.0-or-later
// The words by which the journal, the scripts and the options name the dialogs, their buttons and the games: read from
// the engine's descriptions, each one reads back as what it was written for, and every text that lists them by hand
// names them all.

#include "engine/dialog_description.h"
#include "engine/game_description.h"
#include "script/command.h"
#include "tests/replay/replay_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace vantora::replay {
namespace {

using testing::run;

// A command written to its line and read back.
std::optional<script::Command> readBack(const script::Command& command)
{
    script::CommandError error;
    auto read = script::Command::parse(command.line(), error);
    EXPECT_TRUE(read) << command.line() << ": " << error.reason;
    return read;
}

TEST(DescriptionWords, EveryAnswerOfEveryDialogReadsBackAsWritten)
{
    std::set<std::string_view> captions;
    for (const DialogDescription& d : DialogDescriptions) {
        EXPECT_TRUE(captions.insert(d.caption).second) << d.caption;
        EXPECT_FALSE(d.buttons.empty()) << d.caption;

        DialogFields fields;
        for (std::size_t i = 0; i < d.fields.size(); ++i) {
            fields.*d.fields[i] = "text " + std::to_string(i);
        }
        std::vector<DialogButton> buttons(d.buttons.begin(), d.buttons.end());
        buttons.push_back(DialogButton::CloseBox);
        for (const DialogButton button : buttons) {
            const auto answer = script::Command::answer(d.dialog, fields, button);
            EXPECT_EQ(readBack(answer), answer) << answer.line();
        }

        // Only the dialogs that the user opens have an :open line.
        script::CommandError error;
        const auto open = script::Command::parse(script::Command::open(d.dialog).line(), error);
        EXPECT_EQ(open.has_value(), d.userOpens) << d.caption << ": " << error.reason;
        if (open) {
            EXPECT_EQ(open->press().dialog, d.dialog);
        }
    }
}

TEST(DescriptionWords, EverySetOfGamesReadsBackAsWritten)
{
    for (unsigned bits = 0; bits < 1U << GameDescriptions.size(); ++bits) {
        GameSwitches games;
        for (std::size_t i = 0; i < GameDescriptions.size(); ++i) {
            games.*GameDescriptions[i].on = (bits >> i & 1U) != 0;
        }
        const auto command = script::Command::games(games);
        const auto read = readBack(command);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->gameSwitches(), games) << command.line();
    }
}

// The usage texts and the manual are written by hand; each names every game and every word of the journal.
TEST(DescriptionWords, UsageTextsAndTheManualNameThemAll)
{
    const std::string help = run({"--help"}).out;
    const std::string usage = run({"--format", "jsonl"}, ":games nowhere\n").err;
    const std::string option = run({"--games", "nowhere", "-"}, "").err;
    std::ifstream file(VANTORA_SOURCE_DIR "/packaging/vantora-replay.1.in");
    ASSERT_TRUE(file);
    std::ostringstream manual;
    manual << file.rdbuf();
    // In the manual a word stands bold on a line of its own, its hyphens escaped.
    const auto inManual = [&](std::string_view word) {
        std::string roff;
        for (const char c : word) {
            roff += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        return manual.str().find(".B " + roff + "\n") != std::string::npos ||
               manual.str().find(".BR " + roff + " ") != std::string::npos;
    };
    for (const GameDescription& game : GameDescriptions) {
        EXPECT_NE(help.find(game.word), std::string::npos) << game.word;
        EXPECT_NE(usage.find(game.word), std::string::npos) << game.word << " in " << usage;
        EXPECT_NE(option.find(game.word), std::string::npos) << game.word << " in " << option;
        EXPECT_TRUE(inManual(game.word)) << game.word;
    }
    for (const DialogDescription& d : DialogDescriptions) {
        EXPECT_TRUE(!d.userOpens || inManual(d.word)) << d.word;
    }
    for (const ButtonDescription& b : ButtonDescriptions) {
        EXPECT_TRUE(inManual(b.word)) << b.word;
    }
}

} // namespace
} // namespace vantora::replay
