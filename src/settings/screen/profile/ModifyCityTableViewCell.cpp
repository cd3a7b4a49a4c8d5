#include "settings/screen/profile/ModifyCityTableViewCell.h"

#include "platform/uikit/UINib.h"

namespace kelvo {

void ModifyCityTableViewCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    return {RowCell::build<ModifyCityTableViewCell>(kReuseIdentifier, false)};
  });
}

}  // namespace kelvo
