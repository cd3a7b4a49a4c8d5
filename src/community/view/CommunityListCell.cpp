/*
 * Lays out one topic row. layOutRow places the card, the author line, the text area, the picture
 * box and the footer. awakeFromNib then adds the text label and the tap and long-press
 * recognisers. setCellContent hides the tags, fills the header, the text with its picture and the
 * footer in that order, and sets the row's height from where the footer or picture box ended. The
 * class operations getCellContentHeight and getLabelHeight repeat that arithmetic with a shared
 * measuring label, so a table can size rows without making them. Touches on the head, the picture
 * or the row go to the weakly held delegate.
 */
#include "community/view/CommunityListCell.h"

#include <algorithm>
#include <string>

#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "community/view/CommunityCellParts.h"
#include "foundation/style/LabelRefresh.h"
#include "foundation/util/ImageViewStyle.h"
#include "foundation/util/StringStyle.h"
#include "kit/control/KXLabel.h"
#include "kit/control/KXTipViewDecorator.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImage.h"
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

CGFloat listScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

CGRect textStartFrame() {
  // The text's frame before each layout is 15 points in from both sides and 16 high; LabelRefresh
  // then sets its real height.
  return CGRectMake(CommunityListCell::kTextLeft, CommunityListCell::kTextTop, listScreenWidth() - 30,
                    CommunityListCell::kTextStartHeight);
}

CGRect pictureStartFrame() {
  // The 64-point square picture box starts where the text starts, at y 56, so its bottom is 120.
  return CGRectMake(CommunityListCell::kTextLeft, CommunityListCell::kTextTop, CommunityListCell::kPictureSide,
                    CommunityListCell::kPictureSide);
}

std::shared_ptr<UIImageView> addPicture(const std::shared_ptr<UIView>& parent, CGRect frame) {
  auto v = UIImageView::create(frame);
  parent->addSubview(v);
  return v;
}

