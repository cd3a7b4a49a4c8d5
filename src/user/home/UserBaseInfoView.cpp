/*
 * Builds the user home header in code and keeps its avatar in sync. create sizes the view to the
 * screen, lays out every subview, then runs awakeFromNib, which sets the round avatar, pins the
 * background at its bottom edge and shows any stored avatar. The avatar is kept as a PNG in the
 * documents folder, with one backup copy. Picking a photo backs up the old file, then stores and
 * shows the new one and asks the delegate to upload it. refreshHead restores the backup when the
 * upload fails. setUserInfo fills the labels and reloads the avatar only when its URL changes.
 * changeBackground stretches the green background on a pull-down, and each tap target sends a code
 * to the delegate.
 */
#include "user/home/UserBaseInfoView.h"

#include <string>
#include <utility>

#include "account/model/User.h"
#include "account/model/UserGrade.h"
#include "account/model/UserMoney.h"
#include "capture/model/PhotoSource.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/style/LabelRefresh.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIViewController.h"
#include "shell/base/ScreenActions.h"
#include "user/home/ProccessBarView.h"

namespace kelvo {
namespace {

constexpr CGFloat kAvatarSide = 70;
constexpr CGFloat kAvatarRingSide = 78;
constexpr CGFloat kAvatarTop = 18;
// The camera badge's touch area.
constexpr CGFloat kPickerSide = 44;

// Every header label has a clear background, so the header colour shows through.
std::shared_ptr<UILabel> headerLabel(CGRect frame, CGFloat size, UIColor color) {
  auto label = UILabel::create(frame);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextColor(color);
  label->setBackgroundColor(UIColor::clearColor());
  return label;
}

std::shared_ptr<UIImage> readAvatar(const std::string& path) {
  // A missing file gives null; each caller falls back to the default picture.
  if (!Files::exists(path)) return nullptr;
  return UIImage::imageWithContentsOfFile(path);
}

void writePng(const std::shared_ptr<UIImage>& image, const std::string& path) {
  if (!image) return;
  // A full disk only loses the local copy; the avatar shown stays.
  (void)Files::writeAtomically(path, UIImagePNGRepresentation(image));
}

}  // namespace

std::shared_ptr<UserBaseInfoView> UserBaseInfoView::create() {
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  auto view = make<UserBaseInfoView>(CGRectMake(0, 0, width, kHeight));
  // layout must come first: awakeFromNib works on the background and avatar views it creates.
  view->layout();
  view->awakeFromNib();
  return view;
}

std::string UserBaseInfoView::avatarPath() { return Sandbox::documentsPath() + "/" + kAvatarFile; }
std::string UserBaseInfoView::avatarBackupPath() { return Sandbox::documentsPath() + "/" + kAvatarBackupFile; }

void UserBaseInfoView::removeAvatarFiles() {
  (void)Files::remove(avatarPath());
  (void)Files::remove(avatarBackupPath());
}

void UserBaseInfoView::layout() {
  const CGFloat width = frame().size.width;
  setBackgroundColor(UIColor::whiteColor());
  setClipsToBounds(false);
  backgroundImage = UIImageView::create(CGRectMake(0, 0, width, kBackgroundHeight));
  backgroundImage->setBackgroundColor(UIColor::colorWithRed(43 / 255.0, 138 / 255.0, 87 / 255.0, 1));
  addSubview(backgroundImage);

  imageViewAvatarBg =
      UIView::create(CGRectMake((width - kAvatarRingSide) / 2, kAvatarTop - 4, kAvatarRingSide, kAvatarRingSide));
  imageViewAvatarBg->setBackgroundColor(UIColor::colorWithWhite(1, 0.6));
  addSubview(imageViewAvatarBg);
  imageViewAvatar = KXImageView::create(CGRectMake((width - kAvatarSide) / 2, kAvatarTop, kAvatarSide, kAvatarSide));
  addSubview(imageViewAvatar);
  imgaeViewCamera = UIImageView::createWithImage(UIImage::imageNamed("image_user_camera"));
  // A 20-pt badge over the avatar's lower right: on a 375-pt screen it sits at x 204.5 and y 70.
  imgaeViewCamera->setFrame(CGRectMake((width + kAvatarSide) / 2 - 18, kAvatarTop + kAvatarSide - 18, 20, 20));
  // The picker is the camera badge's, a finger wide around it; the rest of
  // the avatar is left to its owner's tap (the full-size preview).
  const CGPoint badge{CGRectGetMidX(imgaeViewCamera->frame()), CGRectGetMidY(imgaeViewCamera->frame())};
  // With that badge the button spans x 192.5 to 236.5 and y 58 to 102.
  buttonHead = UIButton::create(
      CGRectMake(badge.x - kPickerSide / 2, badge.y - kPickerSide / 2, kPickerSide, kPickerSide));
  // sharedFromThisAs needs the view to be owned already, which create does with make before
  // calling layout.
  addScreenAction(*buttonHead, sharedFromThisAs<UserBaseInfoView>(), &UserBaseInfoView::onTapUserHead,
                  UIControlEventTouchUpInside);
  addSubview(buttonHead);
  // The badge is added after the button, so it is drawn on top; an image view passes touches
  // through, and the button still gets them.
  addSubview(imgaeViewCamera);

  labelTalLet = headerLabel(CGRectMake(0, 122, width, 18), 13, UIColor::whiteColor());
  labelTalLet->setTextAlignment(NSTextAlignment::Center);
  addSubview(labelTalLet);
  // The level and the title share one centred 159-pt block: 40 pt for the level and 119 pt for the
  // title.
  mUserGrade = headerLabel(CGRectMake((width - 159) * 0.5, 140, 40, 18), 13, UIColor::whiteColor());
  // Labels ignore touches by default; this one must accept them for the tap to reach
  // onTapUserLevel.
  mUserGrade->setUserInteractionEnabled(true);
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, sharedFromThisAs<UserBaseInfoView>(), &UserBaseInfoView::onTapUserLevel);
  mUserGrade->addGestureRecognizer(tap);
  addSubview(mUserGrade);
  userLevelGrade = headerLabel(CGRectMake((width - 159) * 0.5 + 40, 140, 119, 18), 13, UIColor::whiteColor());
  addSubview(userLevelGrade);

