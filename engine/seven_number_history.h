// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/coup.h"
#include "engine/shifting_history.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace vantora {

// The seven-number game's history of coups, newest first, that keeps how many of its newest coups are present and
// pairwise different: the run the game bets on. After a shift, positions 0 and 1 both hold the newest coup and
// position k (k ≥ 2) the k-th newest, so the newest coups are those at 0, 2, 3, … 8. A coup entering the history
// lengthens the run by one, or cuts it at the coup it repeats; the partial clear cuts it to the five newest coups; a
// fill starts it afresh. So the game reads the run instead of comparing the newest coups every cycle. The history
// changes only through the members below, so the run always agrees with it after a shift or a fill, which is when
// the game reads it.
class SevenNumberHistory
{
public:
    static constexpr std::size_t Depth = 51;
    // Positions that hold the 1st to 8th newest coup after a shift: [0] and [1] both hold the newest.
    static constexpr std::array<std::size_t, 8> NewestPositions{0, 2, 3, 4, 5, 6, 7, 8};
    using value_type = Coup;
    using const_iterator = ShiftingHistory<Depth>::const_iterator;

    // Every position holds 0, as a fresh array would.
    constexpr SevenNumberHistory() { recount(); }

    constexpr Coup operator[](std::size_t position) const { return coups_[position]; }
    static constexpr std::size_t size() { return Depth; }
    constexpr const_iterator begin() const { return std::as_const(coups_).begin(); }
    constexpr const_iterator end() const { return std::as_const(coups_).end(); }

    // The largest K (at most 8) for which the game's signal stands: positions 0 to K − 1 present and the K newest
    // coups pairwise different. The K-th newest is not tested for presence: EmptySlot stands for no coup and repeats
    // none.
    constexpr std::size_t signalRun() const
    {
        if (run_ == 0 || run_ >= 8) {
            return run_;
        }
        return runEndsEmpty_ ? run_ + 1U : run_;
    }

    // The numbers among the count newest coups, for a count within the run and at most 7 (as the game bets on the
    // signal's run less one). The run's coups differ pairwise, so the numbers of its seven newest are kept, and a
    // shorter count takes out those beyond it.
    constexpr std::uint64_t newestNumbers(std::size_t count) const
    {
        std::uint64_t numbers = runNumbers_;
        for (std::size_t j = count; j < std::min<std::size_t>(run_, 7); ++j) {
            const Coup coup = coups_[NewestPositions[j]];
            if (isNumber(coup)) {
                numbers &= ~(std::uint64_t{1} << coup);
            }
        }
        return numbers;
    }

    // Writes the newest coup at position 0; the run takes it in at the shift.
    constexpr void setNewest(Coup coup) { coups_[0] = coup; }

    // Sets positions 5 to 26 to EmptySlot, before the shift: the game goes back to the five newest coups.
    constexpr void restart()
    {
        // A copy of a fixed block, which the compiler writes as a few wide moves rather than a loop.
        constexpr std::array<Coup, 22> cleared = [] {
            std::array<Coup, 22> block{};
            block.fill(EmptySlot);
            return block;
        }();
        std::copy(cleared.begin(), cleared.end(), coups_.begin() + 5);
        restarted_ = true;
    }

    // Moves every coup one position older; the oldest drops out and position 0 keeps the newest, now also at 1.
    constexpr void shift()
    {
        // Position 0 holds the coup of this cycle and 1 onwards the coups before it, unless a restart cleared them.
        takeIn(coups_[0]);
        if (restarted_ && run_ >= 5) {
            run_ = 5;
            runEndsEmpty_ = true;
            keepNumbers(5);
        }
        restarted_ = false;
        coups_.shift();
    }

    constexpr void fill(Coup value)
    {
        coups_.fill(value);
        recount();
    }

    friend constexpr bool operator==(const SevenNumberHistory&, const SevenNumberHistory&) = default;

private:
    // The newest coups that are present and pairwise different, at most 8 of them, and whether the run ends at an
    // empty place (or at the 8th) rather than at a repeat. Before the shift, position 0 holds the coup of this cycle
    // and 1 onwards the run's coups, so the coup repeats one of them exactly when it is among the numbers kept, and
    // only then is it looked for.
    constexpr void takeIn(Coup coup)
    {
        if (coup == EmptySlot) {
            run_ = 0;
            runEndsEmpty_ = true;
            runNumbers_ = 0;
            return;
        }
        const std::size_t look = std::min<std::size_t>(run_, 7);
        if (!isNumber(coup) || ((runNumbers_ >> coup) & 1U) != 0) {
            for (std::size_t j = 1; j <= look; ++j) {
                if (coups_[j] == coup) {
                    run_ = static_cast<std::uint8_t>(j);
                    runEndsEmpty_ = false;
                    keepNumbers(j);
                    return;
                }
            }
        }
        // The coup at 7 leaves the seven newest of the run.
        if (look == 7 && isNumber(coups_[7])) {
            runNumbers_ &= ~(std::uint64_t{1} << coups_[7]);
        }
        if (isNumber(coup)) {
            runNumbers_ |= std::uint64_t{1} << coup;
        }
        run_ = static_cast<std::uint8_t>(std::min<std::size_t>(run_ + 1U, 8));
        // Eight coups are as many as the game looks at, whatever comes after them.
        runEndsEmpty_ = runEndsEmpty_ || run_ == 8;
    }

    // The numbers among positions 0 to count − 1.
    constexpr void keepNumbers(std::size_t count)
    {
        runNumbers_ = 0;
        for (std::size_t position = 0; position < count; ++position) {
            if (isNumber(coups_[position])) {
                runNumbers_ |= std::uint64_t{1} << coups_[position];
            }
        }
    }

    // The run as the coups stand, from scratch: the newest coups at 0, 2, 3, ….
    constexpr void recount()
    {
        constexpr auto& newest = NewestPositions;
        run_ = 0;
        runEndsEmpty_ = true;
        restarted_ = false;
        runNumbers_ = 0;
        for (std::size_t j = 0; j < newest.size(); ++j) {
            const Coup coup = coups_[newest[j]];
            if (coup == EmptySlot) {
                return;
            }
            for (std::size_t i = 0; i < j; ++i) {
                if (coups_[newest[i]] == coup) {
                    runEndsEmpty_ = false;
                    return;
                }
            }
            if (isNumber(coup) && j < 7) {
                runNumbers_ |= std::uint64_t{1} << coup;
            }
            ++run_;
        }
    }

    ShiftingHistory<Depth> coups_{};
    std::uint64_t runNumbers_ = 0; // bit n: number n is among the seven newest coups of the run
    std::uint8_t run_ = 0;
    bool runEndsEmpty_ = true;
    bool restarted_ = false; // by a restart since the last shift
};

} // namespace vantora
