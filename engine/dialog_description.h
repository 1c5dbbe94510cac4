// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantora {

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

// How a dialog closed: by one of its buttons, or by the close box of its title bar.
enum class DialogButton : std::uint8_t {
    Ok,
    Beenden,
    Weiterspielen,
    Schliessen,
    CloseBox,
};

// A dialog's input field: the text in DialogFields that it shows and edits. Its text at the program start is the
// one DialogFields{} holds.
using DialogField = FieldText DialogFields::*;

struct ButtonDescription
{
    DialogButton button;
    std::string_view caption; // none for the close box
    std::string_view word;    // in the journal's :answer
};

// Every way of closing a dialog, in the order of DialogButton.
inline constexpr std::array<ButtonDescription, 5> ButtonDescriptions{{
    {DialogButton::Ok, "OK", "ok"},
    {DialogButton::Beenden, "Beenden", "beenden"},
    {DialogButton::Weiterspielen, "Weiterspielen", "weiterspielen"},
    {DialogButton::Schliessen, "Schließen", "schliessen"},
    {DialogButton::CloseBox, "", "close"},
}};

// What a dialog is, apart from how it looks: the program's one list of the dialogs, from which every other list of
// them is read.
struct DialogDescription
{
    Dialog dialog;
    std::string_view caption;
    std::string_view word;                 // in the journal's :open and :answer
    std::span<const DialogField> fields;   // in tab order
    std::span<const DialogButton> buttons; // in tab order, after the fields
    bool userOpens;                        // by a menu command or "Hub ein", rather than by a rule of the cycle
};

namespace detail {
inline constexpr DialogField AnfangssaldoFields[] = {&DialogFields::StartBalanceField};
inline constexpr DialogField FiktiverVerlustFields[] = {&DialogFields::PlayStartField};
inline constexpr DialogField HubFields[] = {&DialogFields::MaxLossField, &DialogFields::WinGoalField};
inline constexpr DialogButton OkButton[] = {DialogButton::Ok};
inline constexpr DialogButton EndOrGoOn[] = {DialogButton::Beenden, DialogButton::Weiterspielen};
inline constexpr DialogButton CloseButton[] = {DialogButton::Schliessen};
} // namespace detail

// In the order of Dialog.
inline constexpr std::array<DialogDescription, 7> DialogDescriptions{{
    {Dialog::Anfangssaldo, "Anfangssaldo", "anfangssaldo", detail::AnfangssaldoFields, detail::OkButton, true},
    {Dialog::FiktiverVerlust, "Fiktiver Verlust", "fiktiver-verlust", detail::FiktiverVerlustFields, detail::OkButton,
     true},
    {Dialog::Hub, "Hub", "hub", detail::HubFields, detail::OkButton, true},
    {Dialog::BeendenMitGewinn, "Beenden mit Gewinn", "beenden-mit-gewinn", {}, detail::EndOrGoOn, false},
    {Dialog::Verlustbegrenzung, "Verlustbegrenzung", "verlustbegrenzung", {}, detail::EndOrGoOn, false},
    {Dialog::BeendenFrage, "Beenden?", "beenden", {}, detail::EndOrGoOn, true},
    {Dialog::Info, "Vantora 3.0", "info", {}, detail::CloseButton, true},
}};

namespace detail {

// A dialog or button added to its enum and not to its table: -Wswitch names it here, the asserts below catch an entry
// out of place.
constexpr std::size_t indexOf(Dialog dialog)
{
    switch (dialog) {
    case Dialog::Anfangssaldo:
    case Dialog::FiktiverVerlust:
    case Dialog::Hub:
    case Dialog::BeendenMitGewinn:
    case Dialog::Verlustbegrenzung:
    case Dialog::BeendenFrage:
    case Dialog::Info:
        break;
    }
    return static_cast<std::size_t>(dialog);
}

constexpr std::size_t indexOf(DialogButton button)
{
    switch (button) {
    case DialogButton::Ok:
    case DialogButton::Beenden:
    case DialogButton::Weiterspielen:
    case DialogButton::Schliessen:
    case DialogButton::CloseBox:
        break;
    }
    return static_cast<std::size_t>(button);
}

template <typename Table>
constexpr bool inEnumOrder(const Table& table, auto key)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (indexOf(key(table[i])) != i) {
            return false;
        }
    }
    return true;
}

constexpr std::size_t describedFieldCount()
{
    std::size_t count = 0;
    for (const DialogDescription& d : DialogDescriptions) {
        count += d.fields.size();
    }
    return count;
}

} // namespace detail

static_assert(detail::inEnumOrder(DialogDescriptions, [](const DialogDescription& d) { return d.dialog; }));
static_assert(detail::inEnumOrder(ButtonDescriptions, [](const ButtonDescription& b) { return b.button; }));
// Each text of DialogFields belongs to one dialog.
static_assert(sizeof(DialogFields) == detail::describedFieldCount() * sizeof(FieldText));

constexpr const DialogDescription& describe(Dialog dialog) noexcept
{
    return DialogDescriptions[detail::indexOf(dialog)];
}

constexpr const ButtonDescription& describe(DialogButton button) noexcept
{
    return ButtonDescriptions[detail::indexOf(button)];
}

inline constexpr auto AllDialogs = [] {
    std::array<Dialog, DialogDescriptions.size()> all{};
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = DialogDescriptions[i].dialog;
    }
    return all;
}();

constexpr std::string_view caption(Dialog dialog) noexcept
{
    return describe(dialog).caption;
}

// The fields of a dialog in its tab order ("Hub": "Maximalverlust", then "Gewinnziel"); none for the dialogs that
// only have buttons.
constexpr std::span<const DialogField> fieldsOf(Dialog dialog) noexcept
{
    return describe(dialog).fields;
}

} // namespace vantora
