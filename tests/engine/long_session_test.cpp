// SPDX-License-Identifier: GPL-3.0-or-later
// A long session with a random user: a million coups (fewer under the sanitizers, or as many as
// VANTORA_LONG_SESSION_COUPS says) with every game, the check boxes changing, "Reset", the Hub, the menu dialogs and
// every answer to every dialog, start balances, limits and thresholds at the 32-bit bounds included. After every
// coup and every command the state must still be one that a session can be in; the checks say which.

#include "engine/session.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantora {
namespace {

// The test computes in 64 bits whatever the engine's own types are, so that a value that wraps there shows.
using Wide = std::int64_t;

constexpr Wide Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr Wide Int32Min = std::numeric_limits<std::int32_t>::min();

#if defined(__SANITIZE_ADDRESS__)
constexpr long DefaultCoups = 100'000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long DefaultCoups = 100'000;
#else
constexpr long DefaultCoups = 1'000'000;
#endif
#else
constexpr long DefaultCoups = 1'000'000;
#endif

long coupsToPlay()
{
    if (const char* text = std::getenv("VANTORA_LONG_SESSION_COUPS")) {
        return std::strtol(text, nullptr, 10);
    }
    return DefaultCoups;
}

std::string decimal(Wide value)
{
    return std::to_string(value);
}

// A text the user types into a field, with the value it stands for, or none when it must be refused.
struct Typed
{
    std::string text;
    std::optional<Wide> value;
};

// The user: types random texts, presses random buttons, and checks what each dialog shows and what its buttons did.
class RandomUser : public SessionPort
{
public:
    explicit RandomUser(std::mt19937_64& random) : random_(random) {}

    bool chance(unsigned outOf) { return random_() % outOf == 0; }
    Wide between(Wide low, Wide high)
    {
        return low + static_cast<Wide>(random_() % static_cast<std::uint64_t>(high - low + 1));
    }

    // A number for a dialog field: mostly ordinary, often at or next to the 32-bit bounds, sometimes refused.
    Typed fieldText()
    {
        switch (random_() % 12) {
        case 0:
        case 1:
            return numberText(between(Int32Max - 40, Int32Max));
        case 2:
            return numberText(between(Int32Min, Int32Min + 40));
        case 3: {
            static const std::array<Typed, 8> refused{{{"", {}},
                                                       {" ", {}},
                                                       {"2147483648", {}},
                                                       {"-2147483649", {}},
                                                       {"12a", {}},
                                                       {"1 ", {}},
                                                       {"<b>7</b>", {}},
                                                       {"$80000000", {}}}};
            return refused[random_() % refused.size()];
        }
        case 4: {
            static const std::array<Typed, 4> forms{
                {{" 500", 500}, {"$7FFFFFFF", Int32Max}, {"-0x80000000", Int32Min}, {"+0", 0}}};
            return forms[random_() % forms.size()];
        }
        default:
            return numberText(between(-2000, 3000));
        }
    }

    static Typed numberText(Wide value) { return {decimal(value), value}; }

    DialogButton openDialog(Dialog dialog, Session& session) override
    {
        SessionState& st = session.state;
        ++opened[static_cast<std::size_t>(dialog)];
        checkOnOpening(dialog, st);
        open_.push_back(dialog);
        DialogButton button = DialogButton::CloseBox;
        for (int attempt = 0;; ++attempt) {
            button = chooseButton(dialog, attempt);
            if (button == DialogButton::CloseBox || press(dialog, button, session)) {
                break;
            }
        }
        open_.pop_back();
        return button;
    }

    void showError(std::string_view message) override { errors.emplace_back(message); }
    void focusInput() override {}

