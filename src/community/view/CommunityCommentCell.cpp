/*
 * Builds the floor row of a thread in code, registers it under kName, and fills and lays it out
 * from a CommunityComment. loadContentWithComment picks the background from the row's place, sets
 * the texts and, for a reply, the quoted text with a run of spaces that the floor button later
 * covers. It also stores the picture area's height in constraintImageHeight. layoutSubviews places
 * the text, the floor button over that run and the picture from the label's text and that height.
 * cellHeightWithComment gives the row height from the comment alone, and taps and long presses
 * reach the weakly held delegate.
 */
#include "community/view/CommunityCommentCell.h"

#include <algorithm>
#include <string>

#include "account/model/User.h"
#include "community/model/CommunityComment.h"
#include "community/view/CommunityCellParts.h"
#include "foundation/util/ImageViewStyle.h"
#include "foundation/util/StringStyle.h"
#include "kit/control/KXLabel.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

using community_cells::addLabel;
using community_cells::textOf;

// The left edge and top of the text and picture column, right of the 35-point head and under the
// time.
constexpr CGFloat kCommentTextLeft = 55;
constexpr CGFloat kCommentTextTop = 45;
// Starts every reply's text, both in quotedText and in the height measure.
constexpr const char* kReplyWord = "回复";

// The interface file: the row's background, head and name at the top left,
// the time under the name, the floor number at the right, the text from
// under the name across the row, the picture under the text.
NibObjects buildCommentRow(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<CommunityCommentCell>(CGRectMake(0, 0, w, CommunityCommentCell::kBaseHeight),
                                         UITableViewCellStyle::Default, std::string(CommunityCommentCell::kName));
  auto content = cell->contentView();
  // Flexible width and height stretch the background to the row's final size; the near-white fill
  // shows when no stretched picture is found.
  cell->imageViewBackground = UIImageView::create(CGRectMake(5, 0, w - 10, CommunityCommentCell::kBaseHeight));
  cell->imageViewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell->imageViewBackground->setBackgroundColor(UIColor::colorWithWhite(0.98, 1));
  content->addSubview(cell->imageViewBackground);
  cell->imageViewHead = KXImageView::create(CGRectMake(12, 10, 35, 35));
  content->addSubview(cell->imageViewHead);
  cell->labelUserName =
      addLabel(content, CGRectMake(kCommentTextLeft, 8, 150, 18), 13, UIColor::colorWithRed(0.24, 0.55, 0.8, 1));
  cell->imageViewMaster = UIImageView::create(CGRectMake(208, 11, 13, 13));
  content->addSubview(cell->imageViewMaster);
  cell->labelTime = addLabel(content, CGRectMake(kCommentTextLeft, 26, 150, 14), 11, UIColor::grayColor());
  cell->labelFloorNumer = addLabel(content, CGRectMake(w - 75, 8, 60, 16), 12, UIColor::grayColor());
  cell->labelFloorNumer->setTextAlignment(NSTextAlignment::Right);
  // A clear button over the head and the name, so a touch on either reaches onButtonOtherUser.
  auto userButton = UIButton::create(CGRectMake(12, 8, 190, 37));
  content->addSubview(userButton);
  cell->buttonUser = userButton;
  cell->labelContent = KXLabel::create(CGRectMake(kCommentTextLeft, kCommentTextTop, CommunityCommentCell::kTextWidth, 0));
  cell->labelContent->setFont(UIFont::systemFontOfSize(CommunityCommentCell::kFontSize));
  cell->labelContent->setTextColor(UIColor::colorWithWhite(0.25, 1));
  cell->labelContent->setNumberOfLines(0);
  cell->labelContent->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
  content->addSubview(cell->labelContent);
  // Hidden with a zero frame; layoutSubviews gives it a frame only while it is shown.
  cell->buttonFloor = UIButton::create(CGRectZero);
  // The same font as the text, so the title's width can be set against widths measured in that
  // font.
  cell->buttonFloor->titleLabel()->setFont(UIFont::systemFontOfSize(CommunityCommentCell::kFontSize));
  cell->buttonFloor->setTitleColor(UIColor::colorWithRed(0.24, 0.55, 0.8, 1), UIControlStateNormal);
  cell->buttonFloor->setHidden(true);
  content->addSubview(cell->buttonFloor);
  cell->imageViewContent = KXImageView::create(CGRectMake(kCommentTextLeft, kCommentTextTop, 64, 64));
  cell->imageViewContent->setUserInteractionEnabled(true);
  content->addSubview(cell->imageViewContent);
  // Starts at constant 0. It is used as the store of the picture area's height:
  // loadContentWithComment sets it and layoutSubviews reads it.
  cell->constraintImageHeight = NSLayoutConstraint::constraintWithItem(
      cell->imageViewContent, NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
      NSLayoutAttribute::NotAnAttribute, 1, 0);
  addScreenAction(*userButton, cell, &CommunityCommentCell::onButtonOtherUser, UIControlEventTouchUpInside);
  addScreenAction(*cell->buttonFloor, cell, &CommunityCommentCell::onButtonFloor, UIControlEventTouchUpInside);
  // Called here because the cell is built in code; awakeFromNib attaches gestures to outlets made
  // above.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void CommunityCommentCell::registerNib() {
  UINib::registerBuilder(kName, buildCommentRow);
  nameScreenActions("CommunityCommentCell",
                    screenAction("onButtonOtherUser:", &CommunityCommentCell::onButtonOtherUser),
                    screenAction("onButtonFloor:", &CommunityCommentCell::onButtonFloor),
                    screenAction("onTapImage:", &CommunityCommentCell::onTapImage),
                    screenAction("onLongPress:", &CommunityCommentCell::onLongPress));
}

