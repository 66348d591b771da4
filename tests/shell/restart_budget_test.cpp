/*
 * Passes made-up instants to the budget, so a minute goes by without waiting.
 */
#include <gtest/gtest.h>

#include "shell/gtk/restart_budget.hpp"

namespace velmo::gtk {
namespace {

TEST(RestartBudget, AllowsThreeRestartsInAnyMinute) {
  using namespace std::chrono_literals;
  RestartBudget budget(3, 1min);
  const RestartBudget::Clock::time_point start{};
  EXPECT_TRUE(budget.take(start));
  EXPECT_TRUE(budget.take(start + 10s));
  EXPECT_TRUE(budget.take(start + 20s));
  // A refusal takes no slot, or the try at 60s would fail.
  EXPECT_FALSE(budget.take(start + 59s));
  EXPECT_TRUE(budget.take(start + 60s));  // the first has left the minute
  // 10s, 20s and 60s fill the window.
  EXPECT_FALSE(budget.take(start + 61s));
}

}  // namespace
}  // namespace velmo::gtk
