// Hears that a subject button of the filter sheet became selected. Adopted
// by the button group and by the community grade filter pop-up; held
// weakly by the button. Main thread.
#pragma once

namespace kelvo {

class FilterSubjectButton;

class FilterSubjectButtonDelegate {
 public:
  virtual ~FilterSubjectButtonDelegate() = default;
  virtual void filterSubjectButtonBeSelected(FilterSubjectButton& button) = 0;
};

}  // namespace kelvo
