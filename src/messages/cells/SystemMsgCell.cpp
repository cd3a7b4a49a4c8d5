#include "messages/cells/SystemMsgCell.h"

#include <utility>

#include "foundation/style/ColorStyle.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "messages/cells/MessageText.h"
#include "messages/model/ModuleMessage.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kTextY = 36;
constexpr CGFloat kSystemTextHeight = 12;
constexpr CGFloat kSystemFontSize = 12;
constexpr CGFloat kStackGap = 6;
constexpr CGFloat kReviewHeight = 50;
constexpr CGFloat kDateHeight = 14;
constexpr CGFloat kAudioLabelHeight = 14;

CGFloat systemScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGRect systemTextFrame() { return CGRectMake(9, kTextY, systemScreenWidth() - 30, kSystemTextHeight); }
bool showsReview(const KxSystemMessage& message) { return message.messageSort >= 1 && message.messageSort <= 3; }

std::shared_ptr<UILabel> systemLabel(UIView& parent, CGRect frame, CGFloat size, UIColor color) {
  auto label = UILabel::create(frame);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextColor(color);
  parent.addSubview(label);
  return label;
}

NibObjects buildSystemCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = systemScreenWidth();
  auto cell = UIView::make<SystemMsgCell>(CGRectMake(0, 0, w, 120), UITableViewCellStyle::Default,
                                          SystemMsgCell::kReuseIdentifier);
  BaseMessageCell::addBackground(*cell);
  auto container = UIView::create(cell->bounds());
  container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell->contentView()->addSubview(container);
  cell->containerView = container;
  auto mark = UIImageView::create(CGRectMake(9, 10, 36, 18));
  container->addSubview(mark);
  cell->messageMarkImage = mark;
  auto markText = systemLabel(*container, CGRectMake(9, 10, 36, 18), 11, UIColor::whiteColor());
  markText->setTextAlignment(NSTextAlignment::Center);
  cell->messageMarkLabel = markText;
  cell->msgTitleLable = systemLabel(*container, CGRectMake(52, 10, w - 62, 18), 14, UIColor::colorWithWhite(0.15, 1));
  auto frame = UIView::create(CGRectZero);
  frame->setBackgroundColor(UIColor::colorWithWhite(0.9, 1));
  container->addSubview(frame);
  cell->systemImgContent = frame;
  auto picture = KXImageView::create(CGRectZero);
  picture->setUserInteractionEnabled(true);
  container->addSubview(picture);
  cell->systemImg = picture;
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, cell, &SystemMsgCell::handleTap);
  picture->addGestureRecognizer(tap);
  cell->audioLabel = systemLabel(*container, CGRectMake(10, 0, 80, kAudioLabelHeight), 12, UIColor::colorWithRed(0.15, 0.81, 0.68, 1));
  cell->audioLabel->setText("[语音]");
  auto review = systemLabel(*container, CGRectMake(10, 0, w - 30, kReviewHeight), 12, UIColor::colorWithWhite(0.45, 1));
  review->setNumberOfLines(3);
  review->setBackgroundColor(UIColor::colorWithRed(1, 0.97, 0.9, 1));
  review->setText("如对审核结果有疑问，可在“设置-意见反馈”中告诉我们，我们会尽快处理。");
  cell->reviewTipLabel = review;
  cell->dateLabel = systemLabel(*container, CGRectMake(10, 0, w - 30, kDateHeight), 11, ColorStyle::readableGrayColor());
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

SystemMsgCell::SystemMsgCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : BaseMessageCell(style, std::move(reuseIdentifier)) {}

SystemMsgCell::~SystemMsgCell() = default;

void SystemMsgCell::registerNib() {
  UINib::registerBuilder(kNibName, buildSystemCell);
  nameScreenActions("SystemMsgCell", screenAction("handleTap:", &SystemMsgCell::handleTap));
}

SystemMsgCell::Mark SystemMsgCell::markForDisplayType(std::int64_t displayType) {
  switch (displayType) {
    case 2:
      return {"image_system_message_yellow", "活动"};
    case 3:
      return {"image_system_message_blue", "任务"};
    case 4:
      return {"image_system_message_green", "达人"};
    case 5:
      return {"image_system_message_red", "审核"};
    default:
      return {"image_system_message_gray", "通知"};
  }
}

