#include "platform/uikit/UINib.h"

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {
namespace {

// A file's owner with an outlet and an action, as a screen has.
class CellOwner : public KVCObject {
 public:
  std::shared_ptr<UIView> localCell;
  std::shared_ptr<UILabel> titleLabel;
  int sendTapped = 0;
};

// "QuestionCell": a cell view holding a label and a button, plus a plain
// helper object after it.
NibObjects buildQuestionCell(const std::shared_ptr<KVCObject>& ownerObject) {
  auto cell = UIView::create(CGRectMake(0, 0, 320, 60));
  auto label = UILabel::create(CGRectMake(10, 10, 200, 20));
  auto button = UIButton::create(CGRectMake(250, 10, 60, 40));
  cell->addSubview(label);
  cell->addSubview(button);
  if (auto owner = std::dynamic_pointer_cast<CellOwner>(ownerObject)) {
    owner->localCell = cell;
    owner->titleLabel = label;
    std::weak_ptr<CellOwner> weak = owner;
    button->addTarget(owner.get(), [weak](UIControl&, UIEvent*) {
      if (auto o = weak.lock()) ++o->sendTapped;
    }, UIControlEventTouchUpInside);
  }
  return {cell, std::make_shared<KVCObject>()};
}

TEST(UINib, LoadingFillsTheOwnersOutletsAndConnectsItsActions) {
  UINib::registerBuilder("QuestionCell", buildQuestionCell);
  auto owner = std::make_shared<CellOwner>();
  const NibObjects objects = loadNibNamed("QuestionCell", owner);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects.front(), owner->localCell);
  ASSERT_NE(owner->titleLabel, nullptr);
  EXPECT_EQ(owner->titleLabel->superview(), owner->localCell);
  auto button = std::dynamic_pointer_cast<UIButton>(owner->localCell->subviews()[1]);
  ASSERT_NE(button, nullptr);
  button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(owner->sendTapped, 1);

  // Each load builds new objects.
  auto second = std::make_shared<CellOwner>();
  UINib::nibWithNibName("QuestionCell")->instantiateWithOwner(second);
  EXPECT_NE(second->localCell, owner->localCell);
}

TEST(UINib, AnUnregisteredNameRaisesThePlatformsException) {
  try {
    loadNibNamed("NoSuchCell", nullptr);
    FAIL() << "expected an exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
    EXPECT_EQ(e.reason().rfind("Could not load NIB in bundle: ", 0), 0u);
    EXPECT_NE(e.reason().find("with name 'NoSuchCell'"), std::string::npos);
  }
  // The nib object itself is made; the failure comes when it is used.
  auto nib = UINib::nibWithNibName("NoSuchCell");
  EXPECT_THROW(nib->instantiateWithOwner(nullptr), Exception);
}

}  // namespace
}  // namespace kelvo
