#include "discussion/screen/bubble/RightAudioView.h"

#include "discussion/screen/InquiryPlayerManager.h"
#include "discussion/screen/ViewingInquiry.h"
#include "discussion/screen/bubble/ChatBubbleStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "qa/model/Discuss.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

namespace {

constexpr CGFloat kRightVoiceBubbleWidth = 200;

NibObjects buildRightAudioView(const std::shared_ptr<KVCObject>&) {
  auto view = UIView::make<RightAudioView>(CGRectMake(0, 0, ChatBubbleStyle::screenWidth(), RightAudioView::kHeight));
  view->setBackgroundColor(std::nullopt);
  view->viewBubble = ChatBubbleStyle::addBubble(
      view, CGRectMake(320 - kRightVoiceBubbleWidth - 15, 0, kRightVoiceBubbleWidth, 90), view->imageViewBubble);
  view->viewPlayerBackground = UIView::create(CGRectMake(18, 10, kRightVoiceBubbleWidth - 42, 50));
  view->viewBubble->addSubview(view->viewPlayerBackground);
  view->labelDate = ChatBubbleStyle::addLabel(view->viewBubble, CGRectMake(18, 65, 0, 15), 11, 117);
  view->redFail = UIButton::buttonWithType(UIButtonType::Custom);
  view->redFail->setFrame(CGRectMake(320 - kRightVoiceBubbleWidth - 15 - 27, 34, 22, 22));
  view->redFail->setBackgroundImage(UIImage::imageNamed("button_discuss_send_fail.png"), UIControlStateNormal);
  view->redFail->setAccessibilityLabel("重新发送");
  view->redFail->setHidden(true);
  addScreenAction(*view->redFail, view, &RightAudioView::onButtonFail, UIControlEventTouchUpInside);
  view->addSubview(view->redFail);
  return {view};
}

}  // namespace

void RightAudioView::registerNib() {
  UINib::registerBuilder(kNibName, buildRightAudioView);
  nameScreenActions("RightAudioView", screenAction("onButtonFail:", &RightAudioView::onButtonFail));
}

RightAudioView::RightAudioView() = default;
RightAudioView::~RightAudioView() = default;

void RightAudioView::setViewContent(const std::shared_ptr<ViewingInquiry>& row) {
  viewInquiry = row;
  const auto& entry = row->inquiry();
  state_ = entry ? entry->inquiryState : Discuss::kLoaded;
  const auto& writer = entry ? entry->inquirer : nullptr;
  ChatBubbleStyle::showBubble(*imageViewBubble, writer, false);
  ChatBubbleStyle::showPlayer(*viewPlayerBackground, *row, playerManager(), ChatBubbleStyle::playerLook(writer, false));
  setDateText(entry && entry->submitTime ? *entry->submitTime : "");
}

void RightAudioView::setDateText(const std::string& date) {
  ChatBubbleStyle::showSendState(state_, date, *labelDate, *redFail);
}

void RightAudioView::changeState(const ViewingInquiry& row) {
  if (!row.inquiry()) return;
  state_ = row.inquiry()->inquiryState;
  setDateText(row.inquiry()->submitTime ? *row.inquiry()->submitTime : "");
}

void RightAudioView::onButtonFail(UIControl&) {
  if (state_ == Discuss::kSendFailed && viewInquiry) viewInquiry->send();
}

}  // namespace kelvo
