// The practice question card with four options: made, given its question
// and run until it reports every page measured (stem, four options and the
// analysis), next to the same six page strings loaded into six bare web
// views whose scroll heights are read once each page signals it laid out.
// Target: the card within 1.3 × the bare views. Needs an X display (the
// web engine); run under xvfb-run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "daily/view/PracticeQuestionView.h"
#include "kit/text/MarkupPage.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/Practice.h"
#include "qa/model/SystemAnswer.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemResolving.h"
#include "qa/model/SystemTalking.h"

namespace kelvo {
namespace {

constexpr double kPageSeconds = 30;
const char* const kStem = "小明有5个苹果，吃掉了2个，妈妈又给了他3个。小明现在有<blank/>个苹果。";
const char* const kOptions[] = {"4个", "5个", "6个", "8个"};
const char* const kAnalysis = "<p>5 − 2 + 3 = 6，所以答案是<b>C</b>。</p>";

std::shared_ptr<Practice> fourOptions() {
  auto p = std::make_shared<Practice>();
  p->content = SystemTalking::talkingWithText(kStem);
  p->options = std::make_shared<SystemOption>();
  for (const char* option : kOptions) p->options->contents.push_back(SystemTalking::talkingWithText(option));
  p->answer = std::make_shared<SystemAnswer>();
  p->answer->contents.emplace_back(std::int64_t{3});
  p->analysis = std::make_shared<SystemResolving>();
  p->analysis->content = SystemTalking::talkingWithText(kAnalysis);
  p->userCount = 100;
  p->practiceType = 1;
  return p;
}

class Finished : public PracticeQuestionViewDelegate {
 public:
  bool finished = false;
  void practiceQuestionViewDidLoadFinished(PracticeQuestionView&) override { finished = true; }
  void practiceQuestionViewNeedToNext(PracticeQuestionView&) override {}
  void practiceQuestionViewDidAnswerCorrect(PracticeQuestionView&) override {}
  void practiceQuestionViewDidAnswerWrong(PracticeQuestionView&) override {}
  void practiceQuestionViewWillTryToReload(PracticeQuestionView&) override {}
  void practiceQuestionViewDidResize(PracticeQuestionView&) override {}
};

// Reads a bare page's height when it signals it laid out.
class Measurer : public UIWebViewDelegate {
 public:
  int measured = 0;
  double total = 0;
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType) override {
    if (!MarkupPage::isLaidOutSignal(request.URL)) return true;
    total += MarkupPage::measure(webView);
    ++measured;
    return false;
  }
};

std::shared_ptr<UIWindow> window() {
  static const auto shown = [] {
    auto w = UIWindow::create(CGRectMake(0, 0, 320, 568));
    w->makeKeyAndVisible();
    return w;
  }();
  return shown;
}

void BM_PracticeCardMeasured(benchmark::State& state) {
  PracticeQuestionView::registerNib();
  const auto practice = fourOptions();
  for (auto _ : state) {
    auto objects = loadNibNamed(PracticeQuestionView::kName, nullptr);
    auto card = std::dynamic_pointer_cast<PracticeQuestionView>(objects.front());
    auto owner = std::make_shared<Finished>();
    window()->addSubview(card);
    card->setDelegate(owner);
    card->setPractice(practice);
    if (!RunLoop::main().runUntil([&] { return owner->finished; }, kPageSeconds)) state.SkipWithError("not finished");
    card->removeFromSuperview();
  }
}
BENCHMARK(BM_PracticeCardMeasured)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(2);

void BM_SixBareWebViews(benchmark::State& state) {
  std::vector<std::string> pages = {MarkupPage::pageWithMarkup(kStem), MarkupPage::pageWithMarkup(kAnalysis)};
  for (const char* option : kOptions) pages.push_back(MarkupPage::pageWithMarkup(option));
  const std::string base = MarkupPage::baseURL();
  for (auto _ : state) {
    auto measurer = std::make_shared<Measurer>();
    std::vector<std::shared_ptr<UIWebView>> views;
    for (const auto& page : pages) {
      auto view = UIWebView::create(CGRectMake(20, 0, 264, 1));
      view->setDelegate(measurer);
      window()->addSubview(view);
      view->loadHTMLString(page, base);
      views.push_back(view);
    }
    if (!RunLoop::main().runUntil([&] { return measurer->measured == static_cast<int>(pages.size()); }, kPageSeconds)) {
      state.SkipWithError("not measured");
    }
    benchmark::DoNotOptimize(measurer->total);
    for (const auto& view : views) view->removeFromSuperview();
  }
}
BENCHMARK(BM_SixBareWebViews)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(2);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
