// The bar at the top of a navigation controller's screen, showing the top
// navigation item and a back button. Held by std::shared_ptr (by its
// navigation controller); main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIBarButtonItem;
class UIButton;
class UILabel;
class UINavigationBar;
class UINavigationItem;

// Held weakly. Optional methods with the platform's defaults.
class UINavigationBarDelegate {
 public:
  virtual ~UINavigationBarDelegate() = default;
  // navigationBar:shouldPopItem:.
  virtual bool navigationBarShouldPopItem(UINavigationBar& bar, UINavigationItem& item) {
    (void)bar;
    (void)item;
    return true;
  }
  // navigationBar:didPopItem:.
  virtual void navigationBarDidPopItem(UINavigationBar& bar, UINavigationItem& item) {
    (void)bar;
    (void)item;
  }
};

// The top item's title (or title view) is in the middle, its left items or
// else a back button titled after the item below on the left, its right
// items on the right. A tap on the back button pops the top item when the
// delegate agrees (a navigation controller answers by popping its top view
// controller). The views are made and placed in layoutSubviews, so a changed
// item shows after the next layout pass.
class UINavigationBar : public UIView {
 public:
  using Items = std::vector<std::shared_ptr<UINavigationItem>>;

  static constexpr CGFloat kHeight = 44;
  // The back button's title when the item below has neither a back item
  // nor a title.
  static constexpr const char* kDefaultBackTitle = "Back";

  static std::shared_ptr<UINavigationBar> create(CGRect frame = CGRectZero) { return make<UINavigationBar>(frame); }

  // Without a background colour, the bar's own light grey; a hairline along
  // the bottom either way. The title and buttons are subviews.
  void drawRect(CGRect rect) override;

  // Bottom to top.
  const Items& items() const { return items_; }
  void setItems(Items items, bool animated = false);
  std::shared_ptr<UINavigationItem> topItem() const;
  // The item below the top one; null when there is none.
  std::shared_ptr<UINavigationItem> backItem() const;
  void pushNavigationItem(const std::shared_ptr<UINavigationItem>& item, bool animated = false);
  // Asks the delegate, then removes the top item; returns it, or null when
  // there is only one item or the delegate refused.
  std::shared_ptr<UINavigationItem> popNavigationItemAnimated(bool animated = true);

  std::shared_ptr<UINavigationBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UINavigationBarDelegate>& delegate) { delegate_ = delegate; }

  // The views now shown (after layout): the back button (null when none is
  // shown), the title label (shown when the top item has no title view),
  // and the view of a bar button item (its custom view or the button made
  // for it; null when the item is not shown).
  std::shared_ptr<UIButton> backButton() const;
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  std::shared_ptr<UIView> viewForBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) const;

  // The screen's width by the bar's height.
  CGSize sizeThatFits(CGSize size) const override;
  void layoutSubviews() override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<UIView> viewForItem(const std::shared_ptr<UIBarButtonItem>& item);
  std::string backTitle() const;
  void itemsDidChange();

  Items items_;
  std::weak_ptr<UINavigationBarDelegate> delegate_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIButton> backButton_;
  // The buttons made for title and image items, kept while the item lives
  // so that a tap under way keeps its button.
  std::vector<std::pair<std::weak_ptr<UIBarButtonItem>, std::shared_ptr<UIButton>>> itemButtons_;
};

}  // namespace kelvo
