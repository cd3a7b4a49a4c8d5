// Screen timing: only the screens the bundle's page-name table names are
// timed, under their page names, each end logging the visit's duration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

using Event = KXUMSAgent::EventRecord;
using Page = KXUMSAgent::PageRecord;

TEST(KXUMSAgentPages, ANamedScreenIsTimedUnderItsPageNameAndOthersAreNot) {
  auto clock = installManualClock(1000);
  auto agent = KXUMSAgent::getInstance();
  agent->loadPageNamesWithPath(Bundle::mainBundle()->pathForResource("ViewControllerNames", "plist"));
  agent->logPageStart("QuestionViewController");
  agent->logPageStart("HomePageViewController");
  RunLoop::main().advance(12);
  agent->logPageEnd("HomePageViewController");
  agent->logPageEnd("QuestionViewController");
  // A second end has no open visit left.
  agent->logPageEnd("QuestionViewController");
  EXPECT_EQ(agent->events(), (std::vector<Event>{{"提问", "提问", 12}}));
  EXPECT_EQ(agent->pages(), (std::vector<Page>{{"提问", 1000, 1012}}));
}

TEST(KXUMSAgentPages, LeavingTheAppEndsEveryOpenScreenTopFirst) {
  installManualClock(0);
  auto agent = KXUMSAgent::getInstance();
  agent->loadPageNamesWithPath(Bundle::mainBundle()->pathForResource("ViewControllerNames", "plist"));
  agent->logPageStart("SearchViewController");
  RunLoop::main().advance(3);
  agent->logPageStart("QuestionViewController");
  RunLoop::main().advance(2);
  agent->logPageArray({"QuestionViewController", "SearchViewController", "MainTabBarController"});
  EXPECT_EQ(agent->events(), (std::vector<Event>{{"提问", "提问", 2}, {"搜索结果", "搜索结果", 5}}));
  EXPECT_EQ(agent->endedUseRecords(), 1);
}

TEST(KXUMSAgentPages, AMissingOrDamagedTableTimesNothing) {
  installManualClock(0);
  const std::string damaged = Sandbox::root() + "/damaged.plist";
  ASSERT_TRUE(Files::writeAtomically(damaged, std::string("<plist><dict><key>Q")).ok());
  auto agent = KXUMSAgent::getInstance();
  for (const std::string& path : {Sandbox::root() + "/missing.plist", damaged}) {
    SCOPED_TRACE(path);
    agent->loadPageNamesWithPath(path);
    agent->logPageStart("QuestionViewController");
    RunLoop::main().advance(1);
    agent->logPageEnd("QuestionViewController");
  }
  EXPECT_TRUE(agent->events().empty());
  EXPECT_TRUE(agent->pages().empty());
}

}  // namespace
}  // namespace kelvo