    std::array<long, 7> opened{};
    std::vector<std::string> errors;
    bool inCycle = false; // a spin cycle is running, so the dialogs are those of its steps

private:
    DialogButton chooseButton(Dialog dialog, int attempt)
    {
        // A refused OK keeps the dialog open; after a few tries the user gives up with the close box.
        if (attempt >= 3 || chance(8)) {
            return DialogButton::CloseBox;
        }
        switch (dialog) {
        case Dialog::Anfangssaldo:
        case Dialog::FiktiverVerlust:
        case Dialog::Hub:
            return DialogButton::Ok;
        case Dialog::BeendenMitGewinn:
        case Dialog::Verlustbegrenzung:
            // "Beenden" ends the program, and the test starts it again: rarely, so that sessions grow long.
            return chance(400) ? DialogButton::Beenden : DialogButton::Weiterspielen;
        case Dialog::BeendenFrage:
            return chance(3) ? DialogButton::Beenden : DialogButton::Weiterspielen;
        case Dialog::Info:
            return DialogButton::Schliessen;
        }
        return DialogButton::CloseBox;
    }

    // What a dialog shows when it opens: a limit dialog only past its limit, the Hub from "Weiterspielen" with the
    // proposed limit, "Fiktiver Verlust" after a win with the balance.
    void checkOnOpening(Dialog dialog, const SessionState& st)
    {
        const std::optional<Dialog> opener = open_.empty() ? std::nullopt : std::optional<Dialog>(open_.back());
        if (dialog == Dialog::Hub && opener == Dialog::BeendenMitGewinn) {
            EXPECT_EQ(st.Fields.WinGoalField, decimal(Wide{st.UpperLimit} + 36));
        }
        if (dialog == Dialog::Hub && opener == Dialog::Verlustbegrenzung) {
            EXPECT_EQ(st.Fields.MaxLossField, decimal(Wide{st.LowerLimit} + 20));
        }
        if (dialog == Dialog::FiktiverVerlust && inCycle) {
            EXPECT_EQ(st.Fields.PlayStartField, decimal(st.Balance));
            EXPECT_EQ(st.CoupWin, 36);
        }
        if (dialog == Dialog::BeendenMitGewinn) {
            EXPECT_GT(st.Balance, st.UpperLimit) << "win goal dialog without a balance above the goal";
        }
        if (dialog == Dialog::Verlustbegrenzung) {
            EXPECT_LT(st.Balance, st.LowerLimit) << "loss limit dialog without a balance below the limit";
        }
    }

    // Types into the dialog's fields (or keeps what the program put there), presses the button and checks its effect
    // against the values typed, computed here in 64 bits.
    bool press(Dialog dialog, DialogButton button, Session& session)
    {
        SessionState& st = session.state;
        const SessionState before = st;
        // Whether the field keeps the text the program proposed: the threshold after a win, the Hub after
        // "Weiterspielen".
        const bool keep = chance(2);
        std::optional<Wide> first;
        std::optional<Wide> second;
        bool typedOk = true;
        auto type = [&](FieldText& field, std::optional<Wide>& value) {
            if (keep) {
                value = proposed(field.text());
            } else {
                Typed typed = fieldText();
                field = typed.text;
                value = typed.value;
            }
            typedOk = typedOk && value.has_value();
        };
        if (button == DialogButton::Ok) {
            const auto fields = fieldsOf(dialog);
            for (std::size_t i = 0; i < fields.size(); ++i) {
                type(st.Fields.*fields[i], i == 0 ? first : second);
            }
        }
        const std::size_t errorsBefore = errors.size();
        const bool closed = session.press(dialog, button);
        if (button != DialogButton::Ok) {
            return closed;
        }
        EXPECT_EQ(closed, typedOk) << "OK of " << caption(dialog);
        if (!closed) {
            EXPECT_GT(errors.size(), errorsBefore) << "a refused OK without its message";
            EXPECT_EQ(st.StartBalance, before.StartBalance);
            EXPECT_EQ(st.Balance, before.Balance);
            EXPECT_EQ(st.PlayStartBalance, before.PlayStartBalance);
            return false;
        }
        switch (dialog) {
        case Dialog::Anfangssaldo:
            EXPECT_EQ(st.StartBalance, *first);
            EXPECT_EQ(st.Balance, *first);
            EXPECT_EQ(st.Display.StartBalanceDisplay, st.Fields.StartBalanceField);
            break;
        case Dialog::FiktiverVerlust:
            EXPECT_EQ(st.PlayStartBalance, *first);
            break;
        case Dialog::Hub:
            EXPECT_EQ(st.LowerLimit, Wide{st.StartBalance} - *first);
            EXPECT_EQ(st.UpperLimit, *second + Wide{st.StartBalance});
            EXPECT_EQ(st.UpperLimitFallback, Wide{st.Balance} + *second + Wide{st.StartBalance});
            break;
        default:
            break;
        }
        return true;
    }

