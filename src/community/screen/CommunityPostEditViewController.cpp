/*
 * Builds and runs the composer's editing area. A text view shows a grey placeholder until the
 * first edit and refuses any change that would go over a byte limit; a camera button picks one
 * picture and then previews it. buildEditor builds the views in code and binds them to the
 * outlets, and viewDidLoad then sets the placeholder and the icon. Keyboard notifications enable
 * the background tap recogniser only while the keyboard shows, and a notification from the board
 * picker closes the keyboard. The picture lives in selectedImage_, which the picking, preview and
 * reset paths all share.
 */
#include "community/screen/CommunityPostEditViewController.h"

#include <algorithm>
#include <utility>

#include "capture/model/PhotoSource.h"
#include "community/screen/CommunityPostGradeViewController.h"
#include "foundation/style/ColorStyle.h"
#include "kit/image/ImagePreView.h"
#include "kit/modal/KXAlertView.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextReplacement.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

constexpr CGFloat kEditorHeight = 150;
constexpr CGFloat kCameraSide = 56;
constexpr CGFloat kEditorFontSize = 15;

// The interface file: a white area with the text view over its width and
// the camera button in its lower right corner.
NibObjects buildEditor(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<CommunityPostEditViewController>(owner);
  // w is the screen width less 10. On a 320-point screen w is 310, the text view is 300 by 79 (150
  // - 56 - 15), and the camera button sits at x 246, y 86, 8 points in from the lower right
  // corner.
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width - 10;
  auto root = UIView::create(CGRectMake(0, 0, w, kEditorHeight));
  root->setBackgroundColor(UIColor::whiteColor());
  auto text = UITextView::create(CGRectMake(5, 5, w - 10, kEditorHeight - kCameraSide - 15));
  text->setFont(UIFont::systemFontOfSize(kEditorFontSize));
  text->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->addSubview(text);
  auto camera = UIButton::create(CGRectMake(w - kCameraSide - 8, kEditorHeight - kCameraSide - 8, kCameraSide,
                                            kCameraSide));
  camera->setAccessibilityLabel(std::string("拍照"));
  camera->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
  root->addSubview(camera);
  // For an owner of another type the views are still built and returned, but nothing is bound or
  // wired.
  if (screen) {
    screen->setView(root);
    screen->textViewEditor = text;
    screen->buttonCamera = camera;
    addScreenAction(*camera, screen, &CommunityPostEditViewController::onButtonCamera, UIControlEventTouchUpInside);
  }
  return {root};
}

}  // namespace

CommunityPostEditViewController::CommunityPostEditViewController() : BaseViewController(kName) {}

CommunityPostEditViewController::~CommunityPostEditViewController() {
  // A sheet still open must not call back into an editor that is gone.
  if (photoManager_) photoManager_->dismiss();
  // Removes every notification observer, so none stays registered once the editor is gone.
  observeKeyboard(false);
}

void CommunityPostEditViewController::registerClass() {
  UINib::registerBuilder(kName, buildEditor);
  ScreenTable::define<CommunityPostEditViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("handleBackgroundOnTaped:", &CommunityPostEditViewController::handleBackgroundOnTaped),
                    screenAction("onButtonCamera:", &CommunityPostEditViewController::onButtonCamera));
}

void CommunityPostEditViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  textViewEditor->setDelegate(self());
  // The editor starts in placeholder state: with textEditing_ false the first begin-editing clears
  // the placeholder, and the camera shows its icon with no picture.
  resetTextView();
  textEditing_ = false;
  selectedImage_.reset();
  buttonCamera->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
  resetButtonCamera();
}

void CommunityPostEditViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  observeKeyboard(true);
}

void CommunityPostEditViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  observeKeyboard(false);
  if (backgroundRecognizer_) backgroundRecognizer_->setEnabled(false);
}

void CommunityPostEditViewController::observeKeyboard(bool on) {
  auto center = NotificationCenter::defaultCenter();
  // Earlier tokens are always removed first, so repeated calls never stack observers; a call with
  // false just clears them.
  for (auto token : std::exchange(observers_, {})) center->removeObserver(token);
  if (!on) return;
  // Observers capture the editor weakly, so a notification that arrives after the editor is gone
  // does nothing.
  std::weak_ptr<CommunityPostEditViewController> weak = self();
  auto observe = [&](const char* name, void (CommunityPostEditViewController::*method)(const Notification&)) {
    observers_.push_back(center->addObserver(name, nullptr, [weak, method](const Notification& n) {
      if (auto me = weak.lock()) ((*me).*method)(n);
    }));
  };
  observe(UIKeyboardDidShowNotification, &CommunityPostEditViewController::keyboardDidShow);
  observe(UIKeyboardWillHideNotification, &CommunityPostEditViewController::keyboardWillHide);
  // The board picker posts this when it rolls down, so the keyboard closes under the opening
  // panel.
  observers_.push_back(center->addObserver(CommunityPostGradeViewController::kDismissKeyboardNotification, nullptr, [weak](const Notification&) {
    if (auto me = weak.lock()) me->dismissKeyboard();
  }));
}

void CommunityPostEditViewController::keyboardDidShow(const Notification&) {
  if (backgroundRecognizer_) backgroundRecognizer_->setEnabled(true);
}

void CommunityPostEditViewController::keyboardWillHide(const Notification&) {
  if (backgroundRecognizer_) backgroundRecognizer_->setEnabled(false);
}

void CommunityPostEditViewController::setPlaceHolderText(const std::string& text) {
  placeHolderText_ = text;
  // The view is loaded first so the placeholder can be set before the screen shows; the call also
  // replaces any typed text.
  loadViewIfNeeded();
  resetTextView();
}

