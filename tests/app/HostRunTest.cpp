// Runs of the real application: the launch's login, a script that taps the
// search bar and goes back, the camera, and a script's mistakes. The
// application runs once per process, so each test has a process of its own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DemoService.h"
#include "FeaturePages.h"
#include "HostScript.h"
#include "HostStartup.h"
#include "account/manager/UserDefaultHandler.h"
#include "ServedHosts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "support/FixtureServer.h"
#include "support/RecordedRequest.h"
#include "support/Reply.h"
#include "support/TestSandbox.h"

namespace kelvo::host {
namespace {

class HostRun : public ::testing::Test {
 protected:
  HostRun() {
    EXPECT_TRUE(server.start().ok());
    EXPECT_TRUE(server.loadManifest(KELVO_DEMO_MANIFEST).ok());
    // The demo account's login, details and message counts come from the
    // demo service, fresh from its starting data.
    const std::string manifest = KELVO_DEMO_MANIFEST;
    auto started = demo::DemoService::start(server, "", manifest.substr(0, manifest.rfind('/')) + "/starting-data");
    EXPECT_TRUE(started.ok());
    if (started.ok()) service = std::move(*started);
    if (auto text = Files::readText(Bundle::mainBundle()->pathForResource("UnifyConfig", "json"))) {
      server.route(testing::FixtureServer::kAnyMethod, "/m/s/setting.json",
                   testing::Reply::json(Value::parse(*text, nullptr, false)));
    }
    hosts.emplace(server.baseUrl());
  }

  // Runs the host from its home page: a fresh installation's feature pages
  // are tapped past first.
  static int runFromHome(std::ostream& out, std::ostream& err, const std::vector<ScriptStep>& steps) {
    return runApplication(out, err, steps, fromHomePage());
  }

  // Outlives the server, whose routes use it.
  std::unique_ptr<demo::DemoService> service;
  testing::FixtureServer server;
  std::optional<ServedHosts> hosts;
};

TEST_F(HostRun, ShowsTheHomePageThenSearchInputThenTheHomePageAgain) {
  ASSERT_TRUE(storeLoginRecordIfNone({"90012345678", "demo"}));
  EXPECT_FALSE(storeLoginRecordIfNone({"other", "x"}));
  auto steps = parseScript("tap 搜索题目、知识点\nback\n");
  ASSERT_TRUE(steps.ok());
  std::ostringstream out, err;
  EXPECT_EQ(runFromHome(out, err, *steps), 0) << err.str();
  const std::string text = out.str();
  const auto loggedIn = text.find("logged in: 小明");
  const auto home = text.find("vc=HomePageViewController", loggedIn);
  const auto tap = text.find("> 1: tap", home);
  const auto search = text.find("vc=SearchInputViewController", tap);
  const auto back = text.find("> 2: back", search);
  const auto homeAgain = text.find("vc=HomePageViewController", back);
  EXPECT_NE(loggedIn, std::string::npos) << text;
  EXPECT_NE(home, std::string::npos);
  EXPECT_NE(search, std::string::npos);
  EXPECT_NE(homeAgain, std::string::npos);
  EXPECT_EQ(text.find("vc=SearchInputViewController", back), std::string::npos);
  EXPECT_NE(text.find("start-up: login (logging in as 90012345678)\n"), std::string::npos) << text;
  // The launch's own login, with the stored digest: one request.
  EXPECT_EQ(server.requestsTo("/mobile/login.json").size(), 1u);
  // The host's push service handed out its token, registered as hex.
  const auto tokens = server.requestsTo("/mobile/iostoken.json");
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens.back().formField("token").value_or("").size(), 64u);
}

TEST_F(HostRun, TheMessageButtonShowsTheDemoAccountsUnreadCount) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  auto steps = parseScript("wait 1\ndump\n");
  ASSERT_TRUE(steps.ok());
  std::ostringstream out, err;
  EXPECT_EQ(runFromHome(out, err, *steps), 0) << err.str();
  const std::string text = out.str();
  const auto dump = text.find("> 2: dump");
  ASSERT_NE(dump, std::string::npos) << text;
  const auto button = text.find("HomePageMessageView", dump);
  ASSERT_NE(button, std::string::npos) << text.substr(dump);
  // The demo's reminder counts of the modules whose switches are on: 2 + 2 +
  // 1 + 1 + 1 (the two modules switched off add nothing).
  const auto badge = text.find("UILabel frame=(34,-4,16,16) text=\"7\"", button);
  EXPECT_NE(badge, std::string::npos) << text.substr(dump);
  EXPECT_LT(badge, text.find("拍照搜题", button));
}