    // The value of a text that the program wrote into a field: the decimal text of a 64-bit amount, which converts
    // only when it fits 32 bits. A field that still holds a typed text is read the same way.
    static std::optional<Wide> proposed(const std::string& text)
    {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        const bool plainDecimal = !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos;
        if (!plainDecimal || errno != 0 || *end != '\0' || value < Int32Min || value > Int32Max) {
            // Not a plain decimal text: one of the forms above, read by the conversion's own rule.
            if (text == " 500") {
                return 500;
            }
            if (text == "$7FFFFFFF") {
                return Int32Max;
            }
            if (text == "-0x80000000") {
                return Int32Min;
            }
            if (text == "+0") {
                return 0;
            }
            return std::nullopt;
        }
        return value;
    }

    std::mt19937_64& random_;
    std::vector<Dialog> open_; // the dialogs open now, the innermost last
};

// What the test knows of the session independently of the engine: the valid coups entered, newest last, the
// bookkeeping in 64 bits and the number of entries.
struct Model
{
    std::array<Coup, 81> newest{}; // ring of the last 81 coups that completed a cycle
    long complete = 0;             // cycles that completed since the session start
    Wide stakeMinusWins = 0;
    Wide coupCount = 0;

    void push(Coup coup)
    {
        newest[static_cast<std::size_t>(complete % 81)] = coup;
        ++complete;
    }
    // The coup entered k complete cycles ago counting the newest as 1, or nothing when there were fewer.
    std::optional<Coup> kthNewest(long k) const
    {
        if (k > complete || k > 81) {
            return std::nullopt;
        }
        return newest[static_cast<std::size_t>((complete - k) % 81)];
    }
};

class LongSession : public ::testing::Test
{
protected:
    void startProgram()
    {
        session.reset();
        session.emplace(user);
        model = Model{};
        session->startSession();
        ++sessions;
    }

    SessionState& st() { return session->state; }

    // A coup as typed: mostly a pocket, from a pool that sometimes is narrow so that the sleeper and favourite games
    // get their signals; now and then a value off the wheel, at the bounds, in another form, or a refused text.
    Typed coupText()
    {
        if (user.chance(100)) {
            static const std::array<Typed, 12> odd{{{"37", 37},
                                                    {"45", 45},
                                                    {"-3", -3},
                                                    {"2147483647", Int32Max},
                                                    {"-2147483648", Int32Min},
                                                    {" 12", 12},
                                                    {"$10", 16},
                                                    {"12 ", {}},
                                                    {"12a", {}},
                                                    {"", {}},
                                                    {"2147483648", {}},
                                                    {"%s%n", {}}}};
            return odd[random() % odd.size()];
        }
        if (user.chance(300)) {
            poolSize = static_cast<Coup>(user.between(8, 37));
        }
        return RandomUser::numberText(user.between(0, poolSize - 1));
    }

