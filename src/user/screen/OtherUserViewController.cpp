#include "user/screen/OtherUserViewController.h"

#include <utility>

#include "account/model/User.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {

OtherUserViewController::OtherUserViewController(std::shared_ptr<User> otherUser)
    : BaseViewController(kName), otherUser_(std::move(otherUser)) {}

OtherUserViewController::~OtherUserViewController() = default;

void OtherUserViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<OtherUserViewController, BaseViewController>(kName).initializer(
      "initWithOtherUser:", [](std::shared_ptr<KVCObject> user) {
        return std::make_shared<OtherUserViewController>(std::dynamic_pointer_cast<User>(user));
      });
}

void OtherUserViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (!otherUser_) return;
  auto name = UILabel::create(CGRectMake(0, 80, UIScreen::mainScreen()->bounds().size.width, 30));
  name->setTextAlignment(NSTextAlignment::Center);
  name->setText(otherUser_->username());
  view()->addSubview(name);
}

}  // namespace kelvo
