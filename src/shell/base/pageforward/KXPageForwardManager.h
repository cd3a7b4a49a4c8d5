// The page-forward registry: opens a registered screen by class name for
// callers that do not hold the navigation controller. Each registered class
// carries its settings (KXPageForwardVCConfig), loaded at launch from the
// bundle list "PageForwardMap"; the screen is made through the screen table
// and handed to the delegate, which shows it. One process-wide instance
// (sharedPageForwardManager); main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {

class KXPageForwardDelegate;
class KXPageForwardVCConfig;
struct KXPageForwardTransitionConfig;

class KXPageForwardManager {
 public:
  using ConfigBlock = std::function<void(KXPageForwardVCConfig&)>;
  using TransitionBlock = std::function<void(KXPageForwardTransitionConfig&)>;

  static std::shared_ptr<KXPageForwardManager> sharedPageForwardManager();

  // ---- Registration (each answers YES) ----
  // Reads the property list at `path` as a dictionary of class name ->
  // settings; an unreadable list registers nothing (and answers NO).
  bool registerClassWithContentFile(const std::string& path);
  // Each settings dictionary applied key by key to a new record; a key
  // other than the record's five is skipped with a log line, an entry that
  // is not a dictionary is skipped with one.
  bool registerClassInfos(const Value& infos);
  // Stores or replaces the entry; null: a record with all defaults.
  bool registerClass(const std::string& className, std::shared_ptr<KXPageForwardVCConfig> classInfo);
  bool registerClass(const std::string& className, const ConfigBlock& classInfoBlock);
  void unregisterClass(const std::string& className);
  bool isValidPageClassName(const std::string& className) const;
  const std::map<std::string, std::shared_ptr<KXPageForwardVCConfig>>& classCongfigMap() const {
    return classConfigMap_;
  }

  // ---- Forwarding ----
  // Nothing happens for an unregistered class, without a delegate, or when
  // no screen could be made. Without a transition the entry's animation and
  // keep-last-page settings apply; a given transition keeps its own.
  void pageForwardTo(const std::string& className);
  void pageForwardTo(const std::string& className, const std::string& initSelector,
                     const KXPageForwardTransitionConfig* transitionInfo);
  void pageForwardTo(const std::string& className, const std::string& initSelector,
                     const TransitionBlock& transitionInfoBlock);

  // The entry's initialiser, else the class's default one.
  std::string selectorWithClassName(const std::string& className) const;
  // The screen made by the given initialiser (else the choice above) with
  // `args`; null when the class is not a screen, lacks the initialiser or
  // it answers none.
  std::shared_ptr<UIViewController> viewControllerWithClassName(const std::string& className,
                                                                const std::string& initSelector,
                                                                const ScreenTable::Arguments& args) const;

  std::shared_ptr<KXPageForwardDelegate> pageForwardDelegate() const { return delegate_.lock(); }
  void setPageForwardDelegate(const std::shared_ptr<KXPageForwardDelegate>& delegate) { delegate_ = delegate; }

 private:
  KXPageForwardManager() = default;

  std::map<std::string, std::shared_ptr<KXPageForwardVCConfig>> classConfigMap_;
  std::weak_ptr<KXPageForwardDelegate> delegate_;
};

}  // namespace kelvo