    // Between two coups, the user sometimes does something else in the window.
    void commandsBetweenCoups()
    {
        GameSwitches& games = st().Games;
        if (user.chance(40)) {
            games.SevenNumberGame = !games.SevenNumberGame;
        }
        if (user.chance(40)) {
            games.SleeperGame = !games.SleeperGame;
        }
        if (user.chance(40)) {
            games.FavouriteGame = !games.FavouriteGame;
        }
        if (user.chance(500)) {
            const Wide stakeMinusWins = st().StakeMinusWins;
            session->reset();
            for (const Coup v : st().SevenHistory) {
                ASSERT_EQ(v, EmptySlot);
            }
            EXPECT_TRUE(st().BetSet.none());
            EXPECT_EQ(st().CoupStake, 0);
            EXPECT_EQ(st().StakeMinusWins, stakeMinusWins);
            EXPECT_EQ(st().Display.StartBalanceDisplay, decimal(st().StartBalance));
        }
        if (user.chance(300)) {
            session->openDialog(Dialog::Hub);
        }
        if (user.chance(3000)) {
            session->openDialog(Dialog::Anfangssaldo);
        }
        if (user.chance(500)) {
            session->openDialog(Dialog::FiktiverVerlust);
        }
        if (user.chance(5000)) {
            session->openDialog(Dialog::BeendenFrage);
        }
        if (user.chance(5000)) {
            session->openDialog(Dialog::Info);
        }
        checkHistories();
    }

    // Every position of a history holds a coup entered at that distance, or the fill it started with;
    // SevenHistory may also hold EmptySlot where "Reset" or a partial clear put it. Positions 0 and 1 agree.
    void checkHistories()
    {
        auto fillAt = [](long originalPosition, bool sleeper) -> Coup {
            return sleeper && originalPosition > 50 ? 0 : EmptySlot;
        };
        auto check = [&](const auto& history, bool sleeper, bool clearable, std::string_view name) {
            ASSERT_EQ(history[0], history[1]) << name << " positions 0 and 1";
            for (std::size_t k = 1; k < history.size(); ++k) {
                const auto pos = static_cast<long>(k);
                const std::optional<Coup> coup = model.kthNewest(pos);
                const Coup expected = coup ? *coup : fillAt(pos - model.complete, sleeper);
                if (history[k] != expected && !(clearable && history[k] == EmptySlot)) {
                    FAIL() << name << " position " << k << " holds " << history[k] << ", expected " << expected;
                }
            }
        };
        check(st().SevenHistory, false, true, "SevenHistory");
        check(st().SleeperHistory, true, false, "SleeperHistory");
        check(st().FavouriteHistory, false, false, "FavouriteHistory");
        check(st().DisplayHistory, false, false, "DisplayHistory");
    }

