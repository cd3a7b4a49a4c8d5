/*
 * Fills and measures the parts that the left and right content bubbles share. A writer's nonzero
 * bubbleId chooses both the skin, through KXBubbleManager, and the voice player look; without one,
 * each side falls back to its defaults. The row accessors walk inquiry, content and field, and
 * give an empty string when any link is missing. layoutContent and contentBubbleHeight use the
 * same kTop, kGap and kLineHeight steps, so the height computed before layout matches what the
 * layout produces. Widths scale with the main screen's width.
 */
#include "discussion/screen/bubble/ChatBubbleStyle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "discussion/BubblePlayer.h"
#include "discussion/BubblePlayerManager.h"
#include "discussion/KXBubbleManager.h"
#include "discussion/screen/InquiryPlayerManager.h"
#include "discussion/screen/ViewingInquiry.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "foundation/style/LabelRefresh.h"
#include "foundation/util/KXImageCompressor.h"
#include "foundation/util/StringStyle.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"

namespace kelvo::ChatBubbleStyle {

namespace {

// A bubbleId of 0 means the writer has no skin, so the manager is not asked.
std::shared_ptr<UIImage> skinOf(const std::shared_ptr<User>& writer) {
  if (!writer || writer->bubbleId == 0) return nullptr;
  return KXBubbleManager::sharedManager()->getBubbleById(writer->bubbleId);
}

bool isMe(const std::shared_ptr<User>& user) { return user && UserCenter::myUserCenter()->isMyself(*user); }

}  // namespace

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
// Both text frames shrink with the screen: on a 320-point screen, left text is 160 wide and right
// text 180.
CGRect leftTextFrame() { return CGRectMake(24, 10, screenWidth() - 160, 18); }
CGRect rightTextFrame() { return CGRectMake(18, 18, screenWidth() - 140, 18); }

// The image and, on the left, the transform are cleared first because bubble views are reused
// across rows; otherwise a previous writer's mirrored skin would carry over.
void showBubble(UIImageView& bubble, const std::shared_ptr<User>& writer, bool left) {
  bubble.setImage(nullptr);
  if (left) bubble.layer()->setAffineTransform(CGAffineTransformIdentity);
  if (auto skin = skinOf(writer)) {
    bubble.setImage(skin);
    // Skins are drawn for the right side.
    if (left) bubble.layer()->setAffineTransform(CATransform3DMakeRotation(M_PI, 0, 1, 0));
    return;
  }
  // The default picture stretches inside caps of 20 top, 30 left, 15 bottom and 20 right, so the
  // edges within those insets keep their shape at any bubble size.
  bubble.setImage(KXImageCompressor::resizableImage(UIImage::imageNamed(left ? kDefaultLeftBubble : kDefaultRightBubble),
                                                    UIEdgeInsetsMake(20, 30, 15, 20)));
}

// Sets bounds and center rather than frame, because UIKit leaves frame undefined while a view has
// a non-identity transform.
void fillBubble(UIImageView& picture, const UIView& bubble) {
  const CGSize size = bubble.bounds().size;
  picture.setBounds(CGRectMake(0, 0, size.width, size.height));
  picture.setCenter(CGPointMake(size.width / 2, size.height / 2));
}

std::shared_ptr<BubblePlayer> playerLook(const std::shared_ptr<User>& writer, bool left) {
  const std::int64_t direction = left ? BubblePlayer::kLeft : BubblePlayer::kRight;
  if (skinOf(writer)) return BubblePlayerManager::sharedManager()->getBubblePlayer(writer->bubbleId, direction);
  // Without a skin, a new BubblePlayer is built from 0, the side's direction and that side's
  // default id.
  return std::make_shared<BubblePlayer>(
      BubblePlayer{0, direction, left ? kDefaultLeftPlayerId : kDefaultRightPlayerId});
}

// A row addressed to me gives kToMe even when it also carries a name. Otherwise %@ is replaced:
// the name "X" gives "对 X 说:".
std::optional<std::string> addresseeText(const ViewingInquiry& row) {
  const auto& entry = row.inquiry();
  if (!entry || !entry->toUserName || entry->toUserName->empty()) return std::nullopt;
  const auto& me = UserCenter::myUserCenter()->myUser();
  if (me && entry->toUserId && *entry->toUserId == me->userId) return std::string(kToMe);
  std::string line = kToUserFormat;
  line.replace(line.find("%@"), 2, *entry->toUserName);
  return line;
}

// Each link is checked before use; a missing answer or question only drops the tests that depend
// on it.
bool mayCopy(const ViewingInquiry& row) {
  const auto& entry = row.inquiry();
  if (!entry) return false;
  if (entry->inquiryType == Discuss::kQuestionType) return true;
  const auto& answer = entry->answer;
  return (answer && isMe(answer->answerer)) || (answer && answer->question && isMe(answer->question->proposer)) ||
         isMe(entry->inquirer);
}

// Callers treat the empty string as "no text", as photoURL's empty string means "no picture".
std::string text(const ViewingInquiry& row) {
  const auto& entry = row.inquiry();
  return entry && entry->content && entry->content->text ? *entry->content->text : std::string();
}

std::string photoURL(const ViewingInquiry& row) {
  const auto& entry = row.inquiry();
  return entry && entry->content && entry->content->photoURL ? *entry->content->photoURL : std::string();
}

bool hasAudio(const ViewingInquiry& row) {
  const auto& entry = row.inquiry();
  return entry && entry->content && entry->content->audio;
}

namespace {

constexpr CGFloat kTop = 15;
constexpr CGFloat kGap = 10;
constexpr CGFloat kLeftPadding = 24;
constexpr CGFloat kRightPadding = 18;
constexpr CGFloat kMinWidth = 50;

}  // namespace

// An unknown state returns before redFail or the width is touched. A known state refits the
// label's width to its text, up to 1000 points, keeping its origin and height.
void showSendState(int state, const std::string& date, UILabel& label, UIView& redFail) {
  switch (state) {
    case Discuss::kSending:
      label.setText("发送中...");
      break;
    case Discuss::kSent:
      label.setText("刚刚");
      break;
    case Discuss::kSendFailed:
      label.setText("发送失败");
      break;
    case Discuss::kLoaded:
      label.setText(date);
      break;
    default:
      return;
  }
  redFail.setHidden(state != Discuss::kSendFailed);
  CGRect frame = label.frame();
  frame.size.width = label.sizeThatFits(CGSizeMake(1000, frame.size.height)).width;
  label.setFrame(frame);
}

void showPlayer(UIView& background, const ViewingInquiry& row, const std::shared_ptr<InquiryPlayerManager>& manager,
                const std::shared_ptr<BubblePlayer>& look) {
  // The subviews are copied before the loop because removing a view changes the list being
  // iterated.
  for (const auto& sub : std::vector<std::shared_ptr<UIView>>(background.subviews())) sub->removeFromSuperview();
  const auto& entry = row.inquiry();
  if (!entry || !entry->content || !entry->content->audio || !manager) {
    background.setHidden(true);
    return;
  }
  background.setHidden(false);
  auto player = manager->getAndSavePlayerWithAudio(entry->content->audio, look);
  const auto& playerView = player->view();
  playerView->setFrame(CGRectMake(0, 0, background.bounds().size.width, background.bounds().size.height));
  background.addSubview(playerView);
}

// grey is divided by 255, so 117 gives a white level of about 0.46.
std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat fontSize, int grey) {
  auto label = UILabel::create(frame);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextColor(UIColor::colorWithWhite(grey / 255.0, 1));
  label->setBackgroundColor(UIColor::clearColor());
  parent->addSubview(label);
  return label;
}

