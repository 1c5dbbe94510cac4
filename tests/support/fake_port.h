// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"
#include "engine/steps.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantora::testing {

// A user who answers each dialog from a script: types into the fields, then presses a button. Without a scripted
// answer it confirms "Fiktiver Verlust" as it stands and closes every other dialog by its close box; an OK that
// fails with nothing more scripted is followed by the close box.
class FakePort : public SessionPort
{
public:
    struct Answer
    {
        DialogButton button = DialogButton::Ok;
        std::optional<std::string> field1; // the dialog's (first) field; for the Hub, "Maximalverlust"
        std::optional<std::string> field2; // the Hub's "Gewinnziel"
    };

    // Throws std::invalid_argument for a text that the dialog has no field for.
    void answer(Dialog dialog, Answer a)
    {
        const std::size_t typed = a.field2 ? 2 : a.field1 ? 1 : 0;
        if (typed > fieldsOf(dialog).size()) {
            throw std::invalid_argument("an answer types into a dialog field that does not exist");
        }
        script_[dialog].push_back(std::move(a));
    }

    DialogButton openDialog(Dialog dialog, Session& session) override
    {
        opened.emplace_back(caption(dialog));
        fieldsSeen.push_back(shownFields(dialog, session.state.Fields));
        if (onOpen) {
            onOpen(dialog, session.state);
        }
        bool failed = false;
        for (;;) {
            Answer a = next(dialog, failed);
            const auto fields = fieldsOf(dialog);
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (const std::optional<std::string>& text = i == 0 ? a.field1 : a.field2) {
                    session.state.Fields.*fields[i] = *text;
                }
            }
            if (a.button == DialogButton::CloseBox || session.press(dialog, a.button)) {
                return a.button;
            }
            failed = true;
        }
    }

    void showError(std::string_view message) override { errors.emplace_back(message); }
    void focusInput() override { ++focusCount; }
    void selectInput() override { ++selectCount; }

    std::vector<std::string> opened;     // captions, in the order the dialogs opened
    std::vector<std::string> fieldsSeen; // the field texts each dialog showed on opening, "a|b" for the Hub
    std::vector<std::string> errors;
    int focusCount = 0;
    int selectCount = 0;
    // Looks at the state as the user would see it while the dialog is open, before any button.
    std::function<void(Dialog, const SessionState&)> onOpen;

private:
    static std::string shownFields(Dialog dialog, const DialogFields& f)
    {
        std::string shown;
        const auto fields = fieldsOf(dialog);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            shown += i == 0 ? "" : "|";
            shown += (f.*fields[i]).text();
        }
        return shown;
    }

    Answer next(Dialog dialog, bool afterFailure)
    {
        auto& queue = script_[dialog];
        if (!queue.empty()) {
            Answer a = std::move(queue.front());
            queue.pop_front();
            return a;
        }
        if (dialog == Dialog::FiktiverVerlust && !afterFailure) {
            return {DialogButton::Ok, std::nullopt, std::nullopt};
        }
        return {DialogButton::CloseBox, std::nullopt, std::nullopt};
    }

    std::map<Dialog, std::deque<Answer>> script_;
};

inline NumberSet numbers(std::initializer_list<int> list)
{
    NumberSet set;
    for (const int n : list) {
        set.set(static_cast<std::size_t>(n));
    }
    return set;
}

inline NumberSet allNumbers()
{
    return NumberSet{}.set();
}

// A session after its start, with the default answers, and helpers to type coups.
struct Played
{
    FakePort port;
    Session session{port};

    Played() { session.startSession(); }

    void enter(std::string_view text)
    {
        session.state.InputBox = text;
        session.enterCoup();
    }

    template <typename... Texts>
    void enterAll(Texts... texts)
    {
        (enter(texts), ...);
    }

    void play(Coup value) { enter(std::to_string(value)); }

    void playAll(const std::vector<Coup>& values)
    {
        for (const Coup v : values) {
            play(v);
        }
    }

    // Replaces the bet that the games laid out at the end of the last cycle by a chosen one, counted as the cycle
    // counts it (steps 7 and 14), so that the next coup settles against it.
    void layOut(NumberSet bet)
    {
        session.state.BetSet = bet;
        countBet(session);
        hideVirtualBet(session);
    }

    void gamesOff() { session.state.Games = {false, false, false}; }

    SessionState& st() { return session.state; }
};

} // namespace vantora::testing
