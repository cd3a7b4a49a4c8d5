#include "messages/cells/ReplyNormalCell.h"

#include <utility>

#include "capture/model/AudioSource.h"
#include "foundation/data/ColorExtension.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/style/LabelRefresh.h"
#include "foundation/util/StringStyle.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "messages/cells/MessageText.h"
#include "messages/model/ModuleMessage.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "shell/base/ScreenActions.h"
#include "account/model/User.h"

namespace kelvo {
namespace {

constexpr CGFloat kTextHeight = 14;
// With a picture the text sits right of the thumbnail.
constexpr CGFloat kTextXWithPicture = 90;
constexpr CGFloat kTextX = 10;
// A picture row is at least this tall; a text under kShortText fits beside
// the thumbnail.
constexpr CGFloat kPictureBottom = 130;
constexpr CGFloat kShortText = 64;
constexpr CGFloat kGap = 10;
constexpr CGFloat kVoiceHeight = 14;
constexpr CGFloat kPictureRowHeight = 145;

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

bool hasPicture(const UserTalking& talking) { return !MessageText::isEmpty(talking.photoURL); }
bool hasVoice(const UserTalking& talking) { return talking.audio && talking.audio->exists(); }

NibObjects buildReplyCell(const std::shared_ptr<KVCObject>&) {
  auto cell = UIView::make<ReplyNormalCell>(CGRectMake(0, 0, screenWidth(), kPictureRowHeight),
                                            UITableViewCellStyle::Default, ReplyNormalCell::kReuseIdentifier);
  ReplyNormalCell::buildInterface(*cell);
  return {cell};
}

}  // namespace

ReplyNormalCell::ReplyNormalCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : BaseMessageCell(style, std::move(reuseIdentifier)) {}

ReplyNormalCell::~ReplyNormalCell() = default;

void ReplyNormalCell::buildInterface(ReplyNormalCell& cell) {
  const CGFloat w = cell.bounds().size.width;
  addBackground(cell);
  auto background = UIView::create(cell.bounds());
  background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell.contentView()->addSubview(background);
  cell.viewBackground = background;
  auto head = KXImageView::create(CGRectMake(10, 10, 36, 36));
  head->setImage(UIImage::imageNamed(KXImageView::kDefaultHead));
  background->addSubview(head);
  cell.imageUser = head;
  auto name = UILabel::create(CGRectMake(54, 11, w - 64, 18));
  name->setFont(UIFont::systemFontOfSize(13));
  background->addSubview(name);
  cell.labelUserName = name;
  auto tips = UILabel::create(CGRectMake(w - 90, 11, 80, 18));
  tips->setFont(UIFont::systemFontOfSize(12));
  tips->setHidden(true);
  background->addSubview(tips);
  cell.labelReplyTips = tips;
  auto date = UILabel::create(CGRectMake(54, 30, w - 64, 14));
  date->setFont(UIFont::systemFontOfSize(11));
  date->setTextColor(ColorStyle::readableGrayColor());
  background->addSubview(date);
  cell.labelDate = date;
  // What the file shows in the thumbnail: the row loads no picture into it.
  auto thumb = KXImageView::create(CGRectMake(10, kTextTop, 70, 70));
  thumb->setImage(UIImage::imageNamed("image_question_placeholder"));
  thumb->setContentMode(UIViewContentMode::ScaleAspectFill);
  thumb->setClipsToBounds(true);
  thumb->setBackgroundColor(UIColor::colorWithWhite(0.88, 1));
  thumb->setUserInteractionEnabled(true);
  background->addSubview(thumb);
  cell.imageThumb = thumb;
  auto voice = UILabel::create(CGRectMake(10, 0, 80, kVoiceHeight));
  voice->setFont(UIFont::systemFontOfSize(12));
  voice->setTextColor(ColorStyle::readableGreenColor());
  voice->setText("[语音]");
  background->addSubview(voice);
  cell.labelVoice = voice;
  auto tap = UITapGestureRecognizer::create();
  addScreenAction(*tap, cell.sharedFromThisAs<ReplyNormalCell>(), &ReplyNormalCell::tapImage);
  thumb->addGestureRecognizer(tap);
  cell.awakeFromNib();
}

void ReplyNormalCell::registerNibs() {
  UINib::registerBuilder(kNibName, buildReplyCell);
  nameScreenActions("ReplyNormalCell", screenAction("tapImage:", &ReplyNormalCell::tapImage));
}

void ReplyNormalCell::awakeFromNib() {
  BaseMessageCell::awakeFromNib();
  const CGFloat w = screenWidth();
  auto text = MessageText::makeTextView(CGRectMake(kTextX, kTextTop, w - 30, kTextHeight), kFontSize, kMaxLines);
  text->setContentMode(UIViewContentMode::Center);
  text->setBackgroundColor(UIColor::clearColor());
  text->setTextColor(UIColor::colorWithWhite(22 / 255.0, 1));
  if (viewBackground) viewBackground->addSubview(text);
  labelRemixContent = text;
}

void ReplyNormalCell::setCellData(const ReplyMessage& message) {
  labelReplyTips->setHidden(true);
  setBackgroundImageWithMessage(message);
  setHeaderView(message);
  const CGFloat h = getContentViewHeight(message.answer ? message.answer->content : nullptr);
  CGRect frame = this->frame();
  frame.size.height = h + kGap;
  setFrame(frame);
}

void ReplyNormalCell::setHeaderView(const ReplyMessage& message) {
  std::string name;
  if (message.messageType == kRecommendationType) {
    imageUser->setImage(UIImage::imageNamed(kRecommendationAvatar));
    labelUserName->setTextColor(ColorExtension::colorWithHex(0x27CFAD, 1));
    name = kRecommendationName;
  } else {
    const auto& answerer = message.answer ? message.answer->answerer : nullptr;
    imageUser->setUserHeadWithUrl(answerer ? answerer->headURL : std::string(), -1);
    labelUserName->setTextColor(ColorExtension::colorWithHex(0xB3B3B3, 1));
    name = (answerer ? answerer->username() : std::string()) + kRepliedSuffix;
  }
  LabelRefresh::setUserNameLabel(*labelUserName, name);
  labelDate->setText(message.latelyTime.value_or(""));
}

CGFloat ReplyNormalCell::getContentViewHeight(const std::shared_ptr<UserTalking>& talking) {
  const CGFloat w = screenWidth();
  const bool picture = talking && hasPicture(*talking);
  const bool text = talking && !MessageText::isEmpty(talking->text);
  CGFloat b = kTextTop;
  if (picture) {
    imageThumb->setHidden(false);
    // Only the address: the tap previews it, nothing is loaded here.
    imageThumb->setImageURL(StringStyle::getShortURLStringWithType(*talking->photoURL, 2));
  } else {
    imageThumb->setHidden(true);
  }
  if (text) {
    const CGFloat x = picture ? kTextXWithPicture : kTextX;
    const CGFloat width = picture ? w - 110 : w - 30;
    labelRemixContent->setHidden(false);
    labelRemixContent->setFrame(CGRectMake(x, kTextTop, width, kTextHeight));
    labelRemixContent->setText(talking->text);
    const CGFloat h = labelRemixContent->frame().size.height;
    b = picture && h < kShortText ? kPictureBottom : h + kGap + kTextTop;
  } else {
    labelRemixContent->setHidden(true);
    labelRemixContent->setText(std::nullopt);
    if (picture) b = kPictureBottom;
  }
  if (talking && hasVoice(*talking)) {
    labelVoice->setHidden(false);
    CGRect voice = labelVoice->frame();
    voice.origin.y = b;
    labelVoice->setFrame(voice);
    b += voice.size.height + kGap;
  } else {
    labelVoice->setHidden(true);
  }
  return b + 5;
}

CGFloat ReplyNormalCell::getCellHeight(const std::shared_ptr<UserTalking>& talking) {
  const CGFloat w = screenWidth();
  const bool picture = talking && hasPicture(*talking);
  CGFloat height = picture ? kPictureRowHeight : 71;
  if (talking && !MessageText::isEmpty(talking->text)) {
    const CGRect frame = picture ? CGRectMake(kTextXWithPicture, kTextTop, w - 110, kTextHeight)
                                 : CGRectMake(kTextX, kTextTop, w - 30, kTextHeight);
    const CGFloat h = MessageText::measure(talking->text, frame, kFontSize, kMaxLines);
    height = picture && h < kShortText ? kPictureRowHeight : h + kGap + 71;
  }
  if (talking && hasVoice(*talking)) height += kVoiceHeight + kGap;
  return height;
}

void ReplyNormalCell::tapImage(UIGestureRecognizer& recognizer) {
  if (recognizer.view() != imageThumb) return;
  if (auto delegate = delegate_.lock()) delegate->touchNormalCell(*this, imageThumb->image());
}

}  // namespace kelvo
