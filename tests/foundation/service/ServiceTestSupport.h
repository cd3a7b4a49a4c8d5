// Shared by the service base's tests: a service whose protected members the
// tests reach, a recorder standing in for the libraries above the foundation
// (screen names, toasts, cookie refresh), and a fixture that runs requests
// end to end against the loopback fixture server.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/KXHttpRequestService.h"
#include "foundation/service/ServiceHooks.h"
#include "http/FakeResponseCache.h"
#include "http/RequestTestSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"

namespace kelvo::testing {

class TestKXService : public KXHttpRequestService {
 public:
  using KXHttpRequestService::getRequestUrl;
  using KXHttpRequestService::getUploadRequestUrl;
};

// Fills every slot of ServiceHooks while it lives and records what arrives.
class HookRecorder {
 public:
  struct Toast {
    std::string text;
    std::int64_t duration;
    bool operator==(const Toast&) const = default;
  };

  HookRecorder() {
    ServiceHooks::setScreenNameReaders([this] { return source; }, [this] { return current; });
    ServiceHooks::setToastPresenter([this](const std::string& text, std::int64_t duration) {
      toasts.push_back({text, duration});
    });
    ServiceHooks::setCookieUpdater([this](const HttpResponse& response) { cookieResponses.push_back(response); });
  }
  ~HookRecorder() {
    ServiceHooks::setScreenNameReaders(nullptr, nullptr);
    ServiceHooks::setToastPresenter(nullptr);
    ServiceHooks::setCookieUpdater(nullptr);
  }
  HookRecorder(const HookRecorder&) = delete;
  HookRecorder& operator=(const HookRecorder&) = delete;

  std::string source;
  std::string current;
  std::vector<Toast> toasts;
  std::vector<HttpResponse> cookieResponses;
};

inline void PrintTo(const HookRecorder::Toast& toast, std::ostream* os) {
  *os << "{\"" << toast.text << "\", " << toast.duration << "}";
}

// The site host is the server's root and the upload host its "/upload"
// folder, so each request shows which base it was built on.
class ServiceOverLoopback : public ::testing::Test {
 protected:
  static constexpr double kWaitSeconds = 10;

  ServiceOverLoopback() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    ServerConfig::shared()->setUploadURL(server.url("/upload"));
    service->setCacheManager(cache);
  }
  ~ServiceOverLoopback() override {
    ServerConfig::shared()->setSiteURL(std::nullopt);
    ServerConfig::shared()->setUploadURL(std::nullopt);
  }

  // Starts `task` and waits for its handler; the observable it was handed.
  std::shared_ptr<HttpRequestObservable> run(const std::shared_ptr<HttpRequestTask>& task) {
    const std::size_t before = caller.calls.size();
    service->startHttpTask(task);
    if (!RunLoop::main().runUntil([&] { return caller.calls.size() > before; }, kWaitSeconds)) return nullptr;
    return caller.calls.back().observable;
  }
  // A GET of `url` with `type`, as a JSON observable (null for another kind).
  std::shared_ptr<HttpJsonObservable> runJson(std::uint64_t type, const std::string& url) {
    return std::dynamic_pointer_cast<HttpJsonObservable>(run(caller.task(type, url)));
  }

  HookRecorder hooks;
  FixtureServer server;
  std::shared_ptr<FakeResponseCache> cache = std::make_shared<FakeResponseCache>();
  std::shared_ptr<TestKXService> service = std::make_shared<TestKXService>();
  RecordingCaller caller;
};

}  // namespace kelvo::testing
