#include "fake_port.h"

#include <gtest/gtest.h>

namespace vantora {
namespace {

using testing::Played;

TEST(SevenNumberSession, EightDifferentCoupsBetFiveSixSevenThenRestartAtFive)
{
    Played p;
    p.enterAll("1", "2", "3", "4");
    EXPECT_EQ(p.st().BetSet.count(), 0U);
    p.enter("5");
    EXPECT_EQ(p.st().BetSet.count(), 5U);
    p.enter("6");
    EXPECT_EQ(p.st().BetSet.count(), 6U);
    p.enter("8");
    EXPECT_EQ(p.st().BetSet.count(), 7U);
    EXPECT_EQ(p.st().Display.StakeDisplay, "7");
    p.enter("9");
    EXPECT_EQ(p.st().BetSet.count(), 5U);
    for (int n : {4, 5, 6, 8, 9}) {
        EXPECT_TRUE(p.st().BetSet.test(n)) << n;
    }
    EXPECT_EQ(p.st().CoupCount, 8);
    EXPECT_TRUE(p.port.errors.empty());
    EXPECT_EQ(p.port.opened, std::vector<std::string>{"Fiktiver Verlust"});
}

} // namespace
} // namespace vantora
