// The visitor's header row on the signed-out user home: a default avatar
// and the login, Pibbet-rules and store buttons, each of which invites the
// visitor in or shows the public pages. Made from the interface file
// "VistorInfoCell"; held by its table; main thread.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class UIButton;
class UIControl;

class VistorInfoCell : public KXTableViewCell {
 public:
  static constexpr const char* kName = "VistorInfoCell";
  static constexpr CGFloat kHeight = 285;
  static constexpr const char* kLoginScreen = "LoginNavigationController";
  static constexpr const char* kSignInToast = "登录以后就能体验该功能啦！";
  static constexpr CGFloat kToastY = 101.5;
  // The second store event follows the first after this long.
  static constexpr double kLaterEventSeconds = 2;

  explicit VistorInfoCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = kName)
      : KXTableViewCell(style, std::move(reuseIdentifier)) {}
  static void registerNib();

  // The sign-in toast and the login flow, as every visitor menu tap shows.
  static void showSignInToast();
  static void openLogin();

  void loginAction(UIControl& sender);
  void userHeadButtonAction(UIControl& sender);
  void pibbetAction(UIControl& sender);
  void storeAction(UIControl& sender);

  // Outlets.
  std::shared_ptr<UIButton> userHeadImageButton;
  std::shared_ptr<UIButton> buttonLogin;
  std::shared_ptr<UIButton> buttonPibbet;
  std::shared_ptr<UIButton> buttonStore;
};

}  // namespace kelvo
