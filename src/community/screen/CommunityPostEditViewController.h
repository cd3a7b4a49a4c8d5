// The editing area of the post composer: a text view with a grey
// placeholder and a camera button that picks one picture (the own camera or
// the album) and then shows it in place of the camera icon; touching the
// picture opens it full screen with rotate and delete. The text is held to
// 2000 bytes in GB18030 (1000 Chinese characters). A child screen of the
// composer, from the interface file "CommunityPostEditViewController".
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "capture/photo/PhotoManager.h"
#include "kit/image/ImagePreViewDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UITextView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImage;
class UITapGestureRecognizer;

class CommunityPostEditViewController : public BaseViewController,
                                        public UITextViewDelegate,
                                        public PhotoManagerDelegate,
                                        public ImagePreViewDelegate {
 public:
  static constexpr const char* kName = "CommunityPostEditViewController";
  static constexpr std::size_t kMaxBytes = 2000;
  static constexpr const char* kTooLongText = "输入的文字太长了，不要超过1000字哦!";
  static constexpr const char* kTooLongButton = "好吧";

  CommunityPostEditViewController();
  ~CommunityPostEditViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void setPlaceHolderText(const std::string& text);
  const std::string& placeHolderText() const { return placeHolderText_; }
  void resetTextView();
  bool isTextEditing() const { return textEditing_; }
  void setTextEditing(bool editing) { textEditing_ = editing; }
  const std::shared_ptr<UIImage>& selectedImage() const { return selectedImage_; }
  // Shows the picture on the camera button and keeps it; null does nothing.
  void setPickedImage(const std::shared_ptr<UIImage>& image);
  // A one-tap recogniser on `view` that closes the keyboard; enabled only
  // while the keyboard shows.
  void addBackgroundRecognizer(const std::shared_ptr<UIView>& view);
  void dismissKeyboard();
  void onButtonCamera(UIControl& sender);
  void resetButtonCamera();
  const std::shared_ptr<UITapGestureRecognizer>& backgroundRecognizer() const { return backgroundRecognizer_; }
  const std::shared_ptr<PhotoManager>& photoManager() const { return photoManager_; }

  // Whether `text` fits: line breaks left out, a final one counted as one
  // byte, at most kMaxBytes in GB18030.
  static bool fitsLength(const std::string& text);

  void textViewDidBeginEditing(UITextView& view) override;
  void textViewDidEndEditing(UITextView& view) override;
  bool textView(UITextView& view, NSRange range, const std::string& text) override;
  void photoManagerDidFinishedPickImage(PhotoManager& manager, const std::shared_ptr<PhotoSource>& photo) override;
  void photoManagerDidCancel(PhotoManager& manager) override;
  void imagePreViewClickedButtonDelete(ImagePreView& view) override;
  using ImagePreViewDelegate::imagePreView;
  void imagePreView(ImagePreView& view, const std::shared_ptr<UIImage>& rotatedImage) override;

  // Outlets.
  std::shared_ptr<UITextView> textViewEditor;
  std::shared_ptr<UIButton> buttonCamera;

 private:
  std::shared_ptr<CommunityPostEditViewController> self() {
    return sharedFromThisAs<CommunityPostEditViewController>();
  }
  void handleBackgroundOnTaped(UIGestureRecognizer& recognizer);
  void keyboardWillHide(const Notification& notification);
  void keyboardDidShow(const Notification& notification);
  void setButtonCameraImage(const std::shared_ptr<UIImage>& image);
  void observeKeyboard(bool on);

  std::shared_ptr<UIImage> selectedImage_;
  bool textEditing_ = false;
  std::string placeHolderText_;
  std::shared_ptr<PhotoManager> photoManager_;
  std::shared_ptr<UITapGestureRecognizer> backgroundRecognizer_;
  std::vector<ObserverToken> observers_;
};

}  // namespace kelvo
