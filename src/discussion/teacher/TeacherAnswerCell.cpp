/*
 * A table cell for a teacher answer or a reply under it, built in code under the name
 * "TeacherAnswerCell". The builder lays out the header, time, picture and voice areas at fixed
 * places, then awakeFromNib adds the self-sizing text view. setTeacherAnswer and setTeacherInquiry
 * hide the cell when there is no content, otherwise both go through setTeacherWithTalking. It
 * chooses a teacher or a user header, places the text and picture via TeacherCellLayout, and
 * stacks the voice area below the lowest of them. The static getHeight methods add the same
 * constants, so the table can size rows before filling them.
 */
#include "discussion/teacher/TeacherAnswerCell.h"

#include <utility>

#include "account/master/TeacherInfo.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "capture/voice/AudioPlayerManager.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "discussion/teacher/TeacherCellDelegate.h"
#include "discussion/teacher/TeacherCellLayout.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixImage.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

namespace {

constexpr CGFloat kHeaderHeight = 40;
// Under the picture or the text, or at this y with neither.
constexpr CGFloat kLoneVoiceTop = 50;
// The bottom padding added to every non-empty height: 13 points.
constexpr CGFloat kBottomSpace = 10 + 3;

// Returns a reference either to the argument or to a function-static copy, so the result is valid
// only while the argument lives.
const std::string& orDefaultTeacher(const std::string& text) {
  static const std::string kDefault = TeacherAnswerCell::kDefaultTeacherName;
  return text.empty() ? kDefault : text;
}

std::shared_ptr<UILabel> headerLabel(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat size, double white) {
  auto label = UILabel::create(frame);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextColor(UIColor::colorWithWhite(white, 1));
  parent->addSubview(label);
  return label;
}

}  // namespace

