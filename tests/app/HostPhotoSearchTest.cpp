// The host's photo search from the home page's camera to the answers, run
// by the demo's own script against the demo replies: what the server sees,
// what the screen shows, the first answer's page and the picture of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "HostDemo.h"
#include "HostScreenshot.h"
#include "HostScript.h"
#include "HostStartup.h"
#include "ServedHosts.h"
#include "photosearch/result/OCRAnswerDetailContentView.h"
#include "photosearch/result/OCRResultPreviewListView.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/main/QKControllerManager.h"
#include "support/FixtureServer.h"
#include "support/PixelTesting.h"
#include "support/TestSandbox.h"

namespace kelvo::host {
namespace {

// The paths the server was asked for, in arrival order.
struct Road {
  std::vector<std::string> paths;

  std::ptrdiff_t first(const std::string& path) const {
    const auto found = std::find(paths.begin(), paths.end(), path);
    return found == paths.end() ? -1 : found - paths.begin();
  }
  std::string joined() const {
    std::string text;
    for (const auto& path : paths) text += path + "\n";
    return text;
  }
  std::size_t countBetween(const std::string& path, std::ptrdiff_t after, std::ptrdiff_t before) const {
    std::size_t count = 0;
    for (std::ptrdiff_t i = after + 1; i < before && i < static_cast<std::ptrdiff_t>(paths.size()); ++i) {
      if (paths[static_cast<std::size_t>(i)] == path) ++count;
    }
    return count;
  }
};

// The longest the result screen takes to leave.
constexpr double kLongestWaitSeconds = 30;

// The first card of the answer list on the screen.
std::shared_ptr<OCRAnswerDetailContentView> firstCard() {
  const auto lists = UIScreenProbe::findViews<OCRResultPreviewListView>();
  if (lists.empty() || lists.front()->detailViews().empty()) return nullptr;
  return lists.front()->detailViews().front();
}


TEST(HostPhotoSearch, TheDemoScriptGoesFromTheCameraToTheAnswers) {
  auto started = startDemoServer(0, KELVO_DEMO_MANIFEST);
  ASSERT_TRUE(started.ok()) << started.error().description;
  testing::FixtureServer& server = **started;
  std::optional<ServedHosts> hosts(server.baseUrl());
  storeLoginRecordIfNone({kDemoAccount, kDemoPassword});
  usePhoto(testing::fixturePath("quality/page-plus7.png"));

  auto text = Files::readText(std::string(KELVO_DEMO_FOLDER) + "/photo-search.script");
  ASSERT_TRUE(text.ok());
  auto steps = parseScript(*text);
  ASSERT_TRUE(steps.ok()) << steps.error().description;
  // The road ends by going back from the answers and rating them; this
  // test stays on the answers.
  const auto leaving = std::find_if(steps->begin(), steps->end(), [](const auto& step) { return step.command == "back"; });
  steps->erase(leaving, steps->end());
  ASSERT_FALSE(steps->empty());
  const std::string lastStep = "step-" + std::to_string(steps->back().line);
  // Then a finger swipes the answers to the next one.
  const int swipeLine = steps->back().line + 1;
  steps->push_back({swipeLine, "swipe", "left"});

  std::string firstPage, firstPageHeight, firstQuestionLines;
  CGRect cardOnScreen = CGRectZero, adoptOnScreen = CGRectZero;
  const std::string shot = Sandbox::root() + "/answers.png";
  std::ostringstream out, err;
  const int code = runApplication(out, err, *steps, [&](const std::string& step) {
    if (step != lastStep) return;
    auto card = firstCard();
    ASSERT_NE(card, nullptr) << UIScreenProbe::dump(true);
    const std::string question = "document.getElementById('card').textContent";
    RunLoop::main().runUntil(
        [&] { return card->stringByEvaluatingJavaScriptFromString(question).find("求斜边AB的长") != std::string::npos; },
        30);
    firstPage = card->stringByEvaluatingJavaScriptFromString(question);
    firstQuestionLines = card->stringByEvaluatingJavaScriptFromString(
        "String(document.querySelectorAll('#card .text')[0].querySelectorAll('br').length + 1)");
    firstPageHeight = card->stringByEvaluatingJavaScriptFromString("String(document.body.scrollHeight)");
    cardOnScreen = card->convertRectToView(card->bounds(), nullptr);
    if (auto adopt = UIScreenProbe::findViewWithText("采纳答案")) {
      adoptOnScreen = adopt->convertRectToView(adopt->bounds(), nullptr);
    }
    ASSERT_TRUE(writeScreenshot(shot).ok());
  });
  hosts.reset();
  // The result screen leaves while the process-wide services it tells on
  // leaving are still there.
  if (auto navigation = QKControllerManager::sharedManager()->mainNavigationController()) {
    navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().runUntil(settled, kLongestWaitSeconds);
  }
  ASSERT_EQ(code, 0) << err.str() << out.str();

  // The server saw the upload with the photo's blur values, the record, the
  // polls while the record waited, and then the answers of that record.
  Road road;
  for (const auto& request : server.requests()) road.paths.push_back(request.path);
  const auto upload = road.first("/pic_upload.json");
  const auto record = road.first("/mobile/addprecord.json");
  const auto answers = road.first("/mobile/psearch.json");
  ASSERT_GE(upload, 0) << road.joined();
  EXPECT_LT(upload, record) << road.joined();
  EXPECT_LT(record, answers);
  EXPECT_GE(road.countBetween("/mobile/pmsgs.json", record, answers), 2u) << "a poll without the message, then one with it";
  const auto uploads = server.requestsTo("/pic_upload.json");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_TRUE(uploads[0].part("file"));
  EXPECT_TRUE(uploads[0].part("blurScore"));
  EXPECT_TRUE(uploads[0].part("blurImageType"));
  const auto records = server.requestsTo("/mobile/addprecord.json");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].formField("imgUrl").value_or("").rfind(server.baseUrl() + "/demo/uploads/", 0), 0u)
      << "the uploaded picture's address";
  const auto results = server.requestsTo("/mobile/psearch.json");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].queryParam("recordId"), "P2081712001");

  // The last dump: the answers cell, at its first answer, with the adopt
  // button.
  const std::string swipe = "> " + std::to_string(swipeLine) + ": swipe left";
  const auto swiped = out.str().find(swipe);
  ASSERT_NE(swiped, std::string::npos) << out.str();
  const auto dumped = out.str().rfind("dump", swiped);
  const std::string screen = out.str().substr(dumped, swiped - dumped);
  // The swipe shows the second answer.
  const std::string afterSwipe = out.str().substr(swiped);
  EXPECT_NE(afterSwipe.find("OCRAnswersCell"), std::string::npos) << afterSwipe;
  EXPECT_NE(afterSwipe.find("text=\"2\""), std::string::npos) << afterSwipe;
  EXPECT_NE(screen.find("OCRAnswersCell"), std::string::npos) << screen;
  EXPECT_NE(screen.find("text=\"1\""), std::string::npos) << screen;
  EXPECT_NE(screen.find("采纳答案"), std::string::npos) << screen;
  EXPECT_FALSE(CGRectIsEmpty(adoptOnScreen));
  EXPECT_TRUE(CGRectContainsRect(UIScreen::mainScreen()->bounds(), adoptOnScreen)) << "the adopt button shows";

  // The first card shows the first answer, a bank question whose markup
  // makes a line break and a picture the demo server served, never text.
  EXPECT_NE(firstPage.find("如图，在Rt△ABC中，∠C=90°，AC=3，BC=4，求斜边AB的长。"), std::string::npos) << firstPage;
  EXPECT_NE(firstPage.find("AB=5"), std::string::npos) << firstPage;
  EXPECT_EQ(firstPage.find('<'), std::string::npos) << firstPage;
  EXPECT_EQ(firstQuestionLines, "2") << "the text, then below it the picture";
  EXPECT_FALSE(server.requestsTo("/demo/ocr/triangle.png").empty());

  // The picture of the screen holds the card's text: dark pixels on white.
  auto data = Files::read(shot);
  ASSERT_TRUE(data.ok());
  auto picture = UIImage::imageWithData(*data);
  ASSERT_NE(picture, nullptr);
  const auto& pixels = picture->CGImage();
  const double scale = UIScreen::mainScreen()->scale();
  ASSERT_GT(cardOnScreen.size.height, 40) << firstPageHeight;
  const auto x0 = static_cast<std::size_t>(cardOnScreen.origin.x * scale);
  const auto y0 = static_cast<std::size_t>(cardOnScreen.origin.y * scale);
  const auto x1 = static_cast<std::size_t>(CGRectGetMaxX(cardOnScreen) * scale);
  const auto y1 = static_cast<std::size_t>((cardOnScreen.origin.y + 120) * scale);
  const auto isWhite = [](const CGPixel& p) { return p.r > 240 && p.g > 240 && p.b > 240; };
  const std::size_t area = (x1 - x0) * (y1 - y0);
  EXPECT_GT(testing::countPixels(pixels, x0, y0, x1, y1, testing::isDark), 200u);
  EXPECT_GT(testing::countPixels(pixels, x0, y0, x1, y1, isWhite), area / 2);
}

}  // namespace
}  // namespace kelvo::host
