// The hint everybody but the asker sees: nobody has answered yet. From the interface file "NoneAnswerOtherCell"; 180 high.
// Held by the hint handler; main thread.
#pragma once

#include <memory>
#include <string>

#include "question/hints/NoneAnswerBaseCell.h"

namespace kelvo {

class NoneAnswerOtherCell : public NoneAnswerBaseCell {
 public:
  static constexpr const char* kNibName = "NoneAnswerOtherCell";
  static constexpr const char* kText = "这道题还没有人回答";
  static constexpr CGFloat kHeight = 180;

  using NoneAnswerBaseCell::NoneAnswerBaseCell;
  static void registerNib();
  ~NoneAnswerOtherCell() override;

  CGFloat height() const override { return kHeight; }
  // The tip in place of the file's text.
  void setTipText(const std::string& tip);

  // Outlet.
  std::shared_ptr<UILabel> noAnswerTipLabel;
};

}  // namespace kelvo
