// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/take_back.h"
#include "tests/support/fake_port.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantora {
namespace {

using testing::FakePort;
using testing::Played;

// Runs a coup as the window does: the typed text handed to the engine, then the cycle, kept for taking back.
void enterKept(Played& p, TakeBack& kept, std::string_view text)
{
    p.st().InputBox = text;
    kept.run(p.session, [&] { p.session.enterCoup(); });
}

TEST(TakeBack, RestoresEveryStateBeforeItsCommandNewestFirst)
{
    Played p;
    p.st().Games = {true, true, true};
    TakeBack kept;
    std::vector<SessionState> before;
    // Coups with wins, a failed entry, Reset and a dialog command, so that every part of the state moves.
    const std::vector<std::string> coups{"5", "17", "17", "x", "5", "0", "32", "23", "5", "36"};
    for (const std::string& coup : coups) {
        p.st().InputBox = coup;
        before.push_back(p.st());
        kept.run(p.session, [&] { p.session.enterCoup(); });
    }
    before.push_back(p.st());
    kept.run(p.session, [&] { p.session.reset(); });
    p.port.answer(Dialog::Hub, {DialogButton::Ok, "300", "120"});
    before.push_back(p.st());
    kept.run(p.session, [&] { p.session.openDialog(Dialog::Hub); });
    ASSERT_EQ(kept.size(), before.size());

    while (!before.empty()) {
        ASSERT_TRUE(kept.takeBack(p.session));
        EXPECT_TRUE(p.st() == before.back()) << "taking back to the state before command " << before.size();
        before.pop_back();
    }
    EXPECT_FALSE(kept.takeBack(p.session));
}

TEST(TakeBack, KeepsTheNewestOfItsDepthAndNoMore)
{
    Played p;
    TakeBack kept(20);
    std::vector<SessionState> before;
    for (int coup = 0; coup < 30; ++coup) {
        p.st().InputBox = std::to_string(coup);
        before.push_back(p.st());
        kept.run(p.session, [&] { p.session.enterCoup(); });
    }
    EXPECT_EQ(kept.size(), 20U);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(kept.takeBack(p.session));
    }
    EXPECT_TRUE(p.st() == before[10]);
    EXPECT_FALSE(kept.takeBack(p.session));
    // After taking back the ring fills again from where it stands.
    enterKept(p, kept, "7");
    ASSERT_TRUE(kept.takeBack(p.session));
    SessionState typed = before[10];
    typed.InputBox = "7"; // handed to the engine before the coup that was taken back
    EXPECT_TRUE(p.st() == typed);
}

TEST(TakeBack, ACommandThatEndedTheProgramCannotBeTakenBack)
{
    Played p;
    TakeBack kept;
    enterKept(p, kept, "12");
    p.port.answer(Dialog::BeendenFrage, {DialogButton::Beenden, std::nullopt, std::nullopt});
    kept.run(p.session, [&] { p.session.openDialog(Dialog::BeendenFrage); });
    ASSERT_TRUE(p.session.ended());
    EXPECT_EQ(kept.size(), 1U);
    const SessionState ended = p.st();
    EXPECT_FALSE(kept.takeBack(p.session));
    EXPECT_TRUE(p.st() == ended);
}

} // namespace
} // namespace vantora
