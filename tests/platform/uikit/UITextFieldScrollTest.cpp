// A single-line field scrolls its text while editing so the caret stays in
// sight, and the picture, the caret's rectangle and where a tap puts the
// caret agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIWindow.h"
#include "support/PixelTesting.h"

namespace kelvo {
namespace {

using testing::countPixels;
using testing::isDark;

constexpr CGFloat kFieldScale = 2;

// The field rendered from its layer at scale 2 over white.
CGImageRef fieldPicture(const std::shared_ptr<UITextField>& field) {
  UIGraphicsBeginImageContextWithOptions(field->bounds().size, true, kFieldScale);
  const auto context = UIGraphicsGetCurrentContext();
  context->setFillColor({1, 1, 1, 1});
  context->fillRect(field->bounds());
  field->layer()->renderInContext(context);
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image->CGImage();
}

// Dark pixels in the columns [x0, x1) of the field (points), or outside them.
std::size_t inkInColumns(const CGImageRef& image, CGFloat x0, CGFloat x1, bool outside = false) {
  const auto px = [](CGFloat x) { return static_cast<std::size_t>(std::max<CGFloat>(0, std::floor(x * kFieldScale))); };
  return countPixels(image, px(x0), 0, px(x1), image->height(), isDark, outside);
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

class TextFieldScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    window_->makeKeyAndVisible();
  }
  void TearDown() override {
    for (const auto& field : fields_) field->resignFirstResponder();
    RunLoop::main().advance(1);
    window_->setHidden(true);
    UIEventSimulator::resetForTesting();
  }

  // An editing field at (20, 40) in the window, 30 points high, 15-point text.
  std::shared_ptr<UITextField> editingField(CGFloat width, UITextBorderStyle border = UITextBorderStyle::None) {
    auto field = UITextField::create(CGRectMake(20, 40, width, 30));
    field->setFont(UIFont::systemFontOfSize(15));
    field->setBorderStyle(border);
    window_->addSubview(field);
    fields_.push_back(field);
    EXPECT_TRUE(field->becomeFirstResponder());
    return field;
  }

