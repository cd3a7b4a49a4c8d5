// The row shown while a stored search's answers load (display state 2); its
// content is all in its interface file.
#pragma once

#include "photosearch/result/OCRBaseTableViewCell.h"

namespace kelvo {

class OCRLoadingCell : public OCRBaseTableViewCell {
 public:
  static constexpr const char* kNibName = "OCRLoadingCell";
  static void registerNib();
};

}  // namespace kelvo
