#include "daily/screen/OperatingFullScreenAdViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

constexpr const char* kName = "OperatingFullScreenAdViewController";

NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<OperatingFullScreenAdViewController>(owner);
  auto view = UIView::create(UIScreen::mainScreen()->bounds());
  auto imageView = UIImageView::create(view->bounds());
  imageView->setContentMode(UIViewContentMode::ScaleAspectFill);
  imageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  view->addSubview(imageView);
  if (screen) {
    screen->setImageView(imageView);
    screen->setView(view);
  }
  return {view};
}

}  // namespace

OperatingFullScreenAdViewController::OperatingFullScreenAdViewController() : BaseViewController(kName) {}

void OperatingFullScreenAdViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<OperatingFullScreenAdViewController, BaseViewController>(kName)
      .initializer("initWithImage:destinationKey:duration:",
                   [](std::shared_ptr<UIImage> image, std::int64_t destinationKey, double duration) {
                     auto screen = std::make_shared<OperatingFullScreenAdViewController>();
                     screen->setImage(std::move(image));
                     screen->setDestinationKey(destinationKey);
                     screen->setDuration(duration);
                     return screen;
                   })
      .property("destinationKey", &OperatingFullScreenAdViewController::destinationKey,
                &OperatingFullScreenAdViewController::setDestinationKey)
      .property("duration", &OperatingFullScreenAdViewController::duration,
                &OperatingFullScreenAdViewController::setDuration);
}

void OperatingFullScreenAdViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (imageView_) imageView_->setImage(image_);
  std::weak_ptr<OperatingFullScreenAdViewController> weak = sharedFromThisAs<OperatingFullScreenAdViewController>();
  dispatchMainAfter(duration_ > 0 ? duration_ : kDefaultDuration, [weak] {
    if (auto self = weak.lock()) self->dismissToHome();
  });
}

void OperatingFullScreenAdViewController::dismissToHome() {
  auto navigation = myNavigationController();
  // Only while the advert is still shown: a later screen stays.
  if (navigation && navigation->topViewController().get() == this) navigation->popToRootViewControllerAnimated(false);
}

}  // namespace kelvo
