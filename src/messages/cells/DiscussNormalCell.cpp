#include "messages/cells/DiscussNormalCell.h"

#include <utility>

#include "capture/model/AudioSource.h"
#include "foundation/data/ColorExtension.h"
#include "foundation/style/LabelRefresh.h"
#include "kit/image/KXImageView.h"
#include "messages/cells/MessageText.h"
#include "messages/model/ModuleMessage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserTalking.h"

namespace kelvo {
namespace {

NibObjects buildDiscussCell(const std::shared_ptr<KVCObject>&) {
  auto cell = UIView::make<DiscussNormalCell>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 145),
                                              UITableViewCellStyle::Default, DiscussNormalCell::kReuseIdentifier);
  ReplyNormalCell::buildInterface(*cell);
  return {cell};
}

}  // namespace

DiscussNormalCell::DiscussNormalCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : ReplyNormalCell(style, std::move(reuseIdentifier)) {}

DiscussNormalCell::~DiscussNormalCell() = default;

void DiscussNormalCell::registerNib() { UINib::registerBuilder(kNibName, buildDiscussCell); }

std::shared_ptr<UserTalking> DiscussNormalCell::talkingOf(const DiscussMessage& message) {
  if (message.isAboutSupply()) return UserTalking::talkingWithText(message.qExContent, message.qExImgUrl);
  if (!message.isAboutComment()) return nullptr;
  auto talking = UserTalking::talkingWithText(message.content, message.commentImgUrl);
  if (!MessageText::isEmpty(message.commentAudioUrl)) {
    talking->audio = std::make_shared<AudioSource>();
    talking->audio->setNetURL(message.commentAudioUrl);
  }
  return talking;
}

void DiscussNormalCell::setData(const DiscussMessage& message) {
  labelReplyTips->setHidden(true);
  setBackgroundImageWithMessage(message);
  setHeaderView(message);
  CGRect frame = this->frame();
  frame.size.height = getDiscussContentViewHeight(message) + 10;
  setFrame(frame);
}

CGFloat DiscussNormalCell::getDiscussContentViewHeight(const DiscussMessage& message) {
  return getContentViewHeight(talkingOf(message));
}

CGFloat DiscussNormalCell::getHeightWithMessage(const DiscussMessage& message) {
  return getCellHeight(talkingOf(message));
}

void DiscussNormalCell::setHeaderView(const DiscussMessage& message) {
  imageUser->setUserHeadWithUrl(message.headImageUrl.value_or(""), -1);
  std::string name;
  if (message.isAboutComment()) name = message.commentUserName.value_or("");
  if (message.isAboutSupply()) name = message.qUserName.value_or("");
  labelUserName->setTextColor(ColorExtension::colorWithHex(0xB3B3B3, 1));
  LabelRefresh::setUserNameLabel(*labelUserName, name + kRepliedSuffix);
  labelDate->setText(message.latelyTime.value_or(""));
}

}  // namespace kelvo
