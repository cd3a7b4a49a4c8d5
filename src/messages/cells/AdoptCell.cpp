#include "messages/cells/AdoptCell.h"

#include <string>
#include <utility>

#include "account/config/RewardPibbetsStyleConfig.h"
#include "account/model/User.h"
#include "foundation/data/ColorExtension.h"
#include "foundation/util/StringStyle.h"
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

// The adoption's teal, deepened from 27CFAD so that it reads on the white
// and the pale unread rows (4:1 and more).
const UIColor kAdoptTeal = UIColor::colorWithRed(0x13 / 255.0, 0x8A / 255.0, 0x73 / 255.0, 1);

constexpr CGFloat kContentTop = 60;
constexpr CGFloat kAdoptTextHeight = 16;
constexpr CGFloat kAdoptFontSize = 14;
constexpr int kAdoptMaxLines = 3;
// A content block with a picture is at least this tall; a text under
// kAdoptShortText fits beside the thumbnail.
constexpr CGFloat kPictureBlock = 139;
constexpr CGFloat kAdoptShortText = 64;
constexpr CGFloat kAdoptGap = 15;
constexpr CGFloat kAudioHeight = 17;
constexpr CGFloat kTimeHeight = 15;
// What the row adds to the measured content: the header and the date.
constexpr CGFloat kRowExtra = 100;

CGFloat adoptScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

CGRect textFrameBesidePicture() { return CGRectMake(84, kContentTop, adoptScreenWidth() - 104, kAdoptTextHeight); }
CGRect textFrameAlone() { return CGRectMake(10, kContentTop, adoptScreenWidth() - 30, kAdoptTextHeight); }

std::shared_ptr<UILabel> adoptLabel(UIView& parent, CGRect frame, CGFloat size, UIColor color) {
  auto label = UILabel::create(frame);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextColor(color);
  parent.addSubview(label);
  return label;
}

