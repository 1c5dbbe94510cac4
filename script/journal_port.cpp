// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/journal_port.h"

#include <optional>

namespace vantora::script {

// Presses from the queue; only a missing first answer sets `unanswered`, which then stays set, not
// one missing after a failed press.
DialogButton JournalPort::openDialog(Dialog dialog, Session& session)
{
    const std::optional<DialogButton> first = answers.take(dialog, session);
    unanswered = unanswered || !first;
    return answers.answer(dialog, session, first.value_or(DialogButton::CloseBox));
}

} // namespace vantora::script
