#include "web/screen/WebScreenInterface.h"

#include "kit/view/KXAnimatedLoadingView.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {
namespace {

constexpr CGFloat kSideButtonWidth = 80;
constexpr CGFloat kSubtitleHeight = 16;

std::shared_ptr<UIButton> barButton(const std::string& title, CGFloat x) {
  auto button = UIButton::create(CGRectMake(x, 0, kSideButtonWidth, WebScreenInterface::kBarHeight));
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  return button;
}

}  // namespace

WebScreenInterface WebScreenInterface::withTitleBar(const std::string& rightTitle, bool withLoading) {
  WebScreenInterface ui;
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  ui.view = UIView::create(bounds);
  ui.view->setBackgroundColor(UIColor::whiteColor());
  // The client's one title-bar green, as on the screens these open from.
  auto status = UIView::create(CGRectMake(0, 0, width, kBarTop));
  status->setBackgroundColor(ColorStyle::readableGreenColor());
  ui.view->addSubview(status);
  ui.bar = UIView::create(CGRectMake(0, kBarTop, width, kBarHeight));
  ui.bar->setBackgroundColor(ColorStyle::readableGreenColor());
  ui.view->addSubview(ui.bar);

  ui.buttonBack = barButton(kBackTitle, 0);
  ui.bar->addSubview(ui.buttonBack);
  if (!rightTitle.empty()) {
    ui.buttonRight = barButton(rightTitle, width - kSideButtonWidth);
    ui.bar->addSubview(ui.buttonRight);
  }

  ui.labelTitle = UILabel::create(CGRectMake(kSideButtonWidth, 0, width - 2 * kSideButtonWidth, kBarHeight));
  ui.labelTitle->setTextAlignment(NSTextAlignment::Center);
  ui.labelTitle->setTextColor(UIColor::whiteColor());
  ui.labelTitle->setFont(UIFont::systemFontOfSize(20));
  ui.bar->addSubview(ui.labelTitle);
  ui.constraintTitleTop = NSLayoutConstraint::constraintWithItem(
      ui.labelTitle, NSLayoutAttribute::Top, NSLayoutRelation::Equal, ui.bar, NSLayoutAttribute::Top, 1, 0);
  ui.constrainLabelTitleBottom = NSLayoutConstraint::constraintWithItem(
      ui.bar, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal, ui.labelTitle, NSLayoutAttribute::Bottom, 1, 0);
  ui.bar->addConstraint(ui.constraintTitleTop);
  ui.bar->addConstraint(ui.constrainLabelTitleBottom);

  ui.labelSubtitle = UILabel::create(
      CGRectMake(kSideButtonWidth, kBarHeight - kSubtitleHeight, width - 2 * kSideButtonWidth, kSubtitleHeight));
  ui.labelSubtitle->setTextAlignment(NSTextAlignment::Center);
  ui.labelSubtitle->setTextColor(UIColor::whiteColor());
  ui.labelSubtitle->setFont(UIFont::systemFontOfSize(11));
  ui.labelSubtitle->setHidden(true);
  ui.bar->addSubview(ui.labelSubtitle);

  const CGFloat top = kBarTop + kBarHeight;
  ui.pageArea = UIView::create(CGRectMake(0, top, width, bounds.size.height - top));
  ui.pageArea->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  ui.view->addSubview(ui.pageArea);
  if (withLoading) {
    ui.loadingAss = KXAnimatedLoadingView::create(ui.pageArea->frame());
    ui.loadingAss->setHidden(true);
    ui.view->addSubview(ui.loadingAss);
  }
  return ui;
}

WebScreenInterface WebScreenInterface::pageOnly() {
  WebScreenInterface ui;
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  ui.view = UIView::create(bounds);
  ui.view->setBackgroundColor(UIColor::whiteColor());
  ui.pageArea = UIView::create(CGRectMake(0, kBarTop, bounds.size.width, bounds.size.height - kBarTop));
  ui.pageArea->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  ui.view->addSubview(ui.pageArea);
  return ui;
}

void WebScreenInterface::embed(UIViewController& page) const {
  const auto& pageView = page.view();
  pageView->setFrame(pageArea->bounds());
  pageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  pageArea->addSubview(pageView);
}

}  // namespace kelvo
