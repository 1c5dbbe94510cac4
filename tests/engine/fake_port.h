#pragma once

#include "session.h"

#include <deque>
#include <map>
#include <optional>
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

    void answer(Dialog dialog, Answer a) { script_[dialog].push_back(std::move(a)); }

    DialogButton openDialog(Dialog dialog, Session& session) override
    {
        opened.emplace_back(caption(dialog));
        fieldsSeen.push_back(fieldsOf(dialog, session.state.Fields));
        bool failed = false;
        for (;;) {
            Answer a = next(dialog, failed);
            if (a.field1) {
                firstField(dialog, session.state.Fields) = *a.field1;
            }
            if (a.field2) {
                session.state.Fields.WinGoalField = *a.field2;
            }
            if (a.button == DialogButton::CloseBox || session.press(dialog, a.button)) {
                return a.button;
            }
            failed = true;
        }
    }

    void showError(std::string_view message) override { errors.emplace_back(message); }
    void focusInput() override { ++focusCount; }

    std::vector<std::string> opened;     // captions, in the order the dialogs opened
    std::vector<std::string> fieldsSeen; // the field texts each dialog showed on opening, "a|b" for the Hub
    std::vector<std::string> errors;
    int focusCount = 0;

private:
    static std::string& firstField(Dialog dialog, DialogFields& f)
    {
        switch (dialog) {
        case Dialog::Anfangssaldo:
            return f.StartBalanceField;
        case Dialog::Hub:
            return f.MaxLossField;
        default:
            return f.PlayStartField;
        }
    }

    static std::string fieldsOf(Dialog dialog, const DialogFields& f)
    {
        switch (dialog) {
        case Dialog::Anfangssaldo:
            return f.StartBalanceField;
        case Dialog::FiktiverVerlust:
            return f.PlayStartField;
        case Dialog::Hub:
            return f.MaxLossField + "|" + f.WinGoalField;
        default:
            return {};
        }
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

// A session after its start, with the default answers, and a helper to type coups.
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

    SessionState& st() { return session.state; }
};

} // namespace vantora::testing
