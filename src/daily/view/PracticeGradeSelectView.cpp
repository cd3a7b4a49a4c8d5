/*
 * Builds the grade drop-down in code under the interface name and drives its open and closed
 * states. The view clips to its bounds, so closing is just shrinking: the table goes to 0 and the
 * view to the button's height, which hides the white background below. Opening adds kListHeight
 * back. isRollUp_ guards both moves against being applied twice. A row tap retitles the button,
 * closes the list inside an animation block, and reports the grade from the completion. The
 * table's data source and delegate are the view itself.
 */
#include "daily/view/PracticeGradeSelectView.h"

#include <cmath>

#include "daily/view/PracticeGradeSelectCell.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kDropDownWidth = 140;
constexpr CGFloat kButtonHeight = 40;

// The interface file: the button across the top with the arrow at its
// right, and under it the list over its background, both as tall as the
// open list.
NibObjects buildGradeDropDown(const std::shared_ptr<KVCObject>&) {
  // Built at the open height, 40 + 200 = 240. awakeFromNib then closes it to 40.
  auto view = UIView::make<PracticeGradeSelectView>(
      CGRectMake(0, 0, kDropDownWidth, kButtonHeight + PracticeGradeSelectView::kListHeight));
  view->setBackgroundColor(UIColor::clearColor());
  // The background keeps the full list height throughout. Clipping alone decides how much of it
  // shows.
  view->imageViewBackground =
      UIImageView::create(CGRectMake(0, kButtonHeight, kDropDownWidth, PracticeGradeSelectView::kListHeight));
  view->imageViewBackground->setBackgroundColor(UIColor::whiteColor());
  view->addSubview(view->imageViewBackground);
  view->tableView = UITableView::create(
      CGRectMake(0, kButtonHeight, kDropDownWidth, PracticeGradeSelectView::kListHeight));
  view->tableView->setBackgroundColor(UIColor::clearColor());
  view->addSubview(view->tableView);
  view->button = UIButton::create(CGRectMake(0, 0, kDropDownWidth, kButtonHeight));
  view->button->setBackgroundColor(UIColor::whiteColor());
  view->button->setTitle(std::string(PracticeGradeSelectView::kPrompt), UIControlStateNormal);
  view->button->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  view->button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
  addScreenAction(*view->button, view, &PracticeGradeSelectView::buttonPressed, UIControlEventTouchUpInside);
  view->addSubview(view->button);
  view->imageViewArrow = UIImageView::create(CGRectMake(kDropDownWidth - 24, 16, 12, 8));
  view->imageViewArrow->setImage(UIImage::imageNamed("image_practice_grade_arrow"));
  view->addSubview(view->imageViewArrow);
  view->awakeFromNib();
  return {view};
}

}  // namespace

void PracticeGradeSelectView::registerNib() {
  UINib::registerBuilder(kName, buildGradeDropDown);
  nameScreenActions("PracticeGradeSelectView", screenAction("buttonPressed:", &PracticeGradeSelectView::buttonPressed));
}

PracticeGradeSelectView::~PracticeGradeSelectView() = default;

const std::vector<std::string>& PracticeGradeSelectView::gradeNames() {
  static const std::vector<std::string> names = {"五年级", "六年级", "七年级", "八年级", "九年级"};
  return names;
}

void PracticeGradeSelectView::awakeFromNib() {
  auto self = sharedFromThisAs<PracticeGradeSelectView>();
  tableView->setDataSource(self);
  tableView->setDelegate(self);
  setClipsToBounds(true);
  // Closed start: the table is 0 high, and the view is as tall as the button (40), which matches
  // isRollUp_ set below.
  setHeight(tableView, 0);
  setHeight(imageViewBackground, kListHeight);
  setOwnHeight(button->frame().size.height);
  isRollUp_ = true;
  // The list is copied, so rows and titles index this copy. Row r is grade r + 5.
  gradeList_ = gradeNames();
}

void PracticeGradeSelectView::setHeight(const std::shared_ptr<UIView>& view, CGFloat height) {
  CGRect r = view->frame();
  r.size.height = height;
  view->setFrame(r);
}