    void playOneCoup()
    {
        const Typed typed = coupText();
        const SessionState before = st();
        user.errors.clear();

        st().InputBox = typed.text;
        user.inCycle = true;
        session->enterCoup();
        user.inCycle = false;
        ++model.coupCount;

        EXPECT_EQ(st().CoupCount, model.coupCount);
        EXPECT_EQ(st().Display.CoupDisplay.text(), decimal(model.coupCount));
        if (!typed.value) {
            ASSERT_TRUE(st().EntryFailed);
            ASSERT_EQ(user.errors.size(), 1U);
            EXPECT_EQ(user.errors[0], "'" + typed.text + "' ist kein gültiger Integerwert.");
            EXPECT_EQ(st().InputBox, typed.text);
            EXPECT_EQ(st().CoupWin, 0);
            EXPECT_TRUE(st().BetSet.none());
            EXPECT_EQ(st().StakeMinusWins, before.StakeMinusWins);
            EXPECT_EQ(st().Balance, before.Balance);
            EXPECT_EQ(st().CoupStake, before.CoupStake);
            EXPECT_EQ(st().BetTable, before.BetTable);
            EXPECT_EQ(st().Display.BalanceDisplay, before.Display.BalanceDisplay);
            EXPECT_EQ(st().Display.StakeDisplay, before.Display.StakeDisplay);
            checkHistories();
            return;
        }
        ASSERT_FALSE(st().EntryFailed);
        const auto coup = static_cast<Coup>(*typed.value);
        model.push(coup);
        EXPECT_TRUE(st().InputBox.empty());

        // The settlement, against the bet counted by the previous cycle.
        const bool hit = isNumber(coup) && before.BetTable.test(static_cast<std::size_t>(coup)) && model.coupCount >= 2;
        ASSERT_EQ(st().CoupWin, hit ? 36 : 0) << "coup " << coup;
        model.stakeMinusWins += Wide{before.CoupStake} - Wide{st().CoupWin};
        ASSERT_EQ(st().StakeMinusWins, model.stakeMinusWins);
        ASSERT_EQ(st().Balance, Wide{st().StartBalance} - model.stakeMinusWins);
        EXPECT_EQ(st().Display.BalanceDisplay.text(), decimal(st().Balance));
        EXPECT_EQ(st().Display.WinDisplay.text(), decimal(st().CoupWin));
        if (st().Balance < st().StartBalance) {
            EXPECT_EQ(st().UpperLimit, st().UpperLimitFallback);
        }

        // The bet counted for the next coup, and what the grid shows of it.
        const NumberSet counted = st().BetTable;
        ASSERT_EQ(st().CoupStake, static_cast<Wide>(counted.count()));
        EXPECT_EQ(st().Display.StakeDisplay.text(), decimal(st().CoupStake));
        if (st().Balance > st().PlayStartBalance) {
            ASSERT_TRUE(st().BetSet.none()) << "a bet shown while playing virtually";
        } else {
            ASSERT_EQ(st().BetSet, counted) << "the grid does not show the counted bet";
        }
        if (counted.any()) {
            ++coupsWithABet;
            if (st().BetSet.none()) {
                ++virtualBets;
            }
        }
        if (hit) {
            ++hits;
        }
        if (st().Games.SleeperGame && st().CoupCount > 75 && st().SleeperSeenCount <= 30) {
            ++sleeperSignals;
        }
        checkHistories();
    }

    std::mt19937_64 random{20240607};
    RandomUser user{random};
    std::optional<Session> session;
    Model model;
    Coup poolSize = 37;
    long sessions = 0;
    long coupsWithABet = 0;
    long virtualBets = 0;
    long hits = 0;
    long sleeperSignals = 0;
};

TEST_F(LongSession, RandomUserKeepsEveryInvariant)
{
    const long coups = coupsToPlay();
    startProgram();
    for (long i = 0; i < coups; ++i) {
        commandsBetweenCoups();
        playOneCoup();
        if (HasFailure()) {
            FAIL() << "after coup " << i << " of session " << sessions << " (coup " << model.coupCount << " in it)";
        }
        if (session->ended()) {
            startProgram();
        }
        // Now and then the program starts again and the user types a start balance at a 32-bit bound.
        if (user.chance(50000)) {
            startProgram();
            st().Fields.StartBalanceField = decimal(user.chance(2) ? Int32Max : Int32Min);
            ASSERT_TRUE(session->press(Dialog::Anfangssaldo, DialogButton::Ok));
        }
    }

    // The run reached what it is meant to exercise (a short run set through the environment may not).
    RecordProperty("sessions", static_cast<int>(sessions));
    RecordProperty("coups_with_a_bet", static_cast<int>(coupsWithABet));
    RecordProperty("virtual_bets", static_cast<int>(virtualBets));
    RecordProperty("hits", static_cast<int>(hits));
    RecordProperty("sleeper_signals", static_cast<int>(sleeperSignals));
    for (const Dialog dialog : AllDialogs) {
        RecordProperty(std::string(caption(dialog)), static_cast<int>(user.opened[static_cast<std::size_t>(dialog)]));
    }
    if (coups < 100'000) {
        return;
    }
    EXPECT_GT(hits, coups / 100);
    EXPECT_GT(sleeperSignals, 0);
    EXPECT_GT(virtualBets, 0);
    EXPECT_GT(coupsWithABet - virtualBets, 0);
    for (const Dialog dialog : AllDialogs) {
        EXPECT_GT(user.opened[static_cast<std::size_t>(dialog)], 0) << caption(dialog) << " never opened";
    }
}

} // namespace
} // namespace vantora