  const UIColor dark = UIColor::colorWithWhite(0.25, 1);
  pibbetLabel = headerLabel(CGRectMake(16, 184, 40, 20), 16, UIColor::whiteColor());
  addSubview(pibbetLabel);
  pibbetTLabel = headerLabel(CGRectMake(59, 186, 44, 18), 12, UIColor::whiteColor());
  pibbetTLabel->setText("Pibbet");
  addSubview(pibbetTLabel);
  pibbetTIcon = UIImageView::createWithImage(UIImage::imageNamed("image_store_item_pibbet"));
  pibbetTIcon->setFrame(CGRectMake(106, 187, 16, 16));
  addSubview(pibbetTIcon);
  // The button covers the whole balance row, x 10 to 140, so a tap on the number, the name or the
  // icon counts.
  buttonPibbet = UIButton::create(CGRectMake(10, 180, 130, 30));
  addScreenAction(*buttonPibbet, sharedFromThisAs<UserBaseInfoView>(), &UserBaseInfoView::onButtonPibbetRules,
                  UIControlEventTouchUpInside);
  addSubview(buttonPibbet);
  buttonStore = UIButton::create(CGRectMake(width - 86, 180, 70, 28));
  buttonStore->setTitle("商城", UIControlStateNormal);
  buttonStore->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  buttonStore->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  // A see-through plate lets the header show through and the white title fades
  // into it; the header's darker green keeps the title readable.
  buttonStore->setBackgroundColor(ColorStyle::readableGreenPressedColor());
  addScreenAction(*buttonStore, sharedFromThisAs<UserBaseInfoView>(), &UserBaseInfoView::onButtonStore,
                  UIControlEventTouchUpInside);
  addSubview(buttonStore);

