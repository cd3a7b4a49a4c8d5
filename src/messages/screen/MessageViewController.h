// The message box's entry screen: a scrolling panel with one entry per
// module list and the unread badges of eight modules (requests for help and
// best answers have a badge but no entry), kept in step with MessageManager
// through "notify_update_message_count" and refreshed each time the screen
// shows. The replies, adoptions, discussions and community entries ask for a
// login first and open their list once it succeeds; system notices and
// photo-search results open for everybody. While nobody is logged in a login
// prompt heads the panel. A list whose class is not registered opens
// nothing. Made from its interface file "MessageViewController" and pushed.
// Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"

namespace kelvo {

class UIButton;
class UIControl;
class UILabel;
class UINavigationController;
class UIScrollView;
class UIView;

class MessageViewController : public BaseViewController, public LoginNavigationControllerDelegate {
 public:
  static constexpr const char* kName = "MessageViewController";
  static constexpr const char* kTitle = "消息";

  // One entry of the panel: its text, the list it opens, the module of its
  // badge, its analytics event and whether it needs a login.
  struct Entry {
    const char* text;
    const char* listClass;
    std::int64_t module;
    const char* event;
    bool needLogin;
  };
  static const std::array<Entry, 6>& entries();
  // The badges' modules, in the order they are refreshed: replies,
  // requests for help, adoptions, best answers, discussions, system
  // notices, community replies, photo-search results.
  static const std::array<std::int64_t, 8>& badgeModules();

  MessageViewController();
  ~MessageViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Refreshes every badge from MessageManager.
  void updateMessageCount();
  // The login prompt's action: the login flow from the tab bar's navigation
  // controller; the remembered list (if any) is left as it is.
  void onButtonLogin(UIControl& sender);
  // The entry action: logs the entry's event, then pushMessageClass.
  void openEntry(const Entry& entry);
  // Opens the list `name` made with the lists' interface file, or, when
  // `needLogin` and nobody is logged in, remembers it and shows the login
  // flow first. A name that is no screen opens nothing.
  void pushMessageClass(const std::string& name, bool needLogin);
  const std::optional<std::string>& loginMessageClassName() const { return loginMessageClassName_; }
  // The badge label of a module; null for a module without a badge.
  std::shared_ptr<UILabel> badgeLabel(std::int64_t module) const;

  // The login flow is closing: after a login, the remembered list opens.
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;

  struct Outlets {
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UIView> viewContent;
    std::shared_ptr<UIView> viewLogin;
    // The entries' rows, under the login prompt or, while it is hidden, at
    // the top of the content.
    std::shared_ptr<UIView> viewEntries;
    std::shared_ptr<UIButton> buttonLogin;
    std::shared_ptr<UIButton> buttonBack;
    // By entry, as entries().
    std::array<std::shared_ptr<UIButton>, 6> buttons;
    // By module, as badgeModules(): the badge and its number.
    std::array<std::shared_ptr<UIView>, 8> tips;
    std::array<std::shared_ptr<UILabel>, 8> badges;
  };
  const Outlets& outlets() const { return outlets_; }
  void setOutlets(Outlets outlets) { outlets_ = std::move(outlets); }

 private:
  void entryPressed(UIControl& sender);
  void presentLoginNavigation();
  // Places the entries under the login prompt when it shows, at the top of
  // the panel when it does not, and sizes the panel to them.
  void layOutEntries();
  void presentLogin(const std::shared_ptr<UINavigationController>& navigation);

  Outlets outlets_;
  std::optional<std::string> loginMessageClassName_;
  ObserverToken countObserver_ = 0;
};

}  // namespace kelvo
