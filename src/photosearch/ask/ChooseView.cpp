/*
 * Builds a full-screen subject picker: a dimming layer, a title button with an arrow, and a panel
 * split into grade buttons (30%) and a course table (70%). create builds the views once.
 * setViewData must run before each show: it computes the closed and open frames, groups subjects
 * by grade name, and wires the table. Showing fades in the dimming layer, then opens the panel.
 * The first tap on a grade slides the course list in and retargets every grade button to
 * secondChoose. secondChoose highlights the grade and loads its courses. Picking a row tells the
 * delegate and closes. disMissAni reverses both animations and restores the first-tap state.
 */
#include "photosearch/ask/ChooseView.h"

#include <cmath>
#include <numbers>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIViewController.h"
#include "qa/subject/Subject.h"
#include "qa/subject/SubjectService.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Components are given as 0–255 and scaled to the 0–1 range UIColor takes; alpha is always 1.
UIColor rgb(int red, int green, int blue) { return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1); }

constexpr CGFloat kTitleTop = 20;
constexpr CGFloat kTitleHeight = 44;
// Share of the panel width taken by the course list; the grade column gets the remaining 0.3.
constexpr double kCourseShare = 0.7;

std::string subjectTitle(const Subject& subject) { return subject.gradeName + " " + subject.courseName; }

}  // namespace

// The selector names let these methods be reached by name.
void ChooseView::registerActions() {
  nameScreenActions("ChooseView", screenAction("firstChoose:", &ChooseView::firstChoose),
                    screenAction("secondChoose:", &ChooseView::secondChoose),
                    screenAction("disMiss:", &ChooseView::disMiss));
}

std::shared_ptr<ChooseView> ChooseView::create(std::shared_ptr<SubjectService> catalogue) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  const CGFloat width = screen.size.width;
  auto view = make<ChooseView>(screen);
  // A null catalogue falls back to the shared SubjectService.
  view->catalogue_ = catalogue ? std::move(catalogue) : SubjectService::getInstance();

  view->alphaView_ = UIView::create(screen);
  view->alphaView_->setBackgroundColor(UIColor::blackColor());
  view->addSubview(view->alphaView_);

  view->titleView_ = UIView::create(CGRectMake(0, kTitleTop, width, kTitleHeight));
  view->titleButton_ = UIButton::create(CGRectMake(60, 0, width - 120, kTitleHeight));
  view->titleButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  view->titleView_->addSubview(view->titleButton_);
  view->titleArrow_ = UIImageView::createWithImage(UIImage::imageNamed("image_question_subject_arrow"));
  view->titleArrow_->setFrame(CGRectMake(0, 18, 12, 8));
  view->titleView_->addSubview(view->titleArrow_);
  view->addSubview(view->titleView_);

  // One row per grade button, so the panel is exactly tall enough for kGradeCount rows.
  const CGFloat panelHeight = kRowHeight * kGradeCount;
  view->firstChooseView_ = UIView::create(CGRectMake(0, kTitleTop + kTitleHeight, width, panelHeight));
  view->firstChooseView_->setClipsToBounds(true);
  view->firstChooseView_->setBackgroundColor(UIColor::whiteColor());
  view->gradesView_ = UIView::create(CGRectMake(0, 0, width, panelHeight));
  view->greenBar_ = UIView::create(CGRectMake(0, 0, 4, kRowHeight));
  view->greenBar_->setBackgroundColor(rgb(80, 204, 182));
  std::vector<std::string> grades;
  // Grades are flattened school by school, in the catalogue's order; button i takes the i-th one.
  for (const auto& school : view->catalogue_->getSchools()) {
    for (auto& grade : view->catalogue_->getGradesWithSchool(school)) grades.push_back(std::move(grade));
  }
  for (int i = 0; i < kGradeCount; ++i) {
    auto button = UIButton::create(CGRectMake(0, i * kRowHeight, width * (1 - kCourseShare), kRowHeight));
    button->setTag(kFirstGradeTag + i);
    // With fewer grades than buttons, the extra buttons stay untitled; grades beyond kGradeCount
    // get no button.
    if (i < static_cast<int>(grades.size())) button->setTitle(grades[i], UIControlStateNormal);
    view->gradesView_->addSubview(button);
  }
  // Added after the buttons so the bar is drawn above them.
  view->gradesView_->addSubview(view->greenBar_);
  view->firstChooseView_->addSubview(view->gradesView_);
  view->coursesView_ = UIView::create(CGRectMake(width * (1 - kCourseShare), 0, width * kCourseShare, panelHeight));
  view->myTableView_ = UITableView::create(CGRectMake(0, 0, width * kCourseShare, panelHeight));
  view->coursesView_->addSubview(view->myTableView_);
  view->firstChooseView_->addSubview(view->coursesView_);
  view->addSubview(view->firstChooseView_);

  view->tapRecognizer_ = UITapGestureRecognizer::create();
  addScreenAction(*view->tapRecognizer_, view, &ChooseView::disMiss);
  // The recogniser covers the whole picker, subject list included: it only
  // watches for taps outside the panel, so it leaves the touches to the
  // views under them (a row still selects).
  view->tapRecognizer_->setCancelsTouchesInView(false);
  view->addGestureRecognizer(view->tapRecognizer_);
  return view;
}

