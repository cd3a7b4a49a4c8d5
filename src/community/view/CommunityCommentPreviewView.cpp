/*
 * Builds the quoted-floor preview card in code, fills it and lays it out by hand. createWithParts
 * makes the parts and then calls awakeFromNib, which wires the two taps. loadContentFromNetIfNeed
 * either shows the comment at once or fetches it; the fetch ends in loadContentWithComment or
 * loadContentWithFloor. Both of those go through showText and set the two height constraints'
 * constants, then force a layout. layoutSubviews reads those constants back to place the text and
 * picture area and size the card. The destructor stops any fetch still registered for the card.
 */
#include "community/view/CommunityCommentPreviewView.h"

#include <algorithm>
#include <string>

#include "community/model/CommunityComment.h"
#include "community/service/CommunityGettingService.h"
#include "community/view/CommunityCellParts.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextView.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

using community_cells::textOf;

constexpr CGFloat kCardWidth = 240;
constexpr CGFloat kCardTitleHeight = 44;
constexpr const char* kCardBackground = "image_community_comment_preview_background";

// Floor 12 gives "12楼的回复".
std::string titleOf(std::int64_t floor) { return std::to_string(floor) + "楼的回复"; }

}  // namespace

std::shared_ptr<CommunityCommentPreviewView> CommunityCommentPreviewView::createWithParts() {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  // The card view covers the whole screen; the tap-to-close dim layer fills it, and the white card
  // sits centred on top.
  auto card = UIView::make<CommunityCommentPreviewView>(screen);
  card->viewBackground = UIView::create(screen);
  card->viewBackground->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
  card->viewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  card->addSubview(card->viewBackground);
  // The height of 120 is only a start; layoutSubviews resets the card's bounds from its contents.
  card->viewContent = UIView::create(CGRectMake(0, 0, kCardWidth, 120));
  card->viewContent->setBackgroundColor(UIColor::whiteColor());
  card->addSubview(card->viewContent);
  // The background picture follows the card's size through its autoresizing mask as layoutSubviews
  // grows or shrinks the card.
  card->imageViewBackground = UIImageView::create(card->viewContent->bounds());
  card->imageViewBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  card->viewContent->addSubview(card->imageViewBackground);
  card->labelTitle = community_cells::addLabel(card->viewContent, CGRectMake(15, 12, kCardWidth - 30, 20), 15,
                                               UIColor::colorWithRed(0.24, 0.55, 0.8, 1));
  // The text view and the picture area both start at zero height; their heights come from the
  // constraints below.
  card->textViewContent = UITextView::create(CGRectMake(15, kCardTitleHeight, kTextWidth, 0));
  card->textViewContent->setFont(UIFont::systemFontOfSize(kFontSize));
  card->textViewContent->setEditable(false);
  card->textViewContent->setBackgroundColor(std::nullopt);
  card->viewContent->addSubview(card->textViewContent);
  card->viewImageContent = UIView::create(CGRectMake(15, kCardTitleHeight, kTextWidth, 0));
  card->viewImageContent->setBackgroundColor(UIColor::colorWithWhite(0.92, 1));
  card->viewContent->addSubview(card->viewImageContent);
  auto pictureMark = community_cells::addLabel(card->viewImageContent, CGRectMake(5, 0, 100, 18), 12,
                                               UIColor::colorWithRed(0.24, 0.55, 0.8, 1));
  pictureMark->setText("[图片]");
  card->activityIndicator = UIActivityIndicatorView::create();
  card->activityIndicator->setHidesWhenStopped(true);
  card->activityIndicator->setCenter(CGPointMake(kCardWidth / 2, 70));
  card->viewContent->addSubview(card->activityIndicator);
  // These two constraints are not added to any view here; layoutSubviews reads their constants as
  // stored heights to set the frames.
  card->constraintImageHeight = NSLayoutConstraint::constraintWithItem(
      card->viewImageContent, NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
      NSLayoutAttribute::NotAnAttribute, 1, 0);
  card->constraintTextViewHeight = NSLayoutConstraint::constraintWithItem(
      card->textViewContent, NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
      NSLayoutAttribute::NotAnAttribute, 1, 0);
  card->awakeFromNib();
  return card;
}

