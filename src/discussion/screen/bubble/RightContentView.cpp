/*
 * Builds the right-hand chat bubble in code and fills it from a ViewingInquiry. The builder
 * creates the bubble, labels, picture, red button and two tap recognizers, then calls
 * awakeFromNib, which puts the text view into the bubble. setViewContent caches the row's send
 * state, fills and lays out the parts through ChatBubbleStyle, then sizes the bubble and the view
 * to the content height. changeState later refreshes only the date line and the red button.
 * Picture taps go to the weak delegate; bubble taps and the red button resend, and only a failed
 * row is resent.
 */
#include "discussion/screen/bubble/RightContentView.h"

#include "discussion/screen/ViewingInquiry.h"
#include "discussion/screen/bubble/ChatBubbleStyle.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/Discuss.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

namespace {

// The view is laid out against a 320-point width, bubble at its right.
constexpr CGFloat kAnchorWidth = 320;
// The bubble's right edge sits 15 points in from the 320-point width, so its x is 320 - w - 15.
constexpr CGFloat kRightMargin = 15;

// The argument is ignored and one view is returned. The bubble is made first because the labels,
// the picture and later the text view are all added into it.
NibObjects buildRightContentView(const std::shared_ptr<KVCObject>&) {
  auto view = UIView::make<RightContentView>(CGRectMake(0, 0, ChatBubbleStyle::screenWidth(), 60));
  view->setBackgroundColor(std::nullopt);
  view->viewBubble = ChatBubbleStyle::addBubble(view, CGRectMake(200, 0, 100, 40), view->imageViewBubble);
  view->labelToUserName = ChatBubbleStyle::addLabel(view->viewBubble, CGRectMake(18, 15, 0, 15), 13, 120);
  view->viewImage = UIView::create(CGRectMake(18, 0, 64, 64));
  view->imageViewContent = KXImageView::create(CGRectMake(0, 0, 64, 64));
  view->imageViewContent->setUserInteractionEnabled(true);
  view->viewImage->addSubview(view->imageViewContent);
  view->viewBubble->addSubview(view->viewImage);
  view->labelDate = ChatBubbleStyle::addLabel(view->viewBubble, CGRectMake(18, 0, 0, 15), 11, 117);
  view->redFail = UIButton::buttonWithType(UIButtonType::Custom);
  view->redFail->setFrame(CGRectMake(0, 0, 22, 22));
  view->redFail->setBackgroundImage(UIImage::imageNamed("button_discuss_send_fail.png"), UIControlStateNormal);
  view->redFail->setAccessibilityLabel("重新发送");
  // Stays hidden until showSendState reveals it for a failed row; updateRed moves it only while it
  // is visible.
  view->redFail->setHidden(true);
  addScreenAction(*view->redFail, view, &RightContentView::onButtonFail, UIControlEventTouchUpInside);
  view->addSubview(view->redFail);
  // Both recognizers call the same handleTap, which tells them apart by the recognizer's view.
  // imageViewBubble must be set by this point, since a recognizer is attached to it.
  for (const std::shared_ptr<UIView>& target : {std::static_pointer_cast<UIView>(view->imageViewContent),
                                                std::static_pointer_cast<UIView>(view->imageViewBubble)}) {
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, view, &RightContentView::handleTap);
    target->addGestureRecognizer(tap);
  }
  // Called by hand because the view is built in code; it needs viewBubble from the addBubble call
  // above.
  view->awakeFromNib();
  return {view};
}

}  // namespace

// Must run before anything loads kNibName; it also gives the two actions their selector-style
// names.
void RightContentView::registerNib() {
  UINib::registerBuilder(kNibName, buildRightContentView);
  nameScreenActions("RightContentView", screenAction("onButtonFail:", &RightContentView::onButtonFail),
                    screenAction("handleTap:", &RightContentView::handleTap));
}

RightContentView::RightContentView() = default;
RightContentView::~RightContentView() = default;

void RightContentView::awakeFromNib() {
  discussContent = KXRemixView::create(ChatBubbleStyle::rightTextFrame());
  discussContent->setContentMode(UIViewContentMode::Center);
  discussContent->setBackgroundColor(UIColor::clearColor());
  discussContent->setFont(UIFont::systemFontOfSize(ChatBubbleStyle::kTextFontSize));
  discussContent->setTextColor(UIColor::colorWithWhite(22 / 255.0, 1));
  viewBubble->addSubview(discussContent);
}

