#include "foundation/style/ButtonNotifMark.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

std::shared_ptr<UIButton> titledButton() {
  auto button = UIButton::create(CGRectMake(0, 0, 100, 40));
  button->setTitle(std::string("Msg"), UIControlStateNormal);
  return button;
}

std::vector<std::shared_ptr<UIImageView>> marksOf(const UIButton& button) {
  std::vector<std::shared_ptr<UIImageView>> marks;
  for (const auto& view : button.subviews()) {
    if (view->tag() != ButtonNotifMark::kNotifMarkTag) continue;
    if (auto mark = std::dynamic_pointer_cast<UIImageView>(view)) marks.push_back(mark);
  }
  return marks;
}

std::string markText(const UIImageView& mark) {
  if (mark.subviews().size() != 1) return "<no single label>";
  const auto label = std::dynamic_pointer_cast<UILabel>(mark.subviews().front());
  return label ? label->text() : "<not a label>";
}

TEST(ButtonNotifMark, MarkShowsTheCountBelowAHundredElseDots) {
  struct Row {
    int count;
    const char* shown;
  };
  const std::vector<Row> rows = {{1, "1"}, {5, "5"}, {99, "99"}, {100, "..."}, {12345, "..."}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    const auto button = titledButton();
    ButtonNotifMark::addNotifMark(*button, row.count);
    const auto marks = marksOf(*button);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(markText(*marks[0]), row.shown);
  }
}

TEST(ButtonNotifMark, MarkSitsAfterTheTitleCentredOnTheButton) {
  const std::string root = testing::sandboxRoot() + "/bundle";
  const auto pixel = UIImage::imageWithCGImage(CGImage::create(1, 1, Bytes{255, 0, 0, 255}));
  ASSERT_TRUE(Files::writeAtomically(root + "/item_homeTab_redmark.png", UIImagePNGRepresentation(pixel)).ok());
  Sandbox::setBundleRoot(root);

  const auto button = titledButton();
  ButtonNotifMark::addNotifMark(*button, 3);
  const auto marks = marksOf(*button);
  ASSERT_EQ(marks.size(), 1u);
  const CGRect title = button->titleLabel()->frame();
  ASSERT_GT(title.size.width, 0) << "the title is laid out before the mark is placed";
  EXPECT_EQ(marks[0]->frame(), CGRectMake(title.origin.x + title.size.width + 6, 40 / 2 - 9, 23, 18));
  ASSERT_NE(marks[0]->image(), nullptr);
  EXPECT_EQ(marks[0]->image()->name(), "item_homeTab_redmark");

  const auto label = std::dynamic_pointer_cast<UILabel>(marks[0]->subviews().at(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->frame(), CGRectMake(0, -1, 23, 18));
  EXPECT_EQ(label->textColor(), UIColor::whiteColor());
  EXPECT_EQ(label->textAlignment(), NSTextAlignment::Center);
  EXPECT_EQ(label->font(), UIFont::systemFontOfSize(12));
}

TEST(ButtonNotifMark, MarksAccumulateUntilACountOfZeroRemovesThemAll) {
  const auto button = titledButton();
  ButtonNotifMark::addNotifMark(*button, 2);
  ButtonNotifMark::addNotifMark(*button, 7);
  EXPECT_EQ(marksOf(*button).size(), 2u) << "an earlier mark is not removed first";

  ButtonNotifMark::addNotifMark(*button, 0);
  EXPECT_TRUE(marksOf(*button).empty());
  ButtonNotifMark::addNotifMark(*button, -4);
  EXPECT_TRUE(marksOf(*button).empty()) << "a negative count adds nothing";
}

TEST(ButtonNotifMark, ResetKeepsTheButtonsOwnViewsEvenWithTheMarkTag) {
  const auto button = titledButton();
  button->layoutIfNeeded();
  button->titleLabel()->setTag(ButtonNotifMark::kNotifMarkTag);
  ButtonNotifMark::addNotifMark(*button, 4);
  const auto other = UIView::create();
  button->addSubview(other);

  ButtonNotifMark::resetNotifMark(*button);
  EXPECT_TRUE(marksOf(*button).empty());
  EXPECT_EQ(button->titleLabel()->superview(), button) << "the title label stays";
  EXPECT_EQ(other->superview(), button) << "untagged views stay";
}

}  // namespace
}  // namespace kelvo
