#include "foundation/util/ImageViewForScrollView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/ImageViewAlphaRule.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScrollView.h"

namespace kelvo {
namespace {

TEST(ImageViewForScrollView, IndicatorsOfTaggedListsStayWhileThereIsMoreToScroll) {
  struct Row {
    const char* name;
    bool scrollView;  // else a plain view
    std::int64_t tag;
    CGSize contentSize;
    CGRect indicator;
    unsigned mask;
    double alpha;
    bool kept;
  };
  constexpr unsigned kLeft = UIViewAutoresizingFlexibleLeftMargin;
  constexpr unsigned kTop = UIViewAutoresizingFlexibleTopMargin;
  // The list is 320 x 400.
  const Row rows[] = {
      {"vertical indicator", true, 836913, {320, 1000}, {313, 0, 7, 100}, kLeft, 0, true},
      {"vertical, content fits", true, 836913, {320, 400}, {313, 0, 7, 100}, kLeft, 0, false},
      {"vertical, mask has more bits", true, 836913, {320, 1000}, {313, 0, 7, 100},
       kLeft | UIViewAutoresizingFlexibleHeight, 0, false},
      {"vertical, 10 points wide", true, 836913, {320, 1000}, {310, 0, 10, 100}, kLeft, 0, false},
      {"vertical, wider than tall", true, 836913, {320, 1000}, {313, 0, 7, 5}, kLeft, 0, false},
      {"vertical, fading to half", true, 836913, {320, 1000}, {313, 0, 7, 100}, kLeft, 0.5, false},
      {"horizontal indicator", true, 836914, {1000, 400}, {0, 393, 100, 7}, kTop, 0, true},
      {"horizontal, content fits", true, 836914, {320, 400}, {0, 393, 100, 7}, kTop, 0, false},
      {"horizontal shape in the vertical list", true, 836913, {1000, 1000}, {0, 393, 100, 7},
       kTop, 0, false},
      {"untagged list", true, 0, {320, 1000}, {313, 0, 7, 100}, kLeft, 0, false},
      {"tagged plain view", false, 836913, {}, {313, 0, 7, 100}, kLeft, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::shared_ptr<UIView> list;
    if (row.scrollView) {
      auto scrollView = UIScrollView::create(CGRectMake(0, 0, 320, 400));
      scrollView->setContentSize(row.contentSize);
      list = scrollView;
    } else {
      list = UIView::create(CGRectMake(0, 0, 320, 400));
    }
    list->setTag(row.tag);
    const auto indicator = UIImageView::create(row.indicator);
    indicator->setAutoresizingMask(row.mask);
    list->addSubview(indicator);

    ImageViewForScrollView::setAlpha(*indicator, row.alpha);
    EXPECT_EQ(indicator->alpha(), row.kept ? 1.0 : row.alpha);
  }
}

TEST(ImageViewForScrollView, ImageViewOutsideAListHidesNormally) {
  const auto view = UIImageView::create(CGRectMake(0, 0, 7, 100));
  view->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
  ImageViewForScrollView::setAlpha(*view, 0);
  EXPECT_EQ(view->alpha(), 0);
}

// Installed as the image views' rule, it reaches the scroll views' own
// bars: a tagged list's bar stays on after a flash while there is more to
// scroll, an untagged list's fades and leaves.
TEST(ImageViewForScrollView, ATaggedListKeepsItsOwnIndicatorAfterAFlash) {
  installManualClock();
  ImageViewForScrollView::install();
  struct Row {
    const char* name;
    std::int64_t tag;
    CGSize content;
    bool vertical;  // which bar to look at
    bool kept;
  };
  const Row rows[] = {
      {"vertical list", ImageViewForScrollView::kVerticalIndicatorTag, {320, 1000}, true, true},
      {"horizontal list", ImageViewForScrollView::kHorizontalIndicatorTag, {1000, 400}, false, true},
      {"untagged list", 0, {320, 1000}, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto list = UIScrollView::create(CGRectMake(0, 0, 320, 400));
    list->setTag(row.tag);
    list->setContentSize(row.content);
    list->flashScrollIndicators();
    RunLoop::main().advance(UIScrollView::kIndicatorFadeDelay + 0.1);
    const auto bar = row.vertical ? list->verticalScrollIndicator() : list->horizontalScrollIndicator();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->alpha(), row.kept ? 1.0 : 0.0);
    EXPECT_EQ(bar->superview() == list, row.kept);
  }
  ImageViewAlphaRule::set(nullptr);
}

}  // namespace
}  // namespace kelvo
