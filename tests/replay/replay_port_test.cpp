// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/replay_port.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantora::replay {
namespace {

TEST(ReplayPort, TypesIntoTheDialogsOwnFieldsInTheirOrder)
{
    ReplayPort port;
    Session session(port);

    // The texts have to be handed over before the dialog opens. Hub takes two, by position: "300"
    // lands in MaxLossField and "40" in WinGoalField.
    port.typeNext(Dialog::Hub, "300", "40");
    EXPECT_EQ(session.openDialog(Dialog::Hub), DialogButton::Ok);
    port.typeNext(Dialog::Anfangssaldo, "5000");
    EXPECT_EQ(session.openDialog(Dialog::Anfangssaldo), DialogButton::Ok);

    EXPECT_EQ(session.state.Fields.MaxLossField, "300");
    EXPECT_EQ(session.state.Fields.WinGoalField, "40");
    EXPECT_EQ(session.state.Fields.StartBalanceField, "5000");
    // No text was typed for this field, so it must still hold 1000 after both dialogs closed with
    // Ok.
    EXPECT_EQ(session.state.Fields.PlayStartField, "1000");
}

TEST(ReplayPort, RefusesATextForAFieldThatTheDialogLacks)
{
    ReplayPort port;
    EXPECT_THROW(port.typeNext(Dialog::BeendenFrage, "1"), std::invalid_argument);
    // The second text alone is enough for the refusal; the first is left out.
    EXPECT_THROW(port.typeNext(Dialog::Verlustbegrenzung, std::nullopt, "1"), std::invalid_argument);
    EXPECT_THROW(port.typeNext(Dialog::FiktiverVerlust, "1", "2"), std::invalid_argument);
    // Hub has a second field, so nullopt may skip the first.
    EXPECT_NO_THROW(port.typeNext(Dialog::Hub, std::nullopt, "2"));
}

} // namespace
} // namespace vantora::replay
