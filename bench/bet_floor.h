// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The floor of the engine's figures: the least code that gives, for a session of coups typed one after another, the
// same bet, stake, win, balance, limits and dialogs after every coup as the engine, for a player who closes every
// dialog by its close box, or who plays on at the limits and confirms what the dialogs propose. It is written from the
// rules of the games and the bankroll, not from the engine's code, and shares nothing with it: one sequence of coups,
// the counts of the two windows kept as coups enter and leave them, the seven-number game's run of different newest
// coups carried from coup to coup, the dialogs' fields as numbers. It has no window, no texts, no journal, no "Reset"
// and no commands, so it measures what a cycle cannot do without.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantora::floor {

// What one coup leaves, compared with the engine's after every coup.
struct CoupResult
{
    bool entered = false;          // the text converted
    bool number = false;           // to one of the numbers 0 to 36
    std::uint64_t bet = 0;         // bit n: n is bet on the next coup
    std::uint64_t shown = 0;       // the bet as the grid shows it (none while playing virtually)
    std::int64_t stake = 0;        // the bet's size
    std::int64_t win = 0;          // of the coup just entered
    std::int64_t balance = 0;      // after the coup
    std::int64_t upper = 0;        // the win goal as the coup left it
    bool winGoalDialog = false;    // "Beenden mit Gewinn" opened
    bool lossDialog = false;       // "Verlustbegrenzung" opened
    bool playStartDialog = false;  // "Fiktiver Verlust" opened (after a win)
    std::int64_t failedFields = 0; // proposals confirmed that the fields' 32-bit conversion refused
    std::int64_t settled = 0;      // of a coup entered: the stake booked, of the bet counted after the previous coup
    bool settledHidden = false;    // and whether that bet was hidden
};

// Where a session starts: the games switched on, the balances and the limits as a confirmed Hub leaves them.
struct Start
{
    bool seven = true;
    bool sleeper = false;
    bool favourite = false;
    std::int64_t startBalance = 1000;
    std::int64_t playStart = 1000;
    std::int64_t upper = 100000;
    std::int64_t lower = -100000;
    std::int64_t fallback = 100000;
    // At a limit: "Weiterspielen", and OK to the Hub's proposal; else the close box.
    bool playOn = false;
    // What the Hub's fields hold, "Maximalverlust" and "Gewinnziel".
    std::int64_t maxLossField = 100;
    std::int64_t winGoalField = 50;
    // After a win: OK to the balance proposed in "Fiktiver Verlust"; else the close box.
    bool confirmWin = false;
};

class BetFloor
{
public:
    explicit BetFloor(const Start& start)
        : start_(start), balance_(start.startBalance), upper_(start.upper), lower_(start.lower),
          fallback_(start.fallback), playStart_(start.playStart), maxLossField_(start.maxLossField),
          winGoalField_(start.winGoalField)
    {
        // Before the first coup the sleeper window holds 50 empty places and then 30 zeros, the favourite window 24
        // empty places.
        coups_.fill(0);
        for (std::size_t back = 0; back < 50; ++back) {
            at(back) = Empty;
        }
        for (std::size_t back = 0; back < SleeperWindow; ++back) {
            enterWindow(sleeper_, at(back));
        }
        for (std::size_t back = 0; back < FavouriteWindow; ++back) {
            enterWindow(favourite_, at(back));
        }
    }

