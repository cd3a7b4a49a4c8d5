#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "account/master/Master.h"
#include "account/master/MasterConfig.h"
#include "account/model/StarData.h"
#include "daily/view/MasterRoadView.h"
#include "daily/view/MasterRoadViews.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"

namespace kelvo {
namespace {

std::shared_ptr<StarData> star(std::int64_t id, std::int64_t value, std::string name = "") {
  auto item = std::make_shared<StarData>();
  item->valueId = id;
  item->value = value;
  item->name = std::move(name);
  return item;
}

std::shared_ptr<MasterConfig> stage(std::int64_t type, std::vector<std::shared_ptr<StarData>> required) {
  auto config = std::make_shared<MasterConfig>();
  config->starType = type;
  config->starName = "第" + std::to_string(type) + "关";
  config->starRequirement = std::move(required);
  return config;
}

std::shared_ptr<Master> master(bool expert, std::int64_t type) {
  auto info = std::make_shared<Master>();
  info->isMaster = expert;
  info->type = type;
  info->starData = {star(1, 12), star(2, 3)};
  return info;
}

std::string imageName(const UIImageView& view) {
  const auto& image = view.image();
  return image ? image->name() : UIImage::missingNameOf(image).value_or("");
}

TEST(ExpProgress, FillsByTheShareAchievedAndReadsDoneAtTheRequirement) {
  struct Row {
    std::int64_t current, maximum;
    CGFloat fill;  // of 100 points
    const char* text;
    std::int64_t kept;
  };
  const Row rows[] = {
      {3, 10, 30, "3/10", 3},
      {12, 10, 100, "已完成", 10},
      {0, 10, 0, "0/10", 0},
      // Nothing required: full, not a division by zero.
      {5, 0, 100, "已完成", 0},
      {0, -2, 100, "已完成", -2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.current) + "/" + std::to_string(row.maximum));
    auto bar = ExpProgressView::create(CGRectMake(0, 0, 100, 16));
    bar->resetProgress(row.current, row.maximum);
    EXPECT_DOUBLE_EQ(bar->viewLighted->frame().size.width, row.fill);
    EXPECT_EQ(bar->label->text(), row.text);
    EXPECT_EQ(bar->curNum(), row.kept);
    EXPECT_EQ(bar->maxNum(), row.maximum);
  }
}

// WCAG's relative luminance of an opaque colour.
double luminance(const UIColor& colour) {
  const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrast(const UIColor& a, const UIColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The figures stand half over the fill and half over the bare bar: they
// read on both.
TEST(ExpProgress, TheFiguresReadOverTheFillAndTheBareBar) {
  auto bar = ExpProgressView::create(CGRectMake(0, 0, 100, 16));
  bar->resetProgress(1, 2);
  const UIColor text = bar->label->textColor();
  for (const auto& under : {bar->viewLighted, bar->viewBackground}) {
    ASSERT_TRUE(under->backgroundColor());
    EXPECT_GE(contrast(text, *under->backgroundColor()), 3.0);
  }
}

TEST(MasterCard, OneRowPerRequirementOrTheCompletedBadge) {
  auto card = MasterCardView::create(CGRectMake(80, 10, 160, 57));
  auto three = stage(2, {star(1, 10, "回答"), star(2, 10, "采纳"), star(3, 4, "点赞")});
  card->resetState(2, master(true, 1), three);
  ASSERT_EQ(card->expViews.size(), 3u);
  EXPECT_EQ(card->frame().size.height, 78);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(card->expViews[i]->frame().origin.y, 26.0 * i);
  EXPECT_EQ(card->expViews[0]->labelName->text(), "回答");
  EXPECT_EQ(card->expViews[0]->expView->label->text(), "已完成");  // 12 of 10
  EXPECT_EQ(card->expViews[1]->expView->label->text(), "3/10");
  EXPECT_EQ(card->expViews[2]->expView->label->text(), "0/4");  // nothing achieved of item 3
  EXPECT_EQ(card->subviews().back(), card->completedView);
  EXPECT_TRUE(card->completedView->isHidden());
  card->showCompleted();
  EXPECT_TRUE(card->expViews.empty());
  EXPECT_EQ(card->subviews().size(), 1u);
  EXPECT_FALSE(card->completedView->isHidden());
}

TEST(MasterProgress, KeepsFivePointsAndIgnoresValuesOutOfRange) {
  auto line = MasterProgressView::create(CGRectMake(0, 0, 200, 30));
  EXPECT_EQ(line->frame().size.height, 5);
  line->setProgress(0.25);
  EXPECT_DOUBLE_EQ(line->viewForceground->frame().size.width, 50);
  line->setProgress(1.5);
  line->setProgress(-0.1);
  EXPECT_DOUBLE_EQ(line->progress(), 0.25);
  EXPECT_DOUBLE_EQ(line->viewForceground->frame().size.width, 50);
}

class MasterPages : public ::testing::Test {
 protected:
  void SetUp() override {
    MasterRoadView::registerNib();
    configs = {stage(0, {star(1, 20, "回答")}), stage(1, {star(1, 50, "回答")}), stage(2, {star(1, 200, "回答")}),
               stage(3, {star(1, 800, "回答")})};
    for (int i = 0; i < 4; ++i) {
      pages.push_back(std::dynamic_pointer_cast<MasterRoadView>(
          UINib::nibWithNibName(MasterRoadView::kNibName)->instantiateWithOwner(nullptr).at(0)));
    }
  }
  void fill(const std::shared_ptr<Master>& info) {
    for (std::size_t i = 0; i < 4; ++i) pages[i]->setState(nullptr, info, configs[i]);
  }
  std::vector<std::shared_ptr<MasterConfig>> configs;
  std::vector<std::shared_ptr<MasterRoadView>> pages;
};

TEST_F(MasterPages, AUserOutsideTheProgrammeCountsOnlyOnTheEntryPage) {
  fill(master(false, 0));
  EXPECT_EQ(pages[0]->cardView->expViews.at(0)->expView->label->text(), "12/20");
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(pages[i]->cardView->completedView->isHidden());
    EXPECT_EQ(imageName(*pages[i]->imageViewCurrentMaster), "image_master_road_" + std::to_string(i) + "_not");
    EXPECT_EQ(pages[i]->imageViewUFO->isHidden(), i != 0);
    EXPECT_TRUE(pages[i]->labelTime->isHidden());
    if (i > 0) {
      EXPECT_EQ(pages[i]->cardView->expViews.at(0)->expView->curNum(), 0);
    }
  }
}

TEST_F(MasterPages, ASilverExpertHasThreeStagesDoneAndCountsTowardsGold) {
  fill(master(true, 2));
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(pages[i]->cardView->completedView->isHidden());
    EXPECT_EQ(imageName(*pages[i]->imageViewCurrentMaster), "image_master_road_" + std::to_string(i) + "_completed");
  }
  EXPECT_EQ(pages[3]->cardView->expViews.at(0)->expView->label->text(), "12/800");
  EXPECT_FALSE(pages[2]->imageViewUFO->isHidden());
  EXPECT_TRUE(pages[3]->imageViewUFO->isHidden());
  EXPECT_FALSE(pages[3]->labelTime->isHidden());
  pages[3]->updateTimeText("1天 00: 00: 01");
  EXPECT_EQ(pages[3]->labelTime->text(), "剩余时间：1天 00: 00: 01");
  EXPECT_DOUBLE_EQ(MasterRoadView::calProgress({star(1, 12), star(2, 30)}, {star(1, 10), star(2, 40)}), 40.0 / 50);
  EXPECT_DOUBLE_EQ(MasterRoadView::calProgress({star(1, 12)}, {}), 0);
}

}  // namespace
}  // namespace kelvo
