// The bar at the bottom of a tab bar controller's screen: a button per
// item. Held by std::shared_ptr (by its tab bar controller); main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIButton;
class UILabel;
class UITabBar;
class UITabBarItem;

// Held weakly.
class UITabBarDelegate {
 public:
  virtual ~UITabBarDelegate() = default;
  // tabBar:didSelectItem:, after a tap selected `item`.
  virtual void tabBarDidSelectItem(UITabBar& bar, UITabBarItem& item) {
    (void)bar;
    (void)item;
  }
};

// The buttons are equally wide and show the item's title, its image (the
// selected image on the selected item) and its badge. A tap on an item
// selects it and tells the delegate (a tab bar controller answers by
// switching tabs, or by putting the selection back when its own delegate
// refuses). The buttons are made and placed in layoutSubviews.
class UITabBar : public UIView {
 public:
  using Items = std::vector<std::shared_ptr<UITabBarItem>>;

  static constexpr CGFloat kHeight = 49;

  static std::shared_ptr<UITabBar> create(CGRect frame = CGRectZero) { return make<UITabBar>(frame); }
  // Without a background colour, the bar's own light grey; a hairline along
  // the top either way. The item buttons are subviews.
  void drawRect(CGRect rect) override;

  const Items& items() const { return items_; }
  // An item that is no longer among the items is no longer selected.
  void setItems(Items items, bool animated = false);
  // Null when none is selected.
  std::shared_ptr<UITabBarItem> selectedItem() const { return selectedItem_.lock(); }
  // Selecting from code does not call the delegate.
  void setSelectedItem(const std::shared_ptr<UITabBarItem>& item);

  std::shared_ptr<UITabBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UITabBarDelegate>& delegate) { delegate_ = delegate; }

  // What a tap on the item's button does: selects it and tells the
  // delegate. Ignored for an item not on the bar or not enabled.
  void userSelectItem(const std::shared_ptr<UITabBarItem>& item);

  // The button shown for `item` and its badge label (after layout); null
  // when the item is not on the bar.
  std::shared_ptr<UIButton> buttonForItem(const std::shared_ptr<UITabBarItem>& item) const;
  std::shared_ptr<UILabel> badgeLabelForItem(const std::shared_ptr<UITabBarItem>& item) const;

  // The screen's width by the bar's height.
  CGSize sizeThatFits(CGSize size) const override;
  void layoutSubviews() override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  struct Entry {
    std::weak_ptr<UITabBarItem> item;
    std::shared_ptr<UIButton> button;
    std::shared_ptr<UILabel> badge;
  };
  const Entry* entryFor(const std::shared_ptr<UITabBarItem>& item) const;

  Items items_;
  std::weak_ptr<UITabBarItem> selectedItem_;
  std::weak_ptr<UITabBarDelegate> delegate_;
  std::vector<Entry> entries_;
};

}  // namespace kelvo