    CoupResult enter(std::string_view typed)
    {
        CoupResult r;
        ++count_;
        std::int64_t coup = 0;
        if (!read(typed, coup)) {
            r.balance = balance_;
            r.upper = upper_;
            r.bet = betTable_;
            r.stake = stake_;
            return r; // the grid is emptied, nothing else changes
        }
        r.entered = true;
        const auto c = static_cast<std::int32_t>(coup);
        r.number = isNumber(c);

        // Settle the bet counted after the previous coup; the first coup never pays.
        const std::int64_t win = count_ >= 2 && isNumber(c) && ((betTable_ >> c) & 1U) != 0 ? 36 : 0;
        r.settled = stake_;
        r.settledHidden = hidden_;
        stakeMinusWins_ += stake_ - win;
        balance_ = start_.startBalance - stakeMinusWins_;
        r.winGoalDialog = balance_ > upper_;
        if (r.winGoalDialog && start_.playOn) {
            winGoalField_ = upper_ + 36;
            r.failedFields += confirmHub() ? 0 : 1;
        }
        r.lossDialog = balance_ < lower_;
        if (r.lossDialog && start_.playOn) {
            maxLossField_ = lower_ + 20;
            r.failedFields += confirmHub() ? 0 : 1;
        }
        if (balance_ < start_.startBalance) {
            upper_ = fallback_;
        }
        r.playStartDialog = win != 0;
        if (win != 0 && start_.confirmWin) {
            if (fits(balance_)) {
                playStart_ = balance_;
            } else {
                ++r.failedFields;
            }
        }

        // The seven-number game goes back to its five newest coups after a win and after a bet of seven.
        pushSeven(c);
        if (win != 0 || countedSeven_) {
            if (run_ >= 5) {
                run_ = 5;
                runEndsInEmpty_ = true;
            }
        }

        // The coup enters both windows; the oldest of each leaves.
        newest_ = (newest_ + 1) & Mask;
        coups_[newest_] = c;
        enterWindow(sleeper_, c);
        leaveWindow(sleeper_, at(SleeperWindow));
        enterWindow(favourite_, c);
        leaveWindow(favourite_, at(FavouriteWindow));

        std::uint64_t bet = 0;
        if (start_.sleeper && count_ > 75 && sleeper_.numbers <= 30) {
            bet |= ~sleeper_.once & AllNumbers;
        }
        if (start_.seven) {
            const std::int32_t k = run_ >= 8 ? 8 : runEndsInEmpty_ ? run_ + 1 : run_;
            const std::int32_t slots = k - 1 < 5 ? 0 : k - 1;
            for (std::int32_t j = 0; j < slots; ++j) {
                const std::int32_t n = at(static_cast<std::size_t>(j));
                if (isNumber(n)) {
                    bet |= std::uint64_t{1} << n;
                }
            }
        }
        if (start_.favourite && favourite_.twins >= 5) {
            bet |= favourite_.twice;
        }
        betTable_ = bet;
        stake_ = std::popcount(bet);
        countedSeven_ = stake_ == 7;

        r.bet = bet;
        hidden_ = balance_ > playStart_ && bet != 0;
        r.shown = balance_ > playStart_ ? 0 : bet;
        r.stake = stake_;
        r.win = win;
        r.balance = balance_;
        r.upper = upper_;
        return r;
    }

private:
    static constexpr std::int32_t Empty = 37;
    static constexpr std::size_t SleeperWindow = 80;
    static constexpr std::size_t FavouriteWindow = 24;
    static constexpr std::size_t Mask = 127;
    static constexpr std::uint64_t AllNumbers = (std::uint64_t{1} << 37) - 1;

    static constexpr bool isNumber(std::int32_t v) { return static_cast<std::uint32_t>(v) < 37; }

    // A field's text is read as a 32-bit number; one that does not fit is refused, and the dialog then closed.
    static constexpr bool fits(std::int64_t v) { return v >= -2147483648LL && v <= 2147483647LL; }

    // OK of the Hub with the texts its fields hold; false when one is refused, which changes nothing.
    bool confirmHub()
    {
        if (!fits(maxLossField_) || !fits(winGoalField_)) {
            return false;
        }
        lower_ = start_.startBalance - maxLossField_;
        upper_ = winGoalField_ + start_.startBalance;
        fallback_ = balance_ + upper_;
        return true;
    }

    // The counts of one window: how often each number stands in it, which stand there once or more, which exactly
    // twice.
    struct Window
    {
        std::array<std::uint8_t, 37> count{};
        std::uint64_t once = 0;
        std::uint64_t twice = 0;
        std::int32_t numbers = 0;
        std::int32_t twins = 0;
    };

