// An ordinary button of the tab bar: its face is a MainTabButtonContentView
// that shows state 1 while the button is highlighted or selected. Titles,
// images and title colours are kept per state by the face.
#pragma once

#include <memory>

#include "shell/tabbar/MainTabBarButton.h"

namespace kelvo {

class MainTabButtonContentView;

class MainTabButton : public MainTabBarButton {
 public:
  static std::shared_ptr<MainTabButton> create(CGRect frame) { return make<MainTabButton>(frame); }

  const std::shared_ptr<MainTabButtonContentView>& contentView() const { return contentView_; }

  // Only the normal state is used: the face's title.
  void setTabTitle(const std::string& title);
  // Stored on the face under 1 for the highlighted and selected states, 0
  // otherwise.
  void setTabImage(std::shared_ptr<UIImage> image, unsigned state);
  void setTabTitleColor(std::optional<UIColor> color, unsigned state);

  void setSelected(bool selected) override;
  // Highlighting shows state 1 and hides the red point; un-highlighting goes
  // back to 0 unless the button is selected.
  void setHighlighted(bool highlighted) override;

  void updateBadge(std::uint64_t count) override;
  void showRedPoint() override;
  void hideRedPoint() override;
  bool isRedPointShown() const;

  void layoutSubviews() override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<MainTabButtonContentView> contentView_;
};

}  // namespace kelvo
