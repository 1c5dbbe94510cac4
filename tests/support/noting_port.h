// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "script/session_runner.h"
#include "tests/support/fake_port.h"

namespace vantora::testing {

// A user who answers from a script, as FakePort does, and tells the runner the press that closed each dialog, as a
// window's port tells it every press.
class NotingPort : public FakePort
{
public:
    script::SessionRunner* runner = nullptr;

    DialogButton openDialog(Dialog dialog, Session& session) override
    {
        const DialogButton button = FakePort::openDialog(dialog, session);
        runner->notePress(dialog, session.state.Fields, button);
        return button;
    }
};

} // namespace vantora::testing