    static void enterWindow(Window& w, std::int32_t v)
    {
        if (!isNumber(v)) {
            return;
        }
        const std::uint8_t n = ++w.count[static_cast<std::size_t>(v)];
        const std::uint64_t bit = std::uint64_t{1} << v;
        if (n == 1) {
            w.once |= bit;
            ++w.numbers;
        } else if (n == 2) {
            w.twice |= bit;
            ++w.twins;
        } else if (n == 3) {
            w.twice &= ~bit;
            --w.twins;
        }
    }

    static void leaveWindow(Window& w, std::int32_t v)
    {
        if (!isNumber(v)) {
            return;
        }
        const std::uint8_t n = --w.count[static_cast<std::size_t>(v)];
        const std::uint64_t bit = std::uint64_t{1} << v;
        if (n == 0) {
            w.once &= ~bit;
            --w.numbers;
        } else if (n == 1) {
            w.twice &= ~bit;
            --w.twins;
        } else if (n == 2) {
            w.twice |= bit;
            ++w.twins;
        }
    }

    // The coup `back` coups before the newest one.
    std::int32_t& at(std::size_t back) { return coups_[(newest_ - back) & Mask]; }

    // The seven-number game looks at the newest coups as long as they are present (no empty place) and different:
    // run_ of them, at most 8, and whether the run ends at an empty place or at a repeat.
    void pushSeven(std::int32_t c)
    {
        if (c == Empty) {
            run_ = 0;
            runEndsInEmpty_ = true;
            return;
        }
        const std::int32_t look = run_ < 7 ? run_ : 7;
        for (std::int32_t j = 0; j < look; ++j) {
            if (at(static_cast<std::size_t>(j)) == c) {
                run_ = j + 1;
                runEndsInEmpty_ = false;
                return;
            }
        }
        run_ = run_ < 8 ? run_ + 1 : 8;
    }

    // A coup as typed: one or two digits, or the general form (blanks, a sign, decimal or hexadecimal digits).
    static bool read(std::string_view t, std::int64_t& value)
    {
        const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
        if (t.size() == 1 && digit(t[0])) {
            value = t[0] - '0';
            return true;
        }
        if (t.size() == 2 && digit(t[0]) && digit(t[1])) {
            value = (t[0] - '0') * 10 + (t[1] - '0');
            return true;
        }
        std::size_t i = t.find_first_not_of(' ');
        if (i == std::string_view::npos) {
            return false;
        }
        const bool minus = t[i] == '-';
        i += static_cast<std::size_t>(t[i] == '-' || t[i] == '+');
        std::int64_t base = 10;
        if (i < t.size() && (t[i] == '$' || t[i] == 'x' || t[i] == 'X')) {
            base = 16;
            ++i;
        } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
        if (i == t.size()) {
            return false;
        }
        std::int64_t v = 0;
        for (; i < t.size(); ++i) {
            const char ch = t[i];
            std::int64_t d = 99;
            if (digit(ch)) {
                d = ch - '0';
            } else if (ch >= 'a' && ch <= 'f') {
                d = ch - 'a' + 10;
            } else if (ch >= 'A' && ch <= 'F') {
                d = ch - 'A' + 10;
            }
            if (d >= base) {
                return false;
            }
            v = v * base + d;
            if (v > 2147483648LL) {
                return false;
            }
        }
        if (!minus && v == 2147483648LL) {
            return false;
        }
        value = minus ? -v : v;
        return true;
    }

    Start start_;
    std::array<std::int32_t, Mask + 1> coups_{};
    std::size_t newest_ = 0;
    Window sleeper_;
    Window favourite_;
    std::int32_t run_ = 0;
    bool runEndsInEmpty_ = true;
    std::int64_t count_ = 0;
    std::int64_t stake_ = 0;
    std::uint64_t betTable_ = 0;
    bool countedSeven_ = false;
    std::int64_t stakeMinusWins_ = 0;
    std::int64_t balance_;
    std::int64_t upper_;
    std::int64_t lower_;
    std::int64_t fallback_;
    std::int64_t playStart_;
    bool hidden_ = false;       // the bet counted last is hidden
    std::int64_t maxLossField_; // the Hub's fields as they stand
    std::int64_t winGoalField_;
};

} // namespace vantora::floor
