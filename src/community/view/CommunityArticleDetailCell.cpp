/*
 * Builds the opening-post row of a thread in code, registers it under kName, and fills and lays it
 * out from a CommunityArticle. buildArticleRow makes the views, stores them in the cell's outlets
 * and then calls awakeFromNib, which needs those outlets to exist. loadContentWithArticle sets the
 * texts and stores the picture area's height in constraintImageHeight. layoutSubviews then places
 * the text and picture from the label's text and that height. cellHeightWithArticle gets the row
 * height from the article alone with the same text measure, and taps reach the weakly held
 * delegate.
 */
#include "community/view/CommunityArticleDetailCell.h"

#include <string>

#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "community/view/CommunityCellParts.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/ImageViewStyle.h"
#include "foundation/util/StringStyle.h"
#include "kit/control/KXLabel.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

using community_cells::addLabel;
using community_cells::textOf;

// The left edge and top of the text and picture column; 60 is 10 points under the head, which
// spans 10 to 50.
constexpr CGFloat kTextLeft = 15;
constexpr CGFloat kTextTop = 60;

// A grey of the given 0–255 level at full opacity, e.g. grey(110) is white 110/255 ≈ 0.43.
UIColor grey(int level) { return UIColor::colorWithWhite(level / 255.0, 1); }

// The interface file: head and name at the top left, the grade mark and
// the time at the right, the text across the row under them, the picture
// under the text and the comment count at the bottom right.
NibObjects buildArticleRow(const std::shared_ptr<KVCObject>&) {
  // The main screen's width at build time; the right-hand labels are placed relative to it.
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<CommunityArticleDetailCell>(CGRectMake(0, 0, w, CommunityArticleDetailCell::kBaseHeight),
                                               UITableViewCellStyle::Default,
                                               std::string(CommunityArticleDetailCell::kName));
  cell->setBackgroundColor(UIColor::whiteColor());
  auto content = cell->contentView();
  cell->imageViewUserHead = KXImageView::create(CGRectMake(kTextLeft, 10, 40, 40));
  content->addSubview(cell->imageViewUserHead);
  cell->labelUserName = addLabel(content, CGRectMake(63, 12, 150, 18), 14, UIColor::colorWithRed(0.24, 0.55, 0.8, 1));
  cell->imageViewMaster = UIImageView::create(CGRectMake(215, 14, 13, 13));
  content->addSubview(cell->imageViewMaster);
  cell->labelTime = addLabel(content, CGRectMake(63, 34, 150, 16), 12, grey(110));
  cell->labelGrade = addLabel(content, CGRectMake(w - 70, 12, 55, 18), 12, ColorStyle::readableBlueColor());
  cell->labelGrade->setTextAlignment(NSTextAlignment::Center);
  // A clear button over the head (15 to 55) and the name (63 to 213), so a touch on either reaches
  // onButtonOtherUser.
  auto userButton = UIButton::create(CGRectMake(kTextLeft, 10, 200, 40));
  content->addSubview(userButton);
  cell->buttonUser = userButton;
  // Zero height here; layoutSubviews gives it the measured text height.
  cell->labelContent = KXLabel::create(CGRectMake(kTextLeft, kTextTop, CommunityArticleDetailCell::kTextWidth, 0));
  cell->labelContent->setFont(UIFont::systemFontOfSize(CommunityArticleDetailCell::kFontSize));
  cell->labelContent->setTextColor(grey(60));
  cell->labelContent->setNumberOfLines(0);
  cell->labelContent->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
  content->addSubview(cell->labelContent);
  cell->imageViewContent = KXImageView::create(CGRectMake(kTextLeft, kTextTop, 64, 64));
  cell->imageViewContent->setUserInteractionEnabled(true);
  content->addSubview(cell->imageViewContent);
  // Starts at constant 0. It is used as the store of the picture area's height:
  // loadContentWithArticle sets it and layoutSubviews reads it.
  cell->constraintImageHeight = NSLayoutConstraint::constraintWithItem(
      cell->imageViewContent, NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
      NSLayoutAttribute::NotAnAttribute, 1, 0);
  // Placed at y 0 here; layoutSubviews moves it to 20 points above the row's bottom.
  cell->labelCommentCount = addLabel(content, CGRectMake(w - 115, 0, 100, 14), 12, grey(110));
  cell->labelCommentCount->setTextAlignment(NSTextAlignment::Right);
  addScreenAction(*userButton, cell, &CommunityArticleDetailCell::onButtonOtherUser, UIControlEventTouchUpInside);
  // Called by hand after every outlet is set, because awakeFromNib styles labelGrade and attaches
  // the tap to imageViewContent.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void CommunityArticleDetailCell::registerNib() {
  UINib::registerBuilder(kName, buildArticleRow);
  // Maps the selector names to member functions for this class, so actions named by those strings
  // reach them.
  nameScreenActions("CommunityArticleDetailCell",
                    screenAction("onButtonOtherUser:", &CommunityArticleDetailCell::onButtonOtherUser),
                    screenAction("onTapImage:", &CommunityArticleDetailCell::onTapImage));
}

CommunityArticleDetailCell::~CommunityArticleDetailCell() = default;

