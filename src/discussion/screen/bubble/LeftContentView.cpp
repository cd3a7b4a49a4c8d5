#include "discussion/screen/bubble/LeftContentView.h"

#include <algorithm>

#include "account/model/User.h"
#include "discussion/screen/ViewingInquiry.h"
#include "discussion/screen/bubble/ChatBubbleStyle.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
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

constexpr CGFloat kBubbleX = 60;
constexpr CGFloat kBubbleY = 20;
constexpr CGFloat kMinBubbleHeight = 40;
constexpr CGFloat kLeftPictureX = 24;

NibObjects buildLeftContentView(const std::shared_ptr<KVCObject>&) {
  auto view = UIView::make<LeftContentView>(CGRectMake(0, 0, ChatBubbleStyle::screenWidth(), 60));
  LeftContentView::buildParts(view);
  view->awakeFromNib();
  return {view};
}

}  // namespace

void LeftContentView::registerNib() {
  UINib::registerBuilder(kNibName, buildLeftContentView);
  nameScreenActions("LeftContentView", screenAction("handleTap:", &LeftContentView::handleTap),
                    screenAction("handleLongPress:", &LeftContentView::handleLongPress));
}

LeftContentView::LeftContentView() = default;
LeftContentView::~LeftContentView() = default;

void LeftContentView::buildParts(const std::shared_ptr<LeftContentView>& view) {
  view->setBackgroundColor(std::nullopt);
  view->imageViewUserHead = KXImageView::create(CGRectMake(10, kBubbleY, 40, 40));
  view->imageViewUserHead->setUserInteractionEnabled(true);
  view->addSubview(view->imageViewUserHead);
  view->labelUserName = ChatBubbleStyle::addLabel(view, CGRectMake(kBubbleX + 6, 2, 200, 16), 12, 117);
  view->viewBubble = ChatBubbleStyle::addBubble(view, CGRectMake(kBubbleX, kBubbleY, 100, 40), view->imageViewBubble);
  view->labelToUserName = ChatBubbleStyle::addLabel(view->viewBubble, CGRectMake(24, 15, 0, 15), 13, 120);
  view->viewImage = UIView::create(CGRectMake(kLeftPictureX, 0, 64, 64));
  view->imageViewContent = KXImageView::create(CGRectMake(0, 0, 64, 64));
  view->imageViewContent->setUserInteractionEnabled(true);
  view->viewImage->addSubview(view->imageViewContent);
  view->viewBubble->addSubview(view->viewImage);
  view->labelDate = ChatBubbleStyle::addLabel(view->viewBubble, CGRectMake(24, 0, 0, 15), 11, 117);

  for (const std::shared_ptr<UIView>& target : {std::static_pointer_cast<UIView>(view->imageViewUserHead),
                                                std::static_pointer_cast<UIView>(view->imageViewContent)}) {
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, view, &LeftContentView::handleTap);
    target->addGestureRecognizer(tap);
  }
  auto press = UILongPressGestureRecognizer::create();
  addScreenAction(*press, view, &LeftContentView::handleLongPress);
  view->viewBubble->addGestureRecognizer(press);
}

void LeftContentView::awakeFromNib() {
  discussContent = KXRemixView::create(ChatBubbleStyle::leftTextFrame());
  discussContent->setContentMode(UIViewContentMode::Center);
  discussContent->setBackgroundColor(UIColor::clearColor());
  discussContent->setFont(UIFont::systemFontOfSize(ChatBubbleStyle::kTextFontSize));
  discussContent->setTextColor(UIColor::colorWithWhite(22 / 255.0, 1));
  viewBubble->addSubview(discussContent);
}

void LeftContentView::setViewContent(const std::shared_ptr<ViewingInquiry>& row) {
  const auto& entry = row->inquiry();
  const auto& writer = entry ? entry->inquirer : nullptr;
  ChatBubbleStyle::showBubble(*imageViewBubble, writer, true);
  imageViewUserHead->setUserHeadWithUrl(writer ? writer->headURL : std::string(), -1, ChatBubbleStyle::kDefaultHead);
  labelUserName->setText(writer ? writer->username() : std::string());

  const auto layout = ChatBubbleStyle::layoutContent(
      *row, {*labelToUserName, *discussContent, *viewImage, *imageViewContent, *labelDate},
      ChatBubbleStyle::leftTextFrame(), kLeftPictureX, nullptr, entry && entry->submitTime ? *entry->submitTime : "");
  const CGFloat w = ChatBubbleStyle::bubbleWidth(layout.widthBase);
  CGRect date = labelDate->frame();
  date.origin = CGPointMake(w - 18 - date.size.width, layout.y);
  labelDate->setFrame(date);
  const CGFloat h = std::max(kMinBubbleHeight, layout.y + date.size.height + 10);
  viewBubble->setFrame(CGRectMake(kBubbleX, kBubbleY, w, h));
  ChatBubbleStyle::fillBubble(*imageViewBubble, *viewBubble);
  CGRect frame = this->frame();
  frame.size.height = h + kBubbleY;
  setFrame(frame);
  disableCopyIfNeed(*row);
}

CGFloat LeftContentView::getViewContent(const ViewingInquiry& row) {
  return std::max(kMinBubbleHeight, ChatBubbleStyle::contentBubbleHeight(row, true)) + kBubbleY;
}

void LeftContentView::disableCopyIfNeed(const ViewingInquiry& row) {
  discussContent->setCopyEnabled(ChatBubbleStyle::mayCopy(row));
}

void LeftContentView::handleTap(UIGestureRecognizer& recognizer) {
  auto d = delegate_.lock();
  if (!d) return;
  const auto tapped = recognizer.view();
  if (tapped == imageViewUserHead) {
    d->leftContentViewTouchUser(*this);
  } else if (tapped == imageViewContent) {
    d->leftContentViewTouchImageView(*this, imageViewContent);
  }
}

void LeftContentView::handleLongPress(UIGestureRecognizer& recognizer) {
  if (recognizer.state() != UIGestureRecognizerState::Began) return;
  if (auto d = delegate_.lock()) d->leftContentViewDidLongPress(*this);
}

}  // namespace kelvo
