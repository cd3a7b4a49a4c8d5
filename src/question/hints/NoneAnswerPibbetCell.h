// The asker's hint about the currency: a tap on its picture or text opens the currency introduction page. From the interface file "NoneAnswerPibbetCell"; 229 high.
// Held by the hint handler; main thread.
#pragma once

#include <memory>
#include <string>

#include "question/hints/NoneAnswerBaseCell.h"

namespace kelvo {

class UIGestureRecognizer;
class UIImageView;

class NoneAnswerPibbetCell : public NoneAnswerBaseCell {
 public:
  static constexpr const char* kNibName = "NoneAnswerPibbetCell";
  static constexpr const char* kText = "悬赏Pibbet，学霸回答更积极，点此了解Pibbet";
  static constexpr CGFloat kHeight = 229;

  using NoneAnswerBaseCell::NoneAnswerBaseCell;
  static void registerNib();
  ~NoneAnswerPibbetCell() override;

  CGFloat height() const override { return kHeight; }
  // Logs "1328" and opens the introduction page in the general browser.
  void onTap(UIGestureRecognizer& recognizer);
  // The command that opens the introduction page: the site's
  // "jst/pibbetIntro", titled "Pibbet介绍".
  static std::string introductionCommand();

  // Outlets.
  std::shared_ptr<UIImageView> imageViewPibbet;
  std::shared_ptr<UILabel> label;
};

}  // namespace kelvo