std::shared_ptr<UIView> addBubble(const std::shared_ptr<UIView>& parent, CGRect frame,
                                  std::shared_ptr<UIImageView>& picture) {
  auto bubble = UIView::create(frame);
  bubble->setBackgroundColor(std::nullopt);
  picture = UIImageView::create(CGRectMake(0, 0, frame.size.width, frame.size.height));
  picture->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  picture->setUserInteractionEnabled(true);
  bubble->addSubview(picture);
  parent->addSubview(bubble);
  return bubble;
}

// The cursor starts at kTop; each shown part is placed at the cursor, which then moves down by the
// part's height plus kGap. Example: an addressee and 40-tall text put the text at y 40 and a
// picture at 90, ending at 164. The date neither moves nor advances the cursor.
ContentLayout layoutContent(const ViewingInquiry& row, const ContentParts& parts, CGRect textFrame,
                            std::optional<CGFloat> pictureX, const std::shared_ptr<UIImage>& localImage,
                            const std::string& dateText) {
  ContentLayout out;
  out.y = kTop;
  // Resetting the frame before the text auto-resizes stops the previous row's measured size from
  // carrying over.
  parts.text.setFrame(textFrame);
  const auto addressee = addresseeText(row);
  parts.toUserName.setHidden(!addressee);
  if (addressee) {
    LabelRefresh::setDatelabelWithDateString(parts.toUserName, *addressee);
    CGRect frame = parts.toUserName.frame();
    frame.origin.y = kTop;
    frame.size.height = kLineHeight;
    parts.toUserName.setFrame(frame);
    out.y += kLineHeight + kGap;
    out.widthBase = std::max(out.widthBase, frame.size.width);
  }
  const std::string body = text(row);
  parts.text.setHidden(body.empty());
  if (!body.empty()) {
    parts.text.setIsAutoResize(true);
    parts.text.setIsAutoFitOneLineWidth(true);
    parts.text.setText(body);
    CGRect frame = parts.text.frame();
    frame.origin.y = out.y;
    parts.text.setFrame(frame);
    out.y += frame.size.height + kGap;
    out.widthBase = std::max(out.widthBase, frame.size.width);
  }
  LabelRefresh::setDatelabelWithDateString(parts.date, dateText);
  CGRect dateFrame = parts.date.frame();
  dateFrame.size.height = kLineHeight;
  parts.date.setFrame(dateFrame);
  out.widthBase = std::max(out.widthBase, dateFrame.size.width);

  const std::string photo = photoURL(row);
  if (!photo.empty() || localImage) {
    parts.viewImage.setHidden(false);
    CGRect frame = parts.viewImage.frame();
    if (pictureX) frame.origin.x = *pictureX;
    frame.origin.y = out.y;
    parts.viewImage.setFrame(frame);
    if (!photo.empty()) {
      // The short-URL form of the address is used when StringStyle returns one, and the full
      // address otherwise.
      parts.imageContent.loadImageFromURL(StringStyle::getShortURLStringWithType(photo, 2).value_or(photo));
    } else {
      parts.imageContent.setImage(localImage);
    }
    out.y += frame.size.height + kGap;
    out.widthBase = std::max(out.widthBase, frame.size.width);
  } else {
    parts.viewImage.setHidden(true);
    // Clearing the image stops a reused view from keeping the previous row's picture.
    parts.imageContent.setImage(nullptr);
  }
  return out;
}

// Example: a width base of 100 gives 142; a width base of 0 gives the floor of 50.
CGFloat bubbleWidth(CGFloat widthBase) { return std::max(kMinWidth, widthBase + kLeftPadding + kRightPadding); }

// Repeats layoutContent's steps without touching views; a local image counts only on the right,
// where rows sent from here show one. Example: no addressee, 18-tall text and no picture gives 15
// + 28 + 25 = 68.
CGFloat contentBubbleHeight(const ViewingInquiry& row, bool left) {
  CGFloat height = addresseeText(row) ? kTop + kLineHeight + kGap : kTop;
  const std::string body = text(row);
  if (!body.empty()) {
    height += KXRemixView::getTextHeight(body, left ? leftTextFrame() : rightTextFrame(), kTextFontSize) + kGap;
  }
  if (!photoURL(row).empty() || (!left && row.image())) height += kPictureSide + kGap;
  // The final term is the date line and its gap, which layoutContent's cursor leaves out.
  return height + kLineHeight + kGap;
}

}  // namespace kelvo::ChatBubbleStyle