  std::shared_ptr<UIWindow> window_ = UIWindow::create();
  std::vector<std::shared_ptr<UITextField>> fields_;
};

// Each row types its text key by key, then puts the caret at `caret`. The
// only ink of the text is "MM" at [inkFrom, inkFrom + 2); `shown` says
// whether it should be in sight, just beside the caret.
TEST_F(TextFieldScrollTest, TheCaretStaysInsideTheFieldAndTheTextDrawnIsTheScrolledPart) {
  struct Row {
    const char* name;
    CGFloat width;
    UITextBorderStyle border;
    std::string typed;
    std::size_t caret;
    std::size_t inkFrom;
    bool shown;
  };
  const std::string far = blanks(60) + "MM";
  const std::vector<Row> rows = {
      {"typed past the right edge: the end shows", 120, UITextBorderStyle::None, far, 62, 60, true},
      {"a bordered field, typed past its edge", 120, UITextBorderStyle::RoundedRect, far, 62, 60, true},
      {"a narrow field", 40, UITextBorderStyle::None, far, 62, 60, true},
      {"caret moved back to the start: the start shows", 120, UITextBorderStyle::None, "MM" + far, 0, 0, true},
      {"caret moved back to the start: the end is out of sight", 120, UITextBorderStyle::None, far, 0, 60, false},
      {"caret moved back into the middle", 120, UITextBorderStyle::None, blanks(40) + "MM" + blanks(40), 40, 40, true},
      {"a text that fits does not scroll", 120, UITextBorderStyle::None, "MM", 2, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto field = editingField(row.width, row.border);
    ASSERT_TRUE(UIEventSimulator::typeText(field, row.typed));
    field->setSelectedRange(NSMakeRange(row.caret, 0));
    const CGRect box = field->textRectForBounds(field->bounds());
    const CGRect caret = field->caretRectForPosition(row.caret);
    EXPECT_GE(CGRectGetMinX(caret), CGRectGetMinX(box));
    EXPECT_LE(CGRectGetMaxX(caret), CGRectGetMaxX(box));

    const CGImageRef image = fieldPicture(field);
    ASSERT_NE(image, nullptr);
    // Where "MM" stands by the caret's rectangles, and what the picture
    // shows there and elsewhere inside the text rectangle (a border's grey
    // is lighter than ink).
    const CGFloat inkStart = field->caretRectForPosition(row.inkFrom).origin.x;
    const CGFloat inkEnd = field->caretRectForPosition(row.inkFrom + 2).origin.x;
    if (row.shown) {
      EXPECT_GT(inkInColumns(image, std::max(inkStart, CGRectGetMinX(box)), std::min(inkEnd, CGRectGetMaxX(box))), 20u);
      EXPECT_EQ(inkInColumns(image, inkStart - 1, inkEnd + 1, true), 0u) << "nothing else, no \"…\"";
    } else {
      EXPECT_EQ(inkInColumns(image, 0, row.width), 0u);
    }

    // A tap on another place in sight puts the caret there, under the
    // finger: the text does not move.
    std::size_t target = row.caret;
    for (std::size_t p = 0; p <= row.typed.size() && target == row.caret; ++p) {
      const CGRect r = field->caretRectForPosition(p);
      const CGFloat room = UITextField::kCaretScrollMargin + 1;
      if (p != row.caret && r.origin.x > CGRectGetMinX(box) + room && CGRectGetMaxX(r) < CGRectGetMaxX(box) - room) {
        target = p;
      }
    }
    ASSERT_NE(target, row.caret);
    const CGRect under = field->caretRectForPosition(target);
    EXPECT_EQ(field->closestPositionToPoint(CGPointMake(CGRectGetMidX(under), 15)), target);
    UIEventSimulator::tapAtPoint(window_, CGPointMake(20 + CGRectGetMidX(under), 40 + 15));
    EXPECT_EQ(field->selectedRange().location, target);
    EXPECT_EQ(field->caretRectForPosition(target), under);
    field->resignFirstResponder();
    field->removeFromSuperview();
  }
}

// Moving the caret back inside the field leaves the text where it is; only
// a caret that would leave the field scrolls it, as little as shows it.
TEST_F(TextFieldScrollTest, MovingTheCaretBackScrollsOnlyOnceItLeavesTheField) {
  const auto field = editingField(120);
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
  ASSERT_TRUE(UIEventSimulator::typeText(field, text));
  const CGRect box = field->textRectForBounds(field->bounds());
  const std::size_t end = text.size();
  const CGRect atEnd = field->caretRectForPosition(end);
  EXPECT_LE(CGRectGetMaxX(atEnd), CGRectGetMaxX(box));
  EXPECT_GT(CGRectGetMaxX(atEnd), CGRectGetMaxX(box) - 10) << "typing past the edge keeps the caret near it";
  const CGRect fiveBack = field->caretRectForPosition(end - 5);

  field->setSelectedRange(NSMakeRange(end - 5, 0));
  EXPECT_EQ(field->caretRectForPosition(end - 5), fiveBack);
  EXPECT_EQ(field->caretRectForPosition(end), atEnd);

  field->setSelectedRange(NSMakeRange(3, 0));
  const CGRect three = field->caretRectForPosition(3);
  EXPECT_GE(CGRectGetMinX(three), CGRectGetMinX(box));
  EXPECT_LT(CGRectGetMinX(three), CGRectGetMinX(box) + 10) << "scrolled as little as shows it";

  // Deleting at the end brings no blank past the text.
  field->setSelectedRange(NSMakeRange(end, 0));
  ASSERT_TRUE(UIEventSimulator::pressDelete(field, 3));
  EXPECT_LE(CGRectGetMaxX(field->caretRectForPosition(end - 3)), CGRectGetMaxX(box));
  EXPECT_GT(CGRectGetMaxX(field->caretRectForPosition(end - 3)), CGRectGetMaxX(box) - 10);
}

// A tap on a long field that is not being edited puts the caret under the
// finger on the text as it was drawn, though taking the keyboard scrolls
// the text along to the end first.
TEST_F(TextFieldScrollTest, AFirstTapOnALongFieldPutsTheCaretUnderTheFinger) {
  auto field = UITextField::create(CGRectMake(20, 40, 120, 30));
  field->setFont(UIFont::systemFontOfSize(15));
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz";
  field->setText(text);
  window_->addSubview(field);
  fields_.push_back(field);
  const std::size_t target = 3;
  const CGRect under = field->caretRectForPosition(target);
  ASSERT_LT(CGRectGetMaxX(under), 60) << "the start is in sight before editing";
  UIEventSimulator::tapAtPoint(window_, CGPointMake(20 + CGRectGetMidX(under), 40 + 15));
  ASSERT_TRUE(field->isFirstResponder());
  EXPECT_EQ(field->selectedRange().location, target);
  EXPECT_EQ(field->caretRectForPosition(target), under) << "the text stays where the finger saw it";
}

// When editing ends the field draws as one that was never edited: from the
// text's start, its tail cut with "…".
TEST_F(TextFieldScrollTest, EndingEditingDrawsTheStartAgain) {
  const auto field = editingField(120);
  const std::string text = "MM" + blanks(60) + "WW";
  ASSERT_TRUE(UIEventSimulator::typeText(field, text));
  const CGImageRef editing = fieldPicture(field);
  field->resignFirstResponder();
  const auto untouched = UITextField::create(field->frame());
  untouched->setFont(UIFont::systemFontOfSize(15));
  untouched->setText(text);
  window_->addSubview(untouched);
  const CGImageRef ended = fieldPicture(field);
  EXPECT_EQ(testing::compareImages(ended, fieldPicture(untouched), 0).differing, 0u);
  EXPECT_GT(testing::compareImages(ended, editing, 0).differing, 0u);
  EXPECT_EQ(field->caretRectForPosition(0).origin.x, 0);
}

}  // namespace
}  // namespace kelvo
