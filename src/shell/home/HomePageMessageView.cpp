/*
 * Builds the home page's message button in code: a titled button filling a 44-point view, with a
 * hidden round badge and a count label laid over its top right corner. A tap goes from the button
 * to onMessageButtonClick(), which tells the weakly held delegate if it still exists.
 * setMessageCount() hands the badge and the label to MessageManager, which shows or hides the
 * count.
 */
#include "shell/home/HomePageMessageView.h"

#include "messages/count/MessageManager.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "shell/home/HomePageMessageViewDelegate.h"

namespace kelvo {
namespace {

// The owner argument is ignored. Each call returns one new view with its outlets already set.
NibObjects buildInterface(const std::shared_ptr<KVCObject>&) {
  auto view = UIView::make<HomePageMessageView>(CGRectMake(0, 0, 44, 44));
  auto button = UIButton::create(view->bounds());
  button->setTitle(std::string(HomePageMessageView::kLabel), UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  addScreenAction(*button, view, &HomePageMessageView::onMessageButtonClick, UIControlEventTouchUpInside);
  view->addSubview(button);
  // The count sits at the title's top right corner, clear of its letters.
  auto countImage = UIImageView::create(CGRectMake(34, -4, 16, 16));
  countImage->setBackgroundColor(UIColor::redColor());
  // Round, as the tab bar's badges are.
  countImage->layer()->setCornerRadius(countImage->frame().size.height / 2);
  countImage->setClipsToBounds(true);
  countImage->setHidden(true);
  view->addSubview(countImage);
  // The label uses the badge's frame, so the centred text sits inside the circle.
  auto countLabel = UILabel::create(countImage->frame());
  countLabel->setFont(UIFont::systemFontOfSize(10));
  countLabel->setTextColor(UIColor::whiteColor());
  countLabel->setTextAlignment(NSTextAlignment::Center);
  countLabel->setHidden(true);
  view->addSubview(countLabel);
  view->setOutlets(countImage, countLabel);
  return {view};
}

}  // namespace

void HomePageMessageView::registerClass() {
  UINib::registerBuilder(kNibName, buildInterface);
  nameScreenActions("HomePageMessageView",
                    screenAction("onMessageButtonClick:", &HomePageMessageView::onMessageButtonClick));
}

std::shared_ptr<HomePageMessageView> HomePageMessageView::loadFromNib() {
  for (auto& object : loadNibNamed(kNibName, nullptr)) {
    if (auto view = std::dynamic_pointer_cast<HomePageMessageView>(object)) return view;
  }
  return nullptr;
}

void HomePageMessageView::onMessageButtonClick(UIControl&) {
  if (auto delegate = delegate_.lock()) delegate->homePageMessageButtonDidOnClicked(*this);
}

void HomePageMessageView::setMessageCount(std::int64_t count) {
  // Does nothing until the label outlet is set. The image is passed as a raw pointer and may be
  // null.
  if (messageCountLabel_) MessageManager::setMessageTip(messageCountImage_.get(), *messageCountLabel_, count);
}

}  // namespace kelvo
