// The face of the tab bar's centre button: only the unread badge, at 0.65
// of the button's width and 0.6 of its vertical centre. It takes no
// touches.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UILabel;

class MainTabQuestionButtonContentView : public UIView {
 public:
  static std::shared_ptr<MainTabQuestionButtonContentView> create(CGRect frame) {
    return make<MainTabQuestionButtonContentView>(frame);
  }

  // 0 hides the badge; otherwise the count ("···" above 99), the badge as
  // wide as its text (at least 12; counts of two digits measured with two
  // spaces more).
  void setBadge(std::uint64_t badge);
  std::uint64_t badge() const { return badge_; }
  const std::shared_ptr<UILabel>& labelBadge() const { return labelBadge_; }
  CGFloat labelWidth() const { return labelWidth_; }

  void layoutSubviews() override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<UILabel> labelBadge_;
  CGFloat labelWidth_ = 12;
  std::uint64_t badge_ = 0;
};

}  // namespace kelvo