TEST_F(HostRun, ASecondRunInTheSameProcessSaysItDidNotRun) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  std::ostringstream out, err;
  ASSERT_EQ(runApplication(out, err, {}), 0) << err.str();
  std::ostringstream again, againErr;
  EXPECT_EQ(runApplication(again, againErr, *parseScript("dump\n")), 1);
  EXPECT_EQ(againErr.str(), "kelvo: the application did not run (it ran already in this process)\n");
  EXPECT_EQ(again.str().find("> 1: dump"), std::string::npos);
}

TEST_F(HostRun, ALoginTheServerRefusesSaysSo) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  server.route(testing::FixtureServer::kAnyMethod, "/mobile/login.json",
               testing::Reply::json(Value{{"result", {{"resultCode", {{"code", 2}, {"detail", "密码错误"}}}}}}));
  std::ostringstream out, err;
  EXPECT_EQ(runApplication(out, err, {}), 1);
  EXPECT_NE(out.str().find("logged in: nobody (the server refused the login: code 2, 密码错误)"), std::string::npos)
      << out.str();
}

TEST_F(HostRun, ALoginReplyThatCannotBeReadSaysSo) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  server.route(testing::FixtureServer::kAnyMethod, "/mobile/login.json", testing::Reply::text("<html>busy</html>"));
  std::ostringstream out, err;
  EXPECT_EQ(runApplication(out, err, {}), 1);
  EXPECT_NE(out.str().find("logged in: nobody (the server's reply to the login could not be read)"),
            std::string::npos)
      << out.str();
}

TEST_F(HostRun, TheHomeCameraSnapsTheGivenPhotoOnceThePhoneIsTurned) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  usePhoto(testing::fixturePath("quality/page-plus7.png"));
  // The first photo of the installation: the guide's movie plays first.
  auto steps = parseScript(
      "turn portrait\ntap 拍照搜题\ntap 点击观看拍照教程\nwait 6\nturn landscape-left\ntap-label 拍照\nwait 1\n");
  ASSERT_TRUE(steps.ok());
  std::ostringstream out, err;
  EXPECT_EQ(runFromHome(out, err, *steps), 0) << err.str();
  const std::string text = out.str();
  const auto camera = text.find("vc=KXStillImageSnaperController", text.find("> 2: tap"));
  EXPECT_NE(text.find("请横屏拍摄", camera), std::string::npos) << text;
  EXPECT_NE(text.find("点击观看拍照教程", camera), std::string::npos);
  EXPECT_NE(text.find("vc=KXImageCropController", text.find("> 6: tap")), std::string::npos) << text;
}

TEST_F(HostRun, ATapThatHitsNothingStopsWithItsLine) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  // The tap fails; it need not wait long to.
  setStepWaitSeconds(0.5);
  auto steps = parseScript("dump\ntap 没有这个按钮\ndump\n");
  ASSERT_TRUE(steps.ok());
  std::ostringstream out, err;
  EXPECT_EQ(runFromHome(out, err, *steps), 1);
  EXPECT_NE(err.str().find("line 2: nothing shows \"没有这个按钮\""), std::string::npos) << err.str();
  EXPECT_EQ(out.str().find("> 3: dump"), std::string::npos);
}

// A fresh installation opens on the first-launch tour: a tap on a tab under
// it fails saying the tour covers the screen, not only that the tab is not
// there.
TEST_F(HostRun, ATapUnderTheFirstLaunchTourSaysTheTourCoversTheScreen) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  setStepWaitSeconds(0.5);
  auto steps = parseScript("tap 问答\n");
  ASSERT_TRUE(steps.ok());
  std::ostringstream out, err;
  EXPECT_EQ(runApplication(out, err, *steps), 1);
  EXPECT_NE(err.str().find("(waited 0.5 s for tap 问答); the first-launch tour covers the screen: swipe left to its "
                           "last page and tap it; the screen is FeatureViewController"),
            std::string::npos)
      << err.str();
}

// What was written, apart from what is out: a stream's buffer keeps its
// text until it is flushed.
class FlushedText : public std::stringbuf {
 public:
  std::string out;

 protected:
  int sync() override {
    out = str();
    return 0;
  }
};

