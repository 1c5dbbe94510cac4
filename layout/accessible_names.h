// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What screen readers read for the displays whose text alone says little, without any toolkit: every front end
// names its displays by these.

#include "engine/coup.h"

#include <string>
#include <string_view>

namespace vantora::layout {

// The number grid by the numbers it lights: "Setzen: 3, 17, 32", or "Setzen: keine Zahl".
inline std::string betsName(const NumberSet& bets)
{
    std::string name = "Setzen: ";
    bool first = true;
    for (std::size_t n = 0; n < bets.size(); ++n) {
        if (bets.test(n)) {
            if (!first) {
                name += ", ";
            }
            name += std::to_string(n);
            first = false;
        }
    }
    return first ? name + "keine Zahl" : name;
}

// A value read with its caption and its unit, if it has one: "Anfangssaldo: 1000 Stücke", "Coup: 5".
inline std::string withCaption(std::string_view caption, std::string_view value, std::string_view unit = {})
{
    std::string name = std::string(caption) + ' ' + std::string(value);
    if (!unit.empty()) {
        name += ' ';
        name += unit;
    }
    return name;
}

// A display read by the name its description gives it, with its text: "Datum: 03.01.27".
inline std::string withName(std::string_view name, std::string_view text)
{
    return std::string(name) + ": " + std::string(text);
}

} // namespace vantora::layout
