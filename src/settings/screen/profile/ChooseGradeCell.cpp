#include "settings/screen/profile/ChooseGradeCell.h"

#include "platform/uikit/UINib.h"

namespace kelvo {

void ChooseGradeCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    return {RowCell::build<ChooseGradeCell>(kReuseIdentifier, false)};
  });
}

}  // namespace kelvo