// A person typing steps reads the launch's status and its first screen
// before typing the first line: all of it is out when the first step is
// asked for, not held until the first step writes.
TEST_F(HostRun, TheLaunchsStatusAndScreenAreOutBeforeTheFirstTypedStepIsAskedFor) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  FlushedText buffer;
  std::ostream out(&buffer);
  std::ostringstream err;
  std::optional<std::pair<std::string, std::string>> whenAsked;  // written, out
  const NextStep next = [&]() -> std::optional<Result<ScriptStep>> {
    if (!whenAsked) whenAsked.emplace(buffer.str(), buffer.out);
    return std::nullopt;
  };
  EXPECT_EQ(runApplicationStepByStep(out, err, next), 0) << err.str();
  ASSERT_TRUE(whenAsked);
  const auto& [written, shown] = *whenAsked;
  EXPECT_NE(written.find("logged in: 小明"), std::string::npos) << written;
  EXPECT_NE(written.find("vc=", written.find("logged in: ")), std::string::npos) << written;
  EXPECT_EQ(shown, written);
}

// A wait ends as soon as what it waits for shows, and one whose time runs
// out names what it waited for and the screen that showed instead.
TEST_F(HostRun, AWaitForEndsWhenItsTextShowsAndOneThatTimesOutNamesItAndTheScreen) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  auto steps = parseScript(
      "tap 问答\nwait-for 初二数学\nwait-for-label 没有这个标签 0.5\ndump\n");
  ASSERT_TRUE(steps.ok()) << steps.error().description;
  std::ostringstream out, err;
  EXPECT_EQ(runFromHome(out, err, *steps), 1);
  EXPECT_NE(out.str().find("> 2: wait-for 初二数学"), std::string::npos) << out.str();
  const std::string failure = err.str();
  EXPECT_NE(failure.find("line 3: waited 0.5 s for the label \"没有这个标签\" to show; the screen is MainContainerViewController, showing:\n"),
            std::string::npos)
      << failure;
  EXPECT_NE(failure.find("初二数学"), std::string::npos) << "the screen that showed instead\n" << failure;
  EXPECT_EQ(out.str().find("> 4: dump"), std::string::npos);
}

// A wait for a screen ends once that screen is on show and has stopped
// moving in; one whose time runs out names the screen it waited for and the
// one on show.
TEST_F(HostRun, AWaitForAScreenEndsWhenItShowsAndOneThatTimesOutNamesBothScreens) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  auto steps = parseScript(
      "tap 搜索题目、知识点\nwait-for-screen SearchInputViewController\ndump\n"
      "wait-for-screen NoSuchViewController 0.5\ndump\n");
  ASSERT_TRUE(steps.ok()) << steps.error().description;
  std::ostringstream out, err;
  EXPECT_EQ(runFromHome(out, err, *steps), 1);
  const std::string text = out.str();
  const auto dumped = text.find("> 3: dump");
  ASSERT_NE(dumped, std::string::npos) << text << err.str();
  EXPECT_NE(text.find("vc=SearchInputViewController", dumped), std::string::npos) << text;
  EXPECT_NE(err.str().find("line 4: waited 0.5 s for the screen NoSuchViewController to show; the screen is "
                           "SearchInputViewController, showing:\n"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(text.find("> 5: dump"), std::string::npos);
}

// A wait for a text to go ends once the toast showing it has left, and one
// whose time runs out names the text and the screen that still shows it.
TEST_F(HostRun, AWaitGoneEndsWhenItsToastHasLeftAndOneThatTimesOutNamesItAndTheScreen) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  const std::string question = "一个三角形的三个内角分别是40°、60°和多少度？";
  auto steps = parseScript("tap 问答\nwait-for " + question + "\ntap " + question +
                           "\nwait-for-label 收藏菜单\ntap-label 收藏菜单\ntap 收藏题目\nwait-gone 题目收藏成功\n"
                           "wait-gone " + question + " 0.5\ndump\n");
  ASSERT_TRUE(steps.ok()) << steps.error().description;
  std::ostringstream out, err;
  EXPECT_EQ(runFromHome(out, err, *steps), 1);
  const std::string text = out.str();
  const auto collected = text.find("> 6: tap 收藏题目");
  const auto gone = text.find("\n", text.find("> 7: wait-gone 题目收藏成功"));
  const auto last = text.find("> 8: wait-gone");
  ASSERT_NE(collected, std::string::npos) << text << err.str();
  ASSERT_NE(gone, std::string::npos) << text << err.str();
  ASSERT_NE(last, std::string::npos) << text << err.str();
  EXPECT_NE(text.substr(collected, gone - collected).find("text=\"题目收藏成功\""), std::string::npos)
      << "the toast shows after the tap\n" << text.substr(collected, gone - collected);
  EXPECT_EQ(text.substr(gone, last - gone).find("题目收藏成功"), std::string::npos)
      << "and no more after the wait\n" << text.substr(gone, last - gone);
  EXPECT_NE(err.str().find("line 8: waited 0.5 s for \"" + question + "\" to go; the screen is "),
            std::string::npos)
      << err.str();
  EXPECT_EQ(text.find("> 9: dump"), std::string::npos);
}

