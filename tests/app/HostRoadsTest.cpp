// The host's roads, each a short script against the demo replies, worked as
// a person would (taps, typing, gestures, taps on web pages): what the demo
// server saw and what the screen shows. The whole process runs behind the
// host's loopback proxy, so that a request off the machine is named; every
// request the demo has no reply for is named too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FeaturePages.h"
#include "HostDemo.h"
#include "HostOffline.h"
#include "HostScreenshot.h"
#include "HostScript.h"
#include "HostStartup.h"
#include "ServedHosts.h"
#include "foundation/app/KXFileManager.h"
#include "foundation/net/KXDataMeter.h"
#include "capture/model/AudioSource.h"
#include "capture/voice/RecordAudioViewController.h"
#include "kit/modal/KXAlertView.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KVCObject.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/sdk/WBHttpRequest.h"
#include "platform/sdk/WeiboSDK.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWebView.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/main/QKControllerManager.h"
#include "shell/tabbar/MainTabBarController.h"
#include "support/FixtureServer.h"
#include "support/RecordedRequest.h"
#include "support/Reply.h"
#include "support/TestSandbox.h"
#include "support/WaitNote.h"

namespace kelvo::host {
namespace {

// Started before any test, so that the web engine reads its proxy settings.
OfflineGuard& guard() {
  static auto* offline = new OfflineGuard;
  return *offline;
}

// Where the processes this one starts (the web engine's) write the names
// they asked to resolve.
std::string resolveLog() { return Sandbox::root() + "/resolved-names.txt"; }

// The names asked so far, in order.
std::vector<std::string> resolvedNames() {
  std::vector<std::string> names;
  auto text = Files::readText(resolveLog());
  std::istringstream lines(text.ok() ? *text : std::string());
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

class OfflineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(guard().start().ok());
    // Read by the processes started from now on: the web engine's name
    // lookups, which its requests through the proxy never make, are
    // recorded and refused.
    ::setenv("LD_PRELOAD", KELVO_RESOLVE_RECORDER, 1);
    ::setenv("KELVO_RESOLVE_LOG", resolveLog().c_str(), 1);
  }
};
[[maybe_unused]] const auto* const kOffline = ::testing::AddGlobalTestEnvironment(new OfflineEnvironment);

std::string lines(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += "  " + item + "\n";
  return text;
}

struct RoadRun {
  int code = 0;
  std::string out, err;
};

// A script written for the host on a fresh sandbox, for the road: less its
// tap past the feature page (the road taps past it already), and closing
// the share panel instead of sharing (the road has no social client to
// answer).
std::string forTheRoad(std::string script) {
  const std::string tap = "tap-image image_feature_420_0\n";
  if (const auto at = script.find(tap); at != std::string::npos) script.erase(at, tap.size());
  if (const auto at = script.find("tap 朋友圈\n"); at != std::string::npos) {
    script.erase(at);
    script += "tap-at 160 100\n";
  }
  return script;
}

class HostRoad : public ::testing::Test {
 protected:
  HostRoad() {
    auto started = startDemoServer(0, KELVO_DEMO_MANIFEST, [this](const testing::RecordedRequest& request) {
      std::lock_guard lock(mutex_);
      unknown_.push_back(request.method + " " + request.path);
    });
    EXPECT_TRUE(started.ok()) << started.error().description;
    server = std::move(*started);
    hosts.emplace(server->baseUrl());
    guard().forward(kDemoHostName, server->port());
    refusedBefore_ = guard().refusedHosts().size();
    resolvedBefore_ = resolvedNames().size();
  }

  ~HostRoad() override {
    // The screens leave while the process-wide services they tell on
    // leaving are still there.
    if (auto navigation = QKControllerManager::sharedManager()->mainNavigationController()) {
      navigation->popToRootViewControllerAnimated(false);
      RunLoop::main().runUntil(settled, 5);
    }
  }

  // Runs `scriptText` ("SITE" stands for the demo server's address) after
  // storing the demo login record, unless `loggedOut`, from the home page:
  // the fresh installation's feature pages are tapped past first.
  RoadRun run(std::string scriptText, bool loggedOut = false, const StepHandler& afterStep = nullptr) {
    for (auto at = scriptText.find("SITE"); at != std::string::npos; at = scriptText.find("SITE", at)) {
      scriptText.replace(at, 4, server->baseUrl());
    }
    if (!loggedOut) storeLoginRecordIfNone({kDemoAccount, kDemoPassword});
    auto steps = parseScript(scriptText);
    EXPECT_TRUE(steps.ok()) << steps.error().description;
    RoadRun result;
    std::ostringstream out, err;
    // The watchdog names the step under way, should the road hang.
    const auto noted = [afterStep](const std::string& step) {
      auto shown = std::dynamic_pointer_cast<KVCObject>(UIScreenProbe::visibleViewController());
      testing::noteWait("the road's step after " + step + " (on " +
                        (shown ? UIScreenProbe::classNameOf(*shown) : std::string("no screen")) + ")");
      if (afterStep) afterStep(step);
    };
    result.code = runApplication(out, err, steps.ok() ? *steps : std::vector<ScriptStep>{}, fromHomePage(noted), "",
                                 loggedOut);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // The requests the demo had no reply for.
  std::vector<std::string> unknownRequests() {
    std::lock_guard lock(mutex_);
    return unknown_;
  }
  // The hosts off the machine the client asked for during this test.
  std::vector<std::string> refusedHosts() const {
    auto all = guard().refusedHosts();
    return {all.begin() + static_cast<std::ptrdiff_t>(refusedBefore_), all.end()};
  }

  // The names the web engine asked to resolve during this test.
  std::vector<std::string> resolvedNamesNow() const {
    auto all = resolvedNames();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(resolvedBefore_, all.size())), all.end()};
  }

  // The last screen the run printed.
  // The demo script `name` as a road runs it (forTheRoad).
  static std::string demoRoad(const std::string& name) {
    auto script = Files::readText(std::string(KELVO_DEMO_FOLDER) + "/" + name);
    EXPECT_TRUE(script.ok()) << name;
    return forTheRoad(script.ok() ? *script : std::string());
  }

  static std::string lastScreen(const RoadRun& run) {
    const auto last = run.out.rfind("\n> ");
    return last == std::string::npos ? run.out : run.out.substr(last);
  }

  std::unique_ptr<DemoServer> server;
  std::optional<ServedHosts> hosts;

 private:
  std::mutex mutex_;
  std::vector<std::string> unknown_;
  std::size_t refusedBefore_ = 0;
  std::size_t resolvedBefore_ = 0;
};

// A form field or query value of a request, whichever it has.
std::string valueOf(const testing::RecordedRequest& request, const std::string& name) {
  if (auto field = request.formField(name)) return *field;
  return request.queryParam(name).value_or("");
}

TEST_F(HostRoad, ATypedSearchShowsItsResultsAndATapOnOneOpensItsPage) {
  const RoadRun ran = run(
      "tap 搜索题目、知识点\n"
      "type 一元二次方程\n"
      "tap 搜索\n"
      "wait 2\n"
      "tap-at 160 106\n"
      "wait 2\n");
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const auto lists = server->requestsTo("/mbweb/search/list.json");
  ASSERT_FALSE(lists.empty()) << ran.out;
  EXPECT_EQ(valueOf(lists.front(), "kw"), "一元二次方程");
  // The bank's question of those words opens on the question-bank page.
  const auto opened = server->requestsTo("/mbweb/sysqa/question.json");
  ASSERT_EQ(opened.size(), 1u) << lastScreen(ran);
  EXPECT_EQ(valueOf(opened.front(), "qId"), "S5001");
}

