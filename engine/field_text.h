// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/integer_text.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

// The text of a dialog's input field, kept with what the strict integer conversion reads from it, so that pressing
// a button reads the value without converting the text again. A typed text is converted as it is typed. A number
// the program proposes (a limit moved past the balance, the balance after a win) is kept as that number, its
// digits written only when someone reads the text, which a backtest that confirms every proposal never does.
// value() is always what toInteger(text()) gives: both change only through assign and assignNumber.
class FieldText
{
public:
    FieldText(std::string_view typed) { assign(typed); } // NOLINT(google-explicit-constructor)
    FieldText& operator=(std::string_view typed)
    {
        assign(typed);
        return *this;
    }

    // A text as the user types it.
    void assign(std::string_view typed)
    {
        typed_.assign(typed);
        proposed_ = false;
        value_ = toInteger(typed);
    }

    // The decimal text of the number, as the program proposes it: digits, with a leading "-" when negative. It
    // converts when the number fits 32 bits.
    void assignNumber(std::int64_t number) noexcept
    {
        number_ = number;
        proposed_ = true;
        const bool fits =
            number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
        value_ = fits ? std::optional<std::int32_t>(static_cast<std::int32_t>(number)) : std::nullopt;
    }

    // What the strict integer conversion reads from the text: nothing when it does not convert.
    std::optional<std::int32_t> value() const noexcept { return value_; }

    // The text as the field shows it.
    std::string text() const
    {
        if (!proposed_) {
            return typed_;
        }
        std::string digits;
        assignDecimal(digits, number_);
        return digits;
    }

    // Two fields are equal when their texts are.
    friend bool operator==(const FieldText& a, const FieldText& b)
    {
        if (a.proposed_ && b.proposed_) {
            return a.number_ == b.number_;
        }
        if (!a.proposed_ && !b.proposed_) {
            return a.typed_ == b.typed_;
        }
        return a.text() == b.text();
    }
    friend bool operator==(const FieldText& field, std::string_view text)
    {
        return field.proposed_ ? field.text() == text : field.typed_ == text;
    }

private:
    std::string typed_;       // the text while no number is proposed
    std::int64_t number_ = 0; // the number proposed, while proposed_
    std::optional<std::int32_t> value_;
    bool proposed_ = false;
};

} // namespace vantora