// A sandbox whose account logged out keeps the account's record, and the
// launch logs nobody in: the start-up line does not claim a login, and the
// failure says why in a whole sentence and what to do.
TEST_F(HostRun, ALaunchAfterALogoutSaysWhyNobodyIsLoggedIn) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  // What a logout leaves.
  UserDefaultHandler::setNeedRelogin(false);
  std::ostringstream out, err;
  EXPECT_EQ(runApplication(out, err, {}), 1);
  EXPECT_NE(out.str().find("start-up: login (90012345678 logged out here: no login)\n"), std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("logging in as"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(),
            "kelvo: nobody is logged in (the account 90012345678 logged out in this sandbox, and after a logout the "
            "client logs in only when a person does). Give --logged-out to run without a login, or a fresh sandbox "
            "(--sandbox DIR) to run as the demo account.\n");
  EXPECT_TRUE(server.requestsTo("/mobile/login.json").empty());
}

// clear empties the field a person edits, so that a type replaces what it
// held rather than adding to it.
TEST_F(HostRun, ClearEmptiesTheFieldBeforeATypeReplacesItsText) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  auto steps = parseScript("tap 搜索题目、知识点\ntype 三角形\ndump\nclear\nclear\ntype 圆\ndump\n");
  ASSERT_TRUE(steps.ok()) << steps.error().description;
  std::ostringstream out, err;
  EXPECT_EQ(runFromHome(out, err, *steps), 0) << err.str();
  const std::string text = out.str();
  const auto typed = text.find("> 3: dump");
  const auto cleared = text.find("> 4: clear");
  const auto replaced = text.find("> 7: dump");
  ASSERT_NE(replaced, std::string::npos) << text << err.str();
  EXPECT_NE(text.substr(typed, cleared - typed).find("text=\"三角形\""), std::string::npos) << text.substr(typed);
  const std::string last = text.substr(replaced);
  EXPECT_NE(last.find("text=\"圆\""), std::string::npos) << last;
  EXPECT_EQ(last.find("三角形"), std::string::npos) << last;
}

// A toast that came and went while a step ran is named after the step, and
// a wait-for after it finds it; once a wait-gone has seen it go, it is
// waited for afresh.
TEST_F(HostRun, AToastThatCameAndWentDuringAStepIsSeenByTheWaitForAfterIt) {
  storeLoginRecordIfNone({"90012345678", "demo"});
  const std::string question = "一个三角形的三个内角分别是40°、60°和多少度？";
  // The wait outlasts the toast (a second's stay), as a long upload does.
  auto steps = parseScript("tap 问答\nwait-for " + question + "\ntap " + question +
                           "\nwait-for-label 收藏菜单\ntap-label 收藏菜单\ntap 收藏题目\nwait 8\n"
                           "wait-for 题目收藏成功 0.5\nwait-gone 题目收藏成功\nwait-for 题目收藏成功 0.5\n");
  ASSERT_TRUE(steps.ok()) << steps.error().description;
  std::ostringstream out, err;
  EXPECT_EQ(runFromHome(out, err, *steps), 1);
  const std::string text = out.str();
  const auto waited = text.find("> 7: wait 8");
  const auto seen = text.find("> 8: wait-for 题目收藏成功");
  const auto forgotten = text.find("> 9: wait-gone");
  const auto last = text.find("> 10: wait-for");
  ASSERT_NE(last, std::string::npos) << text << err.str();
  const std::string afterTheWait = text.substr(waited, seen - waited);
  EXPECT_EQ(afterTheWait.find("text=\"题目收藏成功\""), std::string::npos) << "gone\n" << afterTheWait;
  EXPECT_NE(afterTheWait.find("\ntoast shown and gone: 题目收藏成功\n"), std::string::npos) << afterTheWait;
  // Told once: the wait-for after it, which acts on nothing, remembers it
  // without telling it again.
  EXPECT_EQ(text.substr(seen, forgotten - seen).find("toast shown and gone"), std::string::npos)
      << text.substr(seen, forgotten - seen);
  EXPECT_EQ(text.substr(forgotten, last - forgotten).find("toast shown and gone"), std::string::npos)
      << text.substr(forgotten, last - forgotten);
  EXPECT_NE(err.str().find("line 10: waited 0.5 s for \"题目收藏成功\" to show"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace kelvo::host
