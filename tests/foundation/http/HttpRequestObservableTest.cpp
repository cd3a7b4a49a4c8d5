#include "foundation/http/HttpRequestObservable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/http/HttpRequestObserver.h"
#include "http/RequestTestSupport.h"

namespace kelvo {
namespace {

using testing::ExceptionListener;

HttpRequestHandler appending(std::vector<std::string>& log, std::string name) {
  return [&log, name](const std::shared_ptr<HttpRequestObservable>&) { log.push_back(name); };
}

// The key is the caller's address as "%p" writes it, the form the request
// keys and the per-caller queues have always had.
TEST(HttpRequestObservable, ObserverKeyIsTheAddressAsPrintfWritesIt) {
  int local = 0;
  const std::uintptr_t highest = ~std::uintptr_t{0} - 7;
  for (const void* address : {static_cast<const void*>(&local), reinterpret_cast<const void*>(std::uintptr_t{0x10}),
                              reinterpret_cast<const void*>(highest), static_cast<const void*>(nullptr)}) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%p", address);
    EXPECT_EQ(httpRequestObserverKey(address), expected);
  }
}

TEST(HttpRequestObservable, SecondObserverOfTheSameCallerIsDropped) {
  auto observable = std::make_shared<HttpRequestObservable>();
  int caller = 0;
  std::vector<std::string> log;
  observable->addObserver(HttpRequestObserver::observerWithHandler(appending(log, "first")), &caller);
  observable->addObserver(HttpRequestObserver::observerWithHandler(appending(log, "second")), &caller);
  observable->addObserver(HttpRequestObserver::observerWithHandler(appending(log, "nobody")), nullptr);
  EXPECT_EQ(observable->count(), 1u);
  observable->notifyAllObservers();
  EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST(HttpRequestObservable, ChangesDuringANotificationCountFromTheNextOne) {
  auto observable = std::make_shared<HttpRequestObservable>();
  int a = 0, b = 0, c = 0;
  std::vector<std::string> log;
  observable->addObserver(HttpRequestObserver::observerWithHandler([&](const auto& self) {
                            log.push_back("a");
                            self->removeObserver(&b);
                            self->addObserver(HttpRequestObserver::observerWithHandler(appending(log, "c")), &c);
                          }),
                          &a);
  observable->addObserver(HttpRequestObserver::observerWithHandler(appending(log, "b")), &b);
  observable->notifyAllObservers();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  observable->removeObserver(&a);
  observable->notifyAllObservers();
  EXPECT_EQ(log, std::vector<std::string>{"c"});
}

TEST(HttpRequestObservable, ThrowingHandlersAreAnnouncedAndTheRestStillRun) {
  ExceptionListener listener;
  auto observable = std::make_shared<HttpRequestObservable>();
  int a = 0, b = 0, c = 0;
  std::vector<std::string> log;
  observable->addObserver(HttpRequestObserver::observerWithHandler([](const auto&) {
                            throw Exception("empty object", "boom");
                          }),
                          &a);
  observable->addObserver(HttpRequestObserver::observerWithHandler([](const auto&) {
                            throw std::runtime_error("std failure");
                          }),
                          &b);
  observable->addObserver(HttpRequestObserver::observerWithHandler(appending(log, "c")), &c);
  observable->notifyAllObservers();
  EXPECT_EQ(log, std::vector<std::string>{"c"});
  ASSERT_EQ(listener.exceptions.size(), 2u);
  EXPECT_EQ(listener.exceptions[0].name(), "empty object");
  EXPECT_EQ(listener.exceptions[0].reason(), "boom");
  EXPECT_EQ(listener.exceptions[1].name(), kGenericExceptionName);
  EXPECT_EQ(listener.exceptions[1].reason(), "std failure");
}

}  // namespace
}  // namespace kelvo
