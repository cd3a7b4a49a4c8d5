#include "settings/screen/profile/ModifyUserInfoTableViewCell.h"

#include "platform/uikit/UINib.h"

namespace kelvo {

void ModifyUserInfoTableViewCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    return {RowCell::build<ModifyUserInfoTableViewCell>(kReuseIdentifier, true)};
  });
}

}  // namespace kelvo
