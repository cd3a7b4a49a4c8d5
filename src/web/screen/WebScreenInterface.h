// The code-built interface files of the web screens: a title bar (back
// button, title over an optional subtitle, an optional button on the
// right) above the page area, or the page area alone under the status bar;
// optionally the mascot loading animation over the page area. The screens'
// nib builders make one, then put their embedded page into `pageArea`.
// Main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class KXAnimatedLoadingView;
class NSLayoutConstraint;
class UIButton;
class UILabel;
class UIView;
class UIViewController;

struct WebScreenInterface {
  static constexpr const char* kBackTitle = "返回";
  static constexpr double kBarTop = 20;
  static constexpr double kBarHeight = 44;

  std::shared_ptr<UIView> view;
  std::shared_ptr<UIView> bar;
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UILabel> labelSubtitle;
  std::shared_ptr<UIButton> buttonBack;
  // Only when asked for, with its title.
  std::shared_ptr<UIButton> buttonRight;
  // Title top to the bar's top; the bar's bottom to the title's bottom.
  std::shared_ptr<NSLayoutConstraint> constraintTitleTop;
  std::shared_ptr<NSLayoutConstraint> constrainLabelTitleBottom;
  std::shared_ptr<UIView> pageArea;
  std::shared_ptr<KXAnimatedLoadingView> loadingAss;

  // With a title bar; `rightTitle` empty: no right button.
  static WebScreenInterface withTitleBar(const std::string& rightTitle, bool withLoading);
  // The page area alone, under the status bar.
  static WebScreenInterface pageOnly();

  // Adds `page`'s view to the page area, filling it (below the loading
  // animation).
  void embed(UIViewController& page) const;
};

}  // namespace kelvo
