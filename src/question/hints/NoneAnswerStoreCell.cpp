/*
 * Builder and button actions for the asker's store hint. The row is 229 high with a 160-high
 * content area. It holds a centred text and two green buttons side by side: one returns to the
 * root's first page, the other opens the shop on the main navigation controller. storeCellButton
 * makes each styled button and adds it to the content area, and the builder wires its
 * touch-up-inside to the action.
 */
#include "question/hints/NoneAnswerStoreCell.h"

#include "analytics/KXUMSAgent.h"
#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenActions.h"
#include "shell/main/QKControllerManager.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

// Returns the button already added to `parent`, so callers only wire its action.
std::shared_ptr<UIButton> storeCellButton(const std::shared_ptr<UIView>& parent, CGRect frame,
                                          const std::string& title) {
  auto button = UIButton::create(frame);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  // The readable green: white titles read on it at 4:1 (the paler teal
  // gave them 2:1).
  button->setBackgroundColor(ColorStyle::readableGreenColor());
  button->layer()->setCornerRadius(4);
  parent->addSubview(button);
  return button;
}

}  // namespace

void NoneAnswerStoreCell::registerNib() {
  // Names the two selectors under the interface file's name, before the builder is registered.
  nameScreenActions(kNibName, screenAction("onButtonToMain:", &NoneAnswerStoreCell::onButtonToMain),
                    screenAction("onButtonToStore:", &NoneAnswerStoreCell::onButtonToStore));
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto cell = make<NoneAnswerStoreCell>(CGRectMake(0, 0, 320, kHeight));
    buildBase(cell, kHeight, 160, true);
    auto text = addLabel(cell->viewContent, CGRectMake(15, 25, 260, 50), kText, 14);
    text->setNumberOfLines(2);
    text->setTextAlignment(NSTextAlignment::Center);
    // Buttons 115 wide at x 20 and x 155 leave 20 points at each edge and between them in the
    // 290-wide area.
    addScreenAction(*storeCellButton(cell->viewContent, CGRectMake(20, 100, 115, 36), "去首页看看"), cell,
                    &NoneAnswerStoreCell::onButtonToMain, UIControlEventTouchUpInside);
    addScreenAction(*storeCellButton(cell->viewContent, CGRectMake(155, 100, 115, 36), "去商城逛逛"), cell,
                    &NoneAnswerStoreCell::onButtonToStore, UIControlEventTouchUpInside);
    cell->awakeFromNib();
    return {cell};
  });
}

NoneAnswerStoreCell::~NoneAnswerStoreCell() = default;

void NoneAnswerStoreCell::onButtonToMain(UIControl& sender) {
  (void)sender;
  KXUMSAgent::getInstance()->logEvent("1328", "1328");
  // Page 0 of the root, animated.
  QKControllerManager::sharedManager()->backRootViewWithPage(0, true);
}

void NoneAnswerStoreCell::onButtonToStore(UIControl& sender) {
  (void)sender;
  KXUMSAgent::getInstance()->logEvent("1328", "1328");
  // Pushed on the app's main navigation controller, not on whatever controller holds this cell.
  MyWebCacheManager::shareManager()->gotoShopControllerAnimated(
      QKControllerManager::sharedManager()->mainNavigationController(), true);
}

}  // namespace kelvo
