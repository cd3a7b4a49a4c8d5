// The closing tip under a teacher answer the asker has appraised: one
// label. Part of the teacher answer screen's interface file, held by it.
// Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UILabel;

class VipTeacherTipView : public UIView {
 public:
  static std::shared_ptr<VipTeacherTipView> create(CGRect frame) { return make<VipTeacherTipView>(frame); }
  ~VipTeacherTipView() override;

  void setTip(const std::string& tip);

  // Outlet.
  std::shared_ptr<UILabel> teacherTip;

 protected:
  void initWithFrame(CGRect frame) override;
};

}  // namespace kelvo
