/*
 * A full-screen, dimmed popup that asks for the text shown in a picture fetched from the server.
 * The builder makes it in code, and loadFromNib returns it with the picture's address set; setData
 * styles the change link. showInViewController slides it up from below, then focuses the field and
 * fetches a first picture, and each change fetches again off the main thread. Sure with text, or
 * cancel, tells the delegate and slides the popup out, which removes it and clears its field and
 * picture for the next showing.
 */
#include "settings/screen/form/CaptchaView.h"

#include <utility>

#include "kit/image/KXImageView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Text.h"
#include "platform/net/ServerConfig.h"
#include "platform/net/URLContents.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewController.h"
#include "settings/screen/form/LoginForm.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

struct CaptchaInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>&) {
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    const CGFloat width = bounds.size.width;
    auto popup = CaptchaView::create(bounds);
    popup->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    auto panel = UIView::create(CGRectMake(20, 90, width - 40, 200));
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->layer()->setCornerRadius(6);
    popup->addSubview(panel);
    const CGFloat inner = width - 40;
    panel->addSubview(LoginForm::makeLabel(CGRectMake(15, 10, inner - 30, 24), "请输入图片中的验证码", 15));
    auto picture = KXImageView::create(CGRectMake(15, 42, 120, 44));
    picture->setBackgroundColor(UIColor::colorWithWhite(0.93, 1));
    panel->addSubview(picture);
    auto change = UIButton::create(CGRectMake(145, 49, 80, 30));
    panel->addSubview(change);
    auto field = LoginForm::makeField(CGRectMake(15, 96, inner - 30, 36), "验证码", false);
    field->setReturnKeyType(UIReturnKeyType::Done);
    panel->addSubview(field);
    auto error = LoginForm::makeLabel(CGRectMake(15, 134, inner - 30, 18), CaptchaView::kEmptyCaptcha, 12);
    error->setTextColor(UIColor::redColor());
    error->setHidden(true);
    panel->addSubview(error);
    auto cancel = LoginForm::makeTextButton(CGRectMake(15, 156, (inner - 40) / 2, 36), "取消");
    // The two buttons split the panel's inner width, leaving 15-point margins and a 10-point gap.
    // With a 335-point panel, each button is (335 - 40) / 2 = 147.5 wide and the second starts at
    // 172.5.
    auto sure = LoginForm::makeButton(CGRectMake(25 + (inner - 40) / 2, 156, (inner - 40) / 2, 36), "确定");
    panel->addSubview(cancel);
    panel->addSubview(sure);

    popup->captchaTextField_ = field;
    popup->captchaImageView_ = picture;
    popup->errorLabel_ = error;
    popup->buttonChange_ = change;
    popup->buttonSure_ = sure;
    popup->buttonCancel_ = cancel;
    // The popup is its own field's delegate, so textField below limits what can be typed.
    field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(popup));
    addScreenAction(*change, popup, &CaptchaView::changeCaptcha, UIControlEventTouchUpInside);
    addScreenAction(*sure, popup, &CaptchaView::handleSure, UIControlEventTouchUpInside);
    addScreenAction(*cancel, popup, &CaptchaView::handleCancel, UIControlEventTouchUpInside);
    return {popup};
  }
};

void CaptchaView::registerNib() {
  UINib::registerBuilder(kNibName, &CaptchaInterfaceBuilder::build);
  nameScreenActions("CaptchaView", screenAction("changeCaptcha:", &CaptchaView::changeCaptcha),
                    screenAction("handleSure:", &CaptchaView::handleSure),
                    screenAction("handleCancel:", &CaptchaView::handleCancel));
}

std::shared_ptr<CaptchaView> CaptchaView::loadFromNib() {
  auto objects = loadNibNamed(kNibName, nullptr);
  // The popup is the last object the builder returns; an empty result or an object of another type
  // gives null.
  auto popup = objects.empty() ? nullptr : std::dynamic_pointer_cast<CaptchaView>(objects.back());
  if (popup) popup->captchaURL_ = ServerConfig::shared()->siteURL() + "/" + kCaptchaPath;
  return popup;
}

void CaptchaView::setData() {
  NSTextAttributes attributes;
  attributes.foregroundColor = LoginForm::green();
  attributes.underlineStyle = NSUnderlineStyleSingle;
  buttonChange_->setAttributedTitle(NSAttributedString("换一个", attributes), UIControlStateNormal);
}

