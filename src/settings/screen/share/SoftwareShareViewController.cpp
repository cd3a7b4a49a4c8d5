#include "settings/screen/share/SoftwareShareViewController.h"

#include <array>
#include <utility>

#include "capture/photo/ImageScreenshot.h"
#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"
#include "settings/screen/share/SoftwareShareHandler.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

constexpr const char* kName = "SoftwareShareViewController";
constexpr const char* kPanelTitle = "分享到";

constexpr const char* kCommitSelector = "__commitShareWithType:";

using S = SoftwareShareViewController;
struct Target {
  const char* title;
  std::int32_t shareType;
  const char* selector;
  void (S::*action)(UIControl&);
};
constexpr std::array<Target, 5> kTargets{{
    {"QQ", 3, "shareQQButtonOnClicked:", &S::shareQQButtonOnClicked},
    {"新浪微博", 1, "shareSinaWeiboButtonOnClicked:", &S::shareSinaWeiboButtonOnClicked},
    {"微信", 0, "shareWeChatButtonOnClicked:", &S::shareWeChatButtonOnClicked},
    {"朋友圈", 4, "shareFriendCircleButtonOnClicked:", &S::shareFriendCircleButtonOnClicked},
    {"QQ空间", 6, "shareQZoneButtonOnClicked:", &S::shareQZoneButtonOnClicked},
}};

constexpr CGFloat kPanelHeight = 150;
constexpr CGFloat kTitleHeight = 40;
constexpr CGFloat kButtonSide = 56;

}  // namespace

SoftwareShareViewController::SoftwareShareViewController()
    : BaseViewController(kName), shareHandler_(std::make_shared<SoftwareShareHandler>()) {}

SoftwareShareViewController::~SoftwareShareViewController() = default;

void SoftwareShareViewController::registerClass() {
  UINib::registerBuilder(kName, [](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    auto view = UIView::create(UIScreen::mainScreen()->bounds());
    view->setBackgroundColor(UIColor::blackColor());
    if (auto screen = std::dynamic_pointer_cast<SoftwareShareViewController>(owner)) screen->setView(view);
    return {view};
  });
  ScreenTable::define<SoftwareShareViewController, BaseViewController>(kName).initializer(
      "initWithDefaultNibName", [](std::shared_ptr<SoftwareShareDataBlock> block) {
        auto screen = std::make_shared<SoftwareShareViewController>();
        if (block) screen->setDataBlock(*block);
        return screen;
      });
  nameScreenActions(kName, screenAction("backgroundOnTouched:", &SoftwareShareViewController::backgroundOnTouched));
  for (const Target& target : kTargets) nameScreenActions(kName, screenAction(target.selector, target.action));
  MethodHooks::declare(kName, {kCommitSelector});
}

void SoftwareShareViewController::setDataBlock(SoftwareShareDataBlock block) {
  shareHandler_->setGetShareDataBlock(std::move(block));
}

void SoftwareShareViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = std::static_pointer_cast<SoftwareShareViewController>(shared_from_this());
  shareHandler_->setOwnerViewController(self);
  const CGRect bounds = view()->bounds();

  // The opening screen as it is now, so that the panel looks laid over it.
  imageViewBackground_ = UIImageView::create(bounds);
  imageViewBackground_->setImage(screenshot());
  view()->addSubview(imageViewBackground_);
  auto dim = UIView::create(bounds);
  dim->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
  view()->addSubview(dim);

  shareBackground_ = UIView::create(
      CGRectMake(0, bounds.size.height - kPanelHeight, bounds.size.width, kPanelHeight));
  shareBackground_->setBackgroundColor(UIColor::whiteColor());
  view()->addSubview(shareBackground_);
  auto title = UILabel::create(CGRectMake(0, 0, bounds.size.width, kTitleHeight));
  title->setText(kPanelTitle);
  title->setTextAlignment(NSTextAlignment::Center);
  title->setTextColor(UIColor::darkGrayColor());
  title->setFont(UIFont::systemFontOfSize(15));
  shareBackground_->addSubview(title);

  const CGFloat column = bounds.size.width / static_cast<CGFloat>(kTargets.size());
  for (std::size_t i = 0; i < kTargets.size(); ++i) {
    const Target& target = kTargets[i];
    const CGFloat left = column * static_cast<CGFloat>(i) + (column - kButtonSide) / 2;
    auto button = UIButton::create(CGRectMake(left, kTitleHeight + 10, kButtonSide, kButtonSide));
    button->setBackgroundColor(ColorStyle::readableGreenColor());
    button->layer()->setCornerRadius(kButtonSide / 2);
    button->setTitle(std::string(target.title), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(11));
    button->setTag(target.shareType);
    addScreenAction(*button, self, target.action, UIControlEventTouchUpInside);
    shareBackground_->addSubview(button);
    targetButtons_.push_back(button);
  }

  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, self, &SoftwareShareViewController::backgroundOnTouched);
  tap->setDelegate(self);
  view()->addGestureRecognizer(tap);
}

void SoftwareShareViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  view()->layoutIfNeeded();
}

bool SoftwareShareViewController::gestureRecognizer(UIGestureRecognizer&, UITouch& touch) {
  if (!shareBackground_) return true;
  return !shareBackground_->pointInside(touch.locationInView(shareBackground_), nullptr);
}

void SoftwareShareViewController::shareQQButtonOnClicked(UIControl& sender) {
  commitShareWithType(static_cast<std::int32_t>(sender.tag()));
}

void SoftwareShareViewController::shareSinaWeiboButtonOnClicked(UIControl& sender) {
  commitShareWithType(static_cast<std::int32_t>(sender.tag()));
}

void SoftwareShareViewController::shareWeChatButtonOnClicked(UIControl& sender) {
  commitShareWithType(static_cast<std::int32_t>(sender.tag()));
}

void SoftwareShareViewController::shareFriendCircleButtonOnClicked(UIControl& sender) {
  commitShareWithType(static_cast<std::int32_t>(sender.tag()));
}

void SoftwareShareViewController::shareQZoneButtonOnClicked(UIControl& sender) {
  commitShareWithType(static_cast<std::int32_t>(sender.tag()));
}

void SoftwareShareViewController::commitShareWithType(std::int32_t shareType) {
  // The panel stays open: the user may share to another target.
  MethodHooks::call(
      *this, kName, kCommitSelector, [shareType] { return MethodHooks::Arguments{InvocationValue::int32(shareType)}; },
      [this, shareType](Invocation*) { shareHandler_->shareContentWithType(shareType); });
}

void SoftwareShareViewController::backgroundOnTouched(UIGestureRecognizer&) { dismissViewControllerAnimated(false); }

}  // namespace kelvo
