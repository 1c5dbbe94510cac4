// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the strict integer conversion, against an oracle of its own. Every text that the oracle accepts must
// give the oracle's value, through toInteger and through a coup typed into the input; every text it refuses must be
// refused with exactly the message "'TEXT' ist kein gültiger Integerwert.".
#include "engine/integer_text.h"
#include "engine/session.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vantora::Dialog;
using vantora::DialogButton;
using vantora::Session;

// The rule written out once more, the plain way: blanks, a sign, a prefix, then nothing but digits of the base.
// Leading zeros are dropped, so that the number of digits left tells whether the value can fit at all.
std::optional<std::int64_t> oracle(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool hex = false;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        hex = true;
        text.remove_prefix(2);
    } else if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X")) {
        hex = true;
        text.remove_prefix(1);
    }
    const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (text.empty() || text.find_first_not_of(digits) != std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
    if (text.size() > (hex ? 8U : 10U)) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (const char c : text) {
        const auto digit =
            static_cast<std::int64_t>(std::string_view("0123456789abcdef").find(static_cast<char>(c | 0x20)));
        magnitude = magnitude * (hex ? 16 : 10) + digit;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return value;
}

// Answers every dialog with OK and notes the error messages.
class RecordingPort : public vantora::SessionPort
{
public:
    DialogButton openDialog(Dialog dialog, Session& session) override
    {
        session.press(dialog, DialogButton::Ok);
        return DialogButton::Ok;
    }
    void showError(std::string_view message) override { errors.emplace_back(message); }
    void focusInput() override {}

    std::vector<std::string> errors;
};

[[noreturn]] void fail(std::string_view what, std::string_view text)
{
    std::fprintf(stderr, "%.*s for the text of %zu bytes '%.*s'\n", static_cast<int>(what.size()), what.data(),
                 text.size(), static_cast<int>(text.size()), text.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int64_t> expected = oracle(text);
    const std::string message = "'" + text + "' ist kein gültiger Integerwert.";

    const std::optional<std::int32_t> converted = vantora::toInteger(text);
    if (converted.has_value() != expected.has_value()) {
        fail(expected ? "toInteger refused a valid number" : "toInteger accepted an invalid number", text);
    }
    if (converted && *converted != *expected) {
        fail("toInteger gave the wrong value", text);
    }
    if (vantora::notAnIntegerMessage(text) != message) {
        fail("wrong error text", text);
    }

    // The same text typed as a coup in a new session, and then into a dialog field.
    RecordingPort port;
    Session session(port);
    session.startSession();
    port.errors.clear();
    session.state.InputBox = text;
    session.enterCoup();
    if (expected) {
        if (session.state.EntryFailed || session.state.SevenHistory[1] != *expected ||
            std::find(port.errors.begin(), port.errors.end(), message) != port.errors.end()) {
            fail("the coup was not stored as its value", text);
        }
    } else if (port.errors.size() != 1 || port.errors.front() != message || session.state.InputBox != text) {
        fail("the failed coup did not show exactly its message", text);
    }

    port.errors.clear();
    session.state.Fields.StartBalanceField = text;
    const bool closed = session.press(Dialog::Anfangssaldo, DialogButton::Ok);
    if (closed != expected.has_value() || (expected && session.state.StartBalance != *expected)) {
        fail("\"Anfangssaldo\" did not take the value", text);
    }
    if (!expected && (port.errors.size() != 1 || port.errors.front() != message)) {
        fail("\"Anfangssaldo\" did not show exactly the message", text);
    }
    return 0;
}
