// The reply bar of the thread screen: the shared composer without a voice
// button, which adds a reply target (a floor) shown as the prefix
// "回复N楼：" in front of the text, a bar that grows with the text up to
// three lines, and keyboard handling through the host's bottom constraint.
// The prefix is never sent and never edited inside; deleting its "："
// or leaving it untouched ends the reply. A child of the thread screen,
// held by it. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "photosearch/propose/BaseProposeViewController.h"

namespace kelvo {

class CommunityComment;
class NSLayoutConstraint;

class CommunityCommentProposeViewController : public BaseProposeViewController {
 public:
  static constexpr CGFloat kBarHeight = 49;

  // Loads "BaseProposeViewController-noaudio"; `constraint` is the host's
  // content bottom, whose constant grows with the keyboard's height.
  static std::shared_ptr<CommunityCommentProposeViewController> initWithKeyboardChangedConstraint(
      const std::shared_ptr<NSLayoutConstraint>& constraint);
  CommunityCommentProposeViewController();
  ~CommunityCommentProposeViewController() override;

  // "回复N楼：".
  static std::string replyPrefix(std::int64_t floor);

  // Swaps the prefix of the old target for the new one's (added when
  // editing begins if the placeholder shows); null replies to the thread.
  void setCommentWillReply(const std::shared_ptr<CommunityComment>& comment);
  const std::shared_ptr<CommunityComment>& commentWillReply() const { return commentWillReply_; }
  const std::shared_ptr<NSLayoutConstraint>& keyboardChangedConstraint() const { return keyboardChangedConstraint_; }
  const std::shared_ptr<NSLayoutConstraint>& constraintHeight() const { return constraintHeight_; }

  void viewDidLoad() override;
  void textViewDidBeginEditing(UITextView& textView) override;
  void textViewDidEndEditing(UITextView& textView) override;
  bool textView(UITextView& textView, NSRange range, const std::string& text) override;

 protected:
  void responseCameraButton() override;
  void didPickPictureFinish(const std::shared_ptr<PhotoSource>& photo) override;
  std::optional<std::string> filterProposeText() override;
  void keyboardWillHide(const Notification& notification) override;
  void keyboardWillChange(const Notification& notification) override;
  void resizeTextView(UITextView& textView, const std::string& text) override;

 private:
  // The prefix of the current target; empty without one.
  std::string currentPrefix() const;
  // Lays out the host's view over the keyboard's duration and curve.
  void layoutHostWithKeyboard(const Notification& notification);

  std::shared_ptr<CommunityComment> commentWillReply_;
  std::shared_ptr<NSLayoutConstraint> keyboardChangedConstraint_;
  std::shared_ptr<NSLayoutConstraint> constraintHeight_;
  bool isShowedImageButton_ = false;
};

}  // namespace kelvo
