// Base of the hybrid pages' native plug-ins. The page controller makes one
// instance per service name at its first use (from the bundle's plug-in
// table; only classes registered here can be made), runs pluginInitialize,
// and disposes of it when the page controller goes. Actions are registered by
// name; a page calling an action the plug-in does not have gets an error.
// Held by its page controller; main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kelvo {

class CDVCommandDelegate;
class CDVInvokedUrlCommand;
class CDVViewController;

class CDVPlugin : public std::enable_shared_from_this<CDVPlugin> {
 public:
  using Action = std::function<void(CDVPlugin&, const CDVInvokedUrlCommand&)>;
  using Factory = std::function<std::shared_ptr<CDVPlugin>()>;

  virtual ~CDVPlugin() = default;

  // Makes `className` creatable from the plug-in table. Call at start-up.
  static void registerPluginClass(const std::string& className, Factory factory);
  // Null for a class not registered.
  static std::shared_ptr<CDVPlugin> create(const std::string& className);

  // Called once after the plug-in is attached to its page controller.
  virtual void pluginInitialize() {}
  // Called once when the page controller goes (or replaces the plug-in).
  virtual void dispose() {}

  std::shared_ptr<CDVViewController> viewController() const { return viewController_.lock(); }
  std::shared_ptr<CDVCommandDelegate> commandDelegate() const { return commandDelegate_.lock(); }

  // Runs the named action; false when the plug-in has none of that name.
  bool execute(const std::string& action, const CDVInvokedUrlCommand& command);

  // For the runtime.
  void attach(std::weak_ptr<CDVViewController> controller, std::weak_ptr<CDVCommandDelegate> delegate);

 protected:
  // Registers an action under the name pages use (the selector's first
  // keyword: "switchView"); may be called from the constructor.
  template <typename P>
  void addAction(const std::string& name, void (P::*member)(const CDVInvokedUrlCommand&)) {
    actions_[name] = [member](CDVPlugin& plugin, const CDVInvokedUrlCommand& command) {
      (static_cast<P&>(plugin).*member)(command);
    };
  }

 private:
  std::weak_ptr<CDVViewController> viewController_;
  std::weak_ptr<CDVCommandDelegate> commandDelegate_;
  std::map<std::string, Action> actions_;
};

}  // namespace kelvo
