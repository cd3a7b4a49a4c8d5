// What the service base needs from the libraries above the foundation, which
// the foundation may not link: the screen names every request sends as
// "Source" and "Current" (app shell), the toast that shows a reply's text
// (interface kit) and the session cookie refresh of every JSON reply
// (account). Each of those libraries fills its slot from its register
// function at start-up. An empty slot gives empty names, shows no toast and
// refreshes no cookie. Process-wide, class operations only; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelvo {

struct HttpResponse;

class ServiceHooks {
 public:
  using NameReader = std::function<std::string()>;
  // `duration`: 0 shows the text briefly, any other value longer.
  using ToastPresenter = std::function<void(const std::string& text, std::int64_t duration)>;
  using CookieUpdater = std::function<void(const HttpResponse& response)>;

  ServiceHooks() = delete;

  // Each setter replaces what was set before; an empty function empties the
  // slot.
  static void setScreenNameReaders(NameReader source, NameReader current);
  static void setToastPresenter(ToastPresenter presenter);
  static void setCookieUpdater(CookieUpdater updater);

  // The previous and the current screen's names; "" while no reader is set.
  static std::string sourceViewControllerName();
  static std::string currentViewControllerName();
  static void makeToast(const std::string& text, std::int64_t duration);
  static void updateCookieExpiresWithResponse(const HttpResponse& response);
};

}  // namespace kelvo
