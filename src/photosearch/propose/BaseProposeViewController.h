// The composer bar at the bottom of the screens where a user writes an
// answer, a supplement, a discussion message or a comment: a text of
// limited length (line feeds not counted) and at most one picture; the bar
// grows with the text up to maxLineNumber lines, rises with the keyboard and
// folds away. Send hands the content to the delegate as a UserTalking. A
// child view controller whose view the host places in its own view; held by
// the host. Subclasses (the voice composer, the comment composer) override
// the protected hooks. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/photo/PhotoManager.h"
#include "kit/image/ImagePreViewDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class BaseProposeViewController;
class PhotoSource;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImageView;
class UITapGestureRecognizer;
class UserTalking;
struct Notification;

// Held weakly.
class ProposeContentDelegate {
 public:
  virtual ~ProposeContentDelegate() = default;
  // The content to send.
  virtual void proposeDidEdited(const std::shared_ptr<UserTalking>& talking) = 0;
  // The composer folded (keyboard closed, picking ended without a picture,
  // background tapped).
  virtual void baseProposeViewControllerDidFoldProposeView(BaseProposeViewController& composer) { (void)composer; }
};

class BaseProposeViewController : public UIViewController,
                                  public UITextViewDelegate,
                                  public PhotoManagerDelegate,
                                  public ImagePreViewDelegate {
 public:
  // The interface files a host chooses from.
  static constexpr const char* kNibNoAudio = "BaseProposeViewController-noaudio";
  static constexpr const char* kNibAudio = "BaseProposeViewController-audio";
  // Posted (no sender) on every change of the text.
  static constexpr const char* kTextChangeNotification = "Guide$TextChange";
  static constexpr const char* kTooLongFormat = "输入的文字太长了，不要超过%d字哦！";
  static constexpr const char* kTooLongButton = "好吧";
  static constexpr const char* kEmptyContentText = "请输入文字或图片。";
  static constexpr const char* kBlankContentText = "你又调皮了,不要只输入空格和换行哟~";
  static constexpr const char* kAlertButton = "确定";
  static constexpr const char* kAudioRefusedText = "提问者禁止语音回答";
  // The bar's height around its text.
  static constexpr CGFloat kBarPadding = 32;
  static constexpr double kResizeDelay = 0.1;
  // Text view tags.
  static constexpr int kTagPlaceholder = 0;
  static constexpr int kTagUserText = 1;

  // initWithNibName:bundle: - one of the names above.
  static std::shared_ptr<BaseProposeViewController> initWithNibName(const std::string& nibName);
  explicit BaseProposeViewController(std::string nibName = kNibNoAudio);
  ~BaseProposeViewController() override;

  const std::string& nibName() const { return nibName_; }
  std::shared_ptr<ProposeContentDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ProposeContentDelegate>& delegate) { delegate_ = delegate; }

  // Stores the placeholder and shows it (any typed text is dropped).
  void setProposeTextViewPlaceHolder(const std::string& placeholder);
  const std::string& proposeTextViewPlaceHolder() const { return placeholder_; }
  // A non-empty text becomes the user's; an empty one is ignored.
  void setProposeText(const std::string& text);
  // The user's text; nullopt while the placeholder shows.
  std::optional<std::string> proposeText() const;
  // Attaches a picture (shown on the camera button); null only forgets it.
  void setProposeImage(std::shared_ptr<PhotoSource> photo);
  const std::shared_ptr<PhotoSource>& proposeImage() const { return proposeImage_; }
  // UTF-16 units after removing line feeds; 0 (the default) accepts nothing.
  std::uint64_t maxInputTextCount() const { return maxInputTextCount_; }
  void setMaxInputTextCount(std::uint64_t count) { maxInputTextCount_ = count; }
  std::uint64_t maxLineNumber() const { return maxLineNumber_; }
  void setMaxLineNumber(std::uint64_t lines) { maxLineNumber_ = lines; }
  bool forQuestionOrAnswer() const { return forQuestionOrAnswer_; }
  void setForQuestionOrAnswer(bool on) { forQuestionOrAnswer_ = on; }
  bool isFocus() const { return focus_; }
  void setFocus(bool focus) { focus_ = focus; }
  double viewUnfoldOffset() const { return viewUnfoldOffset_; }

  // A one-tap recogniser on `view` that folds the composer; enabled only
  // while the keyboard shows.
  void addBackgroundRecognizer(const std::shared_ptr<UIView>& view);
  const std::shared_ptr<UITapGestureRecognizer>& backgroundRecognizer() const { return backgroundRecognizer_; }

  // Back to the placeholder and no picture.
  virtual void resetProposeContent();
  virtual bool foldProposeView();
  virtual bool canFoldProposeView();
  virtual void setControlEnabled(bool enabled);

  // Parts of the bar.
  const std::shared_ptr<UIView>& proposeContainerView() const { return proposeContainerView_; }
  const std::shared_ptr<UITextView>& proposeTextView() const { return proposeTextView_; }
  const std::shared_ptr<UIImageView>& proposeTextViewBackground() const { return proposeTextViewBackground_; }
  const std::shared_ptr<UIButton>& cameraButton() const { return cameraButton_; }
  const std::shared_ptr<UIImageView>& hintProposePhotoImageView() const { return hintProposePhotoImageView_; }
  const std::shared_ptr<UIButton>& proposeButton() const { return proposeButton_; }
  // Only with the "-audio" interface file.
  const std::shared_ptr<UIButton>& audioButton() const { return audioButton_; }
  // The photo manager of the current picture request; null before one.
  const std::shared_ptr<PhotoManager>& photoManager() const { return photoManager_; }

  // Actions.
  // Names the composer's actions for the hooks.
  static void registerActions();
  void cameraButtonOnClicked(UIControl& sender);
  void proposeButtonOnClicked(UIControl& sender);
  virtual void audioButtonOnClicked(UIControl& sender);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // UITextViewDelegate.
  void textViewDidBeginEditing(UITextView& textView) override;
  void textViewDidEndEditing(UITextView& textView) override;
  bool textView(UITextView& textView, NSRange range, const std::string& text) override;
  void textViewDidChange(UITextView& textView) override;
  // PhotoManagerDelegate.
  void photoManagerDidFinishedPickImage(PhotoManager& manager, const std::shared_ptr<PhotoSource>& photo) override;
  void photoManagerDidCancel(PhotoManager& manager) override;
  // ImagePreViewDelegate.
  void imagePreViewClickedButtonDelete(ImagePreView& view) override;
  // The picture as the user turned it replaces the attached one.
  using ImagePreViewDelegate::imagePreView;
  void imagePreView(ImagePreView& view, const std::shared_ptr<UIImage>& rotatedImage) override;

  // The length the limit counts: UTF-16 units of `text` without its line
  // feeds, a trailing line feed counted once.
  static std::size_t countedLength(const std::string& text);

 protected:
  // The keyboard notification's animation duration and curve (the
  // platform's defaults when missing) and the height of its end frame (0
  // when missing).
  static double keyboardAnimationDuration(const Notification& notification);
  static int keyboardAnimationCurve(const Notification& notification);
  static CGFloat keyboardEndHeight(const Notification& notification);

  // Hooks for subclasses, in the order the composer uses them.
  virtual void viewBackgroundOnTouched(UIGestureRecognizer& recognizer);
  virtual void keyboardWillHide(const Notification& notification);
  virtual void keyboardWillChange(const Notification& notification);
  virtual void keyboardWillShow(const Notification& notification);
  virtual void keyboardDidHide(const Notification& notification);
  virtual void resizeTextView(UITextView& textView, const std::string& text);
  virtual void showPickPictureView();
  // The picture picked, or null when picking was cancelled.
  virtual void didPickPictureFinish(const std::shared_ptr<PhotoSource>& photo);
  virtual void responseCameraButton();
  // Fills `talking` with the attachments.
  virtual void packageProposeContent(UserTalking& talking);
  // The text to send; nullopt when there is nothing to send.
  virtual std::optional<std::string> filterProposeText();
  // The alert for empty content.
  virtual void alertEmptyProposeContent();

  void resetTextView(UITextView& textView);
  void cancelSelectedPicture();
  void showCameraImage(const std::shared_ptr<UIImage>& image);
  std::shared_ptr<BaseProposeViewController> selfPropose() { return sharedFromThisAs<BaseProposeViewController>(); }

  std::shared_ptr<UIView> proposeContainerView_;
  std::shared_ptr<UITextView> proposeTextView_;
  std::shared_ptr<UIImageView> proposeTextViewBackground_;
  std::shared_ptr<UIButton> cameraButton_;
  std::shared_ptr<UIImageView> hintProposePhotoImageView_;
  std::shared_ptr<UIButton> proposeButton_;
  std::shared_ptr<UIButton> audioButton_;
  double viewUnfoldOffset_ = 0;

 private:
  void setTextBackground(bool editing);
  void enableKeyboardObservation(bool on);

  const std::string nibName_;
  std::weak_ptr<ProposeContentDelegate> delegate_;
  std::string placeholder_;
  std::uint64_t maxInputTextCount_ = 0;
  std::uint64_t maxLineNumber_ = 3;
  std::shared_ptr<PhotoSource> proposeImage_;
  bool forQuestionOrAnswer_ = false;
  bool focus_ = false;
  std::shared_ptr<UITapGestureRecognizer> backgroundRecognizer_;
  std::shared_ptr<PhotoManager> photoManager_;
  std::vector<ObserverToken> keyboardTokens_;
};

}  // namespace kelvo
