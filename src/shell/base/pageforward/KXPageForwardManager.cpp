#include "shell/base/pageforward/KXPageForwardManager.h"

#include <algorithm>
#include <iterator>

#include "foundation/log/KXLog.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UIViewController.h"
#include "shell/base/pageforward/KXPageForwardDelegate.h"
#include "shell/base/pageforward/KXPageForwardTransitionConfig.h"
#include "shell/base/pageforward/KXPageForwardVCConfig.h"

namespace kelvo {
namespace {

bool isSettingsKey(const std::string& key) {
  return std::find(std::begin(KXPageForwardVCConfig::kKeys), std::end(KXPageForwardVCConfig::kKeys), key) !=
         std::end(KXPageForwardVCConfig::kKeys);
}

}  // namespace

std::shared_ptr<KXPageForwardManager> KXPageForwardManager::sharedPageForwardManager() {
  static std::shared_ptr<KXPageForwardManager> manager(new KXPageForwardManager());
  return manager;
}

bool KXPageForwardManager::registerClassWithContentFile(const std::string& path) {
  auto list = PropertyList::readFile(path);
  if (!list || !list->is_object()) {
    KXLog("KXPageForwardManager: cannot read the page list %s", path.c_str());
    return false;
  }
  return registerClassInfos(*list);
}

bool KXPageForwardManager::registerClassInfos(const Value& infos) {
  if (!infos.is_object()) return true;
  for (const auto& [className, settings] : infos.items()) {
    if (!settings.is_object()) {
      KXLog("KXPageForwardManager: the settings of %s are not a dictionary", className.c_str());
      continue;
    }
    auto config = std::make_shared<KXPageForwardVCConfig>();
    for (const auto& [key, value] : settings.items()) {
      if (!isSettingsKey(key)) {
        KXLog("KXPageForwardManager: %s: unknown setting %s skipped", className.c_str(), key.c_str());
        continue;
      }
      ClassRegistry::setValueForKey(*config, key, value);
    }
    registerClass(className, config);
  }
  return true;
}

bool KXPageForwardManager::registerClass(const std::string& className,
                                         std::shared_ptr<KXPageForwardVCConfig> classInfo) {
  classConfigMap_[className] = classInfo ? std::move(classInfo) : std::make_shared<KXPageForwardVCConfig>();
  return true;
}

bool KXPageForwardManager::registerClass(const std::string& className, const ConfigBlock& classInfoBlock) {
  auto config = std::make_shared<KXPageForwardVCConfig>();
  if (classInfoBlock) classInfoBlock(*config);
  return registerClass(className, config);
}

void KXPageForwardManager::unregisterClass(const std::string& className) { classConfigMap_.erase(className); }

bool KXPageForwardManager::isValidPageClassName(const std::string& className) const {
  return classConfigMap_.count(className) > 0;
}

void KXPageForwardManager::pageForwardTo(const std::string& className) { pageForwardTo(className, {}, nullptr); }

void KXPageForwardManager::pageForwardTo(const std::string& className, const std::string& initSelector,
                                         const TransitionBlock& transitionInfoBlock) {
  KXPageForwardTransitionConfig transition;
  if (transitionInfoBlock) transitionInfoBlock(transition);
  pageForwardTo(className, initSelector, &transition);
}

void KXPageForwardManager::pageForwardTo(const std::string& className, const std::string& initSelector,
                                         const KXPageForwardTransitionConfig* transitionInfo) {
  auto entry = classConfigMap_.find(className);
  auto delegate = delegate_.lock();
  if (entry == classConfigMap_.end() || !delegate) return;
  const KXPageForwardVCConfig& config = *entry->second;

  auto screen = viewControllerWithClassName(className, initSelector,
                                            transitionInfo ? transitionInfo->args : ScreenTable::Arguments{});
  if (!screen) return;
  const bool anim = transitionInfo ? transitionInfo->isAnim : config.isAnim;
  const bool keepLastPage = transitionInfo ? transitionInfo->isKeepLastPage : config.isKeepLastPage;
  delegate->pageForwardToController(screen, anim, keepLastPage, config.appearType);
}

std::string KXPageForwardManager::selectorWithClassName(const std::string& className) const {
  auto entry = classConfigMap_.find(className);
  if (entry != classConfigMap_.end() && !entry->second->initSelector.empty()) return entry->second->initSelector;
  return ScreenTable::defaultInitializer(className);
}

std::shared_ptr<UIViewController> KXPageForwardManager::viewControllerWithClassName(
    const std::string& className, const std::string& initSelector, const ScreenTable::Arguments& args) const {
  const std::string selector = initSelector.empty() ? selectorWithClassName(className) : initSelector;
  return ScreenTable::create(className, selector, args);
}

}  // namespace kelvo