CommunityCommentPreviewView::~CommunityCommentPreviewView() {
  CommunityGettingService::getInstance()->stopGetCommunityCommentDetail(this);
}

void CommunityCommentPreviewView::awakeFromNib() {
  // self() needs the card to be owned by a shared_ptr, which createWithParts ensures by calling
  // this after make.
  auto self = std::static_pointer_cast<CommunityCommentPreviewView>(this->self());
  backgroudGesture = UITapGestureRecognizer::create();
  addScreenAction(*backgroudGesture, self, &CommunityCommentPreviewView::onTapBackground);
  viewBackground->addGestureRecognizer(backgroudGesture);
  imageGesture = UITapGestureRecognizer::create();
  addScreenAction(*imageGesture, self, &CommunityCommentPreviewView::onTapImage);
  viewImageContent->addGestureRecognizer(imageGesture);
  // The 44-point top cap matches kCardTitleHeight, so the title band of the picture keeps its
  // shape.
  imageViewBackground->setImage(community_cells::stretched(kCardBackground, 44, 10, 10, 10));
}

void CommunityCommentPreviewView::onTapBackground(UIGestureRecognizer&) { dismiss(); }

void CommunityCommentPreviewView::onTapImage(UIGestureRecognizer&) {
  if (auto d = delegate_.lock()) {
    // With no comment, for example after the deleted-floor text, the delegate gets an empty
    // address.
    d->communityCommentPreviewViewDidTapImage(*this, nullptr, comment_ ? textOf(comment_->imageURL()) : "");
  }
}

void CommunityCommentPreviewView::loadContentFromNetIfNeed(const std::shared_ptr<CommunityComment>& comment) {
  // Only a comment with neither text nor picture address is fetched. A null comment falls through
  // to loadContentWithComment, which then returns early.
  if (comment && textOf(comment->content()).empty() && textOf(comment->imageURL()).empty()) {
    comment_ = comment;
    loadContentFromNet();
    return;
  }
  loadContentWithComment(comment);
}

void CommunityCommentPreviewView::loadContentFromNet() {
  // The old title and text are cleared before the fetch, so the previous quotation never shows
  // under the spinner.
  activityIndicator->setHidden(false);
  activityIndicator->startAnimating();
  labelTitle->setText("");
  textViewContent->setText("");
  viewImageContent->setHidden(true);
  if (!comment_) return;
  // The asked comment is captured, so the failure path can still title the card with its floor
  // number.
  auto asked = comment_;
  std::weak_ptr<CommunityCommentPreviewView> weak =
      std::static_pointer_cast<CommunityCommentPreviewView>(self());
  CommunityGettingService::getInstance()->startGetCommunityCommentDetail(
      asked, self(),
      [weak, asked](const std::shared_ptr<ServiceResultObject>& result,
                    const std::shared_ptr<CommunityComment>& comment) {
        auto me = weak.lock();
        if (!me) return;
        const bool empty = !comment || (textOf(comment->content()).empty() && textOf(comment->imageURL()).empty());
        // A missing result, a nonzero code or a comment that is still empty all show the
        // deleted-floor text.
        if (!result || result->code != 0 || empty) {
          me->loadContentWithFloor(asked->floorNumber());
        } else {
          me->loadContentWithComment(comment);
        }
        // The spinner was set to hide when stopped, so this also removes it from view.
        me->activityIndicator->stopAnimating();
      });
}

void CommunityCommentPreviewView::showText(const std::string& text) {
  textViewContent->setText(text);
  // Empty text gives a height of 0. Otherwise the measured height plus 18 is capped at 70; text
  // that measures 40 gets 58, and text that measures 80 gets 70.
  const CGFloat height =
      text.empty() ? 0
                   : std::min(community_cells::textHeight(text, kFontSize, kTextWidth) + kTextPadding, kMaxTextHeight);
  constraintTextViewHeight->setConstant(height);
}