std::shared_ptr<UIButton> ChooseView::gradeButton(std::int64_t tag) const {
  // Linear search over the grade column's subviews; returns nullptr when no subview has the tag or
  // it is not a button.
  for (const auto& subview : gradesView_->subviews()) {
    if (subview->tag() == tag) return std::dynamic_pointer_cast<UIButton>(subview);
  }
  return nullptr;
}

void ChooseView::setViewData() {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  setFrame(CGRectMake(0, 0, screen.size.width, screen.size.height));
  alphaView_->setAlpha(0);
  firstChooseView_->setAlpha(0);

  const CGFloat panelWidth = firstChooseView_->frame().size.width;
  firstChangeRect_ = firstChooseView_->frame();
  firstOriginRect_ = firstChangeRect_;
  // The closed panel keeps its origin and width but has zero height; clipsToBounds hides its
  // content.
  firstOriginRect_.size.height = 0;
  gradesOriginRect_ = gradesView_->frame();
  gradesChangeRect_ = gradesOriginRect_;
  // For a 375-point panel, the grade column shrinks from 375 to 112.5 (375 − 262.5) once the list
  // slides in.
  gradesChangeRect_.size.width -= panelWidth * kCourseShare;
  const CGRect list = coursesView_->frame();
  // The list starts just past the right edge (x = 375) and slides to x = 112.5, next to the shrunk
  // grade column.
  courseOriginRect_ = CGRectMake(panelWidth, list.origin.y, panelWidth * kCourseShare, list.size.height);
  courseChangeRect_ = courseOriginRect_;
  courseChangeRect_.origin.x -= panelWidth * kCourseShare;
  coursesView_->setFrame(courseOriginRect_);
  coursesView_->setHidden(true);
  greenBar_->setHidden(true);
  firstChooseView_->setFrame(firstOriginRect_);

  // No grade selected, so secondChoose treats the first real tag as new.
  chooseTag_ = kNoGradeTag;
  setGradeActions(false);

  categories_.clear();
  for (const auto& school : catalogue_->getSchools()) {
    for (const auto& grade : catalogue_->getGradesWithSchool(school)) {
      const auto* subjects = catalogue_->getSubjectsWithGrade(grade, school);
      // Keyed by grade name; a name found under two schools keeps the later school's subjects, and
      // a grade with no list maps to an empty one.
      categories_[grade] = subjects ? *subjects : std::vector<std::shared_ptr<Subject>>{};
    }
  }
  subjectArr_.clear();
  myTableView_->setDataSource(sharedFromThisAs<ChooseView>());
  myTableView_->setDelegate(sharedFromThisAs<ChooseView>());
  // Touches stay off until the opening fade finishes, so a tap cannot start dismissing
  // mid-animation.
  setUserInteractionEnabled(false);
}

void ChooseView::setGradeActions(bool second) {
  auto self = sharedFromThisAs<ChooseView>();
  for (std::int64_t tag = kFirstGradeTag; tag < kFirstGradeTag + kGradeCount; ++tag) {
    auto button = gradeButton(tag);
    if (!button) continue;
    // The old target is removed so a button does not fire both firstChoose and secondChoose.
    button->removeTarget(this, UIControlEventTouchUpInside);
    addScreenAction(*button, self, second ? &ChooseView::secondChoose : &ChooseView::firstChoose,
                    UIControlEventTouchUpInside);
    // Grey titles mark the course-choosing state.
    button->setTitleColor(second ? rgb(140, 140, 140) : UIColor::blackColor(), UIControlStateNormal);
  }
}