TEST_F(HostRoad, PullOnTheHallAsksForItsFirstPageAgain) {
  const RoadRun ran = run("tap 问答\nwait 1\npull\nwait 1\n");
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  std::size_t firstPages = 0;
  for (const auto& request : server->requestsTo("/mobile/qs-down.json")) {
    if (valueOf(request, "pn") == "0" || valueOf(request, "pn").empty()) ++firstPages;
  }
  EXPECT_GE(firstPages, 2u) << ran.out;
}

// A launch with nobody to log in (a sandbox an earlier run logged out of)
// fails saying why, not with a bare exit code.
TEST_F(HostRoad, ALaunchWithNobodyLoggedInSaysWhyItFails) {
  std::ostringstream out, err;
  const int code = runApplication(out, err, {}, nullptr, "", false);
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.str().find("kelvo: nobody is logged in (no stored login). Give --logged-out"), std::string::npos)
      << err.str();
}

// The user home scrolls a page, not a list: a pull takes that page past
// its header's threshold and the profile is asked for again.
TEST_F(HostRoad, APullOnTheUserHomeRefreshesTheProfile) {
  std::size_t before = 0;
  const RoadRun ran = run("tap 我\nwait-for 下次再说\ntap 下次再说\npull\n", false,
                          [&](const std::string& step) {
                            if (step == "step-3") before = server->requestsTo("/mobile/myinfo.json").size();
                          });
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_GT(server->requestsTo("/mobile/myinfo.json").size(), before) << lastScreen(ran);
}

// The hall's list as the frontmost table on the screen; null when none.
std::shared_ptr<UITableView> hallList() {
  auto lists = UIScreenProbe::findViews<UITableView>();
  return lists.empty() ? nullptr : lists.front();
}

// A pull ends when its finger lifts: the next stroke scrolls the list and
// holds no long press on the row it starts on.
TEST_F(HostRoad, AfterAPullAStrokeScrollsTheHallInsteadOfHoldingARow) {
  CGFloat offsetAfterPull = -1, offsetAfterScroll = -1;
  const RoadRun ran = run("tap 问答\nwait 1\npull\nwait 1\nscroll down 200\n", false, [&](const std::string& step) {
    auto list = hallList();
    if (!list) return;
    if (step == "step-4") offsetAfterPull = list->contentOffset().y;
    if (step == "step-5") offsetAfterScroll = list->contentOffset().y;
  });
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_EQ(lastScreen(ran).find("收藏题目"), std::string::npos) << lastScreen(ran);
  EXPECT_GT(offsetAfterScroll, offsetAfterPull + 100) << lastScreen(ran);
}

// Scrolled to its end, the hall shows its last question's name bar above
// the tab bar's buttons, not under them.
TEST_F(HostRoad, TheHallsLastRowScrollsAboveTheTabBar) {
  std::optional<CGRect> lastName;
  std::string script = "tap 问答\nwait 1\n";
  for (int i = 0; i < 8; ++i) script += "scroll down\n";
  const RoadRun ran = run(script, false,
                          [&](const std::string& step) {
                            if (step != "step-10") return;
                            // The list's own end on the screen: where its last
                            // row ends once scrolled to the bottom.
                            auto footer = UIScreenProbe::findViewWithText("上拉加载更多...");
                            for (auto view = footer; view; view = view->superview()) {
                              if (auto list = std::dynamic_pointer_cast<UITableView>(view)) {
                                CGRect frame = list->superview()->convertRectToView(list->frame(), nullptr);
                                frame.size.height -= list->contentInset().bottom;
                                lastName = frame;
                                break;
                              }
                            }
                          });
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  ASSERT_TRUE(lastName) << lastScreen(ran);
  const CGFloat tabButtonsTop =
      UIScreen::mainScreen()->bounds().size.height - MainTabBarController::kTabButtonHeight;
  EXPECT_LE(CGRectGetMaxY(*lastName), tabButtonsTop) << lastScreen(ran);
}

TEST_F(HostRoad, ATapOnADiscoverRowOpensItsScreen) {
  const RoadRun ran = run("tap 发现\ntap 社区\n");
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_NE(lastScreen(ran).find("vc=Community"), std::string::npos) << lastScreen(ran);
}

TEST_F(HostRoad, ACommunityPushOpensTheThreadWhereAQuoteOpensAndAFloorIsRepliedTo) {
  const RoadRun ran = run(
      "background\n"
      "push {\"aps\":{\"alert\":\"新回复\"},\"messageType\":-6,\"id\":\"5103\"}\n"
      "wait 2\n"
      // Floor 3's quote of floor 1, then beside the card to close it.
      "tap-at 96 453\n"
      "wait 1\n"
      "tap-at 20 120\n"
      "tap 第2楼：设未知数列方程\n"
      "type 我也这么想\n"
      "tap 发送\n"
      "wait 2\n");
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const auto pages = server->requestsTo("/mobile/showTopicDetailNew.json");
  ASSERT_GE(pages.size(), 2u) << ran.out;
  EXPECT_EQ(valueOf(pages.front(), "topicId"), "5103");
  EXPECT_EQ(valueOf(pages.front(), "beginFloor"), "1");
  EXPECT_NE(ran.out.find("1楼的回复"), std::string::npos) << "the quoted floor's card";
  const auto sent = server->requestsTo("/mobile/sendComment.json");
  ASSERT_EQ(sent.size(), 1u) << ran.out;
  EXPECT_EQ(valueOf(sent[0], "cmmId"), "70002");
  EXPECT_EQ(valueOf(sent[0], "content"), "我也这么想");
  EXPECT_EQ(valueOf(pages.back(), "beginFloor"), "11") << "the reply's floor comes with the next page";
  EXPECT_NE(lastScreen(ran).find("小红的帖子"), std::string::npos) << lastScreen(ran);
}

TEST_F(HostRoad, ACommandLinkOpensTheBrowserOnItsPage) {
  const RoadRun ran = run(
      "command KXCommand://Switch?className=WapBrowserViewController&type=0&args={\"key_web_url\":"
      "\"SITE/demo/question/2.html\"}\n"
      "wait 1\n");
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_NE(lastScreen(ran).find("vc=WapBrowserViewController"), std::string::npos) << lastScreen(ran);
  EXPECT_EQ(server->requestsTo("/demo/question/2.html").size(), 1u);
}

TEST_F(HostRoad, TheDiscussionScriptSendsAFollowUpAndPullsTheEarlierEntriesIn) {
  auto script = Files::readText(std::string(KELVO_DEMO_FOLDER) + "/discussion.script");
  ASSERT_TRUE(script.ok());
  const RoadRun ran = run(*script);
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const std::string screen = lastScreen(ran);
  EXPECT_NE(screen.find("vc=DiscussViewController"), std::string::npos) << screen;
  // The follow-up, sent, in a right bubble (the first dump, at the bottom).
  EXPECT_NE(ran.out.find("text=\"刚刚\""), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("我算出来了，是12厘米吗？"), std::string::npos);
  EXPECT_NE(screen.find("一个长方体水箱"), std::string::npos) << "the question came in with the earlier entries";
  EXPECT_NE(screen.find("image=\"12@2x.png\""), std::string::npos) << "the answerer's skin";
  EXPECT_EQ(server->requestsTo("/mobile/achat.json").size(), 1u);
  EXPECT_GE(server->requestsTo("/mobile/PingLun4a5.json").size(), 1u) << "the earlier entries were pulled in";
  EXPECT_TRUE(unknownRequests().empty()) << unknownRequests().front();
}

