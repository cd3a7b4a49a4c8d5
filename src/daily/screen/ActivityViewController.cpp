#include "daily/screen/ActivityViewController.h"

#include <memory>
#include <utility>

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIView.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {

ActivityViewController::ActivityViewController(std::string activityUrl, std::optional<std::string> title)
    : activityUrl_(std::move(activityUrl)), activityTitle_(std::move(title)) {}

void ActivityViewController::registerClass() {
  ScreenTable::define<ActivityViewController, BaseViewController>("ActivityViewController")
      .initializer("initWithActivityUrl:title:", [](std::string url, std::string title) {
        return std::make_shared<ActivityViewController>(
            std::move(url), title.empty() ? std::nullopt : std::optional<std::string>(std::move(title)));
      });
}

void ActivityViewController::loadView() {
  std::shared_ptr<UILabel> label;
  setView(buildTitledView(activityTitle_.value_or(kDefaultTitle), label));
}

}  // namespace kelvo