void ChooseView::showWithSubject(const std::shared_ptr<Subject>& subject) {
  // Attaches only when the delegate is a view controller; otherwise the view must already be in a
  // hierarchy.
  if (auto host = std::dynamic_pointer_cast<UIViewController>(delegate_.lock())) {
    host->view()->addSubview(self());
  }
  titleButton_->setTitle(subject ? subjectTitle(*subject) : std::string(kNoSubjectTitle), UIControlStateNormal);
  updateArrow();
  setHidden(false);
  std::weak_ptr<ChooseView> weak = sharedFromThisAs<ChooseView>();
  UIView::animateWithDuration(
      kAnimationSeconds,
      [this] {
        alphaView_->setAlpha(0.5);
        // A half-turn flips the arrow to point up while the picker is open.
        titleArrow_->setTransform(CGAffineTransformMakeRotation(-std::numbers::pi));
      },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->setUserInteractionEnabled(true);
        UIView::animateWithDuration(
            kAnimationSeconds,
            [self] {
              self->firstChooseView_->setAlpha(1);
              self->firstChooseView_->setFrame(self->firstChangeRect_);
            },
            [weak](bool) {
              auto again = weak.lock();
              // A previously picked subject reopens on its grade: gradeId + 999 gives that
              // button's tag, and showSecondView ignores a tag with no button.
              if (again && again->forwardSubject_) again->showSecondView(again->forwardSubject_->gradeId + 999);
            });
      });
}

void ChooseView::firstChoose(UIControl& button) { showSecondView(button.tag()); }

void ChooseView::showSecondView(std::int64_t tag) {
  // A forward subject of a grade without a button (an older catalogue)
  // leaves the panel on its grade buttons.
  if (!gradeButton(tag)) return;
  // Retargets first, so the touch-up sent after the slide runs secondChoose.
  setGradeActions(true);
  coursesView_->setHidden(false);
  std::weak_ptr<ChooseView> weak = sharedFromThisAs<ChooseView>();
  UIView::animateWithDuration(
      kAnimationSeconds,
      [this] {
        gradesView_->setFrame(gradesChangeRect_);
        coursesView_->setFrame(courseChangeRect_);
      },
      [weak, tag](bool) {
        auto self = weak.lock();
        if (!self) return;
        // Replays the tap on the same button, now bound to secondChoose, so the grade is also
        // selected and its courses load.
        if (auto button = self->gradeButton(tag)) button->sendActionsForControlEvents(UIControlEventTouchUpInside);
      });
}

void ChooseView::secondChoose(UIControl& button) {
  // Tapping the already selected grade does nothing.
  if (button.tag() == chooseTag_) return;
  if (auto previous = gradeButton(chooseTag_)) previous->setBackgroundColor(std::nullopt);
  chooseTag_ = button.tag();
  button.setBackgroundColor(rgb(235, 239, 241));
  greenBar_->setHidden(false);
  // The table stays disabled until its new rows are loaded below.
  myTableView_->setUserInteractionEnabled(false);
  std::string title;
  // The button title is the key into categories_. A control without a title gives "", which
  // usually finds no list.
  if (auto* titled = dynamic_cast<UIButton*>(&button)) title = titled->titleForState(UIControlStateNormal).value_or("");
  const std::int64_t tag = button.tag();
  std::weak_ptr<ChooseView> weak = sharedFromThisAs<ChooseView>();
  UIView::animateWithDuration(
      kAnimationSeconds,
      [this, tag] {
        CGRect frame = greenBar_->frame();
        // For example, the third grade (tag kFirstGradeTag + 2) moves the bar to y = 2 ×
        // kRowHeight.
        frame.origin.y = static_cast<CGFloat>(tag - kFirstGradeTag) * kRowHeight;
        greenBar_->setFrame(frame);
      },
      [weak, title](bool) {
        // The reload is deferred to the next main-queue turn, after the animation's completion
        // returns.
        dispatchMainAsync([weak, title] {
          auto self = weak.lock();
          if (!self) return;
          auto found = self->categories_.find(title);
          self->subjectArr_ = found == self->categories_.end() ? std::vector<std::shared_ptr<Subject>>{} : found->second;
          self->myTableView_->reloadData();
          self->myTableView_->flashScrollIndicators();
          self->myTableView_->setUserInteractionEnabled(true);
        });
      });
}

void ChooseView::back() { disMissAni(); }

