// What the action-hook tests share: a rule logging `eventId` before
// `className`'s `selector`, with a hook standing in for the class's own
// method; `fire` makes the action run once. The event must be logged once
// and the hook reached once.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "analytics/UMSAopLoader.h"
#include "analytics/aop/AopManager.h"

namespace kelvo::testing {

inline void expectRuleHearsOnce(const char* className, const char* selector, const std::string& eventId,
                                const std::function<void()>& fire) {
  UMSAopLoader().loadRules(Value::array(
      {Value{{"target", {{"class", className}, {"selector", selector}, {"type", 0}}}, {"event", eventId}}}));
  // The class's own method stays out of the way: the hook stands in for it.
  int ownRuns = 0;
  AopManager::sharedManager()->insertAspectForClassInsteadExecutingSelector(className, selector,
                                                                            [&](Invocation&) { ++ownRuns; });
  fire();
  EXPECT_EQ(ownRuns, 1);
  std::vector<std::string> logged;
  for (const auto& e : KXUMSAgent::getInstance()->events()) logged.push_back(e.eventId);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), eventId), 1) << ::testing::PrintToString(logged);
}

}  // namespace kelvo::testing
