// The content of the filter sheet: the head toggles, the grade buttons and
// the course buttons of the chosen grade, over a working copy of the saved
// filter that only the sheet's confirm saves. Held by the filter screen;
// main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"
#include "qa/subject/UserFilterResult.h"
#include "shell/filter/FilterSubjectViewDelegate.h"

namespace kelvo {

class FilterHeadView;
class FilterSubjectView;

class FilterContentView : public UIView, public FilterSubjectViewDelegate {
 public:
  static std::shared_ptr<FilterContentView> create(CGRect frame) { return make<FilterContentView>(frame); }

  // What the interface file does once the view is made: the working copy
  // from the saved filter, the head and the two button groups, then
  // refreshContent.
  void awakeFromNib();
  // The working copy takes the saved filter's four choices again (a
  // position outside today's lists as 0) and every part is rebuilt.
  void resetFilterResult();
  // The working copy with the head's two toggles copied into it.
  UserFilterResult getFilterResult();
  void refreshContent();

  const std::shared_ptr<FilterHeadView>& headView() const { return headView_; }
  const std::shared_ptr<FilterSubjectView>& gradeView() const { return gradeView_; }
  const std::shared_ptr<FilterSubjectView>& courseView() const { return courseView_; }

  void filterSubjectViewSelectButton(FilterSubjectView& view) override;

 private:
  void refreshCourseView();

  UserFilterResult userFitlerResult_;
  std::shared_ptr<FilterHeadView> headView_;
  std::shared_ptr<FilterSubjectView> gradeView_;
  std::shared_ptr<FilterSubjectView> courseView_;
};

}  // namespace kelvo
