#include "integer_text.h"
#include "number_bits.h"
#include "session.h"
#include "steps.h"

#include <charconv>
#include <iterator>

namespace vantora {

namespace {

void setNumberText(std::string& field, Amount value)
{
    char text[24];
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    field.assign(text, end);
}

void countBetTable(SessionState& st)
{
    spreadNumbers(
        st.BetSet.to_ullong(), st.BetTable, [](Coup n) { return n; }, EmptySlot);
}

// Reads a dialog field; shows the error and returns nothing when it does not convert.
std::optional<std::int32_t> readField(Session& s, const std::string& field)
{
    auto value = toInteger(field);
    if (!value) {
        s.port().showError(notAnIntegerMessage(field));
    }
    return value;
}

} // namespace

// "15 Gewinn zurücksetzen"
void Button15Click(Session& s)
{
    s.state.CoupWin = 0;
}

// "24 Gewinnermittlung"
void Button24Click(Session& s)
{
    SessionState& st = s.state;
    const Coup coup = st.SevenHistory[0];
    if (isNumber(coup) && st.BetTable[coup] == coup) {
        st.CoupWin = 36;
    }
    // The first coup of a session never pays.
    if (st.CoupCount < 2) {
        st.CoupWin = 0;
    }
    st.Display.WinDisplay.assignNumber(st.CoupWin);
}

// "19 Gesamteinsatz errechnen"
void Button19Click(Session& s)
{
    SessionState& st = s.state;
    st.StakeMinusWins += st.CoupStake - st.CoupWin;
    st.SettledStake = st.CoupStake;
    st.SettledBetHidden = st.BetHidden;
}

// "20 Endsaldo errechnen"
void Button20Click(Session& s)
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
    st.Display.BalanceDisplay.assignNumber(st.Balance);
}

// "37 bei Gewinnzurück auf 5"
void Button37Click(Session& s)
{
    if (s.state.CoupWin != 36) {
        return;
    }
    Button26Click(s);
    setNumberText(s.state.Fields.PlayStartField, s.state.Balance);
    s.openDialog(Dialog::FiktiverVerlust);
}

// "36 Stop bei 8 Zahlen"
void Button36Click(Session& s)
{
    // Compares the stake display with "7" as it stands, the count of the bet just settled (not 8).
    if (s.state.Display.StakeDisplay == "7") {
        Button26Click(s);
    }
}

// "7  Einsatzberechnung"
void Button7Click(Session& s)
{
    SessionState& st = s.state;
    st.CoupStake = static_cast<Amount>(st.BetSet.count());
    countBetTable(st);
    st.Display.StakeDisplay.assignNumber(st.CoupStake);
}

// "14  Gewinnvorermittlung"
void Button14Click(Session& s)
{
    SessionState& st = s.state;
    countBetTable(st);
    // Virtual play: the bet stays counted and booked, the grid just does not show it.
    const bool hide = st.Balance > st.PlayStartBalance;
    st.BetHidden = hide && st.BetSet.any();
    if (hide) {
        st.BetSet.reset();
    }
}

bool Session::press(Dialog dialog, DialogButton button)
{
    SessionState& st = state;
    if (button == DialogButton::CloseBox) {
        return true;
    }
    switch (dialog) {
    case Dialog::Anfangssaldo:
        if (button == DialogButton::Ok) {
            // A refused text changes nothing, not even the display.
            const auto start = readField(*this, st.Fields.StartBalanceField);
            if (!start) {
                return false;
            }
            st.Display.StartBalanceDisplay = st.Fields.StartBalanceField;
            st.StartBalance = *start;
            st.Balance = st.StartBalance;
            return true;
        }
        break;
    case Dialog::FiktiverVerlust:
        if (button == DialogButton::Ok) {
            const auto threshold = readField(*this, st.Fields.PlayStartField);
            if (!threshold) {
                return false;
            }
            st.PlayStartBalance = *threshold;
            return true;
        }
        break;
    case Dialog::Hub:
        if (button == DialogButton::Ok) {
            // Both fields are read before anything is stored, so a bad "Gewinnziel" leaves the limits whole.
            const auto maxLoss = readField(*this, st.Fields.MaxLossField);
            if (!maxLoss) {
                return false;
            }
            const auto winGoal = readField(*this, st.Fields.WinGoalField);
            if (!winGoal) {
                return false;
            }
            st.LowerLimit = st.StartBalance - *maxLoss;
            st.UpperLimit = *winGoal + st.StartBalance;
            st.UpperLimitFallback = st.Balance + st.UpperLimit;
            return true;
        }
        break;
    case Dialog::BeendenMitGewinn:
    case Dialog::Verlustbegrenzung:
        if (button == DialogButton::Weiterspielen) {
            if (dialog == Dialog::BeendenMitGewinn) {
                setNumberText(st.Fields.WinGoalField, st.UpperLimit + 36);
            } else {
                setNumberText(st.Fields.MaxLossField, st.LowerLimit + 20);
            }
            openDialog(Dialog::Hub);
            return true;
        }
        [[fallthrough]];
    case Dialog::BeendenFrage:
        if (button == DialogButton::Beenden) {
            st.EndRequested = true;
            return true;
        }
        if (button == DialogButton::Weiterspielen) {
            return true;
        }
        break;
    case Dialog::Info:
        return button == DialogButton::Schliessen;
    }
    return false;
}

} // namespace vantora
