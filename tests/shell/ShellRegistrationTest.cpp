// The libraries wired together at start-up: a request of a service, end to
// end through the loopback fixture server, carries the recorded screen
// names, shows the server's toast on screen and leaves the reply's cookies
// in the cookie store on the phone's clock.
#include "shell/ShellRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/KXHttpRequestService.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "kit/modal/KXToast.h"
#include "kit/modal/KXToastBaseView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseViewController.h"
#include "support/FixtureServer.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// Makes the server's clock `seconds` ahead of the phone's, as a server time
// reply does.
void setServerTimeDelta(double seconds) { CommonUtil::updateServerTimeDelta((currentDate() + seconds) * 1000); }

using testing::Reply;

// 12:00 UTC on the day after the manual clock's start (1.7e9 s).
constexpr double kNoonNextDay = 1700049600;

Value envelope(std::int64_t code, const std::string& detail) {
  return {{"result", {{"resultCode", {{"code", code}, {"detail", detail}}}}}};
}

// The texts of the toasts on screen, back to front.
std::vector<std::string> toastTexts() {
  std::vector<std::string> texts;
  for (const auto& window : UIApplication::sharedApplication()->windows()) {
    if (window->windowLevel() != UIWindowLevelStatusBar || window->isHidden()) continue;
    for (const auto& view : window->subviews()) {
      if (!std::dynamic_pointer_cast<KXToastBaseView>(view) || view->subviews().empty()) continue;
      if (auto label = std::dynamic_pointer_cast<UILabel>(view->subviews().front())) texts.push_back(label->text());
    }
  }
  return texts;
}

class ShellRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerShell();
    ASSERT_TRUE(server.start().ok());
  }
  // The toasts the replies showed go, with their fading.
  void TearDown() override {
    KXToast::dismissAllToast();
    EXPECT_TRUE(testing::settleMainQueue());
  }

  // Sends a GET of `path` through a service and waits for its handler.
  std::shared_ptr<HttpJsonObservable> get(const std::string& path) {
    std::shared_ptr<HttpJsonObservable> received;
    auto task = HttpRequestTask::task();
    task->option = HttpRequestOption::option(0);
    task->target = server.url(path);
    task->setObject(caller);
    task->handler = [&](const std::shared_ptr<HttpRequestObservable>& observable) {
      received = std::dynamic_pointer_cast<HttpJsonObservable>(observable);
    };
    service->startHttpTask(task);
    RunLoop::main().runUntil([&] { return received != nullptr; }, 10);
    return received;
  }

  testing::FixtureServer server;
  std::shared_ptr<KXHttpRequestService> service = std::make_shared<KXHttpRequestService>();
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(ShellRegistration, ARequestCarriesTheScreenNamesShowsTheToastAndKeepsTheCookies) {
  BaseViewController::setSourceViewControllerName("HomePageViewController");
  BaseViewController::setCurrentViewControllerName("QuestionListViewController");
  setServerTimeDelta(3600);
  Value body = envelope(7, "请先登录");
  body["result"]["toast"] = "登录已过期";
  Reply reply = Reply::json(body);
  reply.setCookies = {"KELVO_SESSION=s1; Path=/; Expires=Wed, 15 Nov 2023 12:00:00 GMT"};
  server.route("GET", "/mobile/myinfo.json", reply);

  auto observable = get("/mobile/myinfo.json");
  ASSERT_NE(observable, nullptr);
  EXPECT_EQ(observable->result->code, 7);
  EXPECT_FALSE(observable->result->success());

  auto sent = server.lastRequest();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->header("Source"), "HomePageViewController");
  EXPECT_EQ(sent->header("Current"), "QuestionListViewController");

  RunLoop::main().advance(0);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"登录已过期"});

  std::optional<HTTPCookie> session;
  for (const auto& cookie : CookieStorage::sharedHTTPCookieStorage()->cookies()) {
    if (cookie.name == "KELVO_SESSION") session = cookie;
  }
  ASSERT_TRUE(session.has_value());
  EXPECT_EQ(session->value, "s1");
  // Noon by the server's clock, an hour ahead of the phone's.
  EXPECT_EQ(session->expiresDate, kNoonNextDay - 3600);
}

TEST_F(ShellRegistration, ATooOldClientSeesTheReplyDetailForThreeSeconds) {
  server.route("GET", "/mobile/myinfo.json", Reply::json(envelope(-80, "当前版本过低，请升级")));
  auto observable = get("/mobile/myinfo.json");
  ASSERT_NE(observable, nullptr);
  EXPECT_EQ(observable->result->code, ServiceResultObject::kVersionTooLow);
  RunLoop::main().advance(0);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"当前版本过低，请升级"});
  RunLoop::main().advance(3.55);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"当前版本过低，请升级"});
  RunLoop::main().advance(0.1);
  EXPECT_TRUE(toastTexts().empty());
}

}  // namespace
}  // namespace kelvo
