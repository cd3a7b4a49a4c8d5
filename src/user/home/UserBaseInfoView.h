// The signed-in user home's header: avatar (with the local copies of a
// picked avatar in Documents), account number, level and title, the
// experience bar, the Pibbet balance, the adopted and praise counts, and the
// store and Pibbet-rules buttons. Held by the home screen, which is its
// delegate and fills it with setUserInfo. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "capture/photo/PhotoManager.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class KXImageView;
class PhotoManager;
class ProccessBarView;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImage;
class UIImageView;
class UILabel;
class UIScrollView;
class UIViewController;
class User;
class UserBaseInfoView;

class UserBaseInfoViewDelegate {
 public:
  virtual ~UserBaseInfoViewDelegate() = default;
  // `target`: 0 the level, 1 the store, 6 the Pibbet rules.
  virtual void userBaseInfoView(UserBaseInfoView& view, std::int64_t target) = 0;
  // A new avatar was picked (already shown and kept in the custom file).
  virtual void userBaseInfoViewUploadImage(UserBaseInfoView& view, const std::shared_ptr<UIImage>& image) = 0;
};

class UserBaseInfoView : public UIView, public PhotoManagerDelegate {
 public:
  static constexpr const char* kAvatarFile = "user_avatar_custom.png";
  static constexpr const char* kAvatarBackupFile = "user_avatar_custom_backup.png";
  static constexpr const char* kDefaultAvatar = "image_user_head_default_large";
  static constexpr CGFloat kBackgroundHeight = 230;
  // The header's own height: the background and the stats row under it.
  static constexpr CGFloat kHeight = 262;

  enum Target : std::int64_t { kTargetLevel = 0, kTargetStore = 1, kTargetPibbetRules = 6 };

  // Laid out for the screen's width, then set up as at load (awakeFromNib).
  static std::shared_ptr<UserBaseInfoView> create();

  // The two avatar files' paths in Documents.
  static std::string avatarPath();
  static std::string avatarBackupPath();
  // Removes both avatar files, so that the next account never sees this
  // one's picture.
  static void removeAvatarFiles();

  void setUserInfo(const std::shared_ptr<User>& user);
  // Stretches the background upwards while `scroll` is pulled below 0.
  void changeBackground(UIScrollView& scroll);
  // The upload's outcome: a failure puts the previous picture back.
  void refreshHead(const std::shared_ptr<UIImage>& image, bool isSuccess);

  void onTapUserHead(UIControl& sender);
  void onTapUserLevel(UIGestureRecognizer& recognizer);
  void onButtonStore(UIControl& sender);
  void onButtonPibbetRules(UIControl& sender);

  void photoManagerDidFinishedPickImage(PhotoManager& manager, const std::shared_ptr<PhotoSource>& photo) override;
  void photoManagerDidCancel(PhotoManager& manager) override;
  // A picked picture (nil: nothing).
  void selectImageCallBack(const std::shared_ptr<UIImage>& image);

  // Not retained.
  void setDelegate(const std::shared_ptr<UserBaseInfoViewDelegate>& delegate) { delegate_ = delegate; }
  // The screen that presents the picker; not retained.
  void setViewController(const std::shared_ptr<UIViewController>& controller) { viewController_ = controller; }

  const std::string& userHeadUrl() const { return userHeadUrl_; }
  CGRect bgOriginImageViewFrame() const { return bgOriginImageViewFrame_; }
  const std::shared_ptr<PhotoManager>& photoManager() const { return photoManager_; }

  // Outlets.
  std::shared_ptr<UIImageView> backgroundImage;
  std::shared_ptr<KXImageView> imageViewAvatar;
  std::shared_ptr<UIView> imageViewAvatarBg;
  std::shared_ptr<UIImageView> imgaeViewCamera;
  std::shared_ptr<UIButton> buttonHead;
  std::shared_ptr<UILabel> labelTalLet;
  std::shared_ptr<UILabel> mUserGrade;
  std::shared_ptr<UILabel> userLevelGrade;
  std::shared_ptr<UILabel> pibbetLabel;
  std::shared_ptr<UILabel> pibbetTLabel;
  std::shared_ptr<UIImageView> pibbetTIcon;
  std::shared_ptr<UILabel> adoptNum;
  std::shared_ptr<UILabel> zanNum;
  std::shared_ptr<UIButton> buttonStore;
  std::shared_ptr<UIButton> buttonPibbet;
  std::shared_ptr<ProccessBarView> proccessBarView;

 private:
  void layout();
  void awakeFromNib();
  void showAvatar(const std::shared_ptr<UIImage>& image);
  void sendTarget(std::int64_t target);

  CGRect bgOriginImageViewFrame_{};
  std::string userHeadUrl_;
  std::shared_ptr<PhotoManager> photoManager_;
  std::weak_ptr<UIViewController> viewController_;
  std::weak_ptr<UserBaseInfoViewDelegate> delegate_;
};

}  // namespace kelvo
