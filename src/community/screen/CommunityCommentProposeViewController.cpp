/*
 * Composer bar for community comments that can reply to one comment by keeping a reply prefix
 * naming that comment's floor at the start of the text. setCommentWillReply swaps the prefix, the
 * text-view callbacks keep it intact or cancel the reply when it is broken, and filterProposeText
 * strips it before sending. resizeTextView grows the bar up to three lines through the height
 * constraint made in viewDidLoad. The keyboard handlers move the constraint passed to the factory
 * by the keyboard height, tracked in viewUnfoldOffset_.
 */
#include "community/screen/CommunityCommentProposeViewController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "community/model/CommunityComment.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextReplacement.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UITapGestureRecognizer.h"

namespace kelvo {
namespace {

// All of an empty string matches, so "" also counts as blank; only spaces and newlines count as
// blank, not tabs.
bool isBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; });
}

}  // namespace

// With a null constraint, keyboard changes only relayout the parent view.
std::shared_ptr<CommunityCommentProposeViewController>
CommunityCommentProposeViewController::initWithKeyboardChangedConstraint(
    const std::shared_ptr<NSLayoutConstraint>& constraint) {
  auto composer = std::make_shared<CommunityCommentProposeViewController>();
  composer->keyboardChangedConstraint_ = constraint;
  return composer;
}

CommunityCommentProposeViewController::CommunityCommentProposeViewController()
    : BaseProposeViewController(kNibNoAudio) {}

CommunityCommentProposeViewController::~CommunityCommentProposeViewController() = default;

// Floor 3 gives the five UTF-16 units "回复3楼："; the text callbacks compare lengths in these units.
std::string CommunityCommentProposeViewController::replyPrefix(std::int64_t floor) {
  return "回复" + std::to_string(floor) + "楼：";
}

// Empty means no reply target, which setCommentWillReply uses to skip stripping.
std::string CommunityCommentProposeViewController::currentPrefix() const {
  return commentWillReply_ ? replyPrefix(commentWillReply_->floorNumber()) : std::string();
}

void CommunityCommentProposeViewController::viewDidLoad() {
  BaseProposeViewController::viewDidLoad();
  // Until this constraint exists, resizeTextView does nothing.
  constraintHeight_ = NSLayoutConstraint::constraintWithItem(view(), NSLayoutAttribute::Height, NSLayoutRelation::Equal,
                                                             nullptr, NSLayoutAttribute::NotAnAttribute, 1, kBarHeight);
  view()->addConstraint(constraintHeight_);
}

void CommunityCommentProposeViewController::setCommentWillReply(const std::shared_ptr<CommunityComment>& comment) {
  // Forces the view to load so that proposeTextView_ exists before its text is read.
  loadViewIfNeeded();
  std::string text = proposeTextView_->text();
  const std::string old = currentPrefix();
  // Cuts the old prefix by its length: moving from floor 3 to floor 12 cuts 5 units, then prepends
  // the 6-unit new prefix.
  if (!old.empty() && Text::utf16Length(text) >= Text::utf16Length(old)) {
    text = Text::substringFromUtf16Index(text, Text::utf16Length(old));
  }
  commentWillReply_ = comment;
  // While the placeholder shows, only the target changes; textViewDidBeginEditing adds the prefix
  // later.
  if (proposeTextView_->tag() == kTagPlaceholder) return;
  proposeTextView_->setText(commentWillReply_ ? currentPrefix() + text : text);
  resizeTextView(*proposeTextView_, proposeTextView_->text());
}

void CommunityCommentProposeViewController::responseCameraButton() {
  // Set only when no picture is chosen yet, so that the end of editing caused by the picker keeps
  // the reply.
  if (!proposeImage()) isShowedImageButton_ = true;
  BaseProposeViewController::responseCameraButton();
}

void CommunityCommentProposeViewController::didPickPictureFinish(const std::shared_ptr<PhotoSource>& photo) {
  isShowedImageButton_ = false;
  BaseProposeViewController::didPickPictureFinish(photo);
}

std::optional<std::string> CommunityCommentProposeViewController::filterProposeText() {
  auto text = BaseProposeViewController::filterProposeText();
  if (!text || text->empty() || !commentWillReply_) return text;
  // "回复3楼：hi" gives "hi".
  std::string rest = Text::substringFromUtf16Index(*text, Text::utf16Length(currentPrefix()));
  if (!isBlankText(rest)) return rest;
  // The prefix alone is no reply: blank unless a picture goes with it.
  if (proposeImage()) return std::string();
  return std::nullopt;
}

void CommunityCommentProposeViewController::textViewDidBeginEditing(UITextView& textView) {
  BaseProposeViewController::textViewDidBeginEditing(textView);
  if (commentWillReply_ && textView.text().empty()) {
    textView.setText(currentPrefix());
    resizeTextView(textView, textView.text());
  }
}

