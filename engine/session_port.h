// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/dialog_description.h"
#include "engine/session_state.h"

#include <string_view>

namespace vantora {

class Session;

// The engine's only way out: the window program, the replay tool and the tests each implement it.
class SessionPort
{
public:
    virtual ~SessionPort() = default;

    // Shows the dialog modally and returns once it has closed, with the button that closed it or CloseBox. While it
    // is open, every button the user presses goes to session.press(dialog, button), and the dialog closes when that
    // returns true; it stays open when the button's action failed. The dialog's field texts live in the session
    // state: show them on opening and write back what the user typed before pressing a button or closing.
    virtual DialogButton openDialog(Dialog dialog, Session& session) = 0;

    // A dialog that the rest of a cycle opens after "Beenden" was pressed: it opens and closes again at once, without
    // any button's action, so there is nothing to show. For a port that lists the dialogs as they open.
    virtual void dialogClosedAtOnce(Dialog /*dialog*/) {}

    // The error message box, with the text complete.
    virtual void showError(std::string_view message) = 0;

    // Moves the keyboard focus into the coup input, selecting its text when the focus was elsewhere.
    virtual void focusInput() = 0;

    // Selects the whole text of the coup input, which has the focus, so that what is typed next replaces it.
    virtual void selectInput() {}
};

} // namespace vantora