void ChooseView::disMiss(UIGestureRecognizer& recognizer) {
  const CGPoint point = recognizer.locationInView(recognizer.view());
  // Taps on the title or the open panel are ignored, since the recogniser also sees taps meant for
  // those views.
  if (CGRectContainsPoint(titleView_->frame(), point) || CGRectContainsPoint(firstChooseView_->frame(), point)) return;
  disMissAni();
}

void ChooseView::disMissAni() {
  // Already closed or detached: nothing to animate, and no second teardown.
  if (isHidden() || !superview()) return;
  std::weak_ptr<ChooseView> weak = sharedFromThisAs<ChooseView>();
  UIView::animateWithDuration(
      kAnimationSeconds,
      [this] {
        firstChooseView_->setAlpha(0);
        firstChooseView_->setFrame(firstOriginRect_);
      },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        UIView::animateWithDuration(
            kAnimationSeconds,
            [self] {
              self->titleArrow_->setTransform(CGAffineTransformIdentity);
              self->alphaView_->setAlpha(0);
            },
            [weak](bool) {
              auto again = weak.lock();
              if (!again) return;
              // Resets everything showWithSubject and secondChoose changed, so the next show
              // starts from the first-tap state.
              if (auto chosen = again->gradeButton(again->chooseTag_)) chosen->setBackgroundColor(std::nullopt);
              again->setGradeActions(false);
              again->chooseTag_ = kNoGradeTag;
              again->removeFromSuperview();
              again->firstChooseView_->setAlpha(0);
              again->firstChooseView_->setHidden(false);
              again->firstChooseView_->setFrame(again->firstOriginRect_);
              CGRect grades = again->gradesView_->frame();
              // Only the width and x are restored; the origins and heights were never changed.
              grades.size.width = again->gradesOriginRect_.size.width;
              again->gradesView_->setFrame(grades);
              CGRect list = again->coursesView_->frame();
              list.origin.x = again->courseOriginRect_.origin.x;
              again->coursesView_->setFrame(list);
              again->coursesView_->setHidden(true);
              again->greenBar_->setHidden(true);
              again->setUserInteractionEnabled(false);
            });
      });
}

void ChooseView::updateArrow() {
  const std::string title = titleButton_->titleForState(UIControlStateNormal).value_or("");
  // A very large width keeps the title on one line, so size.width is its full rendered width.
  const CGSize size = sizeWithFont(title, titleButton_->titleLabel()->font(), CGSizeMake(1e6, 40),
                                   NSLineBreakMode::ByWordWrapping);
  CGRect frame = titleArrow_->frame();
  // The arrow sits 10 points past the title text's right edge; e.g. centre 187.5 with text 80 wide
  // gives x = 237.5.
  frame.origin.x = titleButton_->center().x + size.width / 2 + 10;
  titleArrow_->setFrame(frame);
}

std::int64_t ChooseView::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(subjectArr_.size());
}

std::shared_ptr<UITableViewCell> ChooseView::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath) {
  // Reuses a cell when one is free; otherwise creates one under the same identifier.
  auto cell = tableView.dequeueReusableCellWithIdentifier("UITableViewCell");
  if (!cell) cell = UITableViewCell::create(UITableViewCellStyle::Default, "UITableViewCell");
  // at() throws if the row is past the current subject list.
  const auto& subject = subjectArr_.at(static_cast<std::size_t>(indexPath.row));
  cell->textLabel()->setText(subject->courseName);
  cell->textLabel()->setFont(UIFont::systemFontOfSize(16));
  cell->textLabel()->setTextAlignment(NSTextAlignment::Center);
  cell->textLabel()->setTextColor(rgb(76, 76, 76));
  cell->setBackgroundColor(UIColor::clearColor());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::Gray);
  return cell;
}

CGFloat ChooseView::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) { return kRowHeight; }

void ChooseView::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // Rows outside the current list are ignored, e.g. after a reload shortened it.
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= subjectArr_.size()) return;
  auto subject = subjectArr_[static_cast<std::size_t>(indexPath.row)];
  titleButton_->setTitle(subjectTitle(*subject), UIControlStateNormal);
  updateArrow();
  forwardSubject_ = subject;
  auto delegate = delegate_.lock();
  // Without a delegate that handles the choice, the title and forward subject are still updated,
  // but the picker stays open.
  if (!delegate || !delegate->respondsToChooseViewWithSubject()) return;
  delegate->chooseView(*this, subject);
  disMissAni();
  // Deselection is animated while the dismissal is already under way.
  tableView.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace kelvo
