// What the message box's tables pay per row: the reply cell's and the
// system notice cell's class heights for 200 messages (texts of one to four
// lines, every third with a picture, every fourth with a voice) against the
// bare KXRemixView measure of the same texts in the same frames (target:
// within 1.3); and the same heights for 10 and 10,000 messages ("...Of"),
// whose "items_per_second" (rows a second) show whether a row costs the same
// in a short box as in a long one, every message's text its own.
#include <benchmark/benchmark.h>

#include <cstdint>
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

// The rows measured against the bare measure.
constexpr int kRows = 200;

std::string textOf(int i) {
  std::string text = "第" + std::to_string(i) + "题：由勾股定理，第三边长为5。";
  for (int line = 0; line < i % 4; ++line) text += "因为两条直角边分别是3和4，平方和是25，所以斜边是5。";
  return text;
}

std::vector<std::shared_ptr<ReplyMessage>> replies(int rows = kRows) {
  std::vector<std::shared_ptr<ReplyMessage>> list;
  for (int i = 0; i < rows; ++i) {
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

std::vector<std::shared_ptr<KxSystemMessage>> notices(int rows = kRows) {
  std::vector<std::shared_ptr<KxSystemMessage>> list;
  for (int i = 0; i < rows; ++i) {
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

// Each message's row height once an iteration, counted in rows.
template <typename Message, typename Height>
void rowHeights(benchmark::State& state, const std::vector<std::shared_ptr<Message>>& list, Height height) {
  for (auto _ : state) {
    for (const auto& message : list) benchmark::DoNotOptimize(height(*message));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}

void replyRowHeights(benchmark::State& state, int rows) {
  rowHeights(state, replies(rows), [](const ReplyMessage& m) { return ReplyNormalCell::getCellHeight(m.answer->content); });
}
void BM_ReplyRowHeights(benchmark::State& state) { replyRowHeights(state, kRows); }
BENCHMARK(BM_ReplyRowHeights);
void BM_ReplyRowHeightsOf(benchmark::State& state) { replyRowHeights(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_ReplyRowHeightsOf)->Arg(10)->Arg(10000);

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

void systemRowHeights(benchmark::State& state, int rows) {
  rowHeights(state, notices(rows), [](const KxSystemMessage& m) { return SystemMsgCell::getHeightWithData(m); });
}
void BM_SystemRowHeights(benchmark::State& state) { systemRowHeights(state, kRows); }
BENCHMARK(BM_SystemRowHeights);
void BM_SystemRowHeightsOf(benchmark::State& state) { systemRowHeights(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_SystemRowHeightsOf)->Arg(10)->Arg(10000);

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
