#include "foundation/service/ServiceHooks.h"

#include <utility>

#include "platform/net/HttpResponse.h"

namespace kelvo {
namespace {

struct Slots {
  ServiceHooks::NameReader source;
  ServiceHooks::NameReader current;
  ServiceHooks::ToastPresenter toast;
  ServiceHooks::CookieUpdater cookies;
};

Slots& slots() {
  static Slots filled;
  return filled;
}

}  // namespace

void ServiceHooks::setScreenNameReaders(NameReader source, NameReader current) {
  slots().source = std::move(source);
  slots().current = std::move(current);
}

void ServiceHooks::setToastPresenter(ToastPresenter presenter) { slots().toast = std::move(presenter); }

void ServiceHooks::setCookieUpdater(CookieUpdater updater) { slots().cookies = std::move(updater); }

std::string ServiceHooks::sourceViewControllerName() { return slots().source ? slots().source() : std::string(); }

std::string ServiceHooks::currentViewControllerName() { return slots().current ? slots().current() : std::string(); }

void ServiceHooks::makeToast(const std::string& text, std::int64_t duration) {
  if (slots().toast) slots().toast(text, duration);
}

void ServiceHooks::updateCookieExpiresWithResponse(const HttpResponse& response) {
  if (slots().cookies) slots().cookies(response);
}

}  // namespace kelvo