// row must be non-null. Without an inquiry the state falls back to kLoaded with no inquirer and an
// empty date. The order matters: state_ is set before setDateText, which reads it. The date text
// is set before layoutContent, which is passed labelDate's text. The bubble frame is set before
// updateRed, which reads it.
void RightContentView::setViewContent(const std::shared_ptr<ViewingInquiry>& row) {
  viewInquiry = row;
  const auto& entry = row->inquiry();
  state_ = entry ? entry->inquiryState : Discuss::kLoaded;
  ChatBubbleStyle::showBubble(*imageViewBubble, entry ? entry->inquirer : nullptr, false);
  // An empty photo URL becomes nullopt, so the image view gets no URL at all.
  imageViewContent->setImageURL(ChatBubbleStyle::photoURL(*row).empty()
                                    ? std::nullopt
                                    : std::optional<std::string>(ChatBubbleStyle::photoURL(*row)));
  setDateText(entry && entry->submitTime ? *entry->submitTime : "");
  const auto layout = ChatBubbleStyle::layoutContent(
      *row, {*labelToUserName, *discussContent, *viewImage, *imageViewContent, *labelDate},
      ChatBubbleStyle::rightTextFrame(), std::nullopt, row->image(), labelDate->text());
  const CGFloat w = ChatBubbleStyle::bubbleWidth(layout.widthBase);
  CGRect date = labelDate->frame();
  date.origin.y = layout.y;
  labelDate->setFrame(date);
  // For example, layout.y 50 and a 15-point date line give h = 50 + 15 + 10 = 75.
  const CGFloat h = layout.y + date.size.height + 10;
  // With w = 200 the bubble sits at x = 320 - 200 - 15 = 105.
  viewBubble->setFrame(CGRectMake(kAnchorWidth - w - kRightMargin, 0, w, h));
  updateRed();
  CGRect frame = this->frame();
  frame.size.height = h;
  setFrame(frame);
  disableCopyIfNeed(*row);
}

// Lets the cell size its row without a view. setCellData places the view by the frame height set
// in setViewContent, while getCellHeight uses this value.
CGFloat RightContentView::getViewContent(const ViewingInquiry& row) {
  return ChatBubbleStyle::contentBubbleHeight(row, false);
}

// Reads state_, so state_ must be current before this is called.
void RightContentView::setDateText(const std::string& date) {
  ChatBubbleStyle::showSendState(state_, date, *labelDate, *redFail);
}

void RightContentView::updateRed() {
  if (redFail->isHidden()) return;
  CGRect frame = redFail->frame();
  const CGRect bubble = viewBubble->frame();
  // The button goes 5 points left of the bubble, centred vertically. With a bubble at x 105 and 75
  // tall, the 22-point button lands at (78, 26.5).
  frame.origin = CGPointMake(bubble.origin.x - 5 - frame.size.width, (bubble.size.height - frame.size.height) / 2);
  redFail->setFrame(frame);
}

// Layout and sizes are left as they are. A row without an inquiry changes nothing.
void RightContentView::changeState(const ViewingInquiry& row) {
  const auto& entry = row.inquiry();
  if (!entry) return;
  state_ = entry->inquiryState;
  setDateText(entry->submitTime ? *entry->submitTime : "");
  updateRed();
}

void RightContentView::disableCopyIfNeed(const ViewingInquiry& row) {
  discussContent->setCopyEnabled(ChatBubbleStyle::mayCopy(row));
}

void RightContentView::resend() {
  // Rows in any other state, or with no row stored yet, ignore the red button and bubble taps.
  if (state_ == Discuss::kSendFailed && viewInquiry) viewInquiry->send();
}

void RightContentView::onButtonFail(UIControl&) { resend(); }

void RightContentView::handleTap(UIGestureRecognizer& recognizer) {
  const auto tapped = recognizer.view();
  if (tapped == imageViewContent) {
    // The delegate is held weakly, so the tap is dropped once the delegate is gone.
    if (auto d = delegate_.lock()) d->rightContentViewTouchImageView(*this, imageViewContent);
  } else if (tapped == imageViewBubble) {
    resend();
  }
}

}  // namespace kelvo
