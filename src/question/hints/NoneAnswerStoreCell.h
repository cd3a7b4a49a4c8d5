// The asker's hint that leads to the store or back to the home tab. From the interface file "NoneAnswerStoreCell"; 229 high.
// Held by the hint handler; main thread.
#pragma once

#include <memory>

#include "question/hints/NoneAnswerBaseCell.h"

namespace kelvo {

class UIControl;

class NoneAnswerStoreCell : public NoneAnswerBaseCell {
 public:
  static constexpr const char* kNibName = "NoneAnswerStoreCell";
  static constexpr const char* kText = "用Pibbet在商城换礼物，也可以先去首页看看别的问题";
  static constexpr CGFloat kHeight = 229;

  using NoneAnswerBaseCell::NoneAnswerBaseCell;
  static void registerNib();
  ~NoneAnswerStoreCell() override;

  CGFloat height() const override { return kHeight; }
  // Each logs "1328" first.
  void onButtonToMain(UIControl& sender);
  void onButtonToStore(UIControl& sender);
};

}  // namespace kelvo
