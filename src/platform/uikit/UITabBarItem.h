// The item a tab bar shows for one tab: title, image, the image shown while
// the tab is selected, and the badge text in the corner (none when unset).
// Held by std::shared_ptr (by its view controller); main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/UIBarItem.h"

namespace kelvo {

class UITabBarItem : public UIBarItem {
 public:
  UITabBarItem();
  ~UITabBarItem() override;

  // initWithTitle:image:tag: and initWithTitle:image:selectedImage:.
  static std::shared_ptr<UITabBarItem> create(std::string title, std::shared_ptr<UIImage> image,
                                              std::int64_t tag = 0);
  static std::shared_ptr<UITabBarItem> create(std::string title, std::shared_ptr<UIImage> image,
                                              std::shared_ptr<UIImage> selectedImage);

  // Null: the image is shown selected too.
  const std::shared_ptr<UIImage>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<UIImage> image);
  // nullopt: no badge.
  const std::optional<std::string>& badgeValue() const { return badgeValue_; }
  void setBadgeValue(std::optional<std::string> value);

 private:
  std::shared_ptr<UIImage> selectedImage_;
  std::optional<std::string> badgeValue_;
};

}  // namespace kelvo
