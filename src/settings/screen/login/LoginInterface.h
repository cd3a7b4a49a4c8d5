// The interface file of a login screen: a full-screen view with the
// screen's title label at the top, which fills the screen's titleLabel
// outlet.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {

template <typename Screen>
void registerLoginInterface(const std::string& name, std::string title) {
  UINib::registerBuilder(name, [title](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    std::shared_ptr<UILabel> label;
    auto view = buildTitledView(title, label);
    if (auto screen = std::dynamic_pointer_cast<Screen>(owner)) {
      screen->setTitleLabel(label);
      screen->setView(view);
    }
    return {view};
  });
}

}  // namespace kelvo
