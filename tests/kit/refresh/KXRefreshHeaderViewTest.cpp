/*
 * Tests the pull-to-refresh header on a 320×480 scroll view: its frame and the frames of its
 * parts, its random choice of background picture and tip text, and what it shows when the bundle's
 * tip list is missing, empty or not a list. Each test installs a manual clock. Teardown clears the
 * random-source override and settles the main queue, so neither a fixed sequence nor a running
 * animation carries into the next test. useBundleWithTips points the sandbox's bundle root at a
 * temporary directory whose only tip source is the plist it writes.
 */
#include "kit/refresh/KXRefreshHeaderView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// A bundle holding only `tips` (nothing when null) as the tip list.
void useBundleWithTips(const Value* tips) {
  // Every call uses the same directory, so the caller removes it first; otherwise a plist from an
  // earlier row would still be found.
  const std::string root = Sandbox::tmpPath() + "/tip-bundle";
  ASSERT_TRUE(Files::createDirectory(root).ok());
  if (tips) {
    ASSERT_TRUE(PropertyList::writeFile(root + "/RefreshKelvitoTipsTexts.plist", *tips).ok());
  }
  // Set after the plist is written, so the header created next reads this directory.
  Sandbox::setBundleRoot(root);
}

class HeaderTest : public ::testing::Test {
 protected:
  // The header's animations run out with the test.
  void TearDown() override {
    setRandomSourceForTesting(nullptr);
    testing::settleMainQueue();
  }
  std::shared_ptr<ManualClock> clock = installManualClock();
  std::shared_ptr<UIScrollView> scrollView = UIScrollView::create(CGRectMake(0, 0, 320, 480));
};

TEST_F(HeaderTest, FillsTheAreaAboveTheContentWithItsPartsBottomAligned) {
  auto header = KXRefreshBaseView::initWithScrollView<KXRefreshHeaderView>(scrollView);
  EXPECT_EQ(header->superview(), scrollView);
  // The header sits exactly one scroll-view height above the content (y = -480, height 480), so
  // parts aligned to its bottom are the first to show when the list is pulled.
  EXPECT_EQ(header->frame(), CGRectMake(0, -480, 320, 480));
  // The 320-square background is bottom-aligned: 480 - 320 = 160. The refresh label's bottom is at
  // 450 + 20 = 470, 10 points above the header's bottom.
  EXPECT_EQ(header->imageViewBackground()->frame(), CGRectMake(0, 160, 320, 320));
  EXPECT_EQ(header->labelTips()->frame(), CGRectMake(20, 385, 150, 30));
  EXPECT_EQ(header->labelRefresh()->frame(), CGRectMake(40, 450, 270, 20));
  EXPECT_EQ(header->imageArrow()->frame(), CGRectMake(10, 445, 30, 30));
  EXPECT_EQ(header->refreshState(), KXRefreshBaseView::kStateNormal);
  EXPECT_EQ(header->labelRefresh()->text(), "下拉可以刷新...");
}

TEST_F(HeaderTest, PicksItsPictureAndTipFromTheRandomSource) {
  // The bundle's list has four tips: 4 picks picture 2, 5 the second tip.
  setRandomSequenceForTesting({4, 5});
  auto header = KXRefreshBaseView::initWithScrollView<KXRefreshHeaderView>(scrollView);
  // Checked before the tip comparison so the index 1 below is known to be in range.
  ASSERT_EQ(header->tipsArray().size(), 4u);
  ASSERT_NE(header->imageViewBackground()->image(), nullptr);
  EXPECT_EQ(header->imageViewBackground()->image()->name(), "image_refresh_background_2.png");
  EXPECT_EQ(header->labelTips()->text(), header->tipsArray()[1]);
}

TEST_F(HeaderTest, AMissingOrEmptyTipListShowsNoTip) {
  const Value empty = Value::array();
  const Value notAList = Value::object({{"tip", "x"}});
  struct Row {
    const char* name;
    const Value* tips;
  };
  const Row rows[] = {{"missing", nullptr}, {"empty", &empty}, {"not a list", &notAList}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(Sandbox::tmpPath() + "/tip-bundle");
    useBundleWithTips(row.tips);
    auto header = KXRefreshBaseView::initWithScrollView<KXRefreshHeaderView>(scrollView);
    EXPECT_TRUE(header->tipsArray().empty());
    EXPECT_EQ(header->labelTips()->text(), "");
    // A full begin and end cycle runs with no tips, to show that an empty list survives a refresh.
    header->beginRefresh();
    header->endRefresh();
  }
}

}  // namespace
}  // namespace kelvo
