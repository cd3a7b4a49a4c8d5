// The on-screen keyboard: it comes up when a text field or text view
// becomes first responder and goes down when the last one resigns, posting
// the platform's notifications with the frames in screen coordinates:
//   showing: WillChangeFrame, WillShow; after the 0.25 s animation on the
//            run loop's clock, DidChangeFrame, DidShow;
//   hiding:  WillChangeFrame, WillHide; after 0.25 s, DidChangeFrame, DidHide.
// User info: UIKeyboardFrameBeginUserInfoKey and ...EndUserInfoKey (see
// NSValue.h), UIKeyboardAnimationDurationUserInfoKey (0.25) and
// UIKeyboardAnimationCurveUserInfoKey (7). Moving from one text input to
// another keeps it up without notifications. The shown frame is the bottom
// `height` points of the main screen (216 by default); hidden, it sits just
// below the screen. While it shows, the screen's pictures (UIScreen
// snapshotImage) draw it over every window as the phone's keyboard looks: a
// light grey plate with rows of key caps; it takes no touches and types
// nothing (the host's `type` does). While it shows, the lists it covers
// have room to scroll above it (UIScrollView::keyboardBottomInset).
// Singleton (shared); main thread only.
#pragma once

#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class CGContext;

inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

class UIKeyboard {
 public:
  static std::shared_ptr<UIKeyboard> shared();

  static constexpr double kAnimationDuration = 0.25;
  static constexpr int kAnimationCurve = 7;

  bool isVisible() const { return visible_; }
  // The frame now (shown or hidden), in screen coordinates.
  CGRect frame() const;
  CGFloat height() const { return height_; }
  // Another keyboard height (a keyboard with a candidate bar is 252); a
  // visible keyboard changes frame with the change notifications.
  void setHeight(CGFloat height);

  // Draws the keyboard at its frame, in screen points; nothing while hidden.
  void drawInContext(CGContext& context) const;

  // For the text inputs.
  void show();
  void hide();
  // While a text input takes over from another, the resigning one does not
  // hide the keyboard.
  void beginHandoff() { ++handoff_; }
  void endHandoff() { --handoff_; }
  bool inHandoff() const { return handoff_ > 0; }

 private:
  CGRect shownFrame() const;
  CGRect hiddenFrame() const;
  // The change notifications always, and `will` / `did` when given.
  void post(const char* will, const char* did, CGRect begin, CGRect end);

  bool visible_ = false;
  CGFloat height_ = 216;
  int handoff_ = 0;
};

}  // namespace kelvo
