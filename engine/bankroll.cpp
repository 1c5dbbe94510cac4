// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/integer_text.h"
#include "engine/session.h"
#include "engine/steps.h"

namespace vantora {

namespace {

// Reads a dialog field; shows the error and returns nothing when it does not convert.
std::optional<std::int32_t> readField(Session& s, const FieldText& field)
{
    const auto value = field.value();
    if (!value) [[unlikely]] {
        s.refuseField(field);
    }
    return value;
}

} // namespace

void Session::refuseField(const FieldText& field)
{
    if (!refused_ || !(*refused_ == field)) {
        refused_ = field;
        assignNotAnIntegerMessage(message_, field.text());
    }
    port_.showError(message_);
}

void clearWin(Session& s)
{
    s.state.CoupWin = 0;
}

void settleWin(Session& s)
{
    SessionState& st = s.state;
    const Coup coup = st.SevenHistory[0];
    if (isNumber(coup) && st.BetTable.test(static_cast<std::size_t>(coup))) {
        st.CoupWin = 36;
    }
    // The first coup of a session never pays.
    if (st.CoupCount < 2) {
        st.CoupWin = 0;
    }
    st.Display.WinDisplay.show(st.CoupWin);
}

void bookStake(Session& s)
{
    SessionState& st = s.state;
    st.StakeMinusWins += st.CoupStake - st.CoupWin;
    st.SettledStake = st.CoupStake;
    st.SettledBetHidden = st.BetHidden;
}

void updateBalance(Session& s)
{
    SessionState& st = s.state;
    st.Balance = st.StartBalance - st.StakeMinusWins;
    if (st.Balance > st.UpperLimit) {
        s.openDialog(Dialog::BeendenMitGewinn);
    }
    // Read only now: the Hub inside the first dialog may have moved it.
    if (st.Balance < st.LowerLimit) {
        s.openDialog(Dialog::Verlustbegrenzung);
    }
    if (st.Balance < st.StartBalance) {
        st.UpperLimit = st.UpperLimitFallback;
    }
    st.Display.BalanceDisplay.show(st.Balance);
}

void restartAfterWin(Session& s)
{
    if (s.state.CoupWin != 36) {
        return;
    }
    restartSevenHistory(s);
    s.state.Fields.PlayStartField.assignNumber(s.state.Balance);
    s.openDialog(Dialog::FiktiverVerlust);
}

void restartAfterSevenNumbers(Session& s)
{
    // Reads the stake display as it stands, the count of the bet just settled (not 8): does it show "7"?
    if (s.state.Display.StakeDisplay.shows(7)) {
        restartSevenHistory(s);
    }
}

void countBet(Session& s)
{
    SessionState& st = s.state;
    st.CoupStake = countOf(st.BetSet);
    st.BetTable = st.BetSet;
    st.Display.StakeDisplay.show(st.CoupStake);
}

void hideVirtualBet(Session& s)
{
    SessionState& st = s.state;
    st.BetTable = st.BetSet;
    // Virtual play: the bet stays counted and booked, the grid just does not show it.
    const bool hide = st.Balance > st.PlayStartBalance;
    st.BetHidden = hide && st.BetSet.any();
    if (hide) {
        st.BetSet.reset();
    }
}

namespace {

// What the buttons of each dialog do. Each returns true when the dialog closes, false when it stays open: a field
// did not convert (the error has been shown), or the button is not one of the dialog's.

bool pressAnfangssaldo(Session& s, DialogButton button)
{
    if (button != DialogButton::Ok) {
        return false;
    }
    SessionState& st = s.state;
    // A refused text changes nothing, not even the display.
    const auto start = readField(s, st.Fields.StartBalanceField);
    if (!start) {
        return false;
    }
    st.Display.StartBalanceDisplay = st.Fields.StartBalanceField.text();
    st.StartBalance = *start;
    st.Balance = st.StartBalance;
    return true;
}

bool pressFiktiverVerlust(Session& s, DialogButton button)
{
    if (button != DialogButton::Ok) {
        return false;
    }
    const auto threshold = readField(s, s.state.Fields.PlayStartField);
    if (!threshold) {
        return false;
    }
    s.state.PlayStartBalance = *threshold;
    return true;
}

bool pressHub(Session& s, DialogButton button)
{
    if (button != DialogButton::Ok) {
        return false;
    }
    SessionState& st = s.state;
    // Both fields are read before anything is stored, so a bad "Gewinnziel" leaves the limits whole.
    const auto maxLoss = readField(s, st.Fields.MaxLossField);
    if (!maxLoss) {
        return false;
    }
    const auto winGoal = readField(s, st.Fields.WinGoalField);
    if (!winGoal) {
        return false;
    }
    st.LowerLimit = st.StartBalance - *maxLoss;
    st.UpperLimit = *winGoal + st.StartBalance;
    st.UpperLimitFallback = st.Balance + st.UpperLimit;
    return true;
}

bool pressBeendenFrage(Session& s, DialogButton button)
{
    if (button == DialogButton::Beenden) {
        s.state.EndRequested = true;
        return true;
    }
    return button == DialogButton::Weiterspielen;
}

// The limit dialogs: "Weiterspielen" proposes a limit moved past the balance in the field and opens the Hub;
// "Beenden" as in "Beenden?".
bool pressLimitDialog(Session& s, DialogButton button, FieldText& field, Amount proposal)
{
    if (button != DialogButton::Weiterspielen) {
        return pressBeendenFrage(s, button);
    }
    field.assignNumber(proposal);
    s.openDialog(Dialog::Hub);
    return true;
}

bool pressBeendenMitGewinn(Session& s, DialogButton button)
{
    return pressLimitDialog(s, button, s.state.Fields.WinGoalField, s.state.UpperLimit + 36);
}

bool pressVerlustbegrenzung(Session& s, DialogButton button)
{
    return pressLimitDialog(s, button, s.state.Fields.MaxLossField, s.state.LowerLimit + 20);
}

bool pressInfo(Session&, DialogButton button)
{
    return button == DialogButton::Schliessen;
}

} // namespace

bool Session::press(Dialog dialog, DialogButton button)
{
    // The close box closes every dialog and stores nothing.
    if (button == DialogButton::CloseBox) {
        return true;
    }
    switch (dialog) {
    case Dialog::Anfangssaldo:
        return pressAnfangssaldo(*this, button);
    case Dialog::FiktiverVerlust:
        return pressFiktiverVerlust(*this, button);
    case Dialog::Hub:
        return pressHub(*this, button);
    case Dialog::BeendenMitGewinn:
        return pressBeendenMitGewinn(*this, button);
    case Dialog::Verlustbegrenzung:
        return pressVerlustbegrenzung(*this, button);
    case Dialog::BeendenFrage:
        return pressBeendenFrage(*this, button);
    case Dialog::Info:
        return pressInfo(*this, button);
    }
    return false;
}

} // namespace vantora
