// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/replay_port.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantora::replay {
namespace {

// Checks how a ReplayPort answers the dialogs a Session opens. Texts queued with typeNext land in
// the session's fields once openDialog runs for that dialog, and the port logs openings until
// beginRecord clears them. The session holds on to its port, so the port is declared first and
// outlives it.
TEST(ReplayPort, TypesIntoTheDialogsOwnFieldsInTheirOrder)
{
    ReplayPort port;
    Session session(port);

    port.typeNext(Dialog::Hub, "300", "40");
    EXPECT_EQ(session.openDialog(Dialog::Hub), DialogButton::Ok);
    port.typeNext(Dialog::Anfangssaldo, "5000");
    EXPECT_EQ(session.openDialog(Dialog::Anfangssaldo), DialogButton::Ok);

    EXPECT_EQ(session.state.Fields.MaxLossField, "300");
    EXPECT_EQ(session.state.Fields.WinGoalField, "40");
    EXPECT_EQ(session.state.Fields.StartBalanceField, "5000");
    // Nothing was typed for this field, so the 5000 meant for the start balance must not spill
    // into it.
    EXPECT_EQ(session.state.Fields.PlayStartField, "1000");
}

TEST(ReplayPort, RefusesATextForAFieldThatTheDialogLacks)
{
    ReplayPort port;
    EXPECT_THROW(port.typeNext(Dialog::BeendenFrage, "1"), std::invalid_argument);
    // The empty first text is no excuse: a second text alone is refused where the dialog has no
    // second field.
    EXPECT_THROW(port.typeNext(Dialog::Verlustbegrenzung, std::nullopt, "1"), std::invalid_argument);
    EXPECT_THROW(port.typeNext(Dialog::FiktiverVerlust, "1", "2"), std::invalid_argument);
    EXPECT_NO_THROW(port.typeNext(Dialog::Hub, std::nullopt, "2"));
}

TEST(ReplayPort, CountsTheLimitDialogsOfARecordThoseClosedAtOnceAmongThem)
{
    ReplayPort port;
    Session session(port);
    port.onLossLimit = LimitPolicy::End;

    session.openDialog(Dialog::BeendenMitGewinn);  // "Weiterspielen" by default: the Hub opens from it
    session.openDialog(Dialog::Verlustbegrenzung); // "Beenden"
    session.openDialog(Dialog::BeendenMitGewinn);  // closed at once: the program ends
    session.openDialog(Dialog::FiktiverVerlust);

    // Four calls give five entries, because the Hub opens from within the first.
    EXPECT_EQ(port.opened(), (std::vector{Dialog::BeendenMitGewinn, Dialog::Hub, Dialog::Verlustbegrenzung,
                                          Dialog::BeendenMitGewinn, Dialog::FiktiverVerlust}));
    EXPECT_EQ(port.limitDialogs().winGoal, 2U);
    EXPECT_EQ(port.limitDialogs().lossLimit, 1U);
    // FiktiverVerlust opened later but is no limit dialog, so it leaves both the counts and the
    // last one unchanged.
    EXPECT_EQ(port.limitDialogs().last, Dialog::BeendenMitGewinn);

    port.beginRecord();
    EXPECT_TRUE(port.opened().empty());
    EXPECT_EQ(port.limitDialogs().winGoal + port.limitDialogs().lossLimit, 0U);
    EXPECT_FALSE(port.limitDialogs().last);
}

} // namespace
} // namespace vantora::replay