  auto adoptTitle = headerLabel(CGRectMake(16, 238, 60, 18), 13, dark);
  adoptTitle->setText("被采纳");
  addSubview(adoptTitle);
  adoptNum = headerLabel(CGRectMake(70, 238, width / 2 - 80, 18), 13, dark);
  addSubview(adoptNum);
  auto zanTitle = headerLabel(CGRectMake(width / 2 + 16, 238, 40, 18), 13, dark);
  zanTitle->setText("被赞");
  addSubview(zanTitle);
  zanNum = headerLabel(CGRectMake(width / 2 + 56, 238, width / 2 - 70, 18), 13, dark);
  addSubview(zanNum);
}

void UserBaseInfoView::awakeFromNib() {
  // Anchored at its bottom edge, so that a taller frame grows upwards.
  backgroundImage->layer()->setAnchorPoint(CGPointMake(0.5, 1.0));
  // Changing the anchor point moves the frame, so the frame is set again afterwards.
  backgroundImage->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, kBackgroundHeight));
  // The resting frame that changeBackground restores and stretches from.
  bgOriginImageViewFrame_ = backgroundImage->frame();
  for (const auto& round : {std::static_pointer_cast<UIView>(imageViewAvatar), imageViewAvatarBg}) {
    // Half the width makes each of the two views a circle.
    round->layer()->setCornerRadius(round->frame().size.width / 2);
    round->layer()->setMasksToBounds(true);
  }
  // Cleared so the next setUserInfo loads the URL, even one seen before.
  userHeadUrl_.clear();
  auto stored = readAvatar(avatarPath());
  // Before any user is set, the stored avatar shows if there is one, and the default picture
  // otherwise.
  imageViewAvatar->setImage(stored ? stored : UIImage::imageNamed(kDefaultAvatar));
}

void UserBaseInfoView::setUserInfo(const std::shared_ptr<User>& user) {
  if (!user) return;
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  if (!proccessBarView) {
    // Created on the first user only; the limit of 0 shows "0/0" until a grade sets the value.
    proccessBarView = ProccessBarView::initWithFrame(CGRectMake((width - 159) * 0.5, 159, 143, 13), 0);
    addSubview(proccessBarView);
  }
  labelTalLet->setText("Tallet号:" + user->talletId);
  // With no grade the level reads "LV.0" and the bar keeps its last value.
  const std::int64_t level = user->grade ? user->grade->level() : 0;
  mUserGrade->setText("LV." + std::to_string(level) + " ");
  userLevelGrade->setText(user->title);
  if (user->grade) proccessBarView->setProccessValue(user->grade->currentExp, user->grade->maxExp);

  const std::string balance = std::to_string(user->money ? user->money->pibbetNum : 0);
  CGRect frame = pibbetLabel->frame();
  // The width fits the text and the height is kept. The name and icon then follow 3 pt apart; a
  // label at x 16 and 30 wide puts the name at 49 and the icon at 49 + 44 + 3 = 96.
  LabelRefresh::resizeWithText(*pibbetLabel, balance, CGSizeMake(LabelRefresh::kUnboundedLength, frame.size.height),
                               NSLineBreakMode::ByCharWrapping);
  pibbetLabel->setText(balance);
  frame = pibbetLabel->frame();
  CGRect name = pibbetTLabel->frame();
  name.origin.x = frame.origin.x + frame.size.width + 3;
  pibbetTLabel->setFrame(name);
  CGRect icon = pibbetTIcon->frame();
  icon.origin.x = name.origin.x + name.size.width + 3;
  pibbetTIcon->setFrame(icon);

  adoptNum->setText(std::to_string(user->adoptedAnswerNum));
  zanNum->setText(std::to_string(user->zanNum));

  // An empty URL, or one already loaded, leaves the current picture.
  if (user->headURL.empty() || user->headURL == userHeadUrl_) return;
  userHeadUrl_ = user->headURL;
  auto placeholder = readAvatar(avatarPath());
  // With no stored file, the default picture is saved there, so later reads find it.
  if (!placeholder) {
    placeholder = UIImage::imageNamed(kDefaultAvatar);
    writePng(placeholder, avatarPath());
  }
  // The stored or default picture shows while the URL loads.
  imageViewAvatar->loadImageFromURL(userHeadUrl_, placeholder, false);
}

