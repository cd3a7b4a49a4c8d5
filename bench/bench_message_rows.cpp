// What the message box's tables pay per row: the reply cell's and the
// system notice cell's class heights for 200 messages (texts of one to four
// lines, every third with a picture, every fourth with a voice) against the
// bare KXRemixView measure of the same texts in the same frames (target:
// within 1.3).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TemporarySandboxMain.h"
#include "capture/model/AudioSource.h"
#include "kit/text/KXRemixView.h"
#include "messages/cells/ReplyNormalCell.h"
#include "messages/cells/SystemMsgCell.h"
#include "messages/model/ModuleMessage.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"

namespace kelvo {
namespace {

constexpr int kRows = 200;

std::string textOf(int i) {
  std::string text = "第" + std::to_string(i) + "题：由勾股定理，第三边长为5。";
  for (int line = 0; line < i % 4; ++line) text += "因为两条直角边分别是3和4，平方和是25，所以斜边是5。";
  return text;
}

std::vector<std::shared_ptr<ReplyMessage>> replies() {
  std::vector<std::shared_ptr<ReplyMessage>> list;
  for (int i = 0; i < kRows; ++i) {
    auto message = std::make_shared<ReplyMessage>();
    message->answer->content = UserTalking::talkingWithText(
        textOf(i), i % 3 == 0 ? std::optional<std::string>("http://img.example/a" + std::to_string(i) + ".jpg")
                              : std::nullopt);
    if (i % 4 == 0) {
      message->answer->content->audio = std::make_shared<AudioSource>();
      message->answer->content->audio->setNetURL("http://voice.example/a.mp3");
    }
    list.push_back(message);
  }
  return list;
}

std::vector<std::shared_ptr<KxSystemMessage>> notices() {
  std::vector<std::shared_ptr<KxSystemMessage>> list;
  for (int i = 0; i < kRows; ++i) {
    auto message = std::make_shared<KxSystemMessage>();
    message->text = textOf(i);
    if (i % 3 == 0) message->photoURL = "http://img.example/n.jpg";
    if (i % 4 == 0) message->audioURL = "http://voice.example/n.mp3";
    message->messageSort = i % 5;
    list.push_back(message);
  }
  return list;
}

// A new text view at `frame` measuring `text`, as a cell's text view does.
CGFloat bareMeasure(const std::optional<std::string>& text, CGRect frame, int maxLines) {
  auto view = KXRemixView::create(frame);
  view->setFont(UIFont::systemFontOfSize(12));
  view->setMaxLineNumber(maxLines);
  view->setIsAutoResize(true);
  view->setText(text);
  return view->calTextHeight();
}

void BM_ReplyRowHeights(benchmark::State& state) {
  const auto list = replies();
  for (auto _ : state) {
    for (const auto& message : list) benchmark::DoNotOptimize(ReplyNormalCell::getCellHeight(message->answer->content));
  }
}
BENCHMARK(BM_ReplyRowHeights);

void BM_ReplyTextHeights(benchmark::State& state) {
  const auto list = replies();
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  for (auto _ : state) {
    for (const auto& message : list) {
      const auto& talking = *message->answer->content;
      const CGRect frame = talking.photoURL ? CGRectMake(90, 56, w - 110, 14) : CGRectMake(10, 56, w - 30, 14);
      benchmark::DoNotOptimize(bareMeasure(talking.text, frame, 3));
    }
  }
}
BENCHMARK(BM_ReplyTextHeights);

void BM_SystemRowHeights(benchmark::State& state) {
  const auto list = notices();
  for (auto _ : state) {
    for (const auto& message : list) benchmark::DoNotOptimize(SystemMsgCell::getHeightWithData(*message));
  }
}
BENCHMARK(BM_SystemRowHeights);

void BM_SystemTextHeights(benchmark::State& state) {
  const auto list = notices();
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  for (auto _ : state) {
    for (const auto& message : list) benchmark::DoNotOptimize(bareMeasure(message->text, CGRectMake(9, 36, w - 30, 12), 0));
  }
}
BENCHMARK(BM_SystemTextHeights);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
