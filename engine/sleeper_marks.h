// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/coup.h"

#include <cstddef>
#include <cstdint>

namespace vantora {

enum class SleeperMark : std::uint8_t {
    NoSignal, // "--"
    Sleeper,  // "0": not seen in the window, to be bet
    Seen,     // "1"
};

// The sleeper game's marks of the 37 numbers: "--" for every number while the game has no signal, else "0" for each
// sleeper and "1" for each number seen in its window. It keeps the signal and the numbers seen rather than 37 marks,
// so that step 40 sets them all in two writes; read, each mark is what those give.
class SleeperMarks
{
public:
    SleeperMark operator[](std::size_t number) const
    {
        if (!signal_) {
            return SleeperMark::NoSignal;
        }
        return seen_.test(number) ? SleeperMark::Seen : SleeperMark::Sleeper;
    }
    static constexpr std::size_t size() { return NumberCount; }

    // Every mark "--".
    void clear()
    {
        signal_ = false;
        seen_.reset();
    }
    // The numbers seen "1", the others "0".
    void mark(const NumberSet& seen)
    {
        signal_ = true;
        seen_ = seen;
    }

    friend bool operator==(const SleeperMarks&, const SleeperMarks&) = default;

private:
    NumberSet seen_{}; // none while there is no signal, so that equal marks are equal members
    bool signal_ = false;
};

} // namespace vantora
