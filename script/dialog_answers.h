// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"
#include "script/command.h"

#include <deque>
#include <optional>

namespace vantora::script {

// The answers a script gave for the dialogs of its next command, in the order the dialogs will be pressed.
class DialogAnswers
{
public:
    void push(Answer answer) { queue_.push_back(std::move(answer)); }
    bool empty() const { return queue_.empty(); }
    void clear() { queue_.clear(); }

    // When the next answer is for this dialog: types its texts into the dialog's fields and returns its button.
    std::optional<DialogButton> take(Dialog dialog, Session& session);

    // Answers an open dialog from the queue until it closes, as the window's port would: the first press is the
    // next answer for it, or `first` when there is none; after a press that failed, the next answer for it or the
    // close box. Returns the button that closed it.
    DialogButton answer(Dialog dialog, Session& session, DialogButton first);

private:
    std::deque<Answer> queue_;
};

} // namespace vantora::script
