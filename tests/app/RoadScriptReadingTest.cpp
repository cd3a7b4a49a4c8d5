// What a road script's comment lines say its road must do, and what no
// road's screen may show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoadScript.h"

namespace kelvo::testing {
namespace {

TEST(RoadExpectations, AreReadFromTheCommentLinesAndTheStepsAreLeftAlone) {
  auto road = readRoadExpectations(
      "# A road.\n"
      "#expect request POST /mobile/addWenTi.json\n"
      "#expect upload POST /pic_upload.json tests/fixtures/album/sunset.png\n"
      "tap 发送\n"
      "  #expect shows 我的提问  \n"
      "#expect hides 网络又调皮了，请检查网络设置\n"
      "#expect prints handed to the SMS composer: text\n"
      "#expect pasteboard 三个内角的和是180°\n"
      "#args --photo tests/fixtures/quality/page-plus7.png\n"
      "#args --logged-out\n"
      "#before launch-advert-fetch.script\n"
      "#known-gap the demo has no praise reply yet\n"
      "#expected is another comment\n");
  ASSERT_TRUE(road.ok()) << road.error().description;
  ASSERT_EQ(road->requests.size(), 1u);
  EXPECT_EQ(road->requests[0].method, "POST");
  EXPECT_EQ(road->requests[0].path, "/mobile/addWenTi.json");
  ASSERT_EQ(road->uploads.size(), 1u);
  EXPECT_EQ(road->uploads[0].request.method, "POST");
  EXPECT_EQ(road->uploads[0].request.path, "/pic_upload.json");
  EXPECT_EQ(road->uploads[0].picture, "tests/fixtures/album/sunset.png");
  EXPECT_EQ(road->shows, std::vector<std::string>{"我的提问"});
  EXPECT_EQ(road->hides, std::vector<std::string>{"网络又调皮了，请检查网络设置"});
  EXPECT_EQ(road->prints, std::vector<std::string>{"handed to the SMS composer: text"});
  EXPECT_EQ(road->pasteboard, "三个内角的和是180°");
  EXPECT_EQ(road->args,
            (std::vector<std::string>{"--photo", "tests/fixtures/quality/page-plus7.png", "--logged-out"}));
  EXPECT_EQ(road->before, std::vector<std::string>{"launch-advert-fetch.script"});
  EXPECT_EQ(road->knownGap, "the demo has no praise reply yet");
}

TEST(RoadExpectations, ALineThatExpectsNothingIsAnErrorNamingIt) {
  struct Case {
    const char* line;
    const char* error;
  };
  for (const Case& c : {Case{"#expect request /mobile/x.json", "line 2: #expect request needs a method and a path"},
                        Case{"#expect request GET mobile/x.json", "line 2: #expect request needs a method and a path"},
                        Case{"#expect shows", "line 2: #expect shows needs a text"},
                        Case{"#expect hides   ", "line 2: #expect hides needs a text"},
                        Case{"#expect prints", "line 2: #expect prints needs a text"},
                        Case{"#expect upload POST /pic_upload.json", "line 2: #expect upload needs a method, a path and a picture"},
                        Case{"#expect upload POST pic_upload.json a.png", "line 2: #expect upload needs a method, a path and a picture"},
                        Case{"#expect pasteboard ", "line 2: #expect pasteboard needs a text"},
                        Case{"#expect show 我的提问", "line 2: #expect takes request, upload, shows, hides, prints or pasteboard"},
                        Case{"#before", "line 2: #before needs a script's name"}}) {
    auto road = readRoadExpectations(std::string("tap 问答\n") + c.line + "\n");
    ASSERT_FALSE(road.ok()) << c.line;
    EXPECT_EQ(road.error().description.rfind(c.error, 0), 0u) << road.error().description;
  }
}

TEST(RoadExpectations, NoRoadShowsANetworkErrorOrARawReply) {
  struct Case {
    const char* shown;
    bool broken;
  };
  for (const Case& c : {Case{"UILabel frame=(0,200,320,20) text=\"网络又调皮了，请检查网络设置\"", true},
                        Case{"UILabel frame=(0,200,320,20) text=\"网络调皮，搜索失败了\"", true},
                        Case{"UIButton frame=(0,200,320,44) text=\"加载失败，点击重新加载\"", true},
                        Case{"{\"result\":{\"resultCode\":{\"code\":0,\"detail\":\"ok\"},\"value\":{}}}", true},
                        Case{"{\"error\":\"no route\",\"method\":\"GET\",\"path\":\"/mobile/x.json\"}", true},
                        Case{"UILabel frame=(0,200,320,20) text=\"题目收藏成功\"", false},
                        Case{"UILabel frame=(0,200,320,20) text=\"网络\"", false}}) {
    EXPECT_EQ(!brokenRoadTexts(std::string("UIWindow frame=(0,0,320,568)\n") + c.shown + "\n").empty(), c.broken)
        << c.shown;
  }
  EXPECT_EQ(brokenRoadTexts("a\n  UILabel text=\"网络调皮了，请检查网络设置~\"\nb\n"),
            std::vector<std::string>{"UILabel text=\"网络调皮了，请检查网络设置~\""})
      << "the line that shows it, to name where";
}

// A road that ends on an alert or a toast telling of a failure has failed,
// however the rest of its screen looks; the same words elsewhere on the
// screen (a list row, a tip) are not a notice.
TEST(RoadExpectations, AFailureToldByAnAlertOrAToastIsFound) {
  struct Case {
    const char* name;
    const char* dump;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"a refusal in an alert",
       "UIWindow frame=(0,0,320,568)\n"
       "  KXAlertView frame=(30,200,260,120)\n"
       "    UILabel frame=(10,10,240,20) text=\"注册失败\"\n"
       "    UIButton frame=(10,80,240,30) text=\"好的\"\n",
       {"UILabel frame=(10,10,240,20) text=\"注册失败\""}},
      {"an error in a toast",
       "UIWindow frame=(0,0,320,568)\n"
       "  KXToastBaseView frame=(60,400,200,40)\n"
       "    UILabel frame=(10,10,180,20) text=\"验证码错误\"\n",
       {"UILabel frame=(10,10,180,20) text=\"验证码错误\""}},
      {"the words in a row, outside any notice",
       "UIWindow frame=(0,0,320,568)\n"
       "  KXAlertView frame=(30,200,260,120)\n"
       "    UILabel frame=(10,10,240,20) text=\"你满意吗?\"\n"
       "  UITableViewCell frame=(0,300,320,44)\n"
       "    UILabel frame=(10,10,300,20) text=\"发送失败，点击重新发送\"\n",
       {}},
      {"a satisfied alert", "KXAlertView frame=(30,200,260,120)\n  UIButton frame=(0,0,1,1) text=\"满意\"\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureNotices(c.dump), c.found);
  }
}

}  // namespace
}  // namespace kelvo::testing
