// The title badge above a section of the native store grid: the title in
// bold orange on a stretched badge picture, as wide as the title needs.
// Keeps no fields; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class ContainerTitleView : public UIView {
 public:
  static constexpr const char* kBackgroundImage = "image_store_container_title";
  static constexpr CGFloat kHeight = 30;
  static constexpr CGFloat kCharacterWidth = 13;

  static std::shared_ptr<ContainerTitleView> create(CGRect frame) { return make<ContainerTitleView>(frame); }

  // A badge (0, 0, L × 13 + 20, 30) for a title of L characters (UTF-16
  // units): the stretched background, then the label at (10, 10, L × 13,
  // 13).
  static std::shared_ptr<ContainerTitleView> getItemTitleView(const std::string& title);
};

}  // namespace kelvo
