/*
 * Builds and fills the question screen's first row and keeps its frame height equal to the sum of
 * its stacked parts. The builder registered in registerNib makes the views in code, awakeFromNib
 * adds the rich text and the picture tap, and setQuestion fills every part top to bottom: text,
 * picture area, supplements, supplement button, @-users line and reward. Each vertical part is
 * placed from the one above it, so the picture area's frame decides where the supplements stack
 * and where the button goes, and applyHeight adds them up. When the picture arrives later,
 * kxImageViewDidLoadImageFinished resizes the area, grows the row by the difference and restacks
 * the supplements before telling the delegate.
 */
#include "question/cells/QuestionContentCell.h"

#include <algorithm>
#include <string>

#include "account/config/RewardPibbetsStyleConfig.h"
#include "account/model/User.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/style/LabelRefresh.h"
#include "foundation/util/KXImageCompressor.h"
#include "foundation/util/StringStyle.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "kit/text/KXRemixViewDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"
#include "question/cells/CellLabel.h"
#include "question/cells/QuestionContentCellDelegate.h"
#include "question/cells/SupplyQuestionContentView.h"
#include "question/cells/SupplyQuestionContentViewDelegate.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Widths come from the main screen rather than from the row's own frame; the builder, awakeFromNib
// and every layout method here use it.
CGFloat questionScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The interface file. The content area fills the row; its first three
// subviews are the shade and the header's two labels, so the supplements'
// background goes in at index 3, under the texts and pictures.
NibObjects buildQuestionRow(const std::shared_ptr<KVCObject>& owner) {
  (void)owner;
  const CGFloat w = questionScreenWidth();
  // The row starts 120 points high; setQuestion replaces that height.
  auto cell = QuestionContentCell::create(CGRectMake(0, 0, w, 120));
  cell->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
  auto content = UIView::create(CGRectMake(0, 0, w, 120));
  content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell->contentView()->addSubview(content);
  cell->viewContent = content;
  // The shade is inset 5 points on each side and follows the content area's size, so it frames the
  // row at any height.
  cell->imageViewShade = UIImageView::create(CGRectMake(5, 5, w - 10, 110));
  cell->imageViewShade->setBackgroundColor(UIColor::whiteColor());
  cell->imageViewShade->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  content->addSubview(cell->imageViewShade);
  // The header's band, a dark plate in the shade (which keeps the content's
  // subviews in place): the grade's and the time's light greys and the
  // reward's yellow read on it.
  auto band = UIView::create(CGRectMake(0, 0, w - 10, QuestionContentCell::kTextTop - 7));
  band->setBackgroundColor(ColorStyle::readablePlateColor());
  band->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  cell->imageViewShade->addSubview(band);
  // The header labels sit above kTextTop (34), where the question text starts.
  cell->labelCategory = CellLabel::add(content, CGRectMake(15, 12, 60, 14), 10, UIColor::whiteColor());
  cell->labelTime = CellLabel::add(content, CGRectMake(85, 11, 80, 16), 12, UIColor::colorWithWhite(0.6, 1));

  // A starting place only; setPibbetImageWithPibbetCount sets its image, x and width per reward.
  cell->imageViewPibbet = UIImageView::create(CGRectMake(w - 21, 10, 11, 18));
  content->addSubview(cell->imageViewPibbet);
  // Its x is likewise replaced after sizeToFit, two points left of the icon.
  cell->labelAward = CellLabel::add(content, CGRectMake(w - 60, 11, 30, 16), 13,
                                   UIColor::colorWithRed(251 / 255.0, 191 / 255.0, 28 / 255.0, 1));

  // The picture area starts 64 points square; a loaded picture resizes it.
  cell->viewQuestionImage = UIView::create(CGRectMake(15, 44, 64, 64));
  // Clipping keeps the image inside the area while it is resized.
  cell->viewQuestionImage->setClipsToBounds(true);
  content->addSubview(cell->viewQuestionImage);
  cell->imageViewQuestion = KXImageView::create(CGRectMake(0, 0, 64, 64));
  // Needed for the tap recognizer added in awakeFromNib to receive touches.
  cell->imageViewQuestion->setUserInteractionEnabled(true);
  cell->imageViewQuestion->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell->viewQuestionImage->addSubview(cell->imageViewQuestion);

  // Its y is set later by applyHeight, to the row's last 26 points.
  cell->labelAtUsers = CellLabel::add(content, CGRectMake(15, 0, w - 30, QuestionContentCell::kAtUsersHeight), 13,
                                     UIColor::colorWithRed(62 / 255.0, 168 / 255.0, 226 / 255.0, 1));

  // The 50-point group holds a 40-point button 5 points in; placeSupplyButton moves the group by
  // its centre, 25 being half its height.
  auto group = UIView::create(CGRectMake(15, 0, w - 30, 50));
  auto button = UIButton::create(CGRectMake(0, 5, w - 30, 40));
  button->setTitle(QuestionContentCell::kSupplyButtonTitle, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  // White reads on the readable green (4:1), not on a paler teal.
  button->setBackgroundColor(ColorStyle::readableGreenColor());
  button->layer()->setCornerRadius(4);
  // Taps reach onButtonSupply, which only forwards to the delegate.
  addScreenAction(*button, cell, &QuestionContentCell::onButtonSupply, UIControlEventTouchUpInside);
  group->addSubview(button);
  content->addSubview(group);
  cell->viewGroupSupplyButton = group;

  // Runs here, once every outlet exists, because it adds to viewContent and imageViewQuestion.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void QuestionContentCell::registerNib() {
  // The supplement view's builder is registered too, since makeSuppliesViews loads it by name.
  UINib::registerBuilder(kNibName, buildQuestionRow);
  SupplyQuestionContentView::registerNib();
  // Maps the two selector names to the member functions they call.
  nameScreenActions("QuestionContentCell", screenAction("onButtonSupply:", &QuestionContentCell::onButtonSupply),
                    screenAction("onTapImageView:", &QuestionContentCell::onTapImageView));
}

QuestionContentCell::~QuestionContentCell() = default;

void QuestionContentCell::awakeFromNib() {
  KXTableViewCell::awakeFromNib();
  // The rich text is made here at kTextTop, 30 points narrower than the screen and 21 high until
  // setQuestion sizes it.
  labelContent = KXRemixView::create(CGRectMake(15, kTextTop, questionScreenWidth() - 30, 21));
  labelContent->setMaxLineNumber(0);
  labelContent->setFont(UIFont::systemFontOfSize(15));
  labelContent->setTextColor(UIColor::colorWithWhite(59 / 255.0, 1));
  labelContent->setBackgroundColor(UIColor::clearColor());
  viewContent->addSubview(labelContent);
  // Starts with no supplement views, so the first makeSuppliesViews has nothing to remove.
  supplyViews_.clear();
  imageGestureRecognizer = UITapGestureRecognizer::create();
  // The row itself is the target, so the tap goes through onTapImageView to the delegate.
  addScreenAction(*imageGestureRecognizer, std::static_pointer_cast<QuestionContentCell>(UIView::self()),
                  &QuestionContentCell::onTapImageView);
  imageViewQuestion->addGestureRecognizer(imageGestureRecognizer);
  // Without that image the shade keeps its white background; the 10-point caps keep the corners
  // unstretched as the row grows.
  if (auto shade = UIImage::imageNamed("image_content_shade")) {
    imageViewShade->setImage(shade->resizableImageWithCapInsets(UIEdgeInsetsMake(10, 10, 10, 10),
                                                                UIImageResizingMode::Stretch));
  }
}

void QuestionContentCell::initializeUI() {
  // Hidden, not removed; makeSuppliesViews removes them when it rebuilds.
  for (const auto& view : supplyViews_) view->setHidden(true);
  if (imageViewSupplyBackground) imageViewSupplyBackground->setHidden(true);
}

void QuestionContentCell::setQuestion(const std::shared_ptr<UserQuestion>& question,
                                      const std::vector<std::shared_ptr<ViewingSupply>>& supplies,
                                      const std::shared_ptr<SupplyQuestionContentViewDelegate>& supplyDelegate,
                                      bool showSupplyButton) {
  // Runs before the null check, so a null question hides old supplements while every other part
  // keeps its previous content.
  initializeUI();
  if (!question) return;
  const CGFloat w = questionScreenWidth();
  std::string category;
  // No subject gives an empty category; otherwise grade and course joined by a space.
  if (question->subject) category = question->subject->gradeName + " " + question->subject->courseName;
  LabelRefresh::setGradeLabel(*labelCategory, category);
  LabelRefresh::setDateLabelWithString(*labelTime, question->latelyTime.value_or(""));

  // A supplement delegate that does not also take rich-text taps becomes a null delegate here.
  labelContent->setDelegate(std::dynamic_pointer_cast<KXRemixViewDelegate>(supplyDelegate));
  const auto& content = question->content;
  const std::string text = content && content->text ? *content->text : std::string();
  if (!text.empty()) {
    labelContent->setIsAutoResize(true);
    labelContent->setText(text);
  } else {
    // Without text the text area collapses to zero height, so the picture and supplements rise to
    // kTextTop.
    labelContent->setText(std::nullopt);
    const CGRect f = labelContent->frame();
    labelContent->setFrame(CGRectMake(f.origin.x, f.origin.y, w - 30, 0));
  }

  const std::string photo = content && content->photoURL ? *content->photoURL : std::string();
  if (!photo.empty()) {
    viewQuestionImage->setHidden(false);
    // The thumbnail is the short address of type 2, or the full address when none comes back.
    const std::string thumbnail = StringStyle::getShortURLStringWithType(photo, 2).value_or(photo);
    // Loads only when nothing is shown or the address differs, so configuring again on every
    // change does not reload the same picture.
    if (!imageViewQuestion->image() || imageViewQuestion->imageURL() != thumbnail) {
      imageViewQuestion->setQuestionImage(viewQuestionImage, labelContent);
      // The row hears the end of the load in kxImageViewDidLoadImageFinished.
      imageViewQuestion->setDelegate(std::static_pointer_cast<QuestionContentCell>(UIView::self()));
      imageViewQuestion->loadImageFromURL(thumbnail, UIImage::imageNamed("image_myitem_icon_item_default"), false);
      Value info = Value::object();
      info[kShowQuestionIdKey] = question->questionId.value_or("");
      // Each new load is announced with the question's id, empty when it has none.
      NotificationCenter::defaultCenter()->post(kSetImageShowNotification, nullptr, info);
    } else {
      // Loaded already: the area keeps the picture's size and only moves.
      const CGRect textFrame = labelContent->frame();
      CGRect area = viewQuestionImage->frame();
      // With text 40 high at 34 the area goes to 84; without text it starts at the text's own top.
      area.origin.y = textFrame.size.height > 0 ? CGRectGetMaxY(textFrame) + kPictureGap : textFrame.origin.y;
      viewQuestionImage->setFrame(area);
    }
  } else {
    // No picture: a hidden zero-height area at the text's bottom, so the supplements stack from
    // there.
    viewQuestionImage->setHidden(true);
    const CGRect area = viewQuestionImage->frame();
    viewQuestionImage->setFrame(CGRectMake(area.origin.x, CGRectGetMaxY(labelContent->frame()), area.size.width, 0));
  }

  // Built after the picture area is placed, since the supplements stack from its bottom.
  const CGFloat supplyHeight = makeSuppliesViews(supplies, supplyDelegate);

  // The button's 60 points count only when it is shown.
  buttonExtra_ = showSupplyButton ? kSupplyButtonHeight : 0;
  viewGroupSupplyButton->setHidden(!showSupplyButton);
  placeSupplyButton(supplyHeight);

  if (!question->atUsers.empty()) {
    std::string line = kAtUsersPrefix;
    // Null users are skipped and each name is followed by a space: users a and b give the prefix
    // then "@a @b ".
    for (const auto& user : question->atUsers) {
      if (user) line += "@" + user->username() + " ";
    }
    labelAtUsers->setText(line);
    labelAtUsers->setHidden(false);
    atUsersExtra_ = kAtUsersHeight;
  } else {
    labelAtUsers->setText(std::string());
    labelAtUsers->setHidden(true);
    atUsersExtra_ = 0;
  }

  // The reward shows from one pibbet up; zero or less hides both the label and the icon.
  const bool rewarded = question->pibbetCnt >= 1;
  labelAward->setHidden(!rewarded);
  imageViewPibbet->setHidden(!rewarded);
  if (rewarded) {
    setPibbetImageWithPibbetCount(question->pibbetCnt);
    setPibbetLabelWithPibbetCount(question->pibbetCnt);
  }

  // The height goes last, once every part has its final size.
  applyHeight(supplyHeight);
}

void QuestionContentCell::updateSuppliesView(const std::vector<std::shared_ptr<ViewingSupply>>& supplies,
                                             const std::shared_ptr<SupplyQuestionContentViewDelegate>& supplyDelegate,
                                             bool showSupplyButton) {
  const CGFloat supplyHeight = makeSuppliesViews(supplies, supplyDelegate);
  // The @-users extra keeps the value setQuestion last gave it.
  buttonExtra_ = showSupplyButton ? kSupplyButtonHeight : 0;
  viewGroupSupplyButton->setHidden(!showSupplyButton);
  applyHeight(supplyHeight);
}

void QuestionContentCell::applyHeight(CGFloat supplies) {
  // A hidden picture area adds nothing; a shown one adds its height plus the 10-point gap.
  const CGFloat picture = viewQuestionImage->isHidden() ? 0 : viewQuestionImage->frame().size.height + kPictureGap;
  CGRect f = frame();
  // Text 40, picture 64 + 10, no supplements (still 10), no @-users line, no button: 34 + 40 + 74
  // + 10 + 15 = 173.
  f.size.height = kTextTop + labelContent->frame().size.height + picture + supplies + atUsersExtra_ + buttonExtra_ +
                  kBottomMargin;
  setFrame(f);
  const CGRect line = labelAtUsers->frame();
  // The @-users line is pinned to the row's last atUsersExtra_ points; with none it sits hidden at
  // the very bottom.
  labelAtUsers->setFrame(CGRectMake(line.origin.x, f.size.height - atUsersExtra_, line.size.width, line.size.height));
}

CGFloat QuestionContentCell::makeSuppliesViews(
    const std::vector<std::shared_ptr<ViewingSupply>>& supplies,
    const std::shared_ptr<SupplyQuestionContentViewDelegate>& supplyDelegate) {
  // Old views are removed each time, so calling again never doubles the stack.
  for (const auto& view : supplyViews_) view->removeFromSuperview();
  supplyViews_.clear();
  const auto remixDelegate = std::dynamic_pointer_cast<KXRemixViewDelegate>(supplyDelegate);
  const auto owner = std::static_pointer_cast<KVCObject>(std::static_pointer_cast<UIView>(UIView::self()));
  for (std::size_t i = 0; i < supplies.size(); ++i) {
    // One interface-file load per supplement with the row as owner; the last top-level object is
    // taken, and a load that yields no supplement view is skipped, leaving the stack shorter.
    const NibObjects objects = loadNibNamed(SupplyQuestionContentView::kNibName, owner);
    auto view = objects.empty() ? nullptr : std::dynamic_pointer_cast<SupplyQuestionContentView>(objects.back());
    if (!view) continue;
    view->labelContent->setDelegate(remixDelegate);
    view->setDelegate(supplyDelegate);
    supplyViews_.push_back(view);
    viewContent->addSubview(view);
    // fitSuppliesViews reads each view's height as this fitting left it.
    view->fitWithViewingSupply(supplies[i], i);
  }

  // The background is remade on each rebuild, never reused.
  if (imageViewSupplyBackground) imageViewSupplyBackground->removeFromSuperview();
  // Ten high at first; fitSuppliesViews gives it the stack's height.
  imageViewSupplyBackground = UIImageView::create(CGRectMake(15, 0, questionScreenWidth() - 30, 10));
  imageViewSupplyBackground->setImage(KXImageCompressor::resizableImage(
      UIImage::imageNamed("image_answer_supply_background.png"), UIEdgeInsetsMake(10, 25, 10, 10)));
  viewContent->insertSubview(imageViewSupplyBackground, 3);
  return fitSuppliesViews();
}

CGFloat QuestionContentCell::fitSuppliesViews() {
  const CGFloat w = questionScreenWidth();
  CGFloat total = 0;
  CGFloat below = CGRectGetMaxY(viewQuestionImage->frame());
  for (const auto& view : supplyViews_) {
    const CGFloat height = view->frame().size.height;
    // Each view goes 10 points below the one above, the first 10 below the picture area: views 30
    // and 50 high under an area ending at 120 land at 130 and 170, total 100.
    view->setFrame(CGRectMake(15, below + 10, w - 30, height));
    below = CGRectGetMaxY(view->frame());
    total += height + 10;
    view->setHidden(false);
  }
  const CGRect area = viewQuestionImage->frame();
  const CGRect back = imageViewSupplyBackground->frame();
  imageViewSupplyBackground->setFrame(
      CGRectMake(back.origin.x, area.origin.y + area.size.height + 10, back.size.width, total));
  imageViewSupplyBackground->setHidden(false);
  // The block is total + 10; with no supplements it is 10 and the empty background shows at height
  // 0.
  const CGFloat supplies = total + 10;
  placeSupplyButton(supplies);
  return supplies;
}

void QuestionContentCell::placeSupplyButton(CGFloat supplies) {
  const CGPoint centre = viewGroupSupplyButton->center();
  // The group's top lands 10 points under the supplement block, which starts at the picture area's
  // bottom: an area ending at 120 with a block of 110 puts the centre at 265 and the top at 240.
  viewGroupSupplyButton->setCenter(CGPointMake(centre.x, supplies + CGRectGetMaxY(viewQuestionImage->frame()) + 10 + 25));
}

void QuestionContentCell::setPibbetImageWithPibbetCount(std::int64_t count) {
  // The icon's image name and width come from the reward level config.
  const auto reward = RewardPibbetsStyleConfig::iconForReward(count);
  imageViewPibbet->setImage(UIImage::imageNamed(reward.imageName));
  const CGRect icon = imageViewPibbet->frame();
  // The right edge stays 10 points in from the content area's width: width 375 and an icon 11 wide
  // give x 354.
  imageViewPibbet->setFrame(
      CGRectMake(viewContent->frame().size.width - 10 - reward.width, icon.origin.y, reward.width, icon.size.height));
}

void QuestionContentCell::setPibbetLabelWithPibbetCount(std::int64_t count) {
  labelAward->setText(std::to_string(count));
  // Fitted to the number first, then its right edge set 2 points left of the icon, so it follows
  // the icon's width.
  labelAward->sizeToFit();
  const CGRect label = labelAward->frame();
  labelAward->setFrame(CGRectMake(imageViewPibbet->frame().origin.x - 2 - label.size.width, label.origin.y,
                                  label.size.width, label.size.height));
}

void QuestionContentCell::kxImageViewDidLoadImageFinished(KXImageView& view) {
  const auto image = view.image();
  if (!image) return;
  const CGSize size = image->size();
  // No image or zero width changes nothing, which also keeps the division below from dividing by
  // zero.
  if (size.width <= 0) return;
  const CGFloat limit = questionScreenWidth() - 30;
  // Scaled to at most the screen width minus 30, keeping its aspect: 600 by 400 on a 375 screen
  // gives 345 by 230; a smaller picture keeps its size.
  const CGFloat width = std::min(size.width, limit);
  const CGRect area = viewQuestionImage->frame();
  const CGFloat height = size.height * width / size.width;
  viewQuestionImage->setFrame(CGRectMake(area.origin.x, area.origin.y, width, height));
  CGRect f = frame();
  // The row grows by the area's change only, so the other parts keep their share of the height.
  f.size.height += height - area.size.height;
  setFrame(f);
  const CGRect line = labelAtUsers->frame();
  labelAtUsers->setFrame(CGRectMake(line.origin.x, f.size.height - atUsersExtra_, line.size.width, line.size.height));
  // The supplements, their background and the button move with the picture's new bottom.
  fitSuppliesViews();
  // Told last, once the row's height has settled.
  if (auto d = delegate_.lock()) d->didQuestionContentCellFinishLoadImage(*this);
}

void QuestionContentCell::onTapImageView(UIGestureRecognizer& recognizer) {
  // Passes the tapped view, the question picture the recognizer is on.
  if (auto d = delegate_.lock()) d->questionContentCell(*this, recognizer.view());
}

void QuestionContentCell::onButtonSupply(UIControl& sender) {
  (void)sender;
  if (auto d = delegate_.lock()) d->questionContentCellDidClickButtonSupply(*this);
}

}  // namespace kelvo
