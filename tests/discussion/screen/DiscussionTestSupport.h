// Shared by the discussion screen tests: the question tests' loopback
// fixture with an answer under discussion, the screen opened in a
// navigation stack, and the server's replies for the detail, pages and
// actions of a discussion.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "discussion/screen/DiscussVcProxy.h"
#include "discussion/screen/DiscussViewController.h"
#include "discussion/screen/DiscussionScreensRegistration.h"
#include "discussion/screen/ViewingInquiry.h"
#include "platform/uikit/UIEventSimulator.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "QuestionOverLoopback.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/SettleNetwork.h"
#include "user/screen/UserScreensRegistration.h"

namespace kelvo::testing {

class DiscussionOverLoopback : public QuestionOverLoopback {
 protected:
  static constexpr const char* kDetail = "/mobile/pinglunsiheyi.json";
  static constexpr const char* kPage = "/mobile/PingLun4a5.json";
  static constexpr const char* kChat = "/mobile/achat.json";

  DiscussionOverLoopback() {
    registerShellBase();
    registerCaptureScreens();
    registerUserScreens();
    registerDiscussionScreens();
    other = std::make_shared<User>();
    other->userId = kOtherUserId;
    other->setUsername("王小明同学");
    answer = std::make_shared<UserAnswer>();
    answer->answerId = 88;
    answer->answerer = other;
    answer->question = question;
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    RunLoop::main().advance(1);
  }
  ~DiscussionOverLoopback() override {
    if (nav->viewControllers().size() > 1) nav->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(2);
    UIEventSimulator::resetForTesting();
  }

  // One follow-up entry of the server, by `userId`.
  static Value entry(std::int64_t id, const std::string& userId = kOtherUserId) {
    return {{"zhuiWen", {{"mId", id}, {"uId", userId}, {"content", "第" + std::to_string(id) + "条"},
                         {"submitTimeString", "12-01 10:30"}}},
            {"uinfo", {{"name", userId == kUserId ? "小李" : "王小明同学"}}}};
  }
  // Entries `from` down to `to`, newest first, as the server sends them.
  static Value entries(std::int64_t from, std::int64_t to) {
    Value list = Value::array();
    for (auto id = from; id >= to; --id) list.push_back(entry(id));
    return list;
  }
  // The detail reply: the question asked by `askerId`, one supplement and a
  // page of entries.
  static Value detail(const Value& page, const std::string& askerId = kUserId, std::int64_t adoptNum = 0) {
    return envelope(0, {{"daAnMms", Value::array()},
                        {"wenTi", {{"id", kQuestionId}, {"uId", askerId}, {"uName", "小李"}, {"content", "题目"},
                                   {"adoptNum", adoptNum}, {"submitTimeString", "11-30 09:00"}}},
                        {"questionEx", Value::array({{{"wentiExId", 3}, {"content", "补充一下"}}})},
                        {"recommend", page}});
  }
  static Value page(const Value& list) { return envelope(0, {{"recommend", list}}); }

  // Opens the screen on `answer` and waits for its first rows (or, for a
  // failed detail, its reply).
  std::shared_ptr<DiscussViewController> open() {
    auto screen = std::make_shared<DiscussViewController>();
    screen->setUserAnswer(answer);
    const auto asked = server.requestsTo(kDetail).size();
    nav->pushViewController(screen, false);
    EXPECT_TRUE(waitFor([&] { return server.requestsTo(kDetail).size() > asked; }));
    settle();
    return screen;
  }
  // Lets every reply arrive and what it queued run.
  static void settle() {
    EXPECT_TRUE(settleNetwork());
    RunLoop::main().advance(1);
  }
  // The rows' kinds and ids, top to bottom: "Q", "S", "A", "*" or the id.
  static std::vector<std::string> rowsOf(const DiscussViewController& screen) {
    std::vector<std::string> rows;
    for (const auto& row : screen.proxy()->discussArr()) {
      const auto& e = row->inquiry();
      switch (e->inquiryType) {
        case Discuss::kQuestionType: rows.push_back("Q"); break;
        case Discuss::kSupplyType: rows.push_back("S"); break;
        case Discuss::kAnswerType: rows.push_back("A"); break;
        case Discuss::kSpecialType: rows.push_back("*"); break;
        default: rows.push_back(std::to_string(e->inquiryId));
      }
    }
    return rows;
  }

  std::shared_ptr<User> other;
  std::shared_ptr<UserAnswer> answer;
  std::shared_ptr<BaseViewController> home = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseNavigationViewController> nav = BaseNavigationViewController::create(home);
  std::shared_ptr<UIWindow> window = UIWindow::create();
};

}  // namespace kelvo::testing