NibObjects buildTopicRow(const std::shared_ptr<KVCObject>&) {
  // The row is 170 high, which is the height of a picture-only topic: 120 plus the 40-point footer
  // plus 10.
  auto cell = UIView::make<CommunityListCell>(CGRectMake(0, 0, listScreenWidth(), 170));
  // layOutRow must run first, because awakeFromNib adds to viewContent and imageViewContent, which
  // it creates.
  CommunityListCell::layOutRow(cell);
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

// The interface file: the card background, the author line (head, name with
// the master badge, time, and the tags at its right end), the text and the
// picture under it, and the comment counter bar.
void CommunityListCell::layOutRow(const std::shared_ptr<CommunityListCell>& cell) {
  const CGFloat w = listScreenWidth();
  auto content = cell->contentView();
  cell->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
  cell->imageViewBackground = addPicture(content, CGRectMake(5, 5, w - 10, 160));
  cell->imageViewBackground->setBackgroundColor(UIColor::whiteColor());
  // The white card stretches with the cell, so it follows the height that setCellContent sets.
  cell->imageViewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

  cell->headView = UIView::create(CGRectMake(0, 0, w - 10, 50));
  content->addSubview(cell->headView);
  cell->imageViewUser = KXImageView::create(CGRectMake(10, 10, 36, 36));
  cell->headView->addSubview(cell->imageViewUser);
  // The transparent button covers the head picture in the same 10, 10, 36, 36 frame, so touches on
  // the head reach onButtonUserHead.
  auto headButton = UIButton::create(CGRectMake(10, 10, 36, 36));
  cell->headView->addSubview(headButton);
  cell->buttonUserHead = headButton;
  cell->labelUserName =
      addLabel(cell->headView, CGRectMake(54, 11, 120, 17), 13, UIColor::colorWithRed(0.24, 0.55, 0.8, 1));
  cell->imageViewMaster = addPicture(cell->headView, CGRectMake(178, 13, 13, 13));
  cell->labelDate = addLabel(cell->headView, CGRectMake(54, 31, 150, 14), 11, UIColor::grayColor());
  // The grade and type tags start near the right end of the author line. setMark moves the type
  // tag to the left of the grade tag when both are shown.
  cell->imageViewGrade = addPicture(cell->headView, CGRectMake(w - 70, 14, 50, 18));
  cell->labelGrade = addLabel(cell->headView, CGRectMake(w - 62, 16, 34, 14), 11, UIColor::whiteColor());
  cell->imageViewTop = addPicture(cell->headView, CGRectMake(w - 130, 14, 40, 18));
  cell->labelTop = addLabel(cell->headView, CGRectMake(w - 122, 16, 24, 14), 11, UIColor::whiteColor());

  // The text area has zero height and does not clip; the text label is placed in it at y 56.
  cell->viewContent = UIView::create(CGRectMake(0, 0, w, 0));
  content->addSubview(cell->viewContent);
  cell->viewImageContent = UIView::create(pictureStartFrame());
  // The box clips its picture, so a box given zero height shows nothing of it.
  cell->viewImageContent->setClipsToBounds(true);
  content->addSubview(cell->viewImageContent);
  cell->imageViewContent =
      KXImageView::create(CGRectMake(0, 0, CommunityListCell::kPictureSide, CommunityListCell::kPictureSide));
  // The picture takes touches, so the tap recogniser added in awakeFromNib can fire.
  cell->imageViewContent->setUserInteractionEnabled(true);
  cell->viewImageContent->addSubview(cell->imageViewContent);

  // The footer starts at 120, the picture box's start bottom; setFooterViewContent moves it under
  // the box for each topic.
  cell->viewFooter = UIView::create(CGRectMake(0, 120, w, CommunityListCell::kFooterHeight));
  content->addSubview(cell->viewFooter);
  cell->labelCommentNumber = addLabel(cell->viewFooter, CGRectMake(w - 80, 12, 60, 16), 12, UIColor::grayColor());
  cell->labelCommentNumber->setTextAlignment(NSTextAlignment::Right);
  addScreenAction(*headButton, cell, &CommunityListCell::onButtonUserHead, UIControlEventTouchUpInside);
}

CommunityListCell::CommunityListCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : KXCommonCell(style, std::move(reuseIdentifier)) {}

CommunityListCell::~CommunityListCell() = default;

void CommunityListCell::registerNib() {
  UINib::registerBuilder(kName, buildTopicRow);
  nameScreenActions("CommunityListCell", screenAction("onButtonUserHead:", &CommunityListCell::onButtonUserHead),
                    screenAction("onTapContentImage:", &CommunityListCell::onTapContentImage),
                    screenAction("onLongPress:", &CommunityListCell::onLongPress));
}

void CommunityListCell::awakeFromNib() {
  KXCommonCell::awakeFromNib();
  labelContent = KXLabel::create(textStartFrame());
  labelContent->setBackgroundColor(UIColor::clearColor());
  labelContent->setFont(UIFont::systemFontOfSize(kFontSize));
  labelContent->setTextColor(UIColor::colorWithWhite(59.0 / 255.0, 1));
  labelContent->setCopyEnabled(true);
  viewContent->addSubview(labelContent);
  auto self = std::static_pointer_cast<CommunityListCell>(this->self());
  imageTapGesture = UITapGestureRecognizer::create();
  // A tap is caught only on the picture, while the long press covers the whole content view.
  addScreenAction(*imageTapGesture, self, &CommunityListCell::onTapContentImage);
  imageViewContent->addGestureRecognizer(imageTapGesture);
  longPressGesture = UILongPressGestureRecognizer::create();
  addScreenAction(*longPressGesture, self, &CommunityListCell::onLongPress);
  contentView()->addGestureRecognizer(longPressGesture);
}

void CommunityListCell::setCellContent(const std::shared_ptr<CommunityArticle>& article) {
  article_ = article;
  // Tags are hidden before the null check, so a reused row given no topic shows no earlier tags.
  resetMarkState();
  if (!article_) return;
  setHeaderViewContent(*article_);
  setArticleViewContent(*article_);
  setFooterViewContent(*article_);
  CGRect r = frame();
  // The height comes from getContentHeight, which reads the frames the three fill steps have just
  // set.
  r.size.height = getContentHeight();
  setFrame(r);
}

void CommunityListCell::setHeaderViewContent(const CommunityArticle& article) {
  const auto& user = article.user();
  // With no user, the head gets an empty URL, the name is empty and master type 0 is passed.
  imageViewUser->setUserHeadWithUrl(user ? user->headURL : std::string(), -1);
  labelUserName->setText(user ? user->username() : std::string());
  ImageViewStyle::setMasterImageWithUserNameLabel(*imageViewMaster, user ? static_cast<int>(user->masterType) : 0,
                                                  *labelUserName);
  const std::string& last = textOf(article.lastCommentTimeStr());
  // The time of the last comment is shown when there is one, otherwise the submit time.
  labelDate->setText(last.empty() ? article.submitTimeStr() : last);
  setMark(article);
}

void CommunityListCell::resetMarkState() {
  imageViewTop->setHidden(true);
  labelTop->setHidden(true);
  imageViewGrade->setHidden(true);
  labelGrade->setHidden(true);
}

void CommunityListCell::setMark(const CommunityArticle& article) {
  const std::string& grade = textOf(article.grade());
  // A grade tag appears only on topics of block 2 that have a grade.
  const bool gradeShown = article.blockID() == kStudyBlock && !grade.empty();
  if (gradeShown) {
    imageViewGrade->setHidden(false);
    labelGrade->setHidden(false);
    KXTipViewDecorator::setTip(grade, 3, *labelGrade, *imageViewGrade, kTagHorizontalMargin, kTagVerticalMargin);
  }
  // Only types 1 and 2 get the type tag.
  if (article.type() != 1 && article.type() != 2) return;
  setTopMark(textOf(article.typeName()));
  CGRect tag = imageViewTop->frame();
  // Without a grade tag, the type tag ends 10 points before the author line's right end. For a
  // 375-wide screen the line is 365 wide, so a 40-wide tag goes at 365 - 10 - 40 = 315. With a
  // grade tag, it ends 10 points before that tag's left edge.
  tag.origin.x = gradeShown ? imageViewGrade->frame().origin.x - tag.size.width - kGap
                            : headView->frame().size.width - kGap - tag.size.width;
  imageViewTop->setFrame(tag);
  CGRect label = labelTop->frame();
  // The tag's text sits 8 points inside the tag.
  label.origin.x = tag.origin.x + kTagHorizontalMargin;
  labelTop->setFrame(label);
}

void CommunityListCell::setTopMark(const std::string& typeName) {
  imageViewTop->setHidden(false);
  labelTop->setHidden(false);
  KXTipViewDecorator::setTip(typeName, 5, *labelTop, *imageViewTop, kTagHorizontalMargin, kTagVerticalMargin);
}

void CommunityListCell::setArticleViewContent(const CommunityArticle& article) {
  // All text and picture state is reset first, because a reused row keeps the frames and image of
  // its last topic.
  labelContent->setHidden(true);
  labelContent->setFrame(textStartFrame());
  viewImageContent->setHidden(true);
  viewImageContent->setFrame(pictureStartFrame());
  imageViewContent->setImage(nullptr);
  const std::string& text = textOf(article.content());
  const std::string& url = textOf(article.imageURL());
  const bool shortType = article.type() == kShortType;
  // Case 1: text and picture, not type 1. Three lines of text, then the picture box 10 points
  // under them.
  if (!text.empty() && !url.empty() && !shortType) {
    labelContent->setHidden(false);
    LabelRefresh::setContentLabelWithNumberOfLines(*labelContent, text, 3);
    CGRect box = pictureStartFrame();
    box.origin.y = CGRectGetMaxY(labelContent->frame()) + kGap;
    viewImageContent->setFrame(box);
    viewImageContent->setHidden(false);
    // A shortened URL of kind 2 is loaded when StringStyle gives one, otherwise the URL as stored.
    imageViewContent->loadImageFromURL(StringStyle::getShortURLStringWithType(url, 2).value_or(url));
  } else if (!text.empty()) {
    labelContent->setHidden(false);
    LabelRefresh::setContentLabelWithNumberOfLines(*labelContent, text, shortType ? 2 : 3);
    if (shortType) labelContent->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
    CGRect box = pictureStartFrame();
    // Case 2: text only, or any type 1 topic with text. The box stays hidden and gets zero height
    // at the text's bottom, so the footer follows the text directly.
    box.origin.y = CGRectGetMaxY(labelContent->frame());
    box.size.height = 0;
    viewImageContent->setFrame(box);
  } else if (!url.empty()) {
    viewImageContent->setHidden(false);
    imageViewContent->loadImageFromURL(StringStyle::getShortURLStringWithType(url, 2).value_or(url));
  }
}

void CommunityListCell::setFooterViewContent(const CommunityArticle& article) {
  CGRect r = viewFooter->frame();
  // The footer's top is the picture box's bottom, whether the box is shown or not.
  r.origin.y = CGRectGetMaxY(viewImageContent->frame());
  viewFooter->setFrame(r);
  labelCommentNumber->setText(commentCountText(article.commentCount()));
  viewFooter->setHidden(article.type() == kShortType);
}

std::string CommunityListCell::commentCountText(std::int64_t count) {
  // Examples: 9999 gives "9999" and 10000 gives "...".
  return count > kCountShownUpTo ? std::string("...") : std::to_string(count);
}

CGFloat CommunityListCell::getContentHeight() const {
  const bool shortType = article_ && article_->type() == kShortType;
  // For a picture-only topic that is not type 1, the footer spans 120 to 160, so the height is
  // 170.
  const CGFloat bottom = shortType ? CGRectGetMaxY(viewImageContent->frame()) : CGRectGetMaxY(viewFooter->frame());
  return bottom + kGap;
}

CGFloat CommunityListCell::getLabelHeight(const CommunityArticle& article) {
  // One measuring label, put back to the start frame for every topic: a
  // table sizes every row before it shows any, and making a label for each
  // costs several times the measuring. Main thread only, as every caller.
  static const std::shared_ptr<UILabel> label = [] {
    auto made = UILabel::create(textStartFrame());
    made->setFont(UIFont::systemFontOfSize(kFontSize));
    return made;
  }();
  label->setFrame(textStartFrame());
  // The shared label's line count is set back to 0 before each measure, so one topic's count does
  // not carry to the next.
  label->setNumberOfLines(0);
  LabelRefresh::setContentLabelWithNumberOfLines(*label, textOf(article.content()),
                                                 article.type() == kShortType ? 2 : 3);
  return label->frame().size.height;
}

CGFloat CommunityListCell::getCellContentHeight(const CommunityArticle& article) {
  const bool hasText = !textOf(article.content()).empty();
  const bool hasPicture = !textOf(article.imageURL()).empty();
  const bool shortType = article.type() == kShortType;
  // The base of 120 is the picture box's start bottom, used when there is no text.
  CGFloat base = 120;
  if (hasText && hasPicture && !shortType) {
    // The same arithmetic as case 1 of setArticleViewContent: text height, plus 56 above, plus the
    // 64 box, plus the 10 gap.
    base = getLabelHeight(article) + kTextTop + kPictureSide + kGap;
  } else if (hasText) {
    base = getLabelHeight(article) + kTextTop;
  }
  // For example, text only, not type 1, with a 51-point label: 51 + 56 = 107, then + 40 + 10 =
  // 157.
  return base + (shortType ? kGap : kFooterHeight) + kGap;
}

void CommunityListCell::onButtonUserHead(UIControl&) {
  if (auto d = delegate_.lock()) d->communityListCellDidTouchUser(*this);
}

void CommunityListCell::onTapContentImage(UIGestureRecognizer&) {
  if (auto d = delegate_.lock()) d->communityListCellDidTouchImage(*this);
}

void CommunityListCell::onLongPress(UIGestureRecognizer& recognizer) {
  // Only the Began state calls the delegate, so a held press is reported once and its later states
  // are dropped.
  if (recognizer.state() != UIGestureRecognizerState::Began) return;
  if (auto d = delegate_.lock()) d->communityListCellDidLongPress(*this);
}

}  // namespace kelvo