void CaptchaView::showInViewController(UIViewController& screen) {
  auto host = screen.view();
  if (!host) return;
  host->addSubview(self());
  CGRect start = frame();
  // Starts one full height down, just below the bottom edge, and takes no touches while it slides
  // in.
  start.origin.y = start.size.height;
  setFrame(start);
  setUserInteractionEnabled(false);
  std::weak_ptr<CaptchaView> weak = sharedFromThisAs<CaptchaView>();
  animateWithDuration(
      kAnimationSeconds,
      [weak] {
        if (auto self = weak.lock()) {
          CGRect shown = self->frame();
          shown.origin.y = 0;
          self->setFrame(shown);
        }
      },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        // Only once it has arrived: the field is focused, then the change button is fired, so the
        // first picture loads the same way a tap would load it.
        self->captchaTextField_->becomeFirstResponder();
        self->buttonChange_->sendActionsForControlEvents(UIControlEventTouchUpInside);
        self->setUserInteractionEnabled(true);
      });
}

void CaptchaView::changeCaptcha(UIControl&) {
  std::weak_ptr<CaptchaView> weak = sharedFromThisAs<CaptchaView>();
  // The address is copied into the task, so the background thread never reads the popup; the popup
  // is held weakly across both hops.
  dispatchGlobalAsync([weak, url = captchaURL_] {
    // Each load asks the server again: a picture must never come from a
    // cache, it is paired with the session's cookies.
    auto data = URLContents::dataWithContentsOfURL(url);
    std::optional<Bytes> bytes;
    if (data.ok()) bytes = std::move(*data);
    dispatchMainAsync([weak, bytes = std::move(bytes)] {
      auto self = weak.lock();
      if (!self) return;
      // A failed fetch clears the picture rather than leaving an older one in place.
      self->captchaImageView_->setImage(bytes ? UIImage::imageWithData(*bytes) : nullptr);
    });
  });
}

void CaptchaView::showErrorMessage() { errorLabel_->setHidden(false); }

void CaptchaView::handleSure(UIControl&) {
  const std::string text = captchaTextField_->text();
  // An empty answer shows the error and keeps the popup open; the delegate is not told.
  if (text.empty()) {
    errorLabel_->setText(kEmptyCaptcha);
    showErrorMessage();
    return;
  }
  if (!errorLabel_->isHidden()) errorLabel_->setHidden(true);
  // The delegate gets the answer before the slide-out starts, and captchaViewDismiss once it has
  // ended.
  if (auto delegate = delegate_.lock()) delegate->captchaViewDidInputCaptcha(text);
  dismiss();
}

void CaptchaView::handleCancel(UIControl&) {
  if (auto delegate = delegate_.lock()) delegate->captchaViewCanceled();
  dismiss();
}

void CaptchaView::dismiss() {
  captchaTextField_->resignFirstResponder();
  // Touches stay off during the slide, so sure or cancel cannot run a second time.
  setUserInteractionEnabled(false);
  std::weak_ptr<CaptchaView> weak = sharedFromThisAs<CaptchaView>();
  animateWithDuration(
      kAnimationSeconds,
      [weak] {
        if (auto self = weak.lock()) {
          self->setAlpha(0.5);
          CGRect gone = self->frame();
          gone.origin.y += gone.size.height;
          self->setFrame(gone);
        }
      },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        // After the popup is removed, its field, picture and opacity are reset, so the next
        // showInViewController starts clean.
        if (auto delegate = self->delegate_.lock()) delegate->captchaViewDismiss();
        self->setUserInteractionEnabled(true);
        self->removeFromSuperview();
        self->captchaTextField_->setText("");
        self->captchaImageView_->setImage(nullptr);
        self->setAlpha(1);
      });
}

bool CaptchaView::textField(UITextField& field, NSRange, const std::string& replacement) {
  if (LoginForm::refusesReplacement(replacement, true)) return false;
  // An empty replacement (a deletion) that got past the check above passes. An insertion passes
  // only while the current text is shorter than kMaxLength in UTF-16 units.
  return replacement.empty() || Text::utf16Length(field.text()) < kMaxLength;
}

}  // namespace kelvo
