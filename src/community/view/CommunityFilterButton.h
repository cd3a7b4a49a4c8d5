// One grade button of the community grade filter: the filter sheet's
// subject button with the community's own selected picture, and a touch on
// the selected grade reported again (so the study board reloads). Held by
// the filter; main thread.
#pragma once

#include <memory>
#include <string>

#include "shell/filter/FilterSubjectButton.h"

namespace kelvo {

class CommunityFilterButton : public FilterSubjectButton {
 public:
  static constexpr const char* kSelectedPicture = "button_community_filter_selected";

  static std::shared_ptr<CommunityFilterButton> initWithFrame(CGRect frame, const std::string& title);

 protected:
  void setButtonImage() override;
  bool reportsTouchWhileSelected() const override { return true; }
};

}  // namespace kelvo
