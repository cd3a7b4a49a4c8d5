#include "web/screen/WapBrowserViewController.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

constexpr const char* kName = "WapBrowserViewController";

NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::whiteColor());
  auto title = UILabel::create(CGRectMake(0, 20, bounds.size.width, 44));
  title->setTextAlignment(NSTextAlignment::Center);
  view->addSubview(title);
  if (auto screen = std::dynamic_pointer_cast<WapBrowserViewController>(owner)) {
    screen->setTitleLabel(title);
    screen->setView(view);
  }
  return {view};
}

}  // namespace

WapBrowserViewController::WapBrowserViewController(std::string targetURL, std::string title)
    : BaseViewController(kName), targetURL_(std::move(targetURL)) {
  setTitle(std::move(title));
}

void WapBrowserViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<WapBrowserViewController, BaseViewController>(kName).initializer(
      "initWithTargetURL:title:", [](std::string targetURL, std::string title) {
        return std::make_shared<WapBrowserViewController>(std::move(targetURL), std::move(title));
      });
}

void WapBrowserViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (titleLabel_) titleLabel_->setText(title());
}

}  // namespace kelvo
