#include "daily/screen/WebDailyDetailViewController.h"

#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "WebDailyDetailViewController";

}  // namespace

WebDailyDetailViewController::WebDailyDetailViewController() : BaseViewController(kName) {}

WebDailyDetailViewController::WebDailyDetailViewController(std::int64_t dailyID) : BaseViewController(kName), dailyID_(dailyID) {}

void WebDailyDetailViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<WebDailyDetailViewController, BaseViewController>(kName)
      .property("jumpBack", &WebDailyDetailViewController::jumpBack, &WebDailyDetailViewController::setJumpBack)
      .initializer("initWithDailyId:", [](std::int64_t id) { return std::make_shared<WebDailyDetailViewController>(id); });
}

}  // namespace kelvo
