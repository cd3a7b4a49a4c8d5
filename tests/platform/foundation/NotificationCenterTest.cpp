#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

TEST(NotificationCenter, DeliversInRegistrationOrderWithUserInfo) {
  NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver("n", nullptr, [&](const Notification& n) { calls.push_back("1:" + n.userInfo()["k"].get<std::string>()); });
  center.addObserver("other", nullptr, [&](const Notification&) { calls.push_back("other"); });
  center.addObserver("", nullptr, [&](const Notification&) { calls.push_back("any"); });
  center.addObserver("n", nullptr, [&](const Notification&) { calls.push_back("3"); });
  center.post("n", nullptr, Value{{"k", "v"}});
  EXPECT_EQ(calls, (std::vector<std::string>{"1:v", "any", "3"}));
}

TEST(NotificationCenter, SenderFilterMatchesOnlyThatSender) {
  NotificationCenter center;
  int a = 0, b = 0, any = 0;
  int senderA, senderB;
  center.addObserver("n", &senderA, [&](const Notification&) { ++a; });
  center.addObserver("n", &senderB, [&](const Notification&) { ++b; });
  center.addObserver("n", nullptr, [&](const Notification&) { ++any; });
  center.post("n", &senderA);
  center.post("n");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(any, 2);
}

TEST(NotificationCenter, ObserverRemovedDuringAPostIsNotCalled) {
  NotificationCenter center;
  int observerB;
  std::vector<std::string> calls;
  center.addObserver("n", nullptr, [&](const Notification&) {
    calls.push_back("a");
    center.removeObserver(&observerB);
  });
  center.addObserver(&observerB, "n", nullptr, [&](const Notification&) { calls.push_back("b"); });
  center.post("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST(NotificationCenter, ObserverMayRemoveItselfAndAddOthersDuringAPost) {
  NotificationCenter center;
  int self = 0, added = 0;
  ObserverToken token = 0;
  token = center.addObserver("n", nullptr, [&](const Notification&) {
    ++self;
    center.removeObserver(token);
    center.addObserver("n", nullptr, [&](const Notification&) { ++added; });
  });
  center.post("n");
  EXPECT_EQ(self, 1);
  EXPECT_EQ(added, 0);  // added during the post: not part of it
  center.post("n");
  EXPECT_EQ(self, 1);
  EXPECT_EQ(added, 1);
}

TEST(NotificationCenter, RemovingAnObserverByNameKeepsItsOtherRegistrations) {
  NotificationCenter center;
  int observer;
  int x = 0, y = 0;
  center.addObserver(&observer, "x", nullptr, [&](const Notification&) { ++x; });
  center.addObserver(&observer, "y", nullptr, [&](const Notification&) { ++y; });
  center.removeObserver(&observer, "x");
  center.post("x");
  center.post("y");
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  center.removeObserver(&observer);
  EXPECT_EQ(center.observerCountForTesting(), 0u);
}

struct Listener {
  int count = 0;
  void onNote(const Notification&) { ++count; }
};

TEST(NotificationCenter, WeaklyHeldObserverIsNotCalledAfterItIsGone) {
  NotificationCenter center;
  auto listener = std::make_shared<Listener>();
  center.addObserver(listener, &Listener::onNote, "n");
  center.post("n");
  EXPECT_EQ(listener->count, 1);
  std::weak_ptr<Listener> weak = listener;
  listener.reset();
  center.post("n");  // must not touch the destroyed listener
  EXPECT_TRUE(weak.expired());
}

TEST(NotificationCenter, CarriesATypedObject) {
  NotificationCenter center;
  std::string got;
  center.addObserver("n", nullptr, [&](const Notification& n) { got = std::any_cast<std::string>(n.object); });
  Notification n;
  n.name = "n";
  n.object = std::string("payload");
  center.post(n);
  EXPECT_EQ(got, "payload");
}

}  // namespace
}  // namespace kelvo
