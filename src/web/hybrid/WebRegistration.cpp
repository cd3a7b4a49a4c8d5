#include "web/hybrid/WebRegistration.h"

#include <memory>

#include "web/hybrid/CDVDataTransfer.h"
#include "web/hybrid/CDVHttpClient.h"
#include "web/hybrid/CDVVersion.h"
#include "web/hybrid/CDVViewSwitcher.h"
#include "web/hybrid/CDVWidget.h"
#include "web/hybrid/KXCDVAlert.h"
#include "web/hybrid/KXCDVUMSAgent.h"

namespace kelvo {
namespace {

template <typename P>
void plugin(const char* name) {
  CDVPlugin::registerPluginClass(name, [] { return std::make_shared<P>(); });
}

}  // namespace

void registerWeb() {
  plugin<CDVHttpClient>("CDVHttpClient");
  plugin<CDVViewSwitcher>("CDVViewSwitcher");
  plugin<KXCDVUMSAgent>("KXCDVUMSAgent");
  plugin<CDVWidget>("CDVWidget");
  plugin<CDVVersion>("CDVVersion");
  plugin<KXCDVAlert>("KXCDVAlert");
  plugin<CDVDataTransfer>("CDVDataTransfer");
}

}  // namespace kelvo
