// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_state.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantora {

class Session;

// The seven dialogs, each known to the user by its caption.
enum class Dialog : std::uint8_t {
    Anfangssaldo,
    FiktiverVerlust,
    Hub,
    BeendenMitGewinn,
    Verlustbegrenzung,
    BeendenFrage,
    Info,
};

inline constexpr Dialog AllDialogs[] = {
    Dialog::Anfangssaldo,      Dialog::FiktiverVerlust, Dialog::Hub, Dialog::BeendenMitGewinn,
    Dialog::Verlustbegrenzung, Dialog::BeendenFrage,    Dialog::Info};

constexpr std::string_view caption(Dialog dialog) noexcept
{
    switch (dialog) {
    case Dialog::Anfangssaldo:
        return "Anfangssaldo";
    case Dialog::FiktiverVerlust:
        return "Fiktiver Verlust";
    case Dialog::Hub:
        return "Hub";
    case Dialog::BeendenMitGewinn:
        return "Beenden mit Gewinn";
    case Dialog::Verlustbegrenzung:
        return "Verlustbegrenzung";
    case Dialog::BeendenFrage:
        return "Beenden?";
    case Dialog::Info:
        return "Vantora 3.0";
    }
    return {};
}

// A dialog's input field: the text in DialogFields that it shows and edits.
using DialogField = std::string DialogFields::*;

namespace detail {
inline constexpr DialogField AnfangssaldoFields[] = {&DialogFields::StartBalanceField};
inline constexpr DialogField FiktiverVerlustFields[] = {&DialogFields::PlayStartField};
inline constexpr DialogField HubFields[] = {&DialogFields::MaxLossField, &DialogFields::WinGoalField};
} // namespace detail

// The fields of a dialog in its tab order ("Hub": "Maximalverlust", then "Gewinnziel"); none for the dialogs that
// only have buttons.
constexpr std::span<const DialogField> fieldsOf(Dialog dialog) noexcept
{
    switch (dialog) {
    case Dialog::Anfangssaldo:
        return detail::AnfangssaldoFields;
    case Dialog::FiktiverVerlust:
        return detail::FiktiverVerlustFields;
    case Dialog::Hub:
        return detail::HubFields;
    case Dialog::BeendenMitGewinn:
    case Dialog::Verlustbegrenzung:
    case Dialog::BeendenFrage:
    case Dialog::Info:
        break;
    }
    return {};
}

// How a dialog closed: by one of its buttons, or by the close box of its title bar.
enum class DialogButton : std::uint8_t {
    Ok,
    Beenden,
    Weiterspielen,
    Schliessen,
    CloseBox,
};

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
};

} // namespace vantora