void CommunityArticleDetailCell::awakeFromNib() {
  KXTableViewCell::awakeFromNib();
  labelGrade->layer()->setBorderWidth(1);
  // Splits the 0xRRGGBB constant into its three bytes by shifting and masking, each divided by
  // 255.
  labelGrade->layer()->setBorderColor(UIColor::colorWithRed(((kGradeBorderColour >> 16) & 0xFF) / 255.0,
                                                            ((kGradeBorderColour >> 8) & 0xFF) / 255.0,
                                                            (kGradeBorderColour & 0xFF) / 255.0, 1));
  labelGrade->layer()->setCornerRadius(2);
  imageTapGesture = UITapGestureRecognizer::create();
  imageTapGesture->setNumberOfTapsRequired(1);
  imageTapGesture->setNumberOfTouchesRequired(1);
  // The tap target is the cell itself, cast from self() so onTapImage can be bound.
  addScreenAction(*imageTapGesture, std::static_pointer_cast<CommunityArticleDetailCell>(self()),
                  &CommunityArticleDetailCell::onTapImage);
  imageViewContent->addGestureRecognizer(imageTapGesture);
  labelContent->setCopyEnabled(true);
}

// Adds the pieces in the same order layoutSubviews stacks them. Example: a text 40 points high
// plus a picture gives 73 + 40 + 8 + 74 = 195; text alone 121; neither 73.
CGFloat CommunityArticleDetailCell::cellHeightWithArticle(const CommunityArticle& article) {
  CGFloat height = kBaseHeight;
  const std::string& text = textOf(article.content());
  if (!text.empty()) height += community_cells::textHeight(text, kFontSize, kTextWidth) + kTextGap;
  if (!textOf(article.imageURL()).empty()) height += kPictureRowHeight;
  return height;
}

void CommunityArticleDetailCell::loadContentWithArticle(const std::shared_ptr<CommunityArticle>& article) {
  // Stored before the null check, so a null article makes both tap handlers do nothing, while the
  // views keep what they showed before.
  article_ = article;
  if (!article_) return;
  const auto& user = article_->user();
  imageViewUserHead->setUserHeadWithUrl(user ? user->headURL : std::string(), -1);
  const std::string& url = textOf(article_->imageURL());
  if (!url.empty()) {
    constraintImageHeight->setConstant(kPictureHeight);
    // Loads the short form of the address when StringStyle gives one, else the full address.
    imageViewContent->loadImageFromURL(StringStyle::getShortURLStringWithType(url, 2).value_or(url));
  } else {
    constraintImageHeight->setConstant(0);
    imageViewContent->setImage(nullptr);
  }
  const std::string& text = textOf(article_->content());
  labelContent->setText(text);
  // With both text and picture, the area is 74 instead of 64. layoutSubviews puts the 64-point
  // picture at its bottom, so it sits 8 + 10 points under the text.
  if (!text.empty() && !url.empty()) constraintImageHeight->setConstant(kPictureRowHeight);
  labelUserName->setText(user ? user->username() : std::string());
  labelTime->setText(article_->submitTimeStr());
  labelCommentCount->setText(std::to_string(article_->commentCount()));
  ImageViewStyle::setMasterImage(*imageViewMaster, user ? static_cast<int>(user->masterType) : 0);
  // Shown only when the id is positive and a grade string is present; otherwise hidden and the old
  // text is left.
  const bool graded = article_->gradeID() > 0 && article_->grade();
  labelGrade->setHidden(!graded);
  if (graded) labelGrade->setText(*article_->grade());
  // Frames depend on the new text and area height, so a fresh layout is asked for.
  setNeedsLayout();
}

void CommunityArticleDetailCell::layoutSubviews() {
  KXTableViewCell::layoutSubviews();
  // Measured from the label's current text, not from the article, so setText must come before
  // layout for the frames to match cellHeightWithArticle.
  const std::string& text = labelContent->text();
  const CGFloat textHeight = community_cells::textHeight(text, kFontSize, kTextWidth);
  labelContent->setFrame(CGRectMake(kTextLeft, kTextTop, kTextWidth, textHeight));
  const CGFloat area = constraintImageHeight->constant();
  // The picture sits at the bottom of its area: the area's extra height is
  // the gap under the text.
  const CGFloat pictureTop = kTextTop + (text.empty() ? 0 : textHeight + kTextGap) + (area - std::min(area, kPictureHeight));
  // The picture is never taller than 64, and the area's rest above it is the gap: area 74 gives
  // top offset 10 and height 64; area 0 gives height 0.
  imageViewContent->setFrame(CGRectMake(kTextLeft, pictureTop, kPictureHeight, std::min(area, kPictureHeight)));
  // Area 0 means no picture address was loaded.
  imageViewContent->setHidden(area <= 0);
  CGRect count = labelCommentCount->frame();
  // Follows the row height the table gave, which comes from cellHeightWithArticle.
  count.origin.y = bounds().size.height - 20;
  labelCommentCount->setFrame(count);
}

void CommunityArticleDetailCell::onButtonOtherUser(UIControl&) {
  // Nothing happens once the delegate is gone or no article is loaded.
  if (auto d = delegate_.lock(); d && article_) d->communityArticleDetailCellDidTapUser(*this, article_->user());
}

void CommunityArticleDetailCell::onTapImage(UIGestureRecognizer&) {
  if (auto d = delegate_.lock(); d && article_) {
    // Passes the article's full picture address, not the short form that was loaded, and whatever
    // image is shown so far.
    d->communityArticleDetailCellDidTapImage(*this, imageViewContent->image(), textOf(article_->imageURL()));
  }
}

}  // namespace kelvo
