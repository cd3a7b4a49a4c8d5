// The asker's hint while the question's photo is still being recognised. From the interface file "NoneAnswerOcringCell"; 180 high.
// Held by the hint handler; main thread.
#pragma once

#include <memory>

#include "question/hints/NoneAnswerBaseCell.h"

namespace kelvo {

class NoneAnswerOcringCell : public NoneAnswerBaseCell {
 public:
  static constexpr const char* kNibName = "NoneAnswerOcringCell";
  static constexpr const char* kText = "题目正在识别中，识别完成后学霸们就会看到你的问题";
  static constexpr CGFloat kHeight = 180;

  using NoneAnswerBaseCell::NoneAnswerBaseCell;
  static void registerNib();
  ~NoneAnswerOcringCell() override;

  CGFloat height() const override { return kHeight; }
};

}  // namespace kelvo