void CommunityCommentPreviewView::loadContentWithComment(const std::shared_ptr<CommunityComment>& comment) {
  comment_ = comment;
  if (!comment_) return;
  labelTitle->setText(titleOf(comment_->floorNumber()));
  const std::string& text = textOf(comment_->content());
  showText(text);
  const bool picture = !textOf(comment_->imageURL()).empty();
  viewImageContent->setHidden(!picture);
  // The picture area is 0 without a picture, 35 below text and 18 when the picture is the only
  // content.
  constraintImageHeight->setConstant(!picture ? 0 : text.empty() ? kPictureAlone : kPictureWithText);
  // The layout is forced now, so the card takes its new size before it is shown or animated.
  setNeedsLayout();
  layoutIfNeeded();
}

void CommunityCommentPreviewView::loadContentWithFloor(std::int64_t floor) {
  // Clearing the comment makes comment() null and makes an image tap pass an empty address.
  comment_.reset();
  labelTitle->setText(titleOf(floor));
  showText(kDeletedText);
  viewImageContent->setHidden(true);
  constraintImageHeight->setConstant(0);
  setNeedsLayout();
  layoutIfNeeded();
}

void CommunityCommentPreviewView::layoutSubviews() {
  UIView::layoutSubviews();
  const CGFloat textHeight = constraintTextViewHeight->constant();
  const CGFloat pictureHeight = constraintImageHeight->constant();
  textViewContent->setFrame(CGRectMake(15, kCardTitleHeight, kTextWidth, textHeight));
  viewImageContent->setFrame(CGRectMake(15, kCardTitleHeight + textHeight, kTextWidth, pictureHeight));
  // With 30 points of text and a 35-point picture area, the card is 44 + 30 + 35 + 15 = 124. A
  // picture alone gives 77, which is raised to the 100 minimum.
  const CGFloat cardHeight = std::max<CGFloat>(kCardTitleHeight + textHeight + pictureHeight + 15, 100);
  const CGSize size = bounds().size;
  // The card keeps its transform while it grows in: centre and bounds only.
  viewContent->setBounds(CGRectMake(0, 0, kCardWidth, cardHeight));
  viewContent->setCenter(CGPointMake(size.width / 2, size.height / 2));
}

void CommunityCommentPreviewView::showInView(const std::shared_ptr<UIView>& view) {
  if (!view) return;
  // The start state is set before the card joins the view: the dim layer is invisible and the card
  // is a tenth of its size.
  viewBackground->setAlpha(0);
  viewContent->setTransform(CGAffineTransformMakeScale(kStartScale, kStartScale));
  auto self = this->self();
  view->addSubview(self);
  const std::map<std::string, std::shared_ptr<UIView>> views{{"self", self}};
  view->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat("V:|[self]|", 0, {}, views));
  view->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat("H:|[self]|", 0, {}, views));
  // Laying out now puts the card at its final size and centre, so the animation changes only alpha
  // and scale.
  view->layoutIfNeeded();
  std::weak_ptr<CommunityCommentPreviewView> weak = std::static_pointer_cast<CommunityCommentPreviewView>(self);
  // The animation block holds the card weakly, so it does not keep a dismissed card alive.
  UIView::animateWithDuration(kShowSeconds, [weak] {
    if (auto me = weak.lock()) {
      me->viewBackground->setAlpha(1);
      me->viewContent->setTransform(CGAffineTransformIdentity);
    }
  });
}

void CommunityCommentPreviewView::dismiss() {
  // The pins go with the card, so the next showing adds the only pair.
  if (auto parent = superview()) {
    std::vector<std::shared_ptr<NSLayoutConstraint>> mine;
    for (const auto& c : parent->constraints()) {
      if (c->firstItem().get() == this || c->secondItem().get() == this) mine.push_back(c);
    }
    parent->removeConstraints(mine);
  }
  // No animation runs, unlike showInView.
  removeFromSuperview();
}

}  // namespace kelvo
