// The background of the full-screen answer pager as the pager makes it (a
// snapshot of the whole result screen, 375 × 667 points, drawn at the
// pager's background scale, and its blur: radius 2, clear tint, saturation
// 1.8, no mask), next to the screen's snapshot alone at the screen's scale
// 2 (750 × 1334 pixels). The screen is built once: a title bar and the answers
// cell with its page indicator and buttons, holding either three cards of
// text drawn as labels, or (the "WithPages" pair, which needs an X server
// for the web engine) the real answer list with three answer pages loaded.
// Target: snapshot and blur within 1.5 × the snapshot alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/util/KXImageCompressor.h"
#include "photosearch/result/OCRAnswerDetailContentView.h"
#include "photosearch/result/OCRAnswersCell.h"
#include "photosearch/result/OCRDetailFullScreenShowController.h"
#include "photosearch/result/OCRResultPreviewListController.h"
#include "photosearch/result/OCRResultPreviewListView.h"
#include "photosearch/result/PhotoSearchResultRegistration.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {
namespace {

constexpr CGFloat kWidth = 375, kHeight = 667;

std::string answerPage(int n) {
  return "<html><body style=\"font:17px sans-serif;margin:12px\"><p>【答案" + std::to_string(n) +
         "】解：设长方形的宽为x厘米，则长为3x厘米。根据题意得 2(x+3x)=48，解得 x=6。所以长为18厘米，"
         "面积为 18×6=108 平方厘米。</p><script>window.lazyloadUpdate=function(){window.loaded=1;};</script>"
         "</body></html>";
}

std::shared_ptr<UIView> resultScreen(bool withPages = false) {
  UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, kWidth, kHeight));
  UIScreen::mainScreen()->setScale(2);
  registerPhotoSearchResultViews();
  auto root = UIView::create(CGRectMake(0, 0, kWidth, kHeight));
  root->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
  auto bar = UIView::create(CGRectMake(0, 0, kWidth, 64));
  bar->setBackgroundColor(UIColor::colorWithRed(0.1, 0.64, 0.99, 1));
  auto title = UILabel::create(CGRectMake(0, 20, kWidth, 44));
  title->setText("搜索结果");
  title->setTextAlignment(NSTextAlignment::Center);
  title->setTextColor(UIColor::whiteColor());
  title->setFont(UIFont::boldSystemFontOfSize(18));
  bar->addSubview(title);
  root->addSubview(bar);

  auto cell = std::dynamic_pointer_cast<OCRAnswersCell>(loadNibNamed(OCRAnswersCell::kNibName, nullptr).front());
  cell->setFrame(CGRectMake(0, 64, kWidth, kHeight - 64));
  root->addSubview(cell);
  if (withPages) {
    static auto parent = std::make_shared<UIViewController>();
    parent->setView(root);
    static auto list = OCRResultPreviewListController::initWithParentController(parent);
    list->setContents({answerPage(1), answerPage(2), answerPage(3)});
    list->setFrame(cell->middleView->bounds());
    cell->setOCRAnswerView(list->view());
    for (const auto& page : list->listView()->detailViews()) {
      RunLoop::main().runUntil(
          [&] { return page->stringByEvaluatingJavaScriptFromString("String(window.loaded)") == "1"; }, 30);
    }
    return root;
  }
  auto cards = UIView::create(cell->middleView->bounds());
  const CGFloat pageWidth = kWidth - 22;
  for (int i = 0; i < 3; ++i) {
    const CGFloat top = i == 0 ? 10 : 20;
    auto card =
        UIView::create(CGRectMake(11 + i * pageWidth + 4, top, pageWidth - 8, cards->bounds().size.height - top));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(2);
    card->layer()->setBorderWidth(0.5);
    card->layer()->setBorderColor(UIColor::colorWithWhite(219 / 255.0, 1));
    card->setClipsToBounds(true);
    auto text = UILabel::create(CGRectMake(12, 12, pageWidth - 32, 300));
    text->setNumberOfLines(0);
    text->setFont(UIFont::systemFontOfSize(15));
    text->setText(
        "【答案】解：设长方形的宽为x厘米，则长为3x厘米。根据题意得 2(x+3x)=48，解得 x=6。"
        "所以长为18厘米，面积为 18×6=108 平方厘米。答：这个长方形的面积是108平方厘米。");
    card->addSubview(text);
    cards->addSubview(card);
  }
  cell->setOCRAnswerView(cards);
  return root;
}

void BM_ResultScreenSnapshot(benchmark::State& state) {
  const auto screen = resultScreen();
  for (auto _ : state) {
    auto image = KXImageCompressor::imageFromView(screen);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_ResultScreenSnapshot)->Unit(benchmark::kMillisecond);

void BM_ResultScreenSnapshotAndBlur(benchmark::State& state) {
  const auto screen = resultScreen();
  for (auto _ : state) {
    auto image = OCRDetailFullScreenShowController::backgroundSnapshot(screen);
    auto blurred = OCRDetailFullScreenShowController::blurredBackground(*image);
    benchmark::DoNotOptimize(blurred);
  }
}
BENCHMARK(BM_ResultScreenSnapshotAndBlur)->Unit(benchmark::kMillisecond);

void BM_ResultScreenWithPagesSnapshot(benchmark::State& state) {
  const auto screen = resultScreen(true);
  for (auto _ : state) {
    auto image = KXImageCompressor::imageFromView(screen);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_ResultScreenWithPagesSnapshot)->Unit(benchmark::kMillisecond);

void BM_ResultScreenWithPagesSnapshotAndBlur(benchmark::State& state) {
  const auto screen = resultScreen(true);
  for (auto _ : state) {
    auto image = OCRDetailFullScreenShowController::backgroundSnapshot(screen);
    auto blurred = OCRDetailFullScreenShowController::blurredBackground(*image);
    benchmark::DoNotOptimize(blurred);
  }
}
BENCHMARK(BM_ResultScreenWithPagesSnapshotAndBlur)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