void UserBaseInfoView::changeBackground(UIScrollView& scroll) {
  const CGFloat y = scroll.contentOffset().y;
  if (y < 0) {
    const CGRect rest = bgOriginImageViewFrame_;
    // Only a pull past the top stretches it. At y = -30 the top moves up 30 pt and the height
    // grows by 30, so the bottom edge stays put.
    backgroundImage->setFrame(CGRectMake(rest.origin.x, rest.origin.y + y, rest.size.width, rest.size.height - y));
  } else {
    backgroundImage->setFrame(bgOriginImageViewFrame_);
  }
}

void UserBaseInfoView::onTapUserHead(UIControl&) {
  // A new manager each tap; with the weak view controller gone, null is passed on.
  photoManager_ = PhotoManager::initWithDelegate(sharedFromThisAs<UserBaseInfoView>(), viewController_.lock());
  photoManager_->setForUserHead(true);
  photoManager_->setForQuestionOrAnswer(false);
  photoManager_->show();
}

void UserBaseInfoView::photoManagerDidFinishedPickImage(PhotoManager&, const std::shared_ptr<PhotoSource>& photo) {
  // A pick without a photo passes null, which changes nothing.
  selectImageCallBack(photo ? photo->image() : nullptr);
}

void UserBaseInfoView::photoManagerDidCancel(PhotoManager&) { selectImageCallBack(nullptr); }

void UserBaseInfoView::selectImageCallBack(const std::shared_ptr<UIImage>& image) {
  // Null, from a cancel or an empty pick, leaves the files and the picture as they are.
  if (!image) return;
  // The current file is backed up before it is overwritten, so refreshHead can restore it.
  if (auto previous = readAvatar(avatarPath())) {
    writePng(previous, avatarBackupPath());
  } else {
    // Nothing to go back to: a failed upload then shows the default picture
    // rather than an older account's backup.
    (void)Files::remove(avatarBackupPath());
  }
  writePng(image, avatarPath());
  showAvatar(image);
  if (auto d = delegate_.lock()) d->userBaseInfoViewUploadImage(*this, image);
}

void UserBaseInfoView::refreshHead(const std::shared_ptr<UIImage>&, bool isSuccess) {
  // A successful upload keeps the new picture and its file.
  if (isSuccess) return;
  // With no backup the avatar would be left empty: the default picture
  // stands in.
  auto previous = readAvatar(avatarBackupPath());
  if (!previous) previous = UIImage::imageNamed(kDefaultAvatar);
  // The restored picture also becomes the stored avatar again.
  writePng(previous, avatarPath());
  showAvatar(previous);
}

void UserBaseInfoView::showAvatar(const std::shared_ptr<UIImage>& image) { imageViewAvatar->setImage(image); }

void UserBaseInfoView::onTapUserLevel(UIGestureRecognizer&) { sendTarget(kTargetLevel); }
void UserBaseInfoView::onButtonStore(UIControl&) { sendTarget(kTargetStore); }
void UserBaseInfoView::onButtonPibbetRules(UIControl&) { sendTarget(kTargetPibbetRules); }

void UserBaseInfoView::sendTarget(std::int64_t target) {
  // With no delegate the tap is dropped.
  if (auto d = delegate_.lock()) d->userBaseInfoView(*this, target);
}

}  // namespace kelvo
