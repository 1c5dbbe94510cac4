// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the script language: every one read from its line and written back to exactly that line, and the
// lines that are refused, each with the kind of its reason. (Coups of every kind of text and the journal's malformed
// lines, played as well, are in tests/replay/journal_test.cpp.)

#include "script/command.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantora::script {
namespace {

using Kind = CommandKind;

// Parses single script lines into commands and checks both directions. Accepted lines must give
// the expected kind, be written back character for character, and parse again to an equal command.
// Commands built in code from the fields of a dialog must write the same form of line. Refused
// lines must give no command and set the kind of error.
struct LineCase
{
    const char* name;
    std::string line;
    // What the command is, through the alias for CommandKind. The refused cases use the separate
    // CommandError::Kind.
    Kind kind;
};

class CommandLines : public ::testing::TestWithParam<LineCase>
{};

TEST_P(CommandLines, ReadsTheLineAndWritesItBackAsItWas)
{
    CommandError error;
    const auto command = Command::parse(GetParam().line, error);
    // Has to be an ASSERT, as the lines below dereference the command.
    ASSERT_TRUE(command) << error.reason;
    EXPECT_EQ(command->kind(), GetParam().kind);
    EXPECT_EQ(command->line(), GetParam().line);
    // Read again from what it wrote, the command is the same.
    const auto again = Command::parse(command->line(), error);
    ASSERT_TRUE(again);
    // Compares the commands themselves, so a part that line() left out would show up here even if
    // the text matched.
    EXPECT_EQ(*again, *command);
}

// Texts are kept as typed: the blanks in ":start-balance  7 0 " come back unchanged, and a hub
// answer may hold "x", since parsing does not ask for a number. ":play-start " with its blank has
// an empty text and is accepted; without the blank it is refused below. Control characters in
// quotes are written as \x and two upper-case hex digits.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, CommandLines,
    ::testing::Values(
        LineCase{"QuotedCoup", ":coup \"1 2\"", Kind::Coup}, LineCase{"EmptyCoup", ":coup \"\"", Kind::Coup},
        LineCase{"EscapedCoup", ":coup \"a\\\"b\\\\c\\x09\\x0D\\x7F\"", Kind::Coup},
        LineCase{"Reset", ":reset", Kind::Reset}, LineCase{"GamesNone", ":games none", Kind::Games},
        LineCase{"GamesAll", ":games seven,sleeper,favourite", Kind::Games},
        LineCase{"GamesOne", ":games sleeper", Kind::Games}, LineCase{"Hub", ":hub 300 40", Kind::Hub},
        LineCase{"StartBalance", ":start-balance 700", Kind::StartBalance},
        LineCase{"StartBalanceWithBlanks", ":start-balance  7 0 ", Kind::StartBalance},
        LineCase{"PlayStart", ":play-start 900", Kind::PlayStart},
        LineCase{"PlayStartEmpty", ":play-start ", Kind::PlayStart},
        LineCase{"OnWinGoalEnd", ":on-win-goal end", Kind::OnWinGoal},
        LineCase{"OnWinGoalClose", ":on-win-goal close", Kind::OnWinGoal},
        LineCase{"OnLossLimitContinue", ":on-loss-limit continue", Kind::OnLossLimit},
        LineCase{"OnWinConfirm", ":on-win confirm", Kind::OnWin}, LineCase{"OnWinClose", ":on-win close", Kind::OnWin},
        LineCase{"OpenAnfangssaldo", ":open anfangssaldo", Kind::Open},
        LineCase{"OpenFiktiverVerlust", ":open fiktiver-verlust", Kind::Open},
        LineCase{"OpenHub", ":open hub", Kind::Open}, LineCase{"OpenBeenden", ":open beenden", Kind::Open},
        LineCase{"OpenInfo", ":open info", Kind::Open},
        LineCase{"AnswerHub", ":answer hub \"x\" \"50\" ok", Kind::Answer},
        LineCase{"AnswerWithoutTexts", ":answer hub close", Kind::Answer},
        LineCase{"AnswerLossLimit", ":answer verlustbegrenzung weiterspielen", Kind::Answer},
        LineCase{"AnswerWinGoal", ":answer beenden-mit-gewinn beenden", Kind::Answer},
        LineCase{"AnswerInfo", ":answer info schliessen", Kind::Answer},
        LineCase{"AnswerStartBalance", ":answer anfangssaldo \"\\x01\" ok", Kind::Answer},
        LineCase{"Undo", ":undo", Kind::Undo}),
    testing::CaseName{});