void PracticeGradeSelectView::setOwnHeight(CGFloat height) {
  CGRect r = frame();
  r.size.height = height;
  setFrame(r);
}

void PracticeGradeSelectView::resetState() {
  button->setTitle(std::string(kPrompt), UIControlStateNormal);
  rollUpAnimated(false);
  button->setEnabled(true);
}

void PracticeGradeSelectView::buttonPressed(UIControl&) {
  // The list opens before the delegate hears of the touch.
  rollDownAnimated(true);
  if (auto d = delegate_.lock()) d->practiceGradeSelectViewButtonTouched(*this);
}

void PracticeGradeSelectView::rollUpAnimated(bool animated) {
  if (isRollUp_) return;
  if (animated) {
    UIView::beginAnimations(kRollUp);
    UIView::setAnimationDuration(kRollSeconds);
  }
  setHeight(tableView, 0);
  // For example, 240 - 200 = 40: back to the button alone. The arrow returns to its unrotated
  // pose.
  setOwnHeight(frame().size.height - kListHeight);
  imageViewArrow->setTransform(CGAffineTransformIdentity);
  if (animated) UIView::commitAnimations();
  isRollUp_ = true;
  button->setEnabled(true);
}

void PracticeGradeSelectView::rollDownAnimated(bool animated) {
  if (!isRollUp_) return;
  if (animated) {
    UIView::beginAnimations(kRollDown);
    UIView::setAnimationDuration(kRollSeconds);
  }
  setHeight(tableView, kListHeight);
  // For example, 40 + 200 = 240. The arrow turns half a turn to point the other way.
  setOwnHeight(frame().size.height + kListHeight);
  imageViewArrow->setTransform(CGAffineTransformMakeRotation(-M_PI));
  if (animated) UIView::commitAnimations();
  isRollUp_ = false;
  // Disabled while open, so a second tap cannot reopen the list or notify the delegate again.
  button->setEnabled(false);
}

void PracticeGradeSelectView::setGrade(std::int64_t grade) {
  if (grade < kFirstGrade || grade > kLastGrade) return;
  // For example, grade 7 gives index 2, the third name. The range check above keeps at() in
  // bounds.
  button->setTitle(gradeList_.at(static_cast<std::size_t>(grade - kFirstGrade)), UIControlStateNormal);
}

std::int64_t PracticeGradeSelectView::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(gradeList_.size());
}

std::shared_ptr<UITableViewCell> PracticeGradeSelectView::tableViewCellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  // A new cell is made only when the table has none to reuse under kCellIdentifier.
  if (!cell) cell = PracticeGradeSelectCell::create(kCellIdentifier);
  cell->textLabel()->setText(gradeList_.at(static_cast<std::size_t>(indexPath.row)));
  return cell;
}

CGFloat PracticeGradeSelectView::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return kRowHeight;
}

void PracticeGradeSelectView::tableViewDidSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  // For example, row 0 is grade 5 and row 4 is grade 9.
  const std::int64_t grade = indexPath.row + kFirstGrade;
  // The blocks capture weakly, so a drop-down destroyed before the animation ends is neither kept
  // alive nor called.
  std::weak_ptr<PracticeGradeSelectView> weak = sharedFromThisAs<PracticeGradeSelectView>();
  UIView::animateWithDuration(
      kRollSeconds, [weak] {
        // The close runs unanimated inside the animation block, so the block itself animates the
        // frame change over kRollSeconds.
        if (auto self = weak.lock()) self->rollUpAnimated(false);
      },
      [weak, grade](bool) {
        auto self = weak.lock();
        if (!self) return;
        // Reported only after the close animation completes.
        if (auto d = self->delegate_.lock()) d->practiceGradeSelectViewSelectedGrade(*self, grade);
      });
  // The title changes at once, before the list has finished closing.
  button->setTitle(gradeList_.at(static_cast<std::size_t>(indexPath.row)), UIControlStateNormal);
}

void PracticeGradeSelectView::tableViewDidDeselectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  // The cell's background is cleared directly, in case the deselect leaves the pressed grey
  // behind.
  if (auto cell = table.cellForRowAtIndexPath(indexPath)) cell->setBackgroundColor(UIColor::clearColor());
}

}  // namespace kelvo
