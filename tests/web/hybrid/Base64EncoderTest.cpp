#include "web/hybrid/Base64Encoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/DispatchTesting.h"
#include "platform/foundation/RunLoop.h"
#include "web/hybrid/Base64EncoderDelegate.h"

namespace kelvo {
namespace {

struct Received : Base64EncoderDelegate {
  void didEncodeFinish(std::string text, const std::string& key) override { texts.emplace_back(key, std::move(text)); }
  std::vector<std::pair<std::string, std::string>> texts;
};

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(Base64Encoder, EncodesEachJobUnderItsKeyInQueueOrder) {
  auto delegate = std::make_shared<Received>();
  Base64Encoder encoder;
  encoder.setDelegate(delegate);
  // RFC 4648's examples: padding of none, one and two characters.
  encoder.appendJob(bytesOf("foobar"), "a");
  encoder.appendJob(bytesOf("fooba"), "b");
  encoder.appendJob(bytesOf("foob"), "c");
  encoder.appendJob(Bytes{}, "d");
  encoder.appendJob(Bytes{0xfb, 0xff}, "e");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return delegate->texts.size() == 5; }, 10));
  EXPECT_EQ(delegate->texts, (std::vector<std::pair<std::string, std::string>>{
                                 {"a", "Zm9vYmFy"}, {"b", "Zm9vYmE="}, {"c", "Zm9vYg=="}, {"d", ""}, {"e", "+/8="}}));
}

TEST(Base64Encoder, StoppedOrReleasedEncoderDeliversNothingAndStartsAgainOnANewJob) {
  // Work that earlier tests of the process left on the global queues (a
  // request still waiting for its server) is not this test's.
  const std::size_t busyBefore = globalQueueBusyCountForTesting();
  auto delegate = std::make_shared<Received>();
  {
    Base64Encoder released;
    released.setDelegate(delegate);
    released.appendJob(Bytes(4 << 20, 1), "gone");
  }
  Base64Encoder encoder;
  encoder.setDelegate(delegate);
  encoder.appendJob(Bytes(4 << 20, 2), "stopped");
  encoder.stopAllJobs();
  EXPECT_FALSE(encoder.isRunning());
  encoder.appendJob(bytesOf("x"), "after");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !delegate->texts.empty(); }, 10));
  // With the last worker stopped as well, the global queues are back to
  // what they held before once every worker has ended, after posting
  // whatever it was going to.
  encoder.stopAllJobs();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return globalQueueBusyCountForTesting() <= busyBefore; }, 10));
  RunLoop::main().drain();
  EXPECT_EQ(delegate->texts, (std::vector<std::pair<std::string, std::string>>{{"after", "eA=="}}));
}

TEST(Base64Encoder, DelegateThatIsGoneHearsNothing) {
  auto delegate = std::make_shared<Received>();
  Base64Encoder encoder;
  encoder.setDelegate(delegate);
  encoder.appendJob(bytesOf("abc"), "k");
  std::weak_ptr<Received> weak = delegate;
  delegate.reset();
  // A job queued behind it for a delegate that stays comes back after it.
  auto probe = std::make_shared<Received>();
  encoder.setDelegate(probe);
  encoder.appendJob(bytesOf("x"), "probe");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !probe->texts.empty(); }, 10));
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace kelvo
