// Pictures of whole views compared with stored PNGs (tests/fixtures/screens,
// tolerances and updating in support/GoldenPicture.h), so that a change in
// how things are drawn shows up as a failing picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIView.h"
#include "support/GoldenPicture.h"
#include "support/PixelTesting.h"

namespace kelvo {
namespace {
namespace golden_screens_test {

constexpr int kChannelTolerance = testing::kGoldenChannelTolerance;
constexpr double kDifferingShare = testing::kGoldenDifferingShare;

// A 12 × 12 rounded button face of `colour` with a darker rim, cap 5 all round.
std::shared_ptr<UIImage> buttonFace(const UIColor& colour) {
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(12, 12), false, 2);
  const auto context = UIGraphicsGetCurrentContext();
  context->setFillColor({colour.red() * 0.7, colour.green() * 0.7, colour.blue() * 0.7, 1});
  context->beginPath();
  context->addRoundedRect(CGRectMake(0, 0, 12, 12), 5);
  context->fillPath();
  context->setFillColor({colour.red(), colour.green(), colour.blue(), 1});
  context->beginPath();
  context->addRoundedRect(CGRectMake(1, 1, 10, 10), 4);
  context->fillPath();
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image->resizableImageWithCapInsets(UIEdgeInsetsMake(5, 5, 5, 5), UIImageResizingMode::Stretch);
}

// A 16 × 16 round icon.
std::shared_ptr<UIImage> icon() {
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(16, 16), false, 2);
  const auto context = UIGraphicsGetCurrentContext();
  context->setFillColor({1, 0.6, 0, 1});
  context->fillEllipseInRect(CGRectMake(0, 0, 16, 16));
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

std::shared_ptr<UIView> labelScreen() {
  auto root = UIView::create(CGRectMake(0, 0, 160, 60));
  root->setBackgroundColor(UIColor::whiteColor());
  auto label = UILabel::create(CGRectMake(8, 4, 144, 52));
  label->setNumberOfLines(2);
  label->setFont(UIFont::systemFontOfSize(15));
  label->setTextColor(UIColor::colorWithRed(0.2, 0.2, 0.2, 1));
  label->setText("作业帮你 Homework help for every question");
  root->addSubview(label);
  return root;
}

std::shared_ptr<UIView> buttonScreen(bool highlighted) {
  auto root = UIView::create(CGRectMake(0, 0, 160, 60));
  root->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
  auto button = UIButton::create(CGRectMake(10, 10, 140, 40));
  button->setTitle("提交 Send", UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->setTitleColor(UIColor::colorWithWhite(0.85, 1), UIControlStateHighlighted);
  button->setBackgroundImage(buttonFace(UIColor::colorWithRed(0.2, 0.6, 0.3, 1)), UIControlStateNormal);
  button->setBackgroundImage(buttonFace(UIColor::colorWithRed(0.1, 0.35, 0.2, 1)), UIControlStateHighlighted);
  button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
  button->setHighlighted(highlighted);
  root->addSubview(button);
  return root;
}

class ThreeRows : public UITableViewDataSource {
 public:
  std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t) override { return 3; }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
    const char* titles[] = {"第一题 Question one", "第二题 Question two", "第三题 Question three"};
    auto cell = UITableViewCell::create(UITableViewCellStyle::Default, "Row");
    cell->textLabel()->setText(titles[path.row]);
    cell->textLabel()->setFont(UIFont::systemFontOfSize(14));
    cell->imageView()->setImage(icon());
    return cell;
  }
};

std::shared_ptr<UIView> tableScreen(const std::shared_ptr<ThreeRows>& rows) {
  auto table = UITableView::create(CGRectMake(0, 0, 200, 140));
  table->setBackgroundColor(UIColor::whiteColor());
  table->setDataSource(rows);
  table->reloadData();
  table->layoutIfNeeded();
  return table;
}

CGImageRef render(const std::shared_ptr<UIView>& view) { return testing::renderView(view); }

TEST(GoldenScreens, ViewsDrawAsTheStoredPictures) {
  const auto rows = std::make_shared<ThreeRows>();
  struct Row {
    const char* name;
    std::function<std::shared_ptr<UIView>()> make;
  };
  const Row screens[] = {
      {"label", [] { return labelScreen(); }},
      {"button-normal", [] { return buttonScreen(false); }},
      {"button-highlighted", [] { return buttonScreen(true); }},
      {"table-three-rows", [&] { return tableScreen(rows); }},
  };
  for (const Row& row : screens) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(testing::matchesGoldenPicture(render(row.make()), row.name));
  }
}

TEST(GoldenScreens, AChangedPictureFails) {
  // The comparison must see a real change: the highlighted button against
  // the normal one's picture.
  const auto normal = render(buttonScreen(false));
  const auto highlighted = render(buttonScreen(true));
  const auto difference = testing::compareImages(highlighted, normal, kChannelTolerance);
  const double pixels = static_cast<double>(normal->width() * normal->height());
  EXPECT_GT(difference.differing, static_cast<std::size_t>(pixels * kDifferingShare));
}

}  // namespace golden_screens_test
}  // namespace
}  // namespace kelvo
