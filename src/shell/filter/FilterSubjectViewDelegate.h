// Hears which button of a filter button group was chosen. Held weakly by the
// group; main thread.
#pragma once

namespace kelvo {

class FilterSubjectView;

class FilterSubjectViewDelegate {
 public:
  virtual ~FilterSubjectViewDelegate() = default;
  virtual void filterSubjectViewSelectButton(FilterSubjectView& view) = 0;
};

}  // namespace kelvo
