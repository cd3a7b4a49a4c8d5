// The title above a section of the virtual-items list (super cards or
// chat bubbles), 50 points high. Made from the interface file
// "PropertySectionHeadView"; held by its table; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UILabel;

class PropertySectionHeadView : public UIView {
 public:
  static constexpr const char* kNibName = "PropertySectionHeadView";
  static constexpr CGFloat kHeight = 50;

  static void registerNib();
  static std::shared_ptr<PropertySectionHeadView> create(CGRect frame) { return make<PropertySectionHeadView>(frame); }
  // The first object of the interface file.
  static std::shared_ptr<PropertySectionHeadView> headFromNib();
  static CGFloat getHeight() { return kHeight; }

  // Height 50, origin and width kept.
  void awakeFromNib();
  void setTitle(const std::string& title);

  // Outlet.
  std::shared_ptr<UILabel> titleLabel;
  std::string textTitle;
};

}  // namespace kelvo