// The header of either file: an adoption's title and reward, or the
// recommender (or the no-recommender line) of a best answer.
NibObjects buildAdoptCell(bool best) {
  const CGFloat w = adoptScreenWidth();
  auto cell = UIView::make<AdoptCell>(CGRectMake(0, 0, w, 179), UITableViewCellStyle::Default,
                                      best ? AdoptCell::kBestReuseIdentifier : AdoptCell::kAdoptReuseIdentifier);
  BaseMessageCell::addBackground(*cell);
  auto content = UIView::create(cell->bounds());
  content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell->contentView()->addSubview(content);
  cell->viewContent = content;
  const UIColor grey = UIColor::colorWithWhite(0.46, 1);
  if (best) {
    auto head = UIView::create(CGRectMake(10, 10, w - 20, 40));
    auto picture = KXImageView::create(CGRectMake(0, 2, 36, 36));
    picture->setImage(UIImage::imageNamed(KXImageView::kDefaultHead));
    picture->setUserInteractionEnabled(true);
    head->addSubview(picture);
    cell->imageHead = picture;
    cell->userName = adoptLabel(*head, CGRectMake(44, 2, w - 74, 18), 13, kAdoptTeal);
    adoptLabel(*head, CGRectMake(44, 21, w - 74, 16), 12, grey)->setText("推荐了你的回答为最佳答案");
    content->addSubview(head);
    cell->viewHead = head;
    auto noHead = UIView::create(CGRectMake(10, 10, w - 20, 40));
    adoptLabel(*noHead, CGRectMake(0, 10, w - 20, 20), 14, kAdoptTeal)
        ->setText("你的回答被评为最佳答案");
    content->addSubview(noHead);
    cell->viewNotHead = noHead;
    auto headTap = UITapGestureRecognizer::create();
    addScreenAction(*headTap, cell, &AdoptCell::tapUserHead);
    picture->addGestureRecognizer(headTap);
  } else {
    adoptLabel(*content, CGRectMake(10, 20, w - 120, 20), 15, kAdoptTeal)
        ->setText("你的回答被采纳了");
  }
  auto icon = UIImageView::create(CGRectMake(w - 21, 21, 11, 18));
  content->addSubview(icon);
  cell->imageViewPibbet = icon;
  cell->labelAward = adoptLabel(*content, CGRectMake(w - 60, 20, 36, 20), 15, UIColor::colorWithRed(0.79, 0.42, 0, 1));
  auto thumb = KXImageView::create(CGRectMake(10, kContentTop, 64, 64));
  // What the file shows in the thumbnail: the row loads no picture into it.
  thumb->setImage(UIImage::imageNamed("image_question_placeholder"));
  thumb->setContentMode(UIViewContentMode::ScaleAspectFill);
  thumb->setClipsToBounds(true);
  thumb->setBackgroundColor(UIColor::colorWithWhite(0.88, 1));
  thumb->setUserInteractionEnabled(true);
  content->addSubview(thumb);
  cell->imageThumb = thumb;
  auto thumbTap = UITapGestureRecognizer::create();
  addScreenAction(*thumbTap, cell, &AdoptCell::tapImage);
  thumb->addGestureRecognizer(thumbTap);
  cell->labelAudio = adoptLabel(*content, CGRectMake(10, 0, 80, kAudioHeight), 12, kAdoptTeal);
  cell->labelAudio->setText("[语音]");
  cell->labelTime = adoptLabel(*content, CGRectMake(10, 0, w - 20, kTimeHeight), 11, grey);
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

AdoptCell::AdoptCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : BaseMessageCell(style, std::move(reuseIdentifier)) {}

AdoptCell::~AdoptCell() = default;

void AdoptCell::registerNibs() {
  UINib::registerBuilder(kAdoptNibName, [](const std::shared_ptr<KVCObject>&) { return buildAdoptCell(false); });
  UINib::registerBuilder(kBestNibName, [](const std::shared_ptr<KVCObject>&) { return buildAdoptCell(true); });
  nameScreenActions("AdoptCell", screenAction("tapImage:", &AdoptCell::tapImage),
                    screenAction("tapUserHead:", &AdoptCell::tapUserHead));
}

void AdoptCell::awakeFromNib() {
  BaseMessageCell::awakeFromNib();
  auto text = MessageText::makeTextView(textFrameAlone(), kAdoptFontSize, kAdoptMaxLines);
  text->setContentMode(UIViewContentMode::Center);
  text->setBackgroundColor(UIColor::clearColor());
  text->setTextColor(UIColor::colorWithWhite(22 / 255.0, 1));
  if (viewContent) viewContent->addSubview(text);
  labelContent = text;
}

void AdoptCell::setCellContentWithMessage(const ModuleMessage& message) {
  setBackgroundImageWithMessage(message);
  CGFloat c = 0;
  if (const auto* adopt = dynamic_cast<const AdoptMessage*>(&message)) {
    const std::int64_t total = adopt->awardPibbet + adopt->exAwardPibbet;
    labelAward->setHidden(total < 1);
    imageViewPibbet->setHidden(total < 1);
    if (total >= 1) {
      setPibbetImageWithPibbetCount(total);
      setPibbetLabelWithPibbetCount(total);
    }
    c = layoutContentView(adopt->content, adopt->imgUrl, adopt->voiceUrl);
  } else if (const auto* best = dynamic_cast<const BestAnswerMessage*>(&message)) {
    labelAward->setHidden(true);
    imageViewPibbet->setHidden(true);
    const auto& user = best->recommendUser;
    const bool hasHead = user && !user->userId.empty();
    if (viewHead) viewHead->setHidden(!hasHead);
    if (viewNotHead) viewNotHead->setHidden(hasHead);
    if (hasHead) {
      imageHead->setUserHeadWithUrl(user->headURL, -1);
      userName->setText(user->username());
    }
    c = layoutContentView(best->content, best->imgUrl, best->voiceUrl);
  } else {
    labelContent->setHidden(true);
    imageThumb->setHidden(true);
    labelAudio->setHidden(true);
  }
  labelTime->setText(message.latelyTime.value_or(""));
  CGRect time = labelTime->frame();
  time.origin.y = c;
  labelTime->setFrame(time);
  CGRect frame = this->frame();
  frame.size.height = c + time.size.height + 15 + 10;
  setFrame(frame);
}

void AdoptCell::setPibbetImageWithPibbetCount(std::int64_t total) {
  const auto icon = RewardPibbetsStyleConfig::iconForReward(total);
  imageViewPibbet->setImage(UIImage::imageNamed(icon.imageName));
  const CGRect frame = imageViewPibbet->frame();
  imageViewPibbet->setFrame(
      CGRectMake(viewContent->frame().size.width - 10 - icon.width, frame.origin.y, icon.width, frame.size.height));
}

void AdoptCell::setPibbetLabelWithPibbetCount(std::int64_t total) {
  labelAward->setText(std::to_string(total));
  labelAward->sizeToFit();
  CGRect label = labelAward->frame();
  label.origin.x = imageViewPibbet->frame().origin.x - 2 - label.size.width;
  labelAward->setFrame(label);
}

CGFloat AdoptCell::layoutContentView(const std::optional<std::string>& text, const std::optional<std::string>& imgUrl,
                                     const std::optional<std::string>& voiceUrl) {
  const bool hasText = !MessageText::isEmpty(text);
  const bool hasPicture = !MessageText::isEmpty(imgUrl);
  imageThumb->setHidden(!hasPicture);
  // Only the address: the tap previews it, nothing is loaded here.
  if (hasPicture) imageThumb->setImageURL(StringStyle::getShortURLStringWithType(*imgUrl, 2));
  labelContent->setHidden(!hasText);
  CGFloat result = hasPicture ? kPictureBlock : kContentTop;
  if (hasText) {
    labelContent->setFrame(hasPicture ? textFrameBesidePicture() : textFrameAlone());
    labelContent->setText(text);
    const CGFloat h = labelContent->frame().size.height;
    if (!hasPicture || h >= kAdoptShortText) result = h + kAdoptGap + kContentTop;
  } else {
    labelContent->setText(std::nullopt);
  }
  const bool hasVoice = !MessageText::isEmpty(voiceUrl);
  labelAudio->setHidden(!hasVoice);
  if (!hasVoice) return result;
  CGRect audio = labelAudio->frame();
  audio.origin.y = result;
  labelAudio->setFrame(audio);
  return result + audio.size.height + kAdoptGap;
}

CGFloat AdoptCell::getContentViewHeight(const std::optional<std::string>& text, const std::optional<std::string>& imgUrl,
                                        const std::optional<std::string>& voiceUrl) {
  const bool hasPicture = !MessageText::isEmpty(imgUrl);
  CGFloat height = hasPicture ? kPictureBlock - kContentTop : 0;
  if (!MessageText::isEmpty(text)) {
    const CGFloat h = MessageText::measure(text, hasPicture ? textFrameBesidePicture() : textFrameAlone(),
                                           kAdoptFontSize, kAdoptMaxLines);
    if (!hasPicture || h >= kAdoptShortText) height = h + kAdoptGap;
  }
  if (!MessageText::isEmpty(voiceUrl)) height += kAudioHeight + kAdoptGap;
  return height;
}

CGFloat AdoptCell::getCellHeightWithMessage(const ModuleMessage& message) {
  if (const auto* adopt = dynamic_cast<const AdoptMessage*>(&message)) {
    return getContentViewHeight(adopt->content, adopt->imgUrl, adopt->voiceUrl) + kRowExtra;
  }
  if (const auto* best = dynamic_cast<const BestAnswerMessage*>(&message)) {
    return getContentViewHeight(best->content, best->imgUrl, best->voiceUrl) + kRowExtra;
  }
  return kRowExtra;
}

void AdoptCell::tapImage(UIGestureRecognizer& recognizer) {
  if (recognizer.view() != imageThumb) return;
  if (auto delegate = delegate_.lock()) delegate->touchNormalCell(*this, imageThumb->image());
}

void AdoptCell::tapUserHead(UIGestureRecognizer&) {
  if (auto delegate = delegate_.lock()) delegate->touchNormalCellUserHead(*this);
}

}  // namespace kelvo
