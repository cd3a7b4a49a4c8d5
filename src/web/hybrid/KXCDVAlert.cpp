#include "web/hybrid/KXCDVAlert.h"

#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Json.h"
#include "platform/sdk/hybrid/CDVCommandDelegate.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"

namespace kelvo {
namespace {

// Argument `index` when the page gave it as text. Every argument the page
// gave counts (a one-argument toast has its text).
std::string textArgument(const CDVInvokedUrlCommand& command, std::size_t index) {
  if (command.count() <= index) return {};
  const Value& value = command.argumentAtIndex(index);
  return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

KXCDVAlert::KXCDVAlert() {
  addAction("alert", &KXCDVAlert::alert);
  addAction("toast", &KXCDVAlert::toast);
}

void KXCDVAlert::alert(const CDVInvokedUrlCommand& command) {
  const std::string content = textArgument(command, 0);
  const std::string cancel = textArgument(command, 1);
  const std::string confirm = textArgument(command, 2);
  std::weak_ptr<CDVCommandDelegate> delegate = commandDelegate();
  const std::string callbackId = command.callbackId();
  auto alert = KXAlertView::initWithTitle(content, "", cancel, confirm, [delegate, callbackId](std::int64_t index) {
    if (auto d = delegate.lock()) {
      d->sendPluginResult(CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, index), callbackId);
    }
  });
  // Without any button the alert would trap the user: a tap beside it
  // closes it (no answer then).
  if (cancel.empty() && confirm.empty()) alert->setUserDismissEnabled(true);
  alert->show();
}

void KXCDVAlert::toast(const CDVInvokedUrlCommand& command) {
  KXToast::makeToast(textArgument(command, 0), textArgument(command, 1) == "long" ? 1 : 0);
}

}  // namespace kelvo
