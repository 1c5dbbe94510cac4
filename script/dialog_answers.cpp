// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/dialog_answers.h"

#include <algorithm>

namespace vantora::script {

std::optional<DialogButton> DialogAnswers::take(Dialog dialog, SessionState& state)
{
    if (queue_.empty() || queue_.front().dialog != dialog) {
        return std::nullopt;
    }
    Answer answer = std::move(queue_.front());
    queue_.pop_front();
    const auto fields = fieldsOf(dialog);
    for (std::size_t i = 0; i < std::min(fields.size(), answer.texts.size()); ++i) {
        state.Fields.*fields[i] = std::move(answer.texts[i]);
    }
    return answer.button;
}

DialogButton DialogAnswers::answer(Dialog dialog, Session& session, DialogButton first)
{
    DialogButton button = first;
    for (;;) {
        if (button == DialogButton::CloseBox) {
            session.press(dialog, DialogButton::CloseBox);
            return DialogButton::CloseBox;
        }
        if (session.press(dialog, button)) {
            return button;
        }
        // The press failed and the dialog stays open: the next answer for it, or its close box.
        button = take(dialog, session.state).value_or(DialogButton::CloseBox);
    }
}

} // namespace vantora::script
