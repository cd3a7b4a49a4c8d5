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
// BM_FirstTypingInAProcess types the same 2,000 characters into the same box
// in a fresh process each repetition (this program started again in a child
// mode), as a person's first typing after the client starts: the figure is
// the processor time (user and system) the child spent typing, from the
// box up and editing to the last key; at most 0.5 s. Its counters give the
// child's minor page faults while typing. BM_FirstLatinTypingInAProcess
// types 2,000 characters of English text the same way; its "kept_mb"
// counter is how much more heap the child holds after the typing than
// before it (the box and its text included), at most 8 MB: the shaped runs
// of each longer paragraph kept along the way stay within a few megabytes.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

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

// The characters of an English answer, one byte each.
std::vector<std::string> latinCharacters(std::size_t count) {
  const std::string sentence = "First write down what is known: the train covers 120 km in 1.5 hours, so its "
                               "speed is 80 km/h. Then check the answer twice! ";
  std::vector<std::string> characters;
  while (characters.size() < count) characters.push_back(sentence.substr(characters.size() % sentence.size(), 1));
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

constexpr const char* kChildMode = "--type-in-child";

// The child: types 2,000 characters (`latin`: English, else the reply) into
// a fresh box and prints the processor seconds it took, the minor page
// faults and the heap growth held after it in bytes.
int typeInChild(bool latin) {
  std::string typed;
  for (const auto& c : latin ? latinCharacters(kLength) : replyCharacters(kLength)) typed += c;
  ReplyBox box;
  const auto cpu = [] {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage;
  };
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  const std::size_t heapBefore = ::mallinfo2().uordblks;
  const rusage before = cpu();
  UIEventSimulator::typeText(box.view, typed);
  benchmark::DoNotOptimize(box.view->contentSize());
  const rusage after = cpu();
  const std::size_t heapAfter = ::mallinfo2().uordblks;
  const double spent = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                       seconds(before.ru_stime);
  std::printf("%.6f %ld %zd\n", spent, after.ru_minflt - before.ru_minflt,
              static_cast<ssize_t>(heapAfter) - static_cast<ssize_t>(heapBefore));
  return 0;
}

void typeInFreshProcesses(benchmark::State& state, bool latin) {
  for (auto _ : state) {
    std::string output;
    double spent = 0;
    long faults = 0;
    long long grown = 0;
    if (!bench::runProcessForOutput({bench::selfExecutable(), kChildMode, latin ? "latin" : "reply"}, &output, false) ||
        !(std::istringstream(output) >> spent >> faults >> grown)) {
      state.SkipWithError("the typing child failed");
      return;
    }
    state.SetIterationTime(spent);
    state.counters["minor_faults"] = static_cast<double>(faults);
    state.counters["kept_mb"] = static_cast<double>(grown) / (1024.0 * 1024.0);
  }
}

void BM_FirstTypingInAProcess(benchmark::State& state) { typeInFreshProcesses(state, false); }
BENCHMARK(BM_FirstTypingInAProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_FirstLatinTypingInAProcess(benchmark::State& state) { typeInFreshProcesses(state, true); }
BENCHMARK(BM_FirstLatinTypingInAProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kelvo::kChildMode) == 0) {
    return kelvo::typeInChild(std::strcmp(argv[2], "latin") == 0);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