CommunityCommentCell::~CommunityCommentCell() = default;

// The floor number followed by "楼", e.g. 12 gives "12楼".
std::string CommunityCommentCell::floorText(std::int64_t floor) { return std::to_string(floor) + "楼"; }

// Two spaces on each side of floorText.
std::string CommunityCommentCell::floorButtonTitle(std::int64_t floor) { return "  " + floorText(floor) + "  "; }

std::string CommunityCommentCell::quotedText(std::int64_t floor, const std::string& content) {
  // The run is twice the length Text::gb18030Length gives for "N楼", so it leaves room for the
  // button drawn over it.
  const std::string spaces(2 * Text::gb18030Length(floorText(floor)), ' ');
  return std::string(kReplyWord) + spaces + "：" + content;
}

CGFloat CommunityCommentCell::cellHeightWithComment(const CommunityComment& comment) {
  const std::string& content = textOf(comment.content());
  // Measures the floor text itself where the label shows the run of spaces; a floor of 0 or less
  // measures the content alone.
  const std::string shown = comment.repliedFloorNumber() > 0
                                ? std::string(kReplyWord) + floorText(comment.repliedFloorNumber()) + "：" + content
                                : content;
  CGFloat height = kBaseHeight;
  // Example: a shown text 36 points high plus a picture gives 55 + 36 + 8 + 72 = 171; a picture
  // alone gives 127.
  if (!shown.empty()) height += community_cells::textHeight(shown, kFontSize, kTextWidth) + kTextGap;
  if (!textOf(comment.imageURL()).empty()) height += kPictureRowHeight;
  return height;
}

void CommunityCommentCell::awakeFromNib() {
  KXTableViewCell::awakeFromNib();
  // The cell cast from self(), so both gestures can be bound to its members.
  auto self = std::static_pointer_cast<CommunityCommentCell>(this->self());
  imageTapGesture = UITapGestureRecognizer::create();
  imageTapGesture->setNumberOfTapsRequired(1);
  imageTapGesture->setNumberOfTouchesRequired(1);
  addScreenAction(*imageTapGesture, self, &CommunityCommentCell::onTapImage);
  imageViewContent->addGestureRecognizer(imageTapGesture);
  longPressGesture = UILongPressGestureRecognizer::create();
  addScreenAction(*longPressGesture, self, &CommunityCommentCell::onLongPress);
  // On the whole content view, so a press anywhere on the row reaches onLongPress.
  contentView()->addGestureRecognizer(longPressGesture);
  labelContent->setCopyEnabled(true);
}

void CommunityCommentCell::initializeBackgroundWithIndex(int index) {
  // 1 picks the first-row picture, 2 the last-row one, and any other index, zero and negatives
  // included, the middle one.
  backgroundName_ = index == kFirstRow  ? community_cells::kBackgroundFirst
                    : index == kLastRow ? community_cells::kBackgroundLast
                                        : community_cells::kBackgroundNormal;
  // Caps of 10 on each side keep the corners; when the picture is missing, null is set and the
  // fill colour shows.
  imageViewBackground->setImage(community_cells::stretched(backgroundName_.c_str(), 10, 10, 10, 10));
}

