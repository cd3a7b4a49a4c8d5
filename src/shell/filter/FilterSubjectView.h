// A titled group of grade or course buttons of the filter sheet, four to a
// row, one of them selected (the group's index). Held by the sheet's
// content view; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIView.h"
#include "shell/filter/FilterSubjectButtonDelegate.h"

namespace kelvo {

class FilterSubjectButton;
class FilterSubjectViewDelegate;
class UIImageView;

class FilterSubjectView : public UIView, public FilterSubjectButtonDelegate {
 public:
  static std::shared_ptr<FilterSubjectView> create(CGRect frame) { return make<FilterSubjectView>(frame); }

  // The picture above the buttons, by name.
  void setTitleString(const std::string& imageName);
  // Replaces the buttons by one per title and selects the one at index();
  // none when the index is outside the titles.
  void setButtonTitles(const std::vector<std::string>& titles);
  std::int64_t index() const { return index_; }
  void setIndex(std::int64_t index) { index_ = index; }
  const std::vector<std::shared_ptr<FilterSubjectButton>>& buttons() const { return buttons_; }

  // Not retained.
  std::weak_ptr<FilterSubjectViewDelegate> delegate;

  void filterSubjectButtonBeSelected(FilterSubjectButton& button) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<UIImageView> titleImageView_;
  std::shared_ptr<UIView> contentView_;
  std::vector<std::shared_ptr<FilterSubjectButton>> buttons_;
  std::int64_t index_ = 0;
};

}  // namespace kelvo