void CommunityCommentProposeViewController::textViewDidEndEditing(UITextView& textView) {
  // Leaving an untouched prefix cancels the reply; opening the picture
  // picker does not.
  if (commentWillReply_ && !isShowedImageButton_ && textView.text() == currentPrefix()) {
    textView.setText("");
    commentWillReply_.reset();
    resizeTextView(textView, "");
  }
  BaseProposeViewController::textViewDidEndEditing(textView);
}

bool CommunityCommentProposeViewController::textView(UITextView& textView, NSRange range, const std::string& text) {
  if (commentWillReply_) {
    const std::string prefix = currentPrefix();
    const std::size_t prefixLength = Text::utf16Length(prefix);
    // With a 5-unit prefix, edits starting at units 0–3 are refused, but an edit at unit 4, the
    // "：", passes.
    if (range.location + 1 < prefixLength) return false;
    const std::string& current = textView.text();
    const std::string after = Text::replacingUtf16Range(current, range.location, range.length, text);
    // Deleting the "：" leaves "回复3楼", which is found inside the prefix.
    if (after != prefix && prefix.find(after) != std::string::npos) {
      // The "：" went: the reply ends and the text with it.
      textView.setText("");
      commentWillReply_.reset();
      resizeTextView(textView, "");
      return true;
    }
  }
  // The length rule counts the whole text, the prefix included.
  return BaseProposeViewController::textView(textView, range, text);
}

void CommunityCommentProposeViewController::resizeTextView(UITextView& textView, const std::string& text) {
  if (!constraintHeight_) return;
  CGFloat height = kBarHeight;
  if (!text.empty()) {
    std::string measured = text;
    // A trailing newline would not be measured as a line, so a 'z' stands in for the new empty
    // line.
    if (measured.back() == '\n') measured += 'z';
    const UIFont& font = textView.font();
    if (sizeWithFont(measured, font).height <= 0) return;
    const CGSize box = CGSizeMake(textView.bounds().size.width - 10, textView.bounds().size.height * 2);
    const CGFloat measuredHeight = sizeWithFont(measured, font, box, NSLineBreakMode::ByWordWrapping).height;
    const CGFloat line = font.lineHeight();
    // Whole lines are capped at three: with a line height of 20 and 100 measured, three lines give
    // 60 shown and a bar height of kBarHeight + 40. A single line keeps kBarHeight.
    const auto lines = std::min<long long>(3, static_cast<long long>(measuredHeight / line));
    const CGFloat shown = std::floor(std::min<CGFloat>(measuredHeight, static_cast<CGFloat>(lines) * line) + 0.5);
    height = kBarHeight + shown - line;
  }
  constraintHeight_->setConstant(height);
  view()->layoutIfNeeded();
  // The superview is laid out as well, so that its layout follows the new bar height.
  if (auto host = view()->superview()) {
    host->setNeedsLayout();
    host->layoutIfNeeded();
  }
}

void CommunityCommentProposeViewController::layoutHostWithKeyboard(const Notification& notification) {
  auto host = parentViewController() ? parentViewController()->view() : nullptr;
  if (!host) return;
  host->setNeedsLayout();
  std::weak_ptr<UIView> weakHost = host;
  // The keyboard curve moved 16 bits to the left forms UIKit's animation-option curve bits.
  const unsigned curve = static_cast<unsigned>(keyboardAnimationCurve(notification)) << 16;
  // The weak capture keeps the animation from holding the parent view.
  UIView::animateWithDuration(keyboardAnimationDuration(notification), 0, curve, [weakHost] {
    if (auto h = weakHost.lock()) h->layoutIfNeeded();
  }, nullptr);
}

void CommunityCommentProposeViewController::keyboardWillChange(const Notification& notification) {
  const auto height = static_cast<float>(keyboardEndHeight(notification));
  if (keyboardChangedConstraint_) {
    // The old offset is taken off first, so repeated notifications replace it instead of adding
    // up: starting at 0, a height of 300 gives 300, then 250 gives 300 − 300 + 250 = 250.
    keyboardChangedConstraint_->setConstant(keyboardChangedConstraint_->constant() - viewUnfoldOffset_ + height);
  }
  viewUnfoldOffset_ = height;
  layoutHostWithKeyboard(notification);
}

void CommunityCommentProposeViewController::keyboardWillHide(const Notification& notification) {
  if (keyboardChangedConstraint_) {
    // Removes exactly the offset last added, leaving the constraint's own value.
    keyboardChangedConstraint_->setConstant(keyboardChangedConstraint_->constant() - viewUnfoldOffset_);
  }
  viewUnfoldOffset_ = 0;
  layoutHostWithKeyboard(notification);
  if (backgroundRecognizer()) backgroundRecognizer()->setEnabled(false);
}

}  // namespace kelvo
