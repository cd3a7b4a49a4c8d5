// The common part of the items a navigation bar or a tab bar shows: title,
// image, enabled flag and tag. The bar that shows an item is told when the
// item changes, and lays itself out again.
// Held by std::shared_ptr (by the navigation item, the view controller or
// the client); the bar that shows it is weak. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class UIImage;
class UIView;

class UIBarItem : public KVCObject {
 public:
  UIBarItem();
  ~UIBarItem() override;

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::shared_ptr<UIImage>& image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  std::int64_t tag() const { return tag_; }
  void setTag(std::int64_t tag) { tag_ = tag; }

  // For the bars: the bar now showing this item (one at a time), which is
  // marked for layout when the item changes.
  void setShownInBar(const std::shared_ptr<UIView>& bar) { shownIn_ = bar; }

 protected:
  // Marks the bar showing this item for layout.
  void itemDidChange();

 private:
  std::string title_;
  std::shared_ptr<UIImage> image_;
  std::weak_ptr<UIView> shownIn_;
  std::int64_t tag_ = 0;
  bool enabled_ = true;
};

}  // namespace kelvo
