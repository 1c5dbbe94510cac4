// SPDX-License-Identifier: GPL-3.0-or-later
// A spin cycle allocates nothing: every game on, wins, virtual play and the dialogs of a win included. (A failed entry
// builds its error text, which may allocate; that path ends in a message box anyway.) This binary counts every
// allocation of the process, so it holds this test alone.

#include "engine/session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace vantora {
namespace {

// After every win the player sets the threshold below the balance, so that the next bets are played virtually
// until the balance has fallen to it; every other dialog is confirmed or closed without allocating.
class ThresholdPlayer : public SessionPort
{
public:
    DialogButton openDialog(Dialog dialog, Session& session) override
    {
        ++dialogs;
        if (dialog == Dialog::FiktiverVerlust) {
            session.state.Fields.PlayStartField = (dialogs % 2 == 0) ? "900" : "1000";
            session.press(dialog, DialogButton::Ok);
            return DialogButton::Ok;
        }
        return DialogButton::CloseBox;
    }
    void showError(std::string_view) override {}
    void focusInput() override {}

    long dialogs = 0;
};

TEST(Allocations, TenThousandCyclesWithEveryGameAndVirtualPlayAllocateNothing)
{
    std::mt19937 wheel(7);
    std::uniform_int_distribution<int> pocket(0, 36);
    std::vector<std::string> coups;
    for (int i = 0; i < 10'000; ++i) {
        coups.push_back(std::to_string(pocket(wheel)));
    }

    ThresholdPlayer player;
    Session session(player);
    session.startSession();
    session.state.Games = {true, true, true};

    long virtualCycles = 0;
    const long before = allocations.load();
    for (const std::string& coup : coups) {
        session.state.InputBox.assign(coup);
        session.enterCoup();
        virtualCycles += session.state.CoupStake > 0 && session.state.BetSet.none() ? 1 : 0;
    }
    const long during = allocations.load() - before;

    EXPECT_EQ(during, 0);
    EXPECT_GT(virtualCycles, 100) << "the run should include virtual play";
    EXPECT_GT(player.dialogs, 100) << "the run should include wins";
}

} // namespace
} // namespace vantora
