// The tab bar's larger centre button: its image shows the highlighted
// picture while selected; its face carries only the unread badge.
#pragma once

#include <memory>

#include "shell/tabbar/MainTabBarButton.h"

namespace kelvo {

class MainTabQuestionButtonContentView;

class MainTabQuestionButton : public MainTabBarButton {
 public:
  static std::shared_ptr<MainTabQuestionButton> create(CGRect frame) { return make<MainTabQuestionButton>(frame); }

  const std::shared_ptr<MainTabQuestionButtonContentView>& contentView() const { return contentView_; }

  // Remembers the normal and highlighted images the first time both exist;
  // on a change, selected shows the highlighted picture in both states,
  // deselected restores the normal one.
  void setSelected(bool selected) override;
  void updateBadge(std::uint64_t count) override;
  void layoutSubviews() override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<MainTabQuestionButtonContentView> contentView_;
  std::shared_ptr<UIImage> originNormalImage_;
  std::shared_ptr<UIImage> originHighlightedImage_;
};

}  // namespace kelvo
