// A panel that shows one message over a view (an empty list, a missing
// page), from the interface file "KXSimpleTextSpaceView". Added to and held
// by its parent; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UILabel;

class KXSimpleTextSpaceView : public UIView {
 public:
  static constexpr const char* kNibName = "KXSimpleTextSpaceView";

  // Registers the interface file; once, from the library's registration.
  static void registerNib();
  // Null when the interface file yields nothing.
  static std::shared_ptr<KXSimpleTextSpaceView> addOnSuperview(const std::shared_ptr<UIView>& superview, CGRect frame,
                                                               const std::string& text);
  static std::shared_ptr<KXSimpleTextSpaceView> addOnSuperview(const std::shared_ptr<UIView>& superview,
                                                               const std::string& text);
  static std::shared_ptr<KXSimpleTextSpaceView> create(CGRect frame) { return make<KXSimpleTextSpaceView>(frame); }

  void awakeFromNib();
  // Outlet.
  std::shared_ptr<UILabel> labelContent;
};

}  // namespace kelvo