TEST(CommandLines, AnswerWritesTheTextsOfEveryFieldOfItsDialog)
{
    DialogFields fields;
    // Only two fields are set. The hub line needs exactly these, the maximum loss before the win
    // goal.
    fields.MaxLossField = "1 2";
    fields.WinGoalField = "\"";
    const Command press = Command::answer(Dialog::Hub, fields, DialogButton::Ok);
    EXPECT_EQ(press.line(), ":answer hub \"1 2\" \"\\\"\" ok");
    // The command holds the plain texts; quotes and backslashes are added only when the line is
    // written.
    EXPECT_EQ(press.press().texts, (std::vector<std::string>{"1 2", "\""}));
    // The info dialog has no text fields, so the texts still set in fields do not appear in its
    // line.
    EXPECT_EQ(Command::answer(Dialog::Info, fields, DialogButton::Schliessen).line(), ":answer info schliessen");
}

struct RefusedCase
{
    const char* name;
    std::string line;
    CommandError::Kind kind;
};

class RefusedLines : public ::testing::TestWithParam<RefusedCase>
{};

TEST_P(RefusedLines, AreRefusedWithTheirReason)
{
    CommandError error;
    EXPECT_FALSE(Command::parse(GetParam().line, error));
    // The kind is checked for every case, since a line can be refused for the wrong reason.
    EXPECT_EQ(error.kind, GetParam().kind);
    // Only this kind has its wording checked, and only the start, which must quote the refused
    // line. What follows it is left open.
    if (error.kind == CommandError::Kind::Malformed) {
        EXPECT_TRUE(error.reason.starts_with("malformed command '" + GetParam().line + "'")) << error.reason;
    }
}

// The cases sit close to accepted lines. Only a blank ends the command word, so ":reset" with a
// tab is an unknown command, while ":reset 1" is a known one with wrong arguments. "end" suits
// :on-win-goal but not :on-win. The dialog verlustbegrenzung can be answered but not opened. A hub
// answer with ok needs both texts, so one is too few, although close is accepted with none.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RefusedLines,
    ::testing::Values(RefusedCase{"Unknown", ":bogus", CommandError::Kind::UnknownCommand},
                      RefusedCase{"ResetWithTab", ":reset\t", CommandError::Kind::UnknownCommand},
                      RefusedCase{"StartBalanceWithoutText", ":start-balance", CommandError::Kind::MissingText},
                      RefusedCase{"PlayStartWithoutText", ":play-start", CommandError::Kind::MissingText},
                      RefusedCase{"ResetWithArgument", ":reset 1", CommandError::Kind::WrongArguments},
                      RefusedCase{"HubOneText", ":hub 300", CommandError::Kind::WrongArguments},
                      RefusedCase{"GamesUnknown", ":games seven,eight", CommandError::Kind::WrongArguments},
                      RefusedCase{"GamesEmptyName", ":games seven,", CommandError::Kind::WrongArguments},
                      RefusedCase{"OnWinEnd", ":on-win end", CommandError::Kind::WrongArguments},
                      RefusedCase{"OnLossLimitTwo", ":on-loss-limit end close", CommandError::Kind::WrongArguments},
                      RefusedCase{"CoupUnquoted", ":coup 17", CommandError::Kind::Malformed},
                      RefusedCase{"CoupUnknownEscape", ":coup \"\\q\"", CommandError::Kind::Malformed},
                      RefusedCase{"OpenLimitDialog", ":open verlustbegrenzung", CommandError::Kind::Malformed},
                      RefusedCase{"AnswerTooFewTexts", ":answer hub \"1\" ok", CommandError::Kind::Malformed},
                      RefusedCase{"UndoWithArgument", ":undo 2", CommandError::Kind::Malformed}),
    testing::CaseName{});

} // namespace
} // namespace vantora::script
