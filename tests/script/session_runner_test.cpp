// SPDX-License-Identifier: GPL-3.0-or-later
// The runner through which every front end runs a session: the journal lines it makes for each command, read back by
// the journal's player to the same session, and the states it keeps for taking back.

#include "script/journal_player.h"
#include "script/journal_port.h"
#include "script/session_runner.h"
#include "tests/support/fake_port.h"
#include "tests/support/noting_port.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vantora::script {
namespace {

using testing::NotingPort;

// Flattens the compared fields into one string, so that a single EXPECT_EQ checks them together
// and prints both sides when they differ. The three game switches stand without spaces between
// them: with all three on they read "111". A field left out here, such as StartBalance, is not
// compared by the tests that use this.
std::string stateOf(const SessionState& st)
{
    return std::to_string(st.CoupCount) + " " + std::to_string(st.Balance) + " " + std::to_string(st.UpperLimit) + " " +
           std::to_string(st.LowerLimit) + " " + std::to_string(st.Games.SevenNumberGame) +
           std::to_string(st.Games.SleeperGame) + std::to_string(st.Games.FavouriteGame) + " " +
           std::string(st.InputBox.view());
}

TEST(SessionRunner, WritesEachCommandWithItsAnswersAndThePlayerReadsTheSameSessionBack)
{
    NotingPort port;
    Session session(port);
    SessionRunner runner(session);
    // The port is built before the session and the runner that use it, so it can be given the
    // runner only now. This has to come before startSession(), whose answer is already expected as
    // a line.
    port.runner = &runner;
    runner.setRecording(true);
    // Queued before the start, because startSession() itself opens this dialog. The missing second
    // field leaves one quoted text in the line.
    port.answer(Dialog::FiktiverVerlust, {DialogButton::Ok, "1000", std::nullopt});
    runner.startSession();
    EXPECT_EQ(runner.takeLines(), (std::vector<std::string>{":answer fiktiver-verlust \"1000\" ok"}));

    std::vector<std::string> journal{":answer fiktiver-verlust \"1000\" ok"};
    // Runs one command, compares its lines and adds to the journal what the runner really made,
    // not what was expected. The player below therefore reads the runner's own output.
    const auto run = [&](const Command& command, std::vector<std::string> lines) {
        EXPECT_TRUE(runner.run(command)) << command.line();
        const std::vector<std::string> made = runner.takeLines();
        EXPECT_EQ(made, lines) << command.line();
        journal.insert(journal.end(), made.begin(), made.end());
    };
    run(Command::games({true, true, true}), {":games seven,sleeper,favourite"});
    run(Command::games({true, true, true}), {}); // unchanged: no line
    // The repeated "5" must give a line both times, unlike the repeated switches above: each coup
    // counts, even when it equals the last.
    for (const char* coup : {"17", "5", "5", "x", "1 2", "32"}) {
        run(Command::coup(coup), {Command::coup(coup).line()});
    }
    port.answer(Dialog::Hub, {DialogButton::Ok, "300", "40"});
    // The answer stands ahead of the command that opens the dialog, so a player reading downwards
    // has it at hand when the Hub opens.
    run(Command::open(Dialog::Hub), {":answer hub \"300\" \"40\" ok", ":open hub"});
    run(Command::reset(), {":reset"});
    run(Command::undo(), {":undo"});
    run(Command::coup(""), {":coup \"\""});

    std::istringstream in([&] {
        std::string text;
        for (const std::string& line : journal) {
            text += line + "\n";
        }
        return text;
    }());
    JournalPort playedPort;
    Session played(playedPort);
    SessionRunner playedRunner(played);
    const auto problem = playJournal(in, playedRunner, playedPort);
    // The message reads through problem only when the assertion fails, which is when it holds
    // something.
    ASSERT_FALSE(problem) << problem->line << ": " << problem->reason;
    EXPECT_EQ(stateOf(played.state), stateOf(session.state));
    EXPECT_EQ(playedRunner.kept().size(), runner.kept().size());
}

TEST(SessionRunner, KeepsWhatItIsToldToAndRecordsOnlyWhileRecording)
{
    testing::FakePort port;
    Session session(port);
    SessionRunner runner(session, 3);
    runner.startSession();
    EXPECT_FALSE(runner.run(Command::undo())); // nothing kept yet
    runner.enterCoup("5");
    runner.enterCoup("6", false);
    EXPECT_EQ(runner.kept().size(), 1U);
    // One state is kept already, so five more coups would make six; the depth of 3 given above
    // must hold them down.
    for (int i = 0; i < 5; ++i) {
        runner.run(Command::coup("7"));
    }
    EXPECT_EQ(runner.kept().size(), 3U); // no more than its depth
    EXPECT_TRUE(runner.takeLines().empty());

    // Another session in its place: nothing of the old one comes back.
    Session next(port);
    runner.attach(next);
    EXPECT_EQ(runner.kept().size(), 0U);
    runner.startSession();
    EXPECT_TRUE(next.sessionStarted());
}

// The user at the keyboard as vantora-replay plays it: what a command types goes to the dialog's next opening.
struct TypingIntoThePort : DialogTyping
{
    explicit TypingIntoThePort(testing::FakePort& port) : port(port) {}
    void typeNext(Dialog dialog, std::optional<std::string> field1, std::optional<std::string> field2) override
    {
        // The answer is always "Ok". A field the command does not give stays nullopt and is passed
        // on as such.
        port.answer(dialog, {DialogButton::Ok, std::move(field1), std::move(field2)});
    }
    testing::FakePort& port;
};

TEST(SessionRunner, TypesWhatACommandGivesIntoItsDialogAndTakesItBack)
{
    struct Case
    {
        Command command;
        const char* caption;
        // A pointer to the member, so that one loop can watch a different field of the state for
        // each command.
        Amount SessionState::*value;
        Amount typed;
    };
    // The Hub's row expects the win goal of 40 on top of 1000, hence 1040; the other two rows
    // expect the typed number itself.
    const Case cases[] = {
        {Command::hub("300", "40"), "Hub", &SessionState::UpperLimit, 1040},
        {Command::startBalance("5000"), "Anfangssaldo", &SessionState::StartBalance, 5000},
        {Command::playStart("12"), "Fiktiver Verlust", &SessionState::PlayStartBalance, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.line());
        testing::FakePort port;
        Session session(port);
        SessionRunner runner(session);
        TypingIntoThePort typing(port);
        runner.setTyping(&typing);
        runner.startSession();
        // Read after the start, which opens a dialog of its own and may set these values. For the
        // same reason the list of opened dialogs is cleared before the command runs.
        const Amount before = session.state.*c.value;
        port.opened.clear();
        ASSERT_TRUE(runner.run(c.command));
        EXPECT_EQ(port.opened, (std::vector<std::string>{c.caption}));
        EXPECT_EQ(session.state.*c.value, c.typed);
        ASSERT_TRUE(runner.run(Command::undo()));
        EXPECT_EQ(session.state.*c.value, before);

        // Without a typing the dialog opens for the port to answer, here with its close box: nothing changes.
        runner.setTyping(nullptr);
        // Each row opens one of the three dialogs; giving the close box to all of them spares a
        // choice by row.
        port.answer(Dialog::Hub, {DialogButton::CloseBox, {}, {}});
        port.answer(Dialog::Anfangssaldo, {DialogButton::CloseBox, {}, {}});
        port.answer(Dialog::FiktiverVerlust, {DialogButton::CloseBox, {}, {}});
        port.opened.clear();
        ASSERT_TRUE(runner.run(c.command));
        EXPECT_EQ(port.opened, (std::vector<std::string>{c.caption}));
        EXPECT_EQ(session.state.*c.value, before);
    }
}

} // namespace
} // namespace vantora::script
