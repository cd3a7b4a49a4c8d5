/*
 * Keeps a process-wide table of plug-in factories by class name and makes instances from it. Also
 * runs the actions a plug-in registered by name, keeping the plug-in alive while each action runs.
 */
#include "platform/sdk/hybrid/CDVPlugin.h"

namespace kelvo {
namespace {

std::map<std::string, CDVPlugin::Factory>& factories() {
  // Allocated once and never freed, so the table stays valid even during static destruction.
  static auto* table = new std::map<std::string, CDVPlugin::Factory>;
  return *table;
}

}  // namespace

void CDVPlugin::registerPluginClass(const std::string& className, Factory factory) {
  factories()[className] = std::move(factory);
}

std::shared_ptr<CDVPlugin> CDVPlugin::create(const std::string& className) {
  auto it = factories().find(className);
  // A class that is registered with an empty factory also gives null.
  return it == factories().end() || !it->second ? nullptr : it->second();
}

void CDVPlugin::attach(std::weak_ptr<CDVViewController> controller, std::weak_ptr<CDVCommandDelegate> delegate) {
  viewController_ = std::move(controller);
  commandDelegate_ = std::move(delegate);
}

bool CDVPlugin::execute(const std::string& action, const CDVInvokedUrlCommand& command) {
  auto it = actions_.find(action);
  if (it == actions_.end()) return false;
  auto run = it->second;             // the action may replace the table
  auto self = shared_from_this();  // and drop the page's last reference
  run(*this, command);
  return true;
}

}  // namespace kelvo
