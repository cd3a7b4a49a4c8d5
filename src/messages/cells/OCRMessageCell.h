// The row of a photo-search result (module 109): the photo, whether answers
// were found, and the time. Made from the interface file "OCRMessageCell"
// (reuse "OCRMessageCellId"), held by its table; 95 points high. Main
// thread.
#pragma once

#include <memory>
#include <string>

#include "kit/control/KXCommonCell.h"

namespace kelvo {

class KXImageView;
class OCRMessage;
class UILabel;

class OCRMessageCell : public KXCommonCell {
 public:
  static constexpr const char* kNibName = "OCRMessageCell";
  static constexpr const char* kReuseIdentifier = "OCRMessageCellId";
  static constexpr const char* kFound = "Kelvito帮你搜到答案了！";
  static constexpr const char* kNotFound = "没找到答案，进去问问学霸！";

  explicit OCRMessageCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});
  ~OCRMessageCell() override;
  static void registerNib();

  void setCellStyle(const OCRMessage& message);
  static CGFloat getCellHeight(const OCRMessage& message);

  // Outlets.
  std::shared_ptr<UILabel> labelResult;
  std::shared_ptr<UILabel> labelDate;
  std::shared_ptr<KXImageView> imageViewOCR;
};

}  // namespace kelvo
