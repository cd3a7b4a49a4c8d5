// What a navigation bar shows for one view controller. Held by
// std::shared_ptr (by its view controller); the bar showing it is weak.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class UIBarButtonItem;
class UIView;

// The title (or a title view in its place), the left and right bar button
// items, the item the next screen shows as its back button, and whether
// this screen hides its back button. The bar showing the item is told when
// it changes.
class UINavigationItem : public KVCObject {
 public:
  using Items = std::vector<std::shared_ptr<UIBarButtonItem>>;

  UINavigationItem();
  explicit UINavigationItem(std::string title);
  ~UINavigationItem() override;

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  // Shown in place of the title when set.
  const std::shared_ptr<UIView>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<UIView> view);

  // The single-item forms read and replace the first item of the lists.
  std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const;
  void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
  const Items& leftBarButtonItems() const { return leftItems_; }
  void setLeftBarButtonItems(Items items, bool animated = false);
  std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const;
  void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
  // Right to left, as on the platform: the first item is at the edge.
  const Items& rightBarButtonItems() const { return rightItems_; }
  void setRightBarButtonItems(Items items, bool animated = false);

  // The back button that screens pushed above this one show; null: a back
  // button titled with this item's title.
  const std::shared_ptr<UIBarButtonItem>& backBarButtonItem() const { return backItem_; }
  void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides, bool animated = false);

  // For the bars: the bar now showing this item (see UIBarItem).
  void setShownInBar(const std::shared_ptr<UIView>& bar);

 private:
  void itemDidChange();

  std::string title_;
  std::shared_ptr<UIView> titleView_;
  Items leftItems_;
  Items rightItems_;
  std::shared_ptr<UIBarButtonItem> backItem_;
  std::weak_ptr<UIView> shownIn_;
  bool hidesBackButton_ = false;
};

}  // namespace kelvo