TEST_F(HostRoad, ThePersonalInfoScriptSetsUpCityGradeAndSchoolThenANewNickname) {
  const RoadRun ran = run(demoRoad("personal-info.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const std::string screen = lastScreen(ran);
  EXPECT_NE(screen.find("vc=ModifyUserInfoViewController"), std::string::npos) << screen;
  EXPECT_NE(screen.find("text=\"浙江省/杭州市/西湖区\""), std::string::npos) << screen;
  EXPECT_NE(screen.find("text=\"文澜小学/八年级\""), std::string::npos) << screen;
  EXPECT_NE(ran.out.find("text=\"请先设置城市信息\""), std::string::npos) << "the guided set-up says where it starts";
  EXPECT_NE(ran.out.find("text=\"您还没有修改昵称呢\""), std::string::npos);
  const auto saves = server->requestsTo("/mobile/updateSchoolInfo.json");
  ASSERT_EQ(saves.size(), 2u) << "the location, then the school";
  EXPECT_EQ(saves[1].formField("schoolName"), "文澜小学");
  EXPECT_EQ(saves[1].formField("grade"), "8");
  EXPECT_EQ(server->requestsTo("/mobile/updateNickName").size(), 1u);
  EXPECT_TRUE(unknownRequests().empty()) << unknownRequests().front();
}

TEST_F(HostRoad, TheMyItemsScriptReportsAProblemAndSetsTheBubble) {
  const RoadRun ran = run(demoRoad("my-items.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const std::string screen = lastScreen(ran);
  EXPECT_NE(screen.find("vc=MyItemsViewController"), std::string::npos) << screen;
  EXPECT_NE(screen.find("text=\"使用中\" disabled"), std::string::npos) << screen;
  EXPECT_NE(ran.out.find("text=\"审核通过\""), std::string::npos) << "the lamp's popup";
  const auto reports = server->requestsTo("/mobile/feedback.json");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].formField("msg").value_or("").rfind("[商品-", 0), 0u);
  ASSERT_EQ(server->requestsTo("/mobile/setQiPao.json").size(), 1u);
  EXPECT_EQ(server->requestsTo("/mobile/setQiPao.json")[0].queryParam("itemId"), "1");
  EXPECT_TRUE(unknownRequests().empty()) << unknownRequests().front();
}

TEST_F(HostRoad, TheRankingScriptSwitchesBoardsReportsAndShares) {
  const RoadRun ran = run(demoRoad("ranking.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  // 小明 150th of the Pibbet board, in the bar under its list.
  EXPECT_NE(ran.out.find("UserOutRankView"), std::string::npos);
  EXPECT_NE(ran.out.find("text=\"150\""), std::string::npos);
  std::vector<std::string> lists;
  for (const auto& r : server->requestsTo("/mobile/qatop.json")) lists.push_back(r.queryParam("topId").value_or(""));
  EXPECT_EQ(lists, (std::vector<std::string>{"10", "7", "8", "9", "11"})) << "each list once";
  const auto reports = server->requestsTo("/mobile/jubaoTop.json");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].formField("topType"), "11");
  EXPECT_NE(ran.out.find("vc=SoftwareShareViewController"), std::string::npos) << "the share panel";
  EXPECT_NE(lastScreen(ran).find("vc=RankingViewController"), std::string::npos) << lastScreen(ran);
  EXPECT_TRUE(unknownRequests().empty()) << unknownRequests().front();
}

// A user opened from the podium and left again keeps his score there: his
// profile brings no score of its own to put in its place.
TEST_F(HostRoad, APodiumUserOpenedAndLeftKeepsHisScore) {
  const RoadRun ran = run(
      "tap 发现\ntap 排行榜\ntap-at 160 300\nwait-for 学霸小王\ntap-label 第1名\n"
      "wait-for-screen OtherUserViewController\nwait-for 学霸小王(90012340123)\nback\n"
      "wait-for-screen RankingViewController\ndump\n");
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  ASSERT_EQ(server->requestsTo("/mobile/oneinfo.json").size(), 1u) << "his profile was loaded";
  const std::string last = lastScreen(ran);
  EXPECT_NE(last.find("text=\"学霸小王\""), std::string::npos) << last;
  EXPECT_NE(last.find("text=\"2000\""), std::string::npos) << last;
}

// Two searches of one run both enter the history, the newer first.
TEST_F(HostRoad, EachSearchOfARunEntersTheHistoryNewestFirst) {
  const RoadRun ran = run(
      "tap 搜索题目、知识点\ntype 勾股定理\ntap 搜索\nwait-for 求斜边AB的长\nback\n"
      "tap 搜索题目、知识点\ntype 光合作用\ntap 搜索\nwait-for-screen WebSearchViewController\nback\n"
      "tap 搜索题目、知识点\nwait-for-screen SearchInputViewController\ndump\n");
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const std::string last = lastScreen(ran);
  const auto newer = last.find("text=\"光合作用\"");
  const auto older = last.find("text=\"勾股定理\"");
  ASSERT_NE(newer, std::string::npos) << last;
  ASSERT_NE(older, std::string::npos) << last;
  EXPECT_LT(newer, older) << last;
}

// A share of one's place to Weibo hands over the place card as a picture:
// the host names the file it kept, and the file is the picture.
TEST_F(HostRoad, ARankingSharedToWeiboHandsOverItsCardAsAPictureTheHostKeeps) {
  // As on the host's phone, the Weibo client is there.
  WeiboSDK::setWeiboAppInstalled(true);
  const RoadRun ran = run(
      "tap 发现\ntap 排行榜\ntap-at 160 300\ntap 分享\ntap 新浪微博\nanswer success\ndump\n");
  WeiboSDK::setWeiboAppInstalled(false);
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const std::string handed = "handed to Weibo:";
  const auto line = ran.out.find(handed);
  ASSERT_NE(line, std::string::npos) << ran.out;
  const std::string said = ran.out.substr(line, ran.out.find('\n', line) - line);
  const std::string marker = " picture ";
  const auto at = said.find(marker);
  ASSERT_NE(at, std::string::npos) << said;
  const std::string path = said.substr(at + marker.size());
  ASSERT_EQ(path.rfind(Sandbox::tmpPath() + "/handed-", 0), 0u) << said;
  const auto bytes = Files::read(path);
  ASSERT_TRUE(bytes.ok()) << path;
  const Bytes& data = *bytes;
  const bool png = data.size() > 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
  const bool jpeg = data.size() > 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
  EXPECT_TRUE(png || jpeg) << path;
  EXPECT_EQ(path.substr(path.size() - 4), png ? ".png" : ".jpg");
  const auto picture = UIImage::imageWithData(data);
  ASSERT_TRUE(picture) << path << " does not decode";
  EXPECT_GT(picture->size().width, 0);
  EXPECT_GT(picture->size().height, 0);
}

TEST_F(HostRoad, TheMasterRoadScriptShowsTheStageWorkedTowardsAndItsCountdown) {
  const RoadRun ran = run(demoRoad("master-road.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_NE(ran.out.find("text=\"银牌学霸\""), std::string::npos);
  EXPECT_NE(ran.out.find("text=\"126/200\""), std::string::npos);
  EXPECT_NE(ran.out.find("剩余时间："), std::string::npos);
  EXPECT_NE(ran.out.find("text=\"已完成\""), std::string::npos) << "the bronze stage, done";
  EXPECT_EQ(server->requestsTo("/mobile/starInfo.json").size(), 1u);
  EXPECT_NE(ran.out.find("vc=SoftwareShareViewController"), std::string::npos) << "the share panel";
  EXPECT_NE(lastScreen(ran).find("vc=MasterRoadViewController"), std::string::npos) << lastScreen(ran);
  EXPECT_TRUE(unknownRequests().empty()) << unknownRequests().front();
}

TEST_F(HostRoad, TheCommunityScriptFiltersTheStudyBoardAndPostsANewTopic) {
  const RoadRun ran = run(demoRoad("community-home.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  std::vector<std::string> boards;
  for (const auto& r : server->requestsTo("/mobile/browseTopics.json")) {
    boards.push_back(valueOf(r, "blockId") + "/" + valueOf(r, "gradeId"));
  }
  // The first board, the study board, then the study board in the chosen
  // grade ("初二", position 3 of the filter).
  std::string seen;
  for (const auto& b : boards) seen += b + " ";
  ASSERT_GE(boards.size(), 3u) << seen;
  EXPECT_EQ(boards[0], "3/");
  EXPECT_EQ(boards[1], "2/0");
  EXPECT_EQ(boards.back(), "2/3");
  EXPECT_EQ(server->requestsTo("/mobile/showTopicDetailNew.json").empty(), false);
  const auto sent = server->requestsTo("/mobile/sendTopic.json");
  ASSERT_EQ(sent.size(), 1u) << ran.out;
  EXPECT_EQ(valueOf(sent[0], "blockId"), "3");
  EXPECT_EQ(valueOf(sent[0], "content"), "今天学会了一种新的解题方法");
  EXPECT_NE(lastScreen(ran).find("vc=CommunityDetailViewController"), std::string::npos) << lastScreen(ran);
}

// A reply longer than its box, typed: once the box has grown to its
// tallest, the box keeps the line with the caret, the text's end, wholly in
// sight rather than its first lines.
TEST_F(HostRoad, ALongReplyKeepsItsEndInSightInTheReplyBox) {
  std::string sight = "no text input edits";
  const RoadRun ran = run(demoRoad("community-long-reply.script"), false, [&](const std::string&) {
    for (const auto& box : UIScreenProbe::findViews<UITextView>()) {
      if (!box->isFirstResponder()) continue;
      const CGRect caret = box->caretRectForPosition(box->selectedRange().location);
      const CGFloat top = box->contentOffset().y;
      const CGFloat bottom = top + box->bounds().size.height;
      const bool whole = caret.origin.y >= top && CGRectGetMaxY(caret) <= bottom;
      sight = whole && top > 0 ? "in sight" : "caret line " + std::to_string(caret.origin.y) + ".." +
                                                  std::to_string(CGRectGetMaxY(caret)) + ", box shows " +
                                                  std::to_string(top) + ".." + std::to_string(bottom);
    }
  });
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_EQ(sight, "in sight");
  EXPECT_NE(lastScreen(ran).find("最后写到这里"), std::string::npos) << lastScreen(ran);
}

TEST_F(HostRoad, TheAnswerScreenScriptShowsTheQuestionItsAnswersAndReportsOne) {
  const RoadRun ran = run(demoRoad("answer-screen.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const auto opened = ran.out.find("vc=AnswerViewController");
  ASSERT_NE(opened, std::string::npos) << ran.out;
  const std::string screen = ran.out.substr(opened);
  for (const char* text : {"一个三角形的三个内角分别是40°、60°和多少度？", "补充：题目里说的是同一个三角形。", "数学小达人",
                           "三角形的内角和是180°，所以第三个角是 180° − 40° − 60° = 80°。看图：", "举报答案"}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(server->requestsTo("/mobile/jubaoDaAn.json").size(), 1u) << lastScreen(ran);
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
}

TEST_F(HostRoad, TheTeacherQuestionScriptShowsTheAnswerTheProfileTheAppraisalAndAWaitingQuestion) {
  const RoadRun ran = run(demoRoad("teacher-answer.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const auto opened = ran.out.find("vc=TeacherAnswerViewController");
  ASSERT_NE(opened, std::string::npos) << ran.out;
  const std::string road = ran.out.substr(opened);
  for (const char* text : {"周老师", "高级语文教师", "我的回复：", "vc=TeacherInfoViewController", "1288", "96%",
                           "320小时", "vc=VipAppraiseViewController", "讲得太快了没看懂为什么是动词", "已评价",
                           "分析中"}) {
    EXPECT_NE(road.find(text), std::string::npos) << text;
  }
  const auto appraised = server->requestsTo("/mobile/appraise.json");
  ASSERT_EQ(appraised.size(), 1u);
  EXPECT_EQ(appraised[0].formField("appraise"), "2");
  EXPECT_EQ(appraised[0].formField("appraiseContent"), "讲得太快了没看懂为什么是动词");
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
}

TEST_F(HostRoad, TheMessagesScriptOpensTheCentreAndEveryListWithItsMessages) {
  const RoadRun ran = run(demoRoad("messages.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  struct Shown {
    const char* screen;
    const char* text;
  };
  for (const Shown& shown : {Shown{"vc=MessageViewController", "回复我的"},
                             Shown{"vc=ReplyViewController", "数学小达人   回复你"},
                             Shown{"vc=AdoptViewController", "你的回答被采纳了"},
                             Shown{"vc=DisMsgViewController", "小红   回复你"},
                             Shown{"vc=CommunityMsgViewController", "回复我的帖子:这道几何题怎么做？"},
                             Shown{"vc=AskHelpViewController", "小红向我请教了一个初二数学问题"},
                             Shown{"vc=BestViewController", "你的回答被评为最佳答案"},
                             Shown{"vc=SystemMsgViewController", "拍照搜题挑战赛开始啦"}}) {
    SCOPED_TRACE(shown.screen);
    const auto at = ran.out.find(shown.screen);
    ASSERT_NE(at, std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find(shown.text, at), std::string::npos) << shown.text;
  }
  std::vector<std::string> modules;
  for (const auto& request : server->requestsTo("/mobile/msgBox.json")) modules.push_back(valueOf(request, "moduleId"));
  for (const char* module : {"1", "3", "4", "5", "6", "7", "8"}) {
    EXPECT_NE(std::find(modules.begin(), modules.end(), module), modules.end()) << module;
  }
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
}

// The last screen of a message script: `screen` showing `text` (when given).
void expectMessageRoadEndsOn(const RoadRun& ran, const char* screen, const char* text) {
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const auto last = ran.out.rfind("\n> ");
  const std::string shown = last == std::string::npos ? ran.out : ran.out.substr(last);
  EXPECT_NE(shown.find(screen), std::string::npos) << shown;
  if (text) {
    EXPECT_NE(shown.find(text), std::string::npos) << shown;
  }
}

TEST_F(HostRoad, AReplysRecommendationOpensThePhotoSearchModeWithItsAdoptBar) {
  expectMessageRoadEndsOn(run(demoRoad("message-recommendation.script")), "vc=AnswerViewController", "满意，采纳这个答案");
}

TEST_F(HostRoad, ANoticeOfAPaidQuestionOpensTheTeachersAnswer) {
  expectMessageRoadEndsOn(run(demoRoad("message-notice.script")), "vc=TeacherAnswerViewController", nullptr);
}

TEST_F(HostRoad, ADiscussionPushOpensTheDiscussionList) {
  expectMessageRoadEndsOn(run(demoRoad("message-push.script")), "vc=DisMsgViewController", "为什么第三边不是7呢？");
}

TEST_F(HostRoad, TheReducedScreenOpensByItsCommandLinkReadOnly) {
  const RoadRun ran = run(demoRoad("reduced-answer-screen.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const std::string screen = lastScreen(ran);
  EXPECT_NE(screen.find("vc=AnswerLessOperationViewController"), std::string::npos) << screen;
  EXPECT_NE(screen.find("AnswerLessOprTableViewCell"), std::string::npos) << screen;
  EXPECT_NE(screen.find("I go to school by bike every day."), std::string::npos) << screen;
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
}

TEST_F(HostRoad, TheAskedQuestionOpensOnItsScreenThenOnItsRecommendationPage) {
  const RoadRun ran = run(demoRoad("ask-question.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_NE(ran.out.find("题目正在识别中"), std::string::npos) << "the new question's recognising hint";
  const std::string screen = lastScreen(ran);
  EXPECT_NE(screen.find("vc=OCRAnswerViewController"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Kelvito推荐"), std::string::npos) << screen;
  EXPECT_EQ(server->requestsTo("/mobile/ocrlx.json").size(), 2u);
  // The page recommended by what was asked.
  EXPECT_EQ(server->requestsTo("/demo/question/recommended.html").size(), 1u);
}

// The figure of the About screen's traffic readout line `line` ("总流量："
// and so on) as the run first showed it, without its "MB"; empty when the
// readout never showed.
std::string readoutFigure(const std::string& out, const std::string& line) {
  const std::string from = "text=\"" + line;
  const auto at = out.find(from);
  if (at == std::string::npos) return "";
  const auto start = at + from.size();
  const auto end = out.find("MB\"", start);
  return end == std::string::npos ? "" : out.substr(start, end - start);
}

TEST_F(HostRoad, TheSettingsScriptWalksTheSettingsScreensAndLogsOut) {
  const RoadRun ran = run(demoRoad("settings.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_NE(ran.out.find("text=\"文澜中学/八年级\""), std::string::npos) << "the school row from the extra info";
  EXPECT_NE(ran.out.find("text=\"省流量模式\""), std::string::npos);
  EXPECT_NE(ran.out.find("每天回答问题得到的Pibbet上限为1100Pibbet。"), std::string::npos) << "an answer opened";
  EXPECT_NE(ran.out.find("text=\"反馈成功，感谢您的宝贵意见！\""), std::string::npos);
  // The meter counted from the launch on: the readout and the totals the
  // ending saved show what the road's requests moved.
  for (const char* line : {"总流量：", "上传流量：", "下载流量："}) {
    SCOPED_TRACE(line);
    const std::string figure = readoutFigure(ran.out, line);
    EXPECT_FALSE(figure.empty()) << "the traffic readout";
    EXPECT_NE(figure, "0.000") << "nothing counted";
  }
  auto totals = PropertyList::readFile(KXFileManager::documentsDirectoryPath() + "/" + kKXDataMeterFileName);
  ASSERT_TRUE(totals.ok()) << totals.error().description;
  const auto total = [&](const char* key) { return totals->value(key, std::int64_t{0}); };
  EXPECT_GT(total(kKXDataMeterFileKeyTotalUpload), 0);
  EXPECT_GT(total(kKXDataMeterFileKeyTotalDownload), 0);
  EXPECT_EQ(total(kKXDataMeterFileKeyTotalBytes),
            total(kKXDataMeterFileKeyTotalUpload) + total(kKXDataMeterFileKeyTotalDownload));
  const auto feedback = server->requestsTo("/mobile/feedback.json");
  ASSERT_EQ(feedback.size(), 1u);
  EXPECT_EQ(feedback[0].formField("msg"), "拍照搜题的结果很准，希望多一些物理题。");
  EXPECT_NE(lastScreen(ran).find("vc=LoginViewController"), std::string::npos) << lastScreen(ran);
  EXPECT_TRUE(unknownRequests().empty()) << unknownRequests().front();
}

// The user's own lists, each opened by its script on the command road: the
// script ends on its screen, filled by the demo's list, having asked only
// what the demo answers.
class OwnListRoad : public HostRoad {
 protected:
  void expectScript(const char* name, const char* screenName, std::initializer_list<const char*> shown) {
    const RoadRun ran = run(demoRoad(name));
    ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
    const std::string screen = lastScreen(ran);
    EXPECT_NE(screen.find(std::string("vc=") + screenName), std::string::npos) << screen;
    for (const char* text : shown) EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
  }
};

TEST_F(OwnListRoad, MyQuestions) {
  expectScript("my-questions.script", "UserQuestionsViewController", {"已知二次函数 y = x² − 4x + 3，求它的顶点坐标和对称轴。", "待采纳"});
}

TEST_F(OwnListRoad, MyAnswers) {
  expectScript("my-answers.script", "UserAnswersViewController", {"一个数的3倍加上5等于20，这个数是多少？", "光合作用需要哪些条件？"});
}

TEST_F(OwnListRoad, MyCollections) {
  expectScript("my-collections.script", "UserCollectionsViewController", {"下列各数中，最小的数是"});
}

TEST_F(OwnListRoad, MyCommunityPosts) {
  expectScript("my-community.script", "UserCommunityViewController", {"text=\"我\"", "英语角", "2天前"});
}

TEST_F(OwnListRoad, UncollectingAQuestionByALongPress) {
  expectScript("collections-uncollect.script", "AnswerViewController", {"浮力的大小和什么有关？"});
  const auto uncollects = server->requestsTo("/mobile/delMarkWenTi.json");
  ASSERT_EQ(uncollects.size(), 1u);
  EXPECT_EQ(valueOf(uncollects[0], "wenTiId"), "7201");
}

TEST_F(OwnListRoad, AnOwnThreadsMenuThenTheRepliesAndOneOfTheirThreads) {
  expectScript("community-own-menu.script", "CommunityDetailViewController", {"老师讲解：勾股定理的逆定理"});
  EXPECT_TRUE(server->requestsTo("/mobile/deleteTopic.json").empty()) << "the menu was cancelled";
  EXPECT_EQ(server->requestsTo("/mobile/myCommentedTopics.json").size(), 1u);
}

// The newcomer tasks page by its name on the command road: the site's live
// page, though the demo's page table serves the tasks page from the cache.
TEST_F(HostRoad, TheNewcomerTasksPageOpensByItsNameOnTheSitesLivePage) {
  const RoadRun ran = run(demoRoad("newbie-tasks.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const std::string screen = lastScreen(ran);
  EXPECT_NE(screen.find("vc=DailyTasksViewController"), std::string::npos) << screen;
  EXPECT_NE(screen.find("text=\"新手任务\""), std::string::npos) << screen;
  const auto pages = server->requestsTo("/mobile/xinshou");
  ASSERT_EQ(pages.size(), 1u) << screen;
  EXPECT_EQ(pages[0].queryParam("platform"), "ios");
  EXPECT_TRUE(pages[0].header("KX-UA"));
  EXPECT_TRUE(server->requestsTo("/mbweb/task/index.html").empty());
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
}

// The daily article opened from the daily home as the cached web page: the
// page's share data shows Share, its second part holds one back tap (the
// screen stays), and a comment is posted on the article.
TEST_F(HostRoad, TheCachedDailyArticleHoldsOneBackTapAndTakesAComment) {
  const RoadRun ran = run(demoRoad("daily-web-article.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_EQ(server->requestsTo("/mbweb/daily/article.json").size(), 1u) << ran.out;
  const auto posted = server->requestsTo("/mobile/addDpPingLun.json");
  ASSERT_EQ(posted.size(), 1u) << ran.out;
  const std::string screen = lastScreen(ran);
  EXPECT_NE(screen.find("vc=WebDailyDetailViewController"), std::string::npos) << screen;
  EXPECT_NE(screen.find("text=\"分享\""), std::string::npos) << screen;
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
}

// An operating-activity push shows the tips window at the next activation;
// its button opens the activity page on the main navigation.
TEST_F(HostRoad, AnActivityPushShowsTheTipsWhoseButtonOpensTheActivityPage) {
  const RoadRun ran = run(demoRoad("activity-tips.script"));
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_EQ(server->requestsTo("/mobile/i/operating/config/operatingActivityTips.json").size(), 1u) << ran.out;
  const std::string screen = lastScreen(ran);
  EXPECT_NE(screen.find("vc=ActivityViewController"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("OperatingActivityTipsView"), std::string::npos) << screen;
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
}

// The Weibo tab: bound through the Sina client's sign-in and the server,
// then the 45 friends over the demo's three pages, scrolled in.
TEST_F(HostRoad, TheWeiboTabBindsAndListsTheFriendsPageByPage) {
  // The demo site plays the open interface, as the host sets it up.
  WBHttpRequest::setOpenAPIBaseURL(server->baseUrl());
  const RoadRun ran = run(demoRoad("weibo-friends.script"));
  WBHttpRequest::setOpenAPIBaseURL(std::nullopt);
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_EQ(server->requestsTo("/mobile/binding.json").size(), 1u) << ran.out;
  std::vector<std::string> pages;
  for (const auto& request : server->requestsTo("/2/friendships/friends/bilateral.json")) {
    pages.push_back(valueOf(request, "page"));
  }
  // Pages 4 and 5 come empty: the paging rule counts ten friends a page.
  EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3", "4", "5"})) << ran.out;
  EXPECT_NE(ran.out.find("Kelvo昵称：小红"), std::string::npos) << ran.out;
  const std::string screen = lastScreen(ran);
  EXPECT_NE(screen.find("作文达人"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Kelvo昵称：数学课代表"), std::string::npos) << screen;
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
}

// A step that never finds what it acts on says what it waited for, how
// long, and what the screen showed instead.
TEST_F(HostRoad, ATapOnTheDisabledOrMissingFailsWithItsLineWhatItWaitedForAndTheScreen) {
  std::shared_ptr<UIButton> disabled;
  setStepWaitSeconds(0.5);
  const RoadRun ran = run("dump\ntap 不可按\n", false, [&](const std::string& step) {
    if (step != "step-1") return;
    disabled = UIButton::create(CGRectMake(20, 200, 120, 40));
    disabled->setTitle(std::string("不可按"), UIControlStateNormal);
    disabled->setEnabled(false);
    UIScreenProbe::visibleViewController()->view()->addSubview(disabled);
  });
  setStepWaitSeconds(kDefaultStepWaitSeconds);
  EXPECT_EQ(ran.code, 1);
  EXPECT_NE(ran.err.find("line 2: \"不可按\" is disabled (waited 0.5 s for tap 不可按); the screen is "),
            std::string::npos)
      << ran.err;
  EXPECT_NE(ran.err.find("text=\"不可按\""), std::string::npos) << "the screen as it showed\n" << ran.err;
}

TEST_F(HostRoad, ATapOnWhatNeverShowsFailsAfterTheStepWait) {
  setStepWaitSeconds(0.5);
  const RoadRun ran = run("tap 没有这个按钮\n");
  setStepWaitSeconds(kDefaultStepWaitSeconds);
  EXPECT_EQ(ran.code, 1);
  EXPECT_NE(ran.err.find("line 1: nothing shows \"没有这个按钮\" (waited 0.5 s for tap 没有这个按钮)"), std::string::npos)
      << ran.err;
}

// On a slow phone the screen a step acts on comes late: each step waits
// for its target to show (a button a second after the screen), to be
// uncovered (a view in front of it goes a second later), to be enabled,
// and for a text input that is not there yet.
TEST_F(HostRoad, AStepWaitsForWhatItActsOnToShowUncoveredAndEnabled) {
  int lateTaps = 0, enabledTaps = 0;
  std::shared_ptr<UIButton> late, enabledLater;
  std::shared_ptr<UIView> cover;
  std::shared_ptr<UITextField> field;
  const RoadRun ran = run("dump\ntap 稍后出现\ntap 稍后可按\ntype 你好\n", false, [&](const std::string& step) {
    if (step != "step-1") return;
    std::weak_ptr<UIView> screen = UIScreenProbe::visibleViewController()->view();
    late = UIButton::create(CGRectMake(20, 200, 120, 40));
    late->setTitle(std::string("稍后出现"), UIControlStateNormal);
    late->addTarget(&lateTaps, [&](UIControl&, UIEvent*) {
      ++lateTaps;
      RunLoop::main().postAfter(1, [&] { enabledLater->setEnabled(true); });
    }, UIControlEventTouchUpInside);
    enabledLater = UIButton::create(CGRectMake(180, 200, 120, 40));
    enabledLater->setTitle(std::string("稍后可按"), UIControlStateNormal);
    enabledLater->setEnabled(false);
    enabledLater->addTarget(&enabledTaps, [&, screen](UIControl&, UIEvent*) {
      ++enabledTaps;
      RunLoop::main().postAfter(1, [&, screen] {
        field = UITextField::create(CGRectMake(20, 300, 280, 40));
        if (auto view = screen.lock()) view->addSubview(field);
      });
    }, UIControlEventTouchUpInside);
    cover = UIView::create(CGRectMake(0, 180, 320, 80));
    screen.lock()->addSubview(enabledLater);
    RunLoop::main().postAfter(1, [&, screen] {
      auto view = screen.lock();
      if (!view) return;
      view->addSubview(late);
      view->addSubview(cover);
      RunLoop::main().postAfter(1, [&] { cover->removeFromSuperview(); });
    });
  });
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(lateTaps, 1);
  EXPECT_EQ(enabledTaps, 1);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "你好");
}

// The screen pushed over the home page for the back tests, with the
// button at the left of its title bar when `backTaps` is given: it counts
// its taps and, like a screen that asks something before it leaves, stays.
std::shared_ptr<UIViewController> pushScreen(int* backTaps) {
  auto screen = std::make_shared<UIViewController>();
  screen->view()->setBackgroundColor(UIColor::whiteColor());
  if (backTaps) {
    auto back = UIButton::create(CGRectMake(0, 20, 60, 44));
    back->setTitle(std::string("返回"), UIControlStateNormal);
    back->addTarget(backTaps, [backTaps](UIControl&, UIEvent*) { ++*backTaps; }, UIControlEventTouchUpInside);
    screen->view()->addSubview(back);
  }
  QKControllerManager::sharedManager()->mainNavigationController()->pushViewController(screen, false);
  return screen;
}

// `back` is a person's: it taps the screen's own back control, whose
// action decides whether the screen goes (the photo-search result asks
// first), and never pops the screen behind its back.
TEST_F(HostRoad, BackTapsTheScreensOwnBackControlAndLeavesTheRestToIt) {
  int backTaps = 0;
  std::shared_ptr<UIViewController> pushed;
  const RoadRun ran = run("dump\nback\n", false, [&](const std::string& step) {
    if (step == "step-1") pushed = pushScreen(&backTaps);
  });
  ASSERT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(backTaps, 1);
  EXPECT_EQ(QKControllerManager::sharedManager()->mainNavigationController()->topViewController(), pushed);
}

// A screen without a back control is left by the swipe from the edge.
TEST_F(HostRoad, BackSwipesFromTheEdgeWhereTheScreenHasNoBackControl) {
  std::shared_ptr<UIViewController> pushed;
  const RoadRun ran = run("dump\nback\n", false, [&](const std::string& step) {
    if (step == "step-1") pushed = pushScreen(nullptr);
  });
  ASSERT_EQ(ran.code, 0) << ran.err;
  ASSERT_NE(pushed, nullptr);
  EXPECT_NE(QKControllerManager::sharedManager()->mainNavigationController()->topViewController(), pushed);
}

// A mono 16-bit PCM WAV of `seconds` of a tone, for the microphone.
Bytes toneWav(double seconds) {
  constexpr std::uint32_t kRate = 16000;
  const auto frames = static_cast<std::uint32_t>(seconds * kRate);
  Bytes wav;
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto tag = [&](const char* four) { wav.insert(wav.end(), four, four + 4); };
  tag("RIFF");
  put(36 + frames * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(kRate, 4);
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / kRate))), 2);
  }
  return wav;
}

// The length of the clip a script records for 3 s on a recording panel,
// with the host's picture of the screen taken after each step when
// `photographed` (kelvo --screenshots).
class RecordingRoad : public HostRoad {
 protected:
  double recordedSeconds(bool photographed) {
    const std::string voice = Sandbox::root() + "/voice.wav";
    EXPECT_TRUE(Files::writeAtomically(voice, toneWav(30)).ok());
    useVoice(voice);
    std::shared_ptr<RecordAudioViewController> panel;
    int shots = 0;
    const RoadRun ran = run("dump\ntap 录音\nwait 3\ntap 完成\n", false, [&](const std::string& step) {
      if (photographed && step.starts_with("step-")) {
        EXPECT_TRUE(writeScreenshot(Sandbox::root() + "/" + std::to_string(++shots) + ".png").ok());
      }
      if (step != "step-1") return;
      auto screen = std::make_shared<UIViewController>();
      panel = std::make_shared<RecordAudioViewController>();
      screen->addChildViewController(panel);
      panel->view()->setFrame(CGRectMake(0, 100, 320, 300));
      screen->view()->addSubview(panel->view());
      panel->didMoveToParentViewController(screen);
      panel->show();
      QKControllerManager::sharedManager()->mainNavigationController()->pushViewController(screen, false);
    });
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_TRUE(panel && panel->recorder());
    return panel && panel->recorder() ? panel->recorder()->duration() : -1;
  }
};

// While a recording runs its ring spins on and on; no step waits for it to
// stop. The clip lasts as long as the script recorded, not a step's
// longest settle for each tap.
TEST_F(RecordingRoad, ARecordingLastsAsLongAsTheScriptRecorded) { EXPECT_NEAR(recordedSeconds(false), 3, 0.5); }

// Nor does the time the host takes over its pictures of the screen count:
// the phone's time stands still meanwhile.
TEST_F(RecordingRoad, ARecordingLastsAsLongAsTheScriptRecordedWhateverTheScreenshotsTake) {
  EXPECT_NEAR(recordedSeconds(true), 3, 0.5);
}

// The frontmost web view on the screen; null when none.
std::shared_ptr<UIWebView> frontWebView() {
  auto views = UIScreenProbe::findViews<UIWebView>();
  return views.empty() ? nullptr : views.front();
}

TEST_F(HostRoad, ATapOnAPracticeChoiceIsThePagesOwnClick) {
  std::string marked;
  const RoadRun ran = run("tap 发现\ntap 每日一练\nwait 2\ntap-at 160 176\nwait 1\n", false, [&](const std::string& step) {
    if (step != "step-5") return;
    if (auto page = frontWebView()) {
      marked = page->stringByEvaluatingJavaScriptFromString(
          "var c = document.querySelector('.choice.right, .choice.wrong'); c ? c.textContent + ' ' + c.className : ''");
    }
  });
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_NE(marked, "") << "no choice was marked\n" << lastScreen(ran);
}

// A web page's text is tapped where the page shows it: the page's own
// click on the element showing the text.
TEST_F(HostRoad, ATapOnAWebPagesTextClicksTheElementShowingIt) {
  std::string marked;
  const RoadRun ran = run("tap 发现\ntap 每日一练\nwait 2\ntap 21\nwait 1\n", false, [&](const std::string& step) {
    if (step != "step-5") return;
    if (auto page = frontWebView()) {
      marked = page->stringByEvaluatingJavaScriptFromString(
          "var c = document.querySelector('.choice.right, .choice.wrong'); c ? c.textContent + ' ' + c.className : ''");
    }
  });
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_EQ(marked, "21 choice right") << lastScreen(ran);
}

// `tap` and `tap-label` take the view a person can see: not one laid out
// off the screen or hidden with the same title or label, even in front of
// it, and a title padded with spaces is found by its words.
TEST_F(HostRoad, ATapByTextOrLabelTakesTheVisibleViewHoweverItsTitleIsPadded) {
  struct Row {
    const char* name;
    const char* line;   // the script's line
    CGRect visible;     // where the view it should take lies
    const char* title;  // that view's title, as set
    const char* label;  // and its label, if any
    bool decoys;        // an off-screen and a hidden twin in front of it
  };
  const Row rows[] = {
      {"a label shared with an off-screen and a hidden button", "tap-label 试录音", CGRectMake(20, 200, 120, 40), "录",
       "试录音", true},
      {"a title shared with an off-screen and a hidden button", "tap 试提交", CGRectMake(180, 200, 120, 40), "试提交",
       nullptr, true},
      {"a title with a leading space", "tap 试悬赏", CGRectMake(20, 260, 120, 40), " 试悬赏", nullptr, false},
      {"a label with a trailing space", "tap-label 试发送", CGRectMake(180, 260, 120, 40), "发", "试发送 ", false},
  };
  std::vector<int> taps(std::size(rows), 0);
  std::vector<int> decoyTaps(std::size(rows), 0);
  std::string script = "dump\n";
  for (const auto& row : rows) script += std::string(row.line) + "\n";
  const auto button = [](CGRect frame, const Row& row, int& count) {
    auto made = UIButton::create(frame);
    made->setTitle(row.title, UIControlStateNormal);
    made->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    if (row.label) made->setAccessibilityLabel(std::string(row.label));
    made->addTarget(&count, [&count](UIControl&, UIEvent*) { ++count; }, UIControlEventTouchUpInside);
    return made;
  };
  std::vector<std::shared_ptr<UIButton>> made;
  const RoadRun ran = run(script, false, [&](const std::string& step) {
    if (step != "step-1") return;
    auto screen = UIScreenProbe::visibleViewController();
    ASSERT_TRUE(screen);
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
      const Row& row = rows[i];
      made.push_back(button(row.visible, row, taps[i]));
      screen->view()->addSubview(made.back());
      if (!row.decoys) continue;
      // Added after it: in front of it, where a search from the front
      // meets them first.
      made.push_back(button(CGRectOffset(row.visible, width + 40, 0), row, decoyTaps[i]));
      screen->view()->addSubview(made.back());
      made.push_back(button(row.visible, row, decoyTaps[i]));
      made.back()->setHidden(true);
      screen->view()->addSubview(made.back());
    }
  });
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(taps[i], 1);
    EXPECT_EQ(decoyTaps[i], 0);
  }
}

// An alert's window lies over the tab bar: a script's tap on a tab under
// it is the alert's, and fails naming what it meant to tap and the alert.
TEST_F(HostRoad, ATapOnAControlUnderAnAlertFailsAndOpensNothing) {
  std::shared_ptr<KXAlertView> alert;
  std::string shownAfterwards;
  // The tap fails; it need not wait long to.
  setStepWaitSeconds(0.5);
  const RoadRun ran = run("dump\ntap 发现\n", false, [&](const std::string& step) {
    if (step == "step-1") {
      alert = KXAlertView::initWithTitle("", "请先绑定手机", "知道了");
      alert->show();
      RunLoop::main().runFor(KXAlertView::kAnimationSeconds * 2);
    }
  });
  shownAfterwards = UIScreenProbe::dump(true);
  ASSERT_NE(alert, nullptr);
  alert->dismissWithButtonIndex(0);
  RunLoop::main().runFor(KXAlertView::kAnimationSeconds * 2);
  EXPECT_EQ(ran.code, 1);
  // The alert is named by what it shows.
  EXPECT_NE(ran.err.find("line 2: \"知道了\" is in front of \"发现\" and takes the tap"), std::string::npos) << ran.err;
  EXPECT_EQ(shownAfterwards.find("vc=FindingViewController"), std::string::npos) << shownAfterwards;
  setStepWaitSeconds(kDefaultStepWaitSeconds);
}

TEST_F(HostRoad, ATypedQuestionWithAPickedGradeAndSubjectIsPosted) {
  const RoadRun ran = run(
      "tap 搜索题目、知识点\n"
      "type 鸡兔同笼\n"
      "tap 搜索\n"
      // The results page's way to ask, in the bar that rises once it shows.
      "wait-for 找不到答案？直接提问吧\n"
      "tap-at 160 149\n"
      "type 鸡兔同笼，头共10个，脚共28只，鸡和兔各有几只？\n"
      "tap 选择年级和学科\n"
      "tap 初二\n"
      "tap 数学\n"
      "tap 发送\n"
      // The bank's like question shows first; asked all the same.
      "tap 没有我要的，继续提问\n"
      "wait 2\n");
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  const auto posts = server->requestsTo("/mobile/addWenTi.json");
  ASSERT_EQ(posts.size(), 1u) << lastScreen(ran);
  EXPECT_EQ(valueOf(posts.front(), "content"), "鸡兔同笼，头共10个，脚共28只，鸡和兔各有几只？");
  EXPECT_NE(valueOf(posts.front(), "grade"), "0");
  EXPECT_NE(valueOf(posts.front(), "course"), "0");
}

// What the screen showed after the step `stepLine` (as the host printed it:
// "> LINE: COMMAND ARGUMENT"), up to the next step.
std::string screenAfterStep(const std::string& out, const std::string& stepLine) {
  const auto at = out.find("> " + stepLine + "\n");
  if (at == std::string::npos) return {};
  const auto next = out.find("\n> ", at + 1);
  return out.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

// A toast a step shows is on the screen the step leaves, as a person sees
// it during its second, and gone once its time is past.
TEST_F(HostRoad, ACollectedQuestionsToastShowsAfterTheTapAndIsGoneTwoSecondsLater) {
  const RoadRun ran = run(
      "tap 问答\n"
      "wait-for 一个三角形的三个内角分别是40°、60°和多少度？\n"
      "tap 一个三角形的三个内角分别是40°、60°和多少度？\n"
      "wait-for-label 收藏菜单\n"
      "tap-label 收藏菜单\n"
      "tap 收藏题目\n"
      "wait 2\n");
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  ASSERT_EQ(server->requestsTo("/mobile/markWenTi.json").size(), 1u) << lastScreen(ran);
  const std::string collected = screenAfterStep(ran.out, "6: tap 收藏题目");
  EXPECT_NE(collected.find("text=\"题目收藏成功\""), std::string::npos) << collected;
  const std::string later = screenAfterStep(ran.out, "7: wait 2");
  ASSERT_FALSE(later.empty()) << ran.out;
  EXPECT_EQ(later.find("text=\"题目收藏成功\""), std::string::npos) << later;
  // The screen printed after the step names it as gone.
  EXPECT_NE(later.find("\ntoast shown and gone: 题目收藏成功\n"), std::string::npos) << later;
}

TEST_F(HostRoad, LoggedOutACollectTapOpensTheLoginScreen) {
  const RoadRun ran = run("tap 问答\nwait 1\nlong-press 初二数学\ntap 收藏题目\n", true);
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_NE(ran.out.find("logged in: nobody (no stored login)"), std::string::npos) << ran.out;
  EXPECT_NE(lastScreen(ran).find("vc=Login"), std::string::npos) << lastScreen(ran);
  EXPECT_TRUE(server->requestsTo("/mobile/markWenTi.json").empty());
}

TEST_F(HostRoad, LoggedOutTheInviteButtonLeadsThroughTheLoginFlowToALogin) {
  const RoadRun ran = run(
      "tap 发现\nwait 1\ntap 邀请好友\nwait 1\n"
      "tap 忘记密码\nwait 1\ndump\ntap 返回\nwait 1\n"
      "tap Tallet号/手机号\ntype 90012345678\ntap 密码\ntype demo\ntap 登录\nwait 2\n",
      true);
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_NE(ran.out.find("vc=FindPasswordViewController"), std::string::npos) << ran.out;
  const auto logins = server->requestsTo("/mobile/login.json");
  ASSERT_EQ(logins.size(), 1u) << ran.out;
  EXPECT_EQ(valueOf(logins[0], "account"), kDemoAccount);
  // The MD5 hex of "demo".
  EXPECT_EQ(valueOf(logins[0], "pwd"), "fe01ce2a7fbac8fafaed7c982a04e229");
  EXPECT_EQ(lastScreen(ran).find("vc=Login"), std::string::npos) << lastScreen(ran);
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
}

TEST_F(HostRoad, LoggedOutTheRegisterButtonRegistersByPhoneAndLogsTheNewAccountIn) {
  const RoadRun ran = run(
      "tap 发现\nwait 1\ntap 邀请好友\nwait 1\ntap 注册账号\nwait 1\n"
      "tap 手机号\ntype 13800000000\ntap 获取验证码\nwait 2\ntype 7k2x\ntap 确定\nwait 2\n"
      "tap 短信验证码\ntype 123456\ntap 密码（6-16位字母和数字）\ntype abc123\n"
      "tap 昵称（2-7个汉字或4-14个字母）\ntype 小明同学\n"
      // The keyboard covers 注册: a tap on the form's tip folds it.
      "tap 电信手机号暂时收不到验证码，可先注册Tallet号\ntap 注册\nwait 3\n",
      true);
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_NE(ran.out.find("vc=PhoneRegisterViewController"), std::string::npos) << ran.out;
  const auto registrations = server->requestsTo("/mobile/phoneNumberReg.json");
  ASSERT_EQ(registrations.size(), 1u) << ran.out;
  EXPECT_EQ(valueOf(registrations[0], "nickName"), "小明同学");
  const auto logins = server->requestsTo("/mobile/login.json");
  ASSERT_EQ(logins.size(), 1u) << ran.out;
  EXPECT_EQ(valueOf(logins[0], "account"), "90012345679");
  const std::string screen = lastScreen(ran);
  EXPECT_EQ(screen.find("vc=Login"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Register"), std::string::npos) << screen;
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
}

// Every tab and every road the README tells of, against the demo replies:
// nothing the demo does not know is asked for, and nothing leaves the
// machine.
TEST_F(HostRoad, EveryRoadAsksOnlyForWhatTheDemoAnswersAndStaysOnTheMachine) {
  const RoadRun ran = run(
      "tap 问答\nwait-for 一个三角形的三个内角分别是40°、60°和多少度？\npull\nscroll down\n"
      "tap 知识\nwait-for 分数的加减法\n"
      "tap 发现\nwait-for 排行榜\n"
      "tap-at 160 535\nwait-for 搜索题目、知识点\n"
      "tap 搜索题目、知识点\ntype 三角形\ntap 搜索\nwait-for 找不到答案？直接提问吧\nback\n"
      "url TodayWidget://JumpSearch\nback\n");
  EXPECT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_TRUE(unknownRequests().empty()) << "the demo has no reply for:\n" << lines(unknownRequests());
  EXPECT_TRUE(refusedHosts().empty()) << "asked for hosts off the machine:\n" << lines(refusedHosts());
  EXPECT_TRUE(resolvedNamesNow().empty()) << "asked to resolve:\n" << lines(resolvedNamesNow());
}

// A page that names hosts off the machine, in links and in a hint to look
// their names up early: the engine, whose requests all go through the
// proxy, looks none of them up.
TEST_F(HostRoad, APageNamingOtherHostsMakesTheEngineLookNoNameUp) {
  server->route("GET", "/demo/elsewhere.html",
                testing::Reply::text("<html><head><link rel=\"dns-prefetch\" href=\"//hint.elsewhere.example\">"
                                     "</head><body>"
                                     "<a href=\"http://one.elsewhere.example/\">一</a>"
                                     "<a href=\"https://two.elsewhere.example/page\">二</a>"
                                     "<a href=\"//three.elsewhere.example/\">三</a></body></html>",
                                     "text/html; charset=utf-8"));
  const RoadRun ran = run(
      "command KXCommand://Switch?className=WapBrowserViewController&type=0&args={\"key_web_url\":"
      "\"SITE/demo/elsewhere.html\"}\n"
      "wait 1\n");
  ASSERT_EQ(ran.code, 0) << ran.err << ran.out;
  EXPECT_EQ(server->requestsTo("/demo/elsewhere.html").size(), 1u) << lastScreen(ran);
  EXPECT_TRUE(resolvedNamesNow().empty()) << "asked to resolve:\n" << lines(resolvedNamesNow());
}

}  // namespace
}  // namespace kelvo::host
