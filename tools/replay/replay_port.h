// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"
#include "script/command.h"
#include "script/dialog_answers.h"
#include "script/session_runner.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantora::replay {

// What the tool answers to the limit dialogs and to "Fiktiver Verlust" after a win, as the script language says it.
using script::LimitPolicy;
using script::WinPolicy;

// What an input of the window takes of a pasted text: at most InputMaxLength UTF-16 code units, the line edit's own
// limit, which the window keeps. A longer text is cut there, as the window cuts it.
inline constexpr std::size_t InputMaxLength = 32767;
std::string_view cutToInputLength(std::string_view text);
inline std::string_view typedText(std::string_view text)
{
    // No text of that many bytes holds more code units.
    return text.size() <= InputMaxLength ? text : cutToInputLength(text);
}

// The user at the keyboard, as the tool plays it: answers every dialog the engine opens, by the policies for the
// dialogs of a spin cycle and by what a script line typed for the dialogs of a command. A dialog OK whose field does
// not convert is followed by the close box. Notes the captions opened and the errors shown since the start of the
// current record; it keeps no other state of the session and applies no rule of its own.
class ReplayPort : public SessionPort, public script::DialogTyping
{
public:
    LimitPolicy onWinGoal = LimitPolicy::Continue;
    LimitPolicy onLossLimit = LimitPolicy::Continue;
    WinPolicy onWin = WinPolicy::Confirm;
    // The answers a script gave for the dialogs of its next command; they come before the policies and typeNext().
    script::DialogAnswers answers;

    // The next opening of the dialog types these texts into its fields, in their tab order (for the Hub
    // "Maximalverlust", then "Gewinnziel"; an absent text leaves the field as it is) and presses OK. Throws
    // std::invalid_argument for a text that the dialog has no field for.
    void typeNext(Dialog dialog, std::optional<std::string> field1, std::optional<std::string> field2) override;
    void typeNext(Dialog dialog, std::optional<std::string> field1) { typeNext(dialog, std::move(field1), {}); }
    // The next opening of the dialog is answered by its close box.
    void closeNext(Dialog dialog);
    // What typeNext or closeNext set and no dialog took is no longer wanted.
    void forgetTyped() { typed_.reset(); }

    // Forgets the dialogs and errors of the previous record.
    void beginRecord();
    const std::vector<Dialog>& opened() const { return opened_; }
    // Of those, the limit dialogs, counted as they open.
    struct LimitDialogs
    {
        std::uint32_t winGoal = 0;   // "Beenden mit Gewinn"
        std::uint32_t lossLimit = 0; // "Verlustbegrenzung"
        std::optional<Dialog> last;
    };
    const LimitDialogs& limitDialogs() const { return limits_; }
    std::size_t errorCount() const { return errorCount_; }
    const std::string& error(std::size_t i) const { return errors_[i]; }

    DialogButton openDialog(Dialog dialog, Session& session) override;
    void dialogClosedAtOnce(Dialog dialog) override { noteOpened(dialog); }
    void showError(std::string_view message) override;
    void focusInput() override {}

private:
    struct Typed
    {
        Dialog dialog = Dialog::Hub;
        bool closeBox = false;
        std::array<std::optional<std::string>, 2> texts;
    };

    DialogButton chooseButton(Dialog dialog, Session& session);
    void noteOpened(Dialog dialog)
    {
        opened_.push_back(dialog);
        if (dialog == Dialog::BeendenMitGewinn || dialog == Dialog::Verlustbegrenzung) {
            ++(dialog == Dialog::BeendenMitGewinn ? limits_.winGoal : limits_.lossLimit);
            limits_.last = dialog;
        }
    }

    std::optional<Typed> typed_;
    std::vector<Dialog> opened_;
    LimitDialogs limits_;
    // Kept across records so that reporting an error reuses the strings instead of allocating anew.
    std::vector<std::string> errors_;
    std::size_t errorCount_ = 0;
};

} // namespace vantora::replay
