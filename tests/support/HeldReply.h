// A reply the fixture server holds back until the test lets it go, for a
// test that acts while a request is still unanswered: the order holds
// however slow the machine is, where a delay only makes it likely. Route
// handler(); release() sends the reply to the requests waiting and to every
// later one. The holder going away releases it too, so the server never
// waits on a test that has ended.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "support/FixtureServer.h"
#include "support/RecordedRequest.h"
#include "support/Reply.h"

namespace kelvo::testing {

class HeldReply {
 public:
  explicit HeldReply(Reply reply) : state_(std::make_shared<State>()) { state_->reply = std::move(reply); }
  ~HeldReply() { release(); }
  HeldReply(const HeldReply&) = delete;
  HeldReply& operator=(const HeldReply&) = delete;

  FixtureServer::Handler handler() const {
    return [state = state_](const RecordedRequest&) {
      std::unique_lock lock(state->mutex);
      state->opened.wait(lock, [&] { return state->released; });
      return state->reply;
    };
  }

  void release() {
    {
      std::lock_guard lock(state_->mutex);
      state_->released = true;
    }
    state_->opened.notify_all();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable opened;
    bool released = false;
    Reply reply;
  };
  std::shared_ptr<State> state_;
};

}  // namespace kelvo::testing
