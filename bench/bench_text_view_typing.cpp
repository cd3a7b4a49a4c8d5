// What a keystroke costs a text view holding a long reply: the community
// reply box at its tallest (215 × 72 points, 15-point text, editing, the
// keyboard up), holding 2,000 UTF-16 units of Chinese with Latin, digits
// and punctuation, scrolled to its end. BM_KeyAndDraw types a character at
// the end and draws the box into a new bitmap at scale 2 (a frame), then
// deletes it and draws again, so the text keeps its length. BM_DrawAlone is
// the frame of that text by itself: the same text laid out at the box's
// width by the text model and drawn by the text drawing into the same
// bitmap at the same offset, twice. A key and its frame should stay within
// 1.3 times the frame alone: a key lays its text out once, and the content
// size, the caret, the scrolling and the frame all read that one layout.
// BM_TypeTwoThousandKeys types 2,000 characters key by key into the empty
// box: the whole run should take at most 0.5 s.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/TextDrawing.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

constexpr double kScale = 2;
constexpr CGFloat kBoxWidth = 215, kBoxHeight = 72;
constexpr std::size_t kLength = 2000;

// The characters of a long reply, one UTF-8 sequence each.
std::vector<std::string> replyCharacters(std::size_t count) {
  const std::string sentence = "我觉得这道题可以先设未知数x，再根据题目里的等量关系列出方程2x+3=11，解出x=4以后"
                               "还要代回去检查一下是不是符合题意。Then check it twice! ";
  std::vector<std::string> one;
  for (std::size_t i = 0; i < sentence.size();) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(sentence[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    one.push_back(sentence.substr(i, length));
    i += length;
  }
  std::vector<std::string> characters;
  while (characters.size() < count) characters.push_back(one[characters.size() % one.size()]);
  return characters;
}

std::string replyText(std::size_t length) {
  std::string text;
  for (const auto& c : replyCharacters(length)) text += c;
  return text;
}

// The reply box in a window, editing, with the keyboard up.
struct ReplyBox {
  std::shared_ptr<UIWindow> window = UIWindow::create(UIScreen::mainScreen()->bounds());
  std::shared_ptr<UITextView> view = UITextView::create(CGRectMake(45, 7, kBoxWidth, kBoxHeight));

  ReplyBox() {
    window->makeKeyAndVisible();
    view->setFont(UIFont::systemFontOfSize(15));
    window->addSubview(view);
    view->becomeFirstResponder();
  }
  ~ReplyBox() { view->resignFirstResponder(); }

  void draw() const {
    auto context = CGContext::createBitmap(static_cast<std::size_t>(kBoxWidth * kScale),
                                           static_cast<std::size_t>(kBoxHeight * kScale), kScale, true);
    view->layer()->renderInContext(context);
    benchmark::DoNotOptimize(context.get());
  }
};

void BM_KeyAndDraw(benchmark::State& state) {
  ReplyBox box;
  box.view->setText(replyText(kLength));
  box.view->setSelectedRange(NSMakeRange(Text::utf16Length(box.view->text()), 0));
  box.draw();
  for (auto _ : state) {
    box.view->insertText("字");
    box.draw();
    box.view->deleteBackward();
    box.draw();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeyAndDraw)->Unit(benchmark::kMicrosecond);

void BM_DrawAlone(benchmark::State& state) {
  ReplyBox box;
  const std::string text = replyText(kLength);
  box.view->setText(text);
  box.view->setSelectedRange(NSMakeRange(Text::utf16Length(text), 0));
  const CGPoint offset = box.view->contentOffset();
  const UIEdgeInsets inset = box.view->textContainerInset();
  const CGFloat padding = UITextView::kLineFragmentPadding;
  const CGFloat width = kBoxWidth - inset.left - inset.right - 2 * padding;
  NSTextAttributes defaults;
  defaults.font = box.view->font();
  defaults.foregroundColor = box.view->textColor();
  const auto frame = [&] {
    auto context = CGContext::createBitmap(static_cast<std::size_t>(kBoxWidth * kScale),
                                           static_cast<std::size_t>(kBoxHeight * kScale), kScale, true);
    const TextLayout layout = TextMetrics::layoutFrame(text, box.view->font(), width);
    context->translateCTM(-offset.x, -offset.y);
    TextDrawing::drawLayout(*context, layout,
                            CGRectMake(inset.left + padding, inset.top, width, layout.size.height),
                            NSTextAlignment::Natural, defaults);
    benchmark::DoNotOptimize(context.get());
  };
  for (auto _ : state) {
    frame();
    frame();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_DrawAlone)->Unit(benchmark::kMicrosecond);

void BM_TypeTwoThousandKeys(benchmark::State& state) {
  ReplyBox box;
  std::string typed;
  for (const auto& c : replyCharacters(kLength)) typed += c;
  for (auto _ : state) {
    box.view->setText("");
    UIEventSimulator::typeText(box.view, typed);
    benchmark::DoNotOptimize(box.view->contentSize());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLength));
}
BENCHMARK(BM_TypeTwoThousandKeys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
