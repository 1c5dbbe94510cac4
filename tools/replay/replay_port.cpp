// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/replay_port.h"

#include <algorithm>
#include <stdexcept>

namespace vantora::replay {

namespace {

DialogButton limitButton(LimitPolicy policy)
{
    switch (policy) {
    case LimitPolicy::End:
        return DialogButton::Beenden;
    case LimitPolicy::Continue:
        return DialogButton::Weiterspielen;
    case LimitPolicy::Close:
        break;
    }
    // Close gets here by leaving the switch, as would a value outside the enum, so every path
    // returns a button.
    return DialogButton::CloseBox;
}

} // namespace

// Returns a view into the caller's text, which must outlive it. The cut falls only where a
// character starts, so no UTF-8 sequence is split.
std::string_view cutToInputLength(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        // Every byte but a continuation byte starts a character; one of four bytes takes two units.
        const std::size_t taken = (byte & 0xC0) == 0x80 ? 0 : byte >= 0xF0 ? 2 : 1;
        // With 32766 units counted, a four-byte character would make 32768, so the text ends
        // before it, one unit short of the limit.
        if (units + taken > InputMaxLength) {
            return text.substr(0, i);
        }
        units += taken;
    }
    return text;
}

void ReplayPort::typeNext(Dialog dialog, std::optional<std::string> field1, std::optional<std::string> field2)
{
    // A second text counts as two fields even when the first is absent, since its position decides
    // where it goes.
    const std::size_t typed = field2 ? 2 : field1 ? 1 : 0;
    // Checked before the assignment, so a throw leaves an earlier pending answer in place.
    if (typed > fieldsOf(dialog).size()) {
        throw std::invalid_argument("a text typed into a dialog field that does not exist");
    }
    typed_ = Typed{dialog, false, {std::move(field1), std::move(field2)}};
}

void ReplayPort::closeNext(Dialog dialog)
{
    typed_ = Typed{dialog, true, {}};
}

void ReplayPort::beginRecord()
{
    opened_.clear();
    limits_ = LimitDialogs();
    errorCount_ = 0;
}

DialogButton ReplayPort::chooseButton(Dialog dialog, Session& session)
{
    // An answer meant for another dialog stays pending until that one opens or a later call
    // replaces it.
    if (typed_ && typed_->dialog == dialog) {
        Typed typed = std::move(*typed_);
        // Moving the value out leaves the optional engaged; without the reset the next opening
        // would match again.
        typed_.reset();
        if (typed.closeBox) {
            return DialogButton::CloseBox;
        }
        for (std::size_t i = 0; i < typed.texts.size(); ++i) {
            if (typed.texts[i]) {
                session.typeField(dialog, i, typedText(*typed.texts[i]));
            }
        }
        return DialogButton::Ok;
    }
    switch (dialog) {
    case Dialog::FiktiverVerlust:
        return onWin == WinPolicy::Confirm ? DialogButton::Ok : DialogButton::CloseBox;
    case Dialog::Hub:
        // Opened from a limit dialog's "Weiterspielen": confirm what it proposes.
        return DialogButton::Ok;
    case Dialog::BeendenMitGewinn:
        return limitButton(onWinGoal);
    case Dialog::Verlustbegrenzung:
        return limitButton(onLossLimit);
    default:
        return DialogButton::CloseBox;
    }
}

DialogButton ReplayPort::openDialog(Dialog dialog, Session& session)
{
    noteOpened(dialog);
    std::optional<DialogButton> button = answers.take(dialog, session);
    if (!button) {
        button = chooseButton(dialog, session);
    }
    // After an OK whose field did not convert (its error has been shown): the script's next answer, or the close box.
    return answers.answer(dialog, session, *button);
}

void ReplayPort::showError(std::string_view message)
{
    if (errorCount_ == errors_.size()) {
        errors_.emplace_back();
    }
    // A table past its limits shows the same message at every coup, mostly where the last record had it.
    std::string& error = errors_[errorCount_++];
    if (error.size() != message.size() ||
        std::char_traits<char>::compare(error.data(), message.data(), message.size()) != 0) {
        error.assign(message);
    }
}

} // namespace vantora::replay