void CommunityCommentCell::loadContentWithComment(const std::shared_ptr<CommunityComment>& comment, int index) {
  comment_ = comment;
  // Set before the null check, so even a null comment gets the background for its place.
  initializeBackgroundWithIndex(index);
  // With a null comment the handlers do nothing and the other views keep their old content.
  if (!comment_) return;
  const auto& user = comment_->user();
  imageViewHead->setUserHeadWithUrl(user ? user->headURL : std::string(), -1);
  labelUserName->setText(user ? user->username() : std::string());
  labelTime->setText(comment_->submitTimeStr());
  labelFloorNumer->setText(floorText(comment_->floorNumber()));
  ImageViewStyle::setMasterImage(*imageViewMaster, user ? static_cast<int>(user->masterType) : 0);
  const std::string& url = textOf(comment_->imageURL());
  const bool hasPicture = !url.empty();
  if (hasPicture) {
    constraintImageHeight->setConstant(kPictureHeight);
    // Loads the short form of the address when StringStyle gives one, else the full address.
    imageViewContent->loadImageFromURL(StringStyle::getShortURLStringWithType(url, 2).value_or(url));
  } else {
    constraintImageHeight->setConstant(0);
    imageViewContent->setImage(nullptr);
  }
  // Hidden on every load, so only the reply branch shows it.
  buttonFloor->setHidden(true);
  const std::string& content = textOf(comment_->content());
  // Not a reply: the label gets the plain content, and the picture area grows to 72 only when
  // there is text to sit under.
  if (comment_->repliedFloorNumber() < 1) {
    if (content.empty()) {
      labelContent->setText("");
      // Also clears any styled text, so nothing from before shows.
      labelContent->setAttributedText(std::nullopt);
    } else {
      labelContent->setText(content);
      if (hasPicture) constraintImageHeight->setConstant(kPictureRowHeight);
    }
  } else {
    // A reply's text is never empty, so a picture always gets the 72 area here.
    labelContent->setText(quotedText(comment_->repliedFloorNumber(), content));
    buttonFloor->setTitle(floorButtonTitle(comment_->repliedFloorNumber()), UIControlStateNormal);
    buttonFloor->setHidden(false);
    if (hasPicture) constraintImageHeight->setConstant(kPictureRowHeight);
  }
  setNeedsLayout();
}

void CommunityCommentCell::layoutSubviews() {
  KXTableViewCell::layoutSubviews();
  const std::string& text = labelContent->text();
  const CGFloat textHeight = community_cells::textHeight(text, kFontSize, kTextWidth);
  labelContent->setFrame(CGRectMake(kCommentTextLeft, kCommentTextTop, kTextWidth, textHeight));
  // Placed only for a shown button with a loaded comment, since its position needs the replied
  // floor.
  if (!buttonFloor->isHidden() && comment_) {
    // Centred over the run of spaces after "回复": the title's own padding
    // spaces are wider than the run, and only "N楼" shows.
    const UIFont font = UIFont::systemFontOfSize(kFontSize);
    const CGFloat left = TextMetrics::widthOfString(kReplyWord, font);
    const std::int64_t floor = comment_->repliedFloorNumber();
    const std::string spaces(2 * Text::gb18030Length(floorText(floor)), ' ');
    const CGFloat run = TextMetrics::widthOfString(spaces, font);
    const CGFloat width = TextMetrics::widthOfString(floorButtonTitle(floor), buttonFloor->titleLabel()->font());
    // Starts right after "回复" and shifts by half the difference between the run and the padded
    // title. For example, a 30-point run and a 50-point title put it 10 points to the left of the
    // run, so "N楼" lands over the spaces. It is one line tall on the first line.
    buttonFloor->setFrame(CGRectMake(kCommentTextLeft + left + (run - width) / 2, kCommentTextTop, width,
                                     font.lineHeight()));
  }
  const CGFloat area = constraintImageHeight->constant();
  const CGFloat picture = std::min(area, kPictureHeight);
  // The picture sits at the bottom of its area. Example: area 72 gives picture 64 at an offset of
  // 8, so the picture starts 8 + 8 points under the text.
  const CGFloat top = kCommentTextTop + (text.empty() ? 0 : textHeight + kTextGap) + (area - picture);
  imageViewContent->setFrame(CGRectMake(kCommentTextLeft, top, kPictureHeight, picture));
  // Area 0 means no picture address was loaded.
  imageViewContent->setHidden(area <= 0);
}

void CommunityCommentCell::onButtonOtherUser(UIControl&) {
  if (auto d = delegate_.lock(); d && comment_) d->communityCommentCellDidTapUser(*this, comment_->user());
}

void CommunityCommentCell::onButtonFloor(UIControl&) {
  if (auto d = delegate_.lock(); d && comment_) {
    // Passes the replied comment's id, not its floor number.
    d->communityCommentCellDidTapRepliedComment(*this, comment_->repliedCommentID());
  }
}

void CommunityCommentCell::onTapImage(UIGestureRecognizer&) {
  if (auto d = delegate_.lock(); d && comment_) {
    // Passes the comment's full picture address, not the short form that was loaded, and whatever
    // image is shown so far.
    d->communityCommentCellDidTapImage(*this, imageViewContent->image(), textOf(comment_->imageURL()));
  }
}

void CommunityCommentCell::onLongPress(UIGestureRecognizer& recognizer) {
  // A long press reports several states; only Began is passed on, so the delegate hears once per
  // press.
  if (recognizer.state() != UIGestureRecognizerState::Began) return;
  if (auto d = delegate_.lock(); d && comment_) d->communityCommentCellDidLongPressComment(*this, comment_);
}

}  // namespace kelvo
