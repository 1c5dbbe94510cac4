// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"
#include "script/dialog_answers.h"

#include <string_view>

namespace vantora::script {

// The port of a session played from a journal: every dialog is answered by the journal's answers, nothing is shown.
// A dialog that finds no answer for it is closed by its close box and noted, since the journal did not foresee it.
class JournalPort : public SessionPort
{
public:
    DialogAnswers answers;
    bool unanswered = false;

    DialogButton openDialog(Dialog dialog, Session& session) override;
    void showError(std::string_view) override {}
    void focusInput() override {}
};

} // namespace vantora::script
