#include "shell/filter/FilterContentView.h"

#include <string>
#include <vector>

#include "qa/subject/SubjectManager.h"
#include "shell/filter/FilterHeadView.h"
#include "shell/filter/FilterSubjectView.h"

namespace kelvo {

void FilterContentView::awakeFromNib() {
  headView_ = FilterHeadView::create(CGRectMake(0, 0, 270, 65));
  addSubview(headView_);
  auto self = sharedFromThisAs<FilterContentView>();
  gradeView_ = FilterSubjectView::create(CGRectMake(0, 65, 270, 110));
  gradeView_->setTitleString("image_filter_grade_line");
  gradeView_->delegate = self;
  addSubview(gradeView_);
  courseView_ = FilterSubjectView::create(CGRectMake(0, 175, 270, 150));
  courseView_->setTitleString("image_filter_course_line");
  courseView_->delegate = self;
  addSubview(courseView_);
  resetFilterResult();
}

void FilterContentView::resetFilterResult() {
  auto manager = SubjectManager::sharedManager();
  const UserFilterResult& saved = manager->getFilterResult();
  userFitlerResult_ = UserFilterResult();
  userFitlerResult_.isReward = saved.isReward;
  userFitlerResult_.isNoAnswer = saved.isNoAnswer;
  // Positions saved under another catalogue may lie outside today's lists.
  const auto grades = static_cast<std::int64_t>(manager->getGradeNames().size());
  userFitlerResult_.gradeIndex = saved.gradeIndex >= 0 && saved.gradeIndex < grades ? saved.gradeIndex : 0;
  const auto courses =
      static_cast<std::int64_t>(manager->getCourseNamesWithGradeIndex(userFitlerResult_.gradeIndex).size());
  userFitlerResult_.courseInedx = saved.courseInedx >= 0 && saved.courseInedx < courses &&
                                          userFitlerResult_.gradeIndex == saved.gradeIndex
                                      ? saved.courseInedx
                                      : 0;
  refreshContent();
}

UserFilterResult FilterContentView::getFilterResult() {
  userFitlerResult_.isReward = headView_->getIsSelected(FilterHeadView::kRewardType);
  userFitlerResult_.isNoAnswer = headView_->getIsSelected(FilterHeadView::kNoAnswerType);
  return userFitlerResult_;
}

void FilterContentView::refreshContent() {
  const UserFilterResult& saved = SubjectManager::sharedManager()->getFilterResult();
  headView_->setIsSelected(FilterHeadView::kRewardType, saved.isReward);
  headView_->setIsSelected(FilterHeadView::kNoAnswerType, saved.isNoAnswer);
  gradeView_->setIndex(userFitlerResult_.gradeIndex);
  gradeView_->setButtonTitles(SubjectManager::sharedManager()->getGradeNames());
  refreshCourseView();
}

void FilterContentView::refreshCourseView() {
  courseView_->setIndex(userFitlerResult_.courseInedx);
  courseView_->setButtonTitles(SubjectManager::sharedManager()->getCourseNamesWithGradeIndex(userFitlerResult_.gradeIndex));
}

void FilterContentView::filterSubjectViewSelectButton(FilterSubjectView& view) {
  if (&view == gradeView_.get()) {
    userFitlerResult_.gradeIndex = view.index();
    const auto courses = SubjectManager::sharedManager()->getCourseNamesWithGradeIndex(view.index()).size();
    if (userFitlerResult_.courseInedx >= static_cast<std::int64_t>(courses)) userFitlerResult_.courseInedx = 0;
    refreshCourseView();
  } else if (&view == courseView_.get()) {
    userFitlerResult_.courseInedx = view.index();
  }
}

}  // namespace kelvo
