#include "settings/screen/share/SoftwareShareViewController.h"

#include <array>
#include <utility>

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "shell/base/ScreenTable.h"
#include "social/ShareCenter.h"

namespace kelvo {
namespace {

constexpr const char* kName = "SoftwareShareViewController";

struct Target {
  const char* title;
  std::int32_t shareType;
};
constexpr std::array<Target, 5> kTargets{{
    {"QQ", 3},
    {"新浪微博", 1},
    {"微信", 0},
    {"朋友圈", 4},
    {"QQ空间", 6},
}};

constexpr CGFloat kButtonHeight = 44;

}  // namespace

SoftwareShareViewController::SoftwareShareViewController() : BaseViewController(kName) {}

void SoftwareShareViewController::registerClass() {
  UINib::registerBuilder(kName, [](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    auto view = UIView::create(bounds);
    view->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    if (auto screen = std::dynamic_pointer_cast<SoftwareShareViewController>(owner)) screen->setView(view);
    return {view};
  });
  ScreenTable::define<SoftwareShareViewController, BaseViewController>(kName).initializer(
      "initWithDefaultNibName", [](std::shared_ptr<SoftwareShareDataBlock> block) {
        auto screen = std::make_shared<SoftwareShareViewController>();
        if (block) screen->setDataBlock(*block);
        return screen;
      });
}

void SoftwareShareViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  const CGRect bounds = view()->bounds();
  const CGFloat count = static_cast<CGFloat>(kTargets.size() + 1);
  CGFloat top = bounds.size.height - count * kButtonHeight;
  auto self = std::static_pointer_cast<SoftwareShareViewController>(shared_from_this());
  for (const auto& target : kTargets) {
    auto button = UIButton::create(CGRectMake(0, top, bounds.size.width, kButtonHeight));
    button->setBackgroundColor(UIColor::whiteColor());
    button->setTitle(std::string(target.title), UIControlStateNormal);
    button->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
    button->setTag(target.shareType);
    button->addTarget(self, &SoftwareShareViewController::onTarget, UIControlEventTouchUpInside);
    view()->addSubview(button);
    targetButtons_.push_back(button);
    top += kButtonHeight;
  }
  auto cancel = UIButton::create(CGRectMake(0, top, bounds.size.width, kButtonHeight));
  cancel->setBackgroundColor(UIColor::whiteColor());
  cancel->setTitle(std::string(kCancelTitle), UIControlStateNormal);
  cancel->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  cancel->addTarget(self, &SoftwareShareViewController::onCancel, UIControlEventTouchUpInside);
  view()->addSubview(cancel);
}

void SoftwareShareViewController::onTarget(UIControl& sender) {
  const auto shareType = static_cast<std::int32_t>(sender.tag());
  auto payload = dataBlock_ ? dataBlock_(shareType) : nullptr;
  if (payload) ShareCenter::getInstance()->shareWithShareObject(*payload);
  dismissViewControllerAnimated(false);
}

void SoftwareShareViewController::onCancel(UIControl&) { dismissViewControllerAnimated(false); }

}  // namespace kelvo
