// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/dialog_answers.h"

#include <algorithm>

namespace vantora::script {

std::optional<DialogButton> DialogAnswers::take(Dialog dialog, Session& session)
{
    if (queue_.empty() || queue_.front().dialog != dialog) {
        return std::nullopt;
    }
    const Answer answer = std::move(queue_.front());
    queue_.pop_front();
    for (std::size_t i = 0; i < answer.texts.size(); ++i) {
        session.typeField(dialog, i, answer.texts[i]);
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
        button = take(dialog, session).value_or(DialogButton::CloseBox);
    }
}

} // namespace vantora::script
