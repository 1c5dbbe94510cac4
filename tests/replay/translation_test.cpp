// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/translation.h"

#include <gtest/gtest.h>

namespace vantora::replay {
namespace {

TEST(Format, FillsEachPlaceholderInTurn)
{
    EXPECT_EQ(format("%s: cannot read: %s", {"a.txt", "Is a directory"}), "a.txt: cannot read: Is a directory");
    EXPECT_EQ(format("-2.70 %%", {}), "-2.70 %");
    // Values are put in as they are, even when they hold a placeholder; a placeholder without a value stays.
    EXPECT_EQ(format("%s and %s", {"%s"}), "%s and %s");
    EXPECT_EQ(format("100 %", {"x"}), "100 %");
}

} // namespace
} // namespace vantora::replay