void SystemMsgCell::awakeFromNib() {
  BaseMessageCell::awakeFromNib();
  systemImg->setContentMode(UIViewContentMode::ScaleAspectFit);
  systemImg->setClipsToBounds(true);
  systemImg->setFrame(CGRectMake(13, 62, 100, 100));
  systemImgContent->setFrame(CGRectMake(10, 58, 106, 106));
}

void SystemMsgCell::initSubViewStyles() {
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  auto text = MessageText::makeTextView(systemTextFrame(), kSystemFontSize, 0);
  text->setTextColor(UIColor::colorWithWhite(0.3, 1));
  containerView->addSubview(text);
  remixMsgContentLabel = text;
}

void SystemMsgCell::setData(const KxSystemMessage& message) {
  setBackgroundImageWithMessage(message);
  if (remixMsgContentLabel) remixMsgContentLabel->setFrame(systemTextFrame());
  setMessageMark(message);
  msgTitleLable->setText(message.msgDes.value_or(""));
  if (remixMsgContentLabel) remixMsgContentLabel->setText(message.text);
  const bool picture = !MessageText::isEmpty(message.photoURL);
  systemImg->setHidden(!picture);
  systemImgContent->setHidden(!picture);
  if (picture) systemImg->loadImageFromURL(*message.photoURL);
  audioLabel->setHidden(MessageText::isEmpty(message.audioURL));
  dateLabel->setText(message.latelyTime.value_or(""));
  reOrganizeItems(message);
}

void SystemMsgCell::setMessageMark(const KxSystemMessage& message) {
  const Mark mark = markForDisplayType(message.displayType);
  messageMarkImage->setImage(UIImage::imageNamed(mark.imageName));
  messageMarkLabel->setText(mark.text);
}

void SystemMsgCell::reOrganizeItems(const KxSystemMessage& message) {
  stackBottom_ = remixMsgContentLabel ? CGRectGetMaxY(remixMsgContentLabel->frame()) : CGRectGetMaxY(systemTextFrame());
  setImageView(message);
  setReviewView(message);
  setDateView(message);
}

void SystemMsgCell::setImageView(const KxSystemMessage& message) {
  if (!MessageText::isEmpty(message.photoURL)) {
    const bool wide = message.displayType == kActivityDisplay;
    const CGRect frame = CGRectMake(10, stackBottom_ + kStackGap, wide ? 280 : 106, 106);
    systemImgContent->setFrame(frame);
    systemImg->setFrame(CGRectMake(frame.origin.x + 3, frame.origin.y + 3, wide ? 274 : 100, 100));
    stackBottom_ = CGRectGetMaxY(frame);
  }
  if (!MessageText::isEmpty(message.audioURL)) {
    CGRect audio = audioLabel->frame();
    audio.origin.y = stackBottom_ + kStackGap;
    audioLabel->setFrame(audio);
    stackBottom_ = CGRectGetMaxY(audio);
  }
}

void SystemMsgCell::setReviewView(const KxSystemMessage& message) {
  reviewTipLabel->setHidden(!showsReview(message));
  if (!showsReview(message)) return;
  const CGRect review = reviewTipLabel->frame();
  reviewTipLabel->setFrame(CGRectMake(10, stackBottom_ + kStackGap, review.size.width, kReviewHeight));
  stackBottom_ = CGRectGetMaxY(reviewTipLabel->frame());
}

void SystemMsgCell::setDateView(const KxSystemMessage&) {
  const CGRect date = dateLabel->frame();
  dateLabel->setFrame(CGRectMake(10, stackBottom_ + kStackGap, date.size.width, kDateHeight));
}

CGFloat SystemMsgCell::getHeightWithData(const KxSystemMessage& message) {
  CGFloat height = MessageText::measure(message.text, systemTextFrame(), kSystemFontSize, 0) + 40 + kStackGap;
  if (!MessageText::isEmpty(message.photoURL)) height += 112;
  if (!MessageText::isEmpty(message.audioURL)) height += 20;
  if (showsReview(message)) height += 56;
  return height + kDateHeight + kStackGap + 4;
}

void SystemMsgCell::handleTap(UIGestureRecognizer&) {
  if (auto delegate = delegate_.lock()) delegate->touchCell(*this, systemImg->image());
}

}  // namespace kelvo