namespace {

// The interface file "TeacherAnswerCell": the two headers, the time, the
// picture container and the voice area.
NibObjects buildAnswerCell(const std::shared_ptr<KVCObject>&) {
  // The headers span 70% of the screen width and the time takes the rest, less a 15-point margin.
  // At 320 the header is 224 wide and the time label sits at x 224 with width 81.
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<TeacherAnswerCell>(CGRectMake(0, 0, w, 60));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(UIColor::whiteColor());
  cell->viewTeacherInfo = UIView::create(CGRectMake(0, 0, w * 0.7, kHeaderHeight));
  cell->imageViewAvatar = KXImageView::create(CGRectMake(15, 7, 30, 30));
  cell->imageViewAvatar->layer()->setCornerRadius(15);
  cell->imageViewAvatar->setClipsToBounds(true);
  cell->imageViewAvatar->setUserInteractionEnabled(true);
  cell->imageViewAvatar->setAccessibilityLabel("老师头像");
  cell->viewTeacherInfo->addSubview(cell->imageViewAvatar);
  cell->labelTeacherName = headerLabel(cell->viewTeacherInfo, CGRectMake(53, 6, w * 0.7 - 60, 16), 13, 0.2);
  cell->labelTeacherIdentity = headerLabel(cell->viewTeacherInfo, CGRectMake(53, 23, w * 0.7 - 60, 14), 11, 0.45);
  cell->contentView()->addSubview(cell->viewTeacherInfo);
  cell->viewUserInfo = UIView::create(CGRectMake(0, 0, w * 0.7, kHeaderHeight));
  cell->labelUserReplyTip = headerLabel(cell->viewUserInfo, CGRectMake(15, 14, w * 0.7 - 20, 16), 13, 0.35);
  cell->contentView()->addSubview(cell->viewUserInfo);
  cell->labelSubmitTime = headerLabel(cell->contentView(), CGRectMake(w * 0.7, 14, w * 0.3 - 15, 14), 11, 0.45);
  cell->labelSubmitTime->setTextAlignment(NSTextAlignment::Right);
  // The container clips, so the 86 by 64 picture cannot spill out of it.
  cell->viewImageContent = UIView::create(CGRectMake(15, 50, 86, TeacherAnswerCell::kPictureHeight));
  cell->viewImageContent->setClipsToBounds(true);
  cell->imageViewContent = KXImageView::create(CGRectMake(0, 0, 86, TeacherAnswerCell::kPictureHeight));
  cell->imageViewContent->setUserInteractionEnabled(true);
  cell->viewImageContent->addSubview(cell->imageViewContent);
  cell->contentView()->addSubview(cell->viewImageContent);
  // Starts at kLoneVoiceTop; setTeacherWithTalking moves it under the picture or the text.
  cell->viewPlayerBackground = UIView::create(CGRectMake(15, kLoneVoiceTop, 180, TeacherAnswerCell::kVoiceHeight));
  cell->viewAudioPlayer = UIView::create(CGRectMake(0, 5, 180, 40));
  cell->viewPlayerBackground->addSubview(cell->viewAudioPlayer);
  cell->contentView()->addSubview(cell->viewPlayerBackground);
  auto imageTap = UITapGestureRecognizer::create();
  addScreenAction(*imageTap, cell, &TeacherAnswerCell::onImageTapGesture);
  cell->imageViewContent->addGestureRecognizer(imageTap);
  auto headTap = UITapGestureRecognizer::create();
  addScreenAction(*headTap, cell, &TeacherAnswerCell::onHeadIconTapGesture);
  cell->imageViewAvatar->addGestureRecognizer(headTap);
  // Called by hand because the cell is built in code; the text view it adds comes after the other
  // subviews and so draws above them.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void TeacherAnswerCell::registerNib() {
  UINib::registerBuilder(kNibName, buildAnswerCell);
  nameScreenActions("TeacherAnswerCell", screenAction("onImageTapGesture:", &TeacherAnswerCell::onImageTapGesture),
                    screenAction("onHeadIconTapGesture:", &TeacherAnswerCell::onHeadIconTapGesture));
}

TeacherAnswerCell::TeacherAnswerCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : KXCommonCell(style, std::move(reuseIdentifier)) {}

TeacherAnswerCell::~TeacherAnswerCell() = default;

void TeacherAnswerCell::awakeFromNib() {
  // The base class wakes first, then the text view is made at kTextTop.
  KXCommonCell::awakeFromNib();
  // Needs the cell held by a shared_ptr. The cell is the text view's delegate, so inline picture
  // taps arrive in remixViewDidTaped.
  remixViewContent = TeacherCellLayout::makeTextView(
      kTextTop, std::static_pointer_cast<KXRemixViewDelegate>(sharedFromThisAs<TeacherAnswerCell>()));
  contentView()->addSubview(remixViewContent);
}

CGFloat TeacherAnswerCell::getHeightWithTalking(const std::shared_ptr<UserTalking>& talking) {
  if (!talking) return 0;
  // Text height 30 gives 30 + 45 = 75, plus 69 with a picture is 144, plus 55 with a voice is 199,
  // plus 13 is 212. Without text the base is just 45.
  CGFloat height = TeacherCellLayout::textHeight(talking->text, kTextTop) + kTextTop;
  if (TeacherCellLayout::hasPicture(*talking)) height += kPictureSpace;
  if (talking->audio) height += kVoiceSpace;
  return height + kBottomSpace;
}

CGFloat TeacherAnswerCell::getHeightWithAnswer(const std::shared_ptr<UserAnswer>& answer) {
  // Uses the same guard as setTeacherAnswer, so a hidden cell gets height 0.
  return answer && answer->content ? getHeightWithTalking(answer->content) : 0;
}

CGFloat TeacherAnswerCell::getHeightWithInquiry(const std::shared_ptr<Discuss>& inquiry) {
  return inquiry && inquiry->content ? getHeightWithTalking(inquiry->content) : 0;
}

void TeacherAnswerCell::setTeacherAnswer(const std::shared_ptr<UserAnswer>& answer,
                                         const std::shared_ptr<TeacherInfo>& teacherInfo, bool enableAudio) {
  if (!answer || !answer->content) {
    // The subviews keep whatever an earlier row put in them; only the cell is hidden.
    setHidden(true);
    return;
  }
  setHidden(false);
  setTeacherWithTalking(answer->content, answer->answerer, answer->latelyTime, teacherInfo, enableAudio);
}

void TeacherAnswerCell::setTeacherInquiry(const std::shared_ptr<Discuss>& inquiry,
                                          const std::shared_ptr<TeacherInfo>& teacherInfo, bool enableAudio) {
  if (!inquiry || !inquiry->content) {
    setHidden(true);
    return;
  }
  setHidden(false);
  setTeacherWithTalking(inquiry->content, inquiry->inquirer, inquiry->submitTime, teacherInfo, enableAudio);
}

void TeacherAnswerCell::setTeacherWithTalking(const std::shared_ptr<UserTalking>& talking,
                                              const std::shared_ptr<User>& user,
                                              const std::optional<std::string>& submitTime,
                                              const std::shared_ptr<TeacherInfo>& teacherInfo, bool enableAudio) {
  // Kept so that a later head tap can report the author.
  user_ = user;
  if (user && user->isTeacher) {
    viewUserInfo->setHidden(true);
    viewTeacherInfo->setHidden(false);
    // Once teacherInfo is present, all three fields come from it even if they are empty. Any empty
    // name or identity then shows kDefaultTeacherName.
    const std::string head = teacherInfo ? teacherInfo->headIconUrl : user->headURL;
    const std::string name = teacherInfo ? teacherInfo->teacherName : user->username();
    const std::string identity = teacherInfo ? teacherInfo->identity : std::string();
    imageViewAvatar->setUserHeadWithUrl(head, 0, KXImageView::kDefaultHead);
    labelTeacherName->setText(orDefaultTeacher(name));
    labelTeacherIdentity->setText(orDefaultTeacher(identity));
  } else {
    viewUserInfo->setHidden(false);
    viewTeacherInfo->setHidden(true);
    const auto center = UserCenter::myUserCenter();
    // "Mine" needs a logged-in user whose id equals the author's. A null user gives an empty name,
    // so only kReplyTipFormat shows.
    const bool mine = user && center->isLoggedIn() && center->myUser() && center->myUser()->userId == user->userId;
    labelUserReplyTip->setText(mine ? std::string(kMyReplyTip)
                                    : (user ? user->username() : std::string()) + kReplyTipFormat);
  }
  labelSubmitTime->setText(submitTime.value_or(""));
  // A null talking leaves the text, picture and voice as an earlier row left them.
  if (!talking) return;

  const bool picture =
      TeacherCellLayout::placeTextAndPicture(*talking, kTextTop, *remixViewContent, *viewImageContent, *imageViewContent);
  // Reused cells may still hold a player or a hint, so the holder is emptied first.
  for (const auto& sub : viewAudioPlayer->subviews()) sub->removeFromSuperview();
  if (!talking->audio) {
    viewPlayerBackground->setHidden(true);
    return;
  }
  CGRect frame = viewPlayerBackground->frame();
  frame.size.height = kVoiceHeight;
  if (picture) {
    // For example, with no text the picture sits at 45, so the voice goes at 45 + 64 + kGap.
    frame.origin.y = CGRectGetMaxY(viewImageContent->frame()) + TeacherCellLayout::kGap;
  } else if (TeacherCellLayout::hasText(*talking)) {
    frame.origin.y = CGRectGetMaxY(remixViewContent->frame()) + TeacherCellLayout::kGap;
  } else {
    frame.origin.y = kLoneVoiceTop;
  }
  viewPlayerBackground->setFrame(frame);
  viewPlayerBackground->setHidden(false);
  // The manager is weak. When it is gone while audio is enabled, the holder stays empty and the
  // voice area stays shown.
  auto manager = playerManager_.lock();
  if (enableAudio && manager) {
    if (auto player = manager->getAndSavePlayerWithAudio(talking->audio)) {
      // The player lays itself out in the frame it is given: the holder's,
      // narrower than the player's own, so nothing of it is cut.
      const CGRect holder = viewAudioPlayer->bounds();
      player->view()->setFrame(CGRectMake(0, 0, holder.size.width, holder.size.height));
      viewAudioPlayer->addSubview(player->view());
    }
    return;
  }
  if (enableAudio) return;
  // Only when audio is disabled; the hint fills the holder in place of a player.
  auto hint = UILabel::create(viewAudioPlayer->bounds());
  hint->setText(kHiddenVoiceHint);
  hint->setTextAlignment(NSTextAlignment::Center);
  hint->setFont(UIFont::systemFontOfSize(15));
  hint->setTextColor(UIColor::colorWithRed(0x63 / 255.0, 0xBA / 255.0, 0xE2 / 255.0, 1));
  hint->setBackgroundColor(UIColor::clearColor());
  viewAudioPlayer->addSubview(hint);
}

void TeacherAnswerCell::onImageTapGesture(UIGestureRecognizer& gesture) {
  // Only taps on a KXImageView are forwarded.
  auto view = std::dynamic_pointer_cast<KXImageView>(gesture.view());
  if (!view) return;
  if (auto d = teacherCellDelegate_.lock()) d->teacherCell(*this, view);
}

void TeacherAnswerCell::onHeadIconTapGesture(UIGestureRecognizer&) {
  auto d = teacherCellDelegate_.lock();
  // A head tap does nothing before an author has been set.
  if (d && user_) d->teacherCell(*this, user_);
}

void TeacherAnswerCell::remixViewDidTaped(KXRemixView&, const std::shared_ptr<KXRemixImage>& image) {
  // The delegate gets null when the tap carries no image.
  if (auto d = formulaDelegate_.lock()) d->showContentFormula(image ? image->image : nullptr);
}

}  // namespace kelvo
