// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/integer_text.h"
#include "engine/session.h"
#include "engine/steps.h"

#include <algorithm>
#include <utility>

namespace vantora {

namespace {

// Runs the step at this place of the table; false when it refused the entry and the cycle ends. The table is known
// when compiling, so the step is called directly, and the entry is asked after the steps that can refuse it only.
template <std::size_t I>
bool runStep(Session& s)
{
    constexpr Step step = SpinCycle[I];
    step.run(s);
    if constexpr (step.canFail) {
        return !s.state.EntryFailed;
    } else {
        return true;
    }
}

} // namespace

// "OK" (Button1Click): the whole spin cycle. A failed entry at step 18 ends it there.
void runSpinCycle(Session& s)
{
    s.state.EntryFailed = false;
    [&s]<std::size_t... I>(std::index_sequence<I...>)
    {
        static_cast<void>((runStep<I>(s) && ...));
    }
    (std::make_index_sequence<SpinCycle.size()>{});
}

void clearBet(Session& s)
{
    s.state.SevenSlots = NoSevenSlots;
    s.state.BetSet.reset();
}

void countCoup(Session& s)
{
    ++s.state.CoupCount;
    s.state.Display.CoupDisplay.show(s.state.CoupCount);
}

void focusOnInput(Session& s)
{
    s.port().focusInput();
}

namespace {

void enterNewest(SessionState& st, Coup coup)
{
    st.SevenHistory.setNewest(coup);
    st.DisplayHistory[0] = coup;
    st.SleeperHistory.setNewest(coup);
    st.FavouriteHistory.setNewest(coup);
}

} // namespace

void readCoup(Session& s)
{
    SessionState& st = s.state;
    if (const std::int32_t typed = shortCoup(st.InputBox); typed >= 0) {
        enterNewest(st, typed);
        return;
    }
    const auto coup = toInteger(st.InputBox);
    if (!coup) {
        st.EntryFailed = true;
        s.port().showError(notAnIntegerMessage(st.InputBox));
        // The text stays to be corrected, selected, so that the coup typed next replaces it rather than being read
        // with it ("$" and then 17 would make the hexadecimal $17).
        s.port().selectInput();
        return;
    }
    enterNewest(st, *coup);
}

void shiftHistories(Session& s)
{
    s.state.SevenHistory.shift();
    s.state.SleeperHistory.shift();
    s.state.FavouriteHistory.shift();
    s.state.DisplayHistory.shift();
}

// "26 Zahl 5 au 0 setzen" (Button26Click)
void restartSevenHistory(Session& s)
{
    s.state.SevenHistory.restart();
    s.port().focusInput();
}

void showPermanence(Session& s)
{
    s.state.DisplayHistory.copyTo(1, s.state.Display.HistoryColumn);
}

void clearInput(Session& s)
{
    s.state.InputBox.clear();
}

// "Reset" (Button4Click)
void resetPlay(Session& s)
{
    SessionState& st = s.state;
    assignDecimal(st.Display.StartBalanceDisplay, st.StartBalance);
    st.SevenHistory.fill(EmptySlot);
    st.BetSet.reset();
    st.CoupStake = 0;
    s.port().focusInput();
}

void Session::startSession()
{
    if (started_) {
        return;
    }
    started_ = true;
    SessionState& st = state;
    st.UpperLimit = 100000;
    st.LowerLimit = -100000;
    // Without this the win goal would fall back to 0 at the first loss of a session whose Hub was never confirmed.
    st.UpperLimitFallback = 100000;
    openDialog(Dialog::FiktiverVerlust);
    // Making the window topmost and writing the date are the window's part of the session start.
    st.DisplayHistory.fill(EmptySlot);
    st.SevenHistory.fill(EmptySlot);
    st.FavouriteHistory.fill(0, st.FavouriteHistory.size(), EmptySlot);
    st.SleeperHistory.fill(0, 51, EmptySlot); // 51 to 80 keep their 0
    st.SleeperCounters.reset();
    st.BetSet.reset();
    // No bet yet: otherwise a first coup of 0 after a failed first entry would be paid against slot 0.
    st.BetTable.reset();
    st.CoupCount = 0;
    st.CoupStake = 0;
    // The "Anfangssaldo" field cannot have been edited yet; it still reads "1000".
    if (const auto start = st.Fields.StartBalanceField.value()) {
        st.StartBalance = *start;
    }
    st.Display.StartBalanceDisplay = st.Fields.StartBalanceField.text();
    st.Balance = st.StartBalance;
}

void Session::enterCoup()
{
    runSpinCycle(*this);
}

void Session::reset()
{
    resetPlay(*this);
}

namespace {

// Apart, so that the way to the port, which every dialog of a cycle takes, saves no registers for this one.
[[gnu::noinline]] DialogButton closeAtOnce(SessionPort& port, Dialog dialog)
{
    port.dialogClosedAtOnce(dialog);
    return DialogButton::CloseBox;
}

} // namespace

DialogButton Session::openDialog(Dialog dialog)
{
    // Once "Beenden" was pressed, a dialog that the rest of a cycle opens closes again at once.
    if (state.EndRequested) {
        return closeAtOnce(port_, dialog);
    }
    return port_.openDialog(dialog, *this);
}

} // namespace vantora
