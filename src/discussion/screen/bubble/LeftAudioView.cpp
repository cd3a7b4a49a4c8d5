/*
 * Builds and fills the left-side voice bubble. registerNib links kNibName to a builder that
 * creates the head, the name, and the bubble holding a player area, a no-audio hint and a date,
 * and it names the two gesture handlers. Loading that name relies on registerNib having run.
 * setViewContent fills a reused view for each row, and the taps on the head and long presses on
 * the bubble go to the weakly held delegate.
 */
#include "discussion/screen/bubble/LeftAudioView.h"

#include "account/model/User.h"
#include "discussion/screen/InquiryPlayerManager.h"
#include "discussion/screen/ViewingInquiry.h"
#include "discussion/screen/bubble/ChatBubbleStyle.h"
#include "foundation/style/LabelRefresh.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/Discuss.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

namespace {

// The player and hint are 42 points narrower: 24 on the left and 18 on the right, the same padding
// that ChatBubbleStyle's width uses.
constexpr CGFloat kLeftVoiceBubbleWidth = 200;

// The argument is ignored; every part is built in code.
NibObjects buildLeftAudioView(const std::shared_ptr<KVCObject>&) {
  auto view = UIView::make<LeftAudioView>(CGRectMake(0, 0, ChatBubbleStyle::screenWidth(), LeftAudioView::kHeight));
  view->setBackgroundColor(std::nullopt);
  view->imageViewHead = KXImageView::create(CGRectMake(10, 20, 40, 40));
  view->imageViewHead->setUserInteractionEnabled(true);
  view->addSubview(view->imageViewHead);
  view->labelUserName = ChatBubbleStyle::addLabel(view, CGRectMake(66, 2, 200, 16), 12, 117);
  view->viewBubble =
      ChatBubbleStyle::addBubble(view, CGRectMake(60, 20, kLeftVoiceBubbleWidth, 90), view->imageViewBubble);
  // The player area and the no-audio view share one frame; setViewContent shows exactly one of
  // them.
  view->viewPlayerBackground = UIView::create(CGRectMake(24, 10, kLeftVoiceBubbleWidth - 42, 50));
  view->viewBubble->addSubview(view->viewPlayerBackground);
  view->viewNoAudio = UIView::create(CGRectMake(24, 10, kLeftVoiceBubbleWidth - 42, 50));
  auto hint = ChatBubbleStyle::addLabel(view->viewNoAudio, CGRectMake(0, 15, kLeftVoiceBubbleWidth - 42, 20), 13, 140);
  hint->setText("语音仅提问者和回答者可听");
  view->viewBubble->addSubview(view->viewNoAudio);
  view->labelDate = ChatBubbleStyle::addLabel(view->viewBubble, CGRectMake(24, 65, 0, 15), 11, 117);
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, view, &LeftAudioView::handleTapUser);
  view->imageViewHead->addGestureRecognizer(tap);
  auto press = UILongPressGestureRecognizer::create();
  addScreenAction(*press, view, &LeftAudioView::handleLongPress);
  view->viewBubble->addGestureRecognizer(press);
  return {view};
}

}  // namespace

void LeftAudioView::registerNib() {
  UINib::registerBuilder(kNibName, buildLeftAudioView);
  nameScreenActions("LeftAudioView", screenAction("handleTapUser:", &LeftAudioView::handleTapUser),
                    screenAction("handleLongPress:", &LeftAudioView::handleLongPress));
}

LeftAudioView::LeftAudioView() = default;
LeftAudioView::~LeftAudioView() = default;

// row must not be null, since it is dereferenced at once. With isHideAudio, the old player views
// are removed too, so a reused view does not keep the last row's player.
void LeftAudioView::setViewContent(const std::shared_ptr<ViewingInquiry>& row, bool isHideAudio) {
  const auto& entry = row->inquiry();
  const auto& writer = entry ? entry->inquirer : nullptr;
  ChatBubbleStyle::showBubble(*imageViewBubble, writer, true);
  imageViewHead->setUserHeadWithUrl(writer ? writer->headURL : std::string(), -1, ChatBubbleStyle::kDefaultHead);
  labelUserName->setText(writer ? writer->username() : std::string());
  if (isHideAudio) {
    viewPlayerBackground->setHidden(true);
    viewNoAudio->setHidden(false);
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(viewPlayerBackground->subviews())) {
      sub->removeFromSuperview();
    }
  } else {
    viewNoAudio->setHidden(true);
    ChatBubbleStyle::showPlayer(*viewPlayerBackground, *row, playerManager(),
                                ChatBubbleStyle::playerLook(writer, true));
  }
  LabelRefresh::setDatelabelWithDateString(*labelDate, entry && entry->submitTime ? *entry->submitTime : "");
  CGRect date = labelDate->frame();
  // Right-aligns the date 18 points inside the bubble: with a 200-wide bubble and a 60-wide date,
  // x is 122.
  date.origin.x = viewBubble->frame().size.width - 18 - date.size.width;
  labelDate->setFrame(date);
}

void LeftAudioView::handleTapUser(UIGestureRecognizer&) {
  if (auto d = delegate_.lock()) d->leftAudioViewTouchUser(*this);
}

void LeftAudioView::handleLongPress(UIGestureRecognizer& recognizer) {
  // A long-press recognizer reports again as it changes and ends, so only Began is passed on,
  // giving one delegate call per press.
  if (recognizer.state() != UIGestureRecognizerState::Began) return;
  if (auto d = delegate_.lock()) d->leftAudioViewDidLongPress(*this);
}

}  // namespace kelvo