void CommunityPostEditViewController::resetTextView() {
  textViewEditor->setText(placeHolderText_);
  textViewEditor->setTextColor(ColorStyle::hintGrayColor());
}

void CommunityPostEditViewController::addBackgroundRecognizer(const std::shared_ptr<UIView>& view) {
  if (!view) return;
  // The recogniser starts disabled, and keyboardDidShow and keyboardWillHide switch it on and off,
  // so it acts only while the keyboard shows.
  backgroundRecognizer_ = UITapGestureRecognizer::create();
  addScreenAction(*backgroundRecognizer_, self(), &CommunityPostEditViewController::handleBackgroundOnTaped);
  backgroundRecognizer_->setEnabled(false);
  view->addGestureRecognizer(backgroundRecognizer_);
}

void CommunityPostEditViewController::handleBackgroundOnTaped(UIGestureRecognizer&) { dismissKeyboard(); }

void CommunityPostEditViewController::dismissKeyboard() {
  if (textViewEditor) textViewEditor->resignFirstResponder();
}

// ---- Text ----

void CommunityPostEditViewController::textViewDidBeginEditing(UITextView& view) {
  // Only the first edit clears the field, which then holds the placeholder; later edits keep the
  // user's text.
  if (!textEditing_) {
    view.setText("");
    textEditing_ = true;
  }
  view.setTextColor(UIColor::blackColor());
}

void CommunityPostEditViewController::textViewDidEndEditing(UITextView& view) {
  // Text that is left in the field stays. An emptied field gets the placeholder back and the flag
  // reset, so the next edit clears it again.
  if (!view.text().empty()) return;
  resetTextView();
  textEditing_ = false;
}

bool CommunityPostEditViewController::fitsLength(const std::string& text) {
  // A final line break stands for the line the user opened: one byte.
  std::string counted = text;
  // For example, "ab\n" becomes "ab\nz" and then "abz", which counts 3 bytes, while "a\nb" counts
  // 2 because inner breaks are dropped.
  if (!counted.empty() && counted.back() == '\n') counted += 'z';
  std::erase(counted, '\n');
  // A common Chinese character takes two bytes in GB18030, which is why the 2000-byte limit
  // matches the alert's 1000 characters.
  return Text::gb18030Length(counted) <= kMaxBytes;
}

bool CommunityPostEditViewController::textView(UITextView& view, NSRange range, const std::string& text) {
  const std::string& current = view.text();
  // The range counts UTF-16 units, as the text view reports it, so the would-be text is built the
  // same way before it is measured.
  const std::string after = Text::replacingUtf16Range(current, range.location, range.length, text);
  if (fitsLength(after)) return true;
  // Returning false keeps the old text: an edit or paste that would go over the limit is refused
  // whole, not cut to fit.
  KXAlertView::initWithTitle(kTooLongText, "", kTooLongButton)->show();
  return false;
}

// ---- Picture ----

void CommunityPostEditViewController::onButtonCamera(UIControl&) {
  dismissKeyboard();
  auto composer = parentViewController();
  // With a picture chosen, the button opens that picture full screen from the composer instead of
  // picking again; without a parent screen nothing happens.
  if (selectedImage_) {
    if (!composer) return;
    auto viewer = ImagePreView::imagePreViewWithImageURL(std::nullopt, composer, selectedImage_);
    viewer->setDelegate(std::static_pointer_cast<ImagePreViewDelegate>(self()));
    viewer->setImagePreViewStyle(1);
    viewer->showRealImage();
    return;
  }
  // A new manager is made each time, shown from the composer or from this screen when it has no
  // parent, and kept in photoManager_ so the destructor can close it.
  photoManager_ = PhotoManager::initWithDelegate(self(), composer ? composer : selfController());
  photoManager_->setForUserHead(false);
  photoManager_->show();
}

void CommunityPostEditViewController::photoManagerDidFinishedPickImage(PhotoManager&,
                                                                       const std::shared_ptr<PhotoSource>& photo) {
  // A null source is ignored, and setPickedImage also ignores a null image.
  if (photo) setPickedImage(photo->image());
}

void CommunityPostEditViewController::photoManagerDidCancel(PhotoManager&) {}

void CommunityPostEditViewController::setPickedImage(const std::shared_ptr<UIImage>& image) {
  if (!image) return;
  // Loading the view makes sure the button exists even when a picture is set before the screen
  // shows.
  loadViewIfNeeded();
  setButtonCameraImage(image);
  selectedImage_ = image;
}

void CommunityPostEditViewController::setButtonCameraImage(const std::shared_ptr<UIImage>& image) {
  buttonCamera->setImage(image, UIControlStateNormal);
  buttonCamera->setImage(image, UIControlStateHighlighted);
}

void CommunityPostEditViewController::resetButtonCamera() {
  buttonCamera->setImage(UIImage::imageNamed("button_question_camera"), UIControlStateNormal);
  buttonCamera->setImage(UIImage::imageNamed("button_question_camera_down"), UIControlStateHighlighted);
  // Clearing the picture is what makes the next touch on the button pick again instead of
  // previewing.
  selectedImage_.reset();
}

void CommunityPostEditViewController::imagePreViewClickedButtonDelete(ImagePreView&) { resetButtonCamera(); }

void CommunityPostEditViewController::imagePreView(ImagePreView&, const std::shared_ptr<UIImage>& rotatedImage) {
  // A rotation that arrives after the picture was deleted, or that carries no image, is ignored.
  if (!selectedImage_ || !rotatedImage) return;
  selectedImage_ = rotatedImage;
  setButtonCameraImage(rotatedImage);
}

}  // namespace kelvo
