/*
 * Maps a page's switchView call onto the page controller's switch methods and later carries the
 * opened screen's result back. switchView remembers the callback id in callbackId_ and makes this
 * plug-in the controller's switch-result delegate. switchTargetOnResult sends the result to that
 * id once and then clears it. Each refusal answers at once with one of the four error texts.
 */
#include "web/hybrid/CDVViewSwitcher.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/sdk/hybrid/CDVCommandDelegate.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"
#include "web/hybrid/KXHybridViewController.h"

namespace kelvo {

CDVViewSwitcher::CDVViewSwitcher() {
  addAction("switchView", &CDVViewSwitcher::switchView);
  addAction("back", &CDVViewSwitcher::back);
}

void CDVViewSwitcher::sendError(const std::string& callbackId, const char* text) {
  if (auto d = commandDelegate()) {
    d->sendPluginResult(CDVPluginResult::resultWithStatus(CDVCommandStatus::Error, std::string(text)), callbackId);
  }
}

void CDVViewSwitcher::switchView(const CDVInvokedUrlCommand& command) {
  // The id is stored before any check, so even a refused call replaces the id of an earlier switch
  // that is still pending.
  callbackId_ = command.callbackId();
  const Value& name = command.argumentAtIndex(0);
  if (!name.is_string() || name.get<std::string>().empty()) {
    sendError(callbackId_, kNoNameError);
    return;
  }
  auto controller = std::dynamic_pointer_cast<KXHybridViewController>(viewController());
  if (!controller) {
    sendError(callbackId_, kNotOwnControllerError);
    return;
  }
  const Value& typeValue = command.argumentAtIndex(1);
  // A page's number: one that is no integer a switch can have (NaN, past
  // the range) is refused, not cast.
  const std::optional<std::int64_t> type =
      typeValue.is_number() ? NumberRange::integerInRange(typeValue) : std::optional<std::int64_t>(0);
  if (!type) {
    sendError(callbackId_, kBadTypeError);
    return;
  }
  const Value& given = command.argumentAtIndex(2);
  const Value arguments = given.is_object() ? given : Value();
  const std::string className = name.get<std::string>();
  // The controller learns where to send results before the switch happens.
  controller->setSwitchOnResult(std::static_pointer_cast<CDVViewSwitcher>(shared_from_this()));
  bool switched = false;
  switch (*type) {
    case 0: switched = controller->pushViewController(className, arguments); break;
    case 1: switched = controller->backTabViewController(className, arguments); break;
    case 2: switched = controller->presentViewController(className, arguments); break;
    case 3: switched = controller->wholePushViewController(className, arguments); break;
    case 4: switched = controller->pushViewControllerFadeIn(className, arguments, false); break;
    case 5: switched = controller->pushViewControllerFadeIn(className, arguments, true); break;
    case 6: switched = controller->presentNormalViewController(className, arguments); break;
    default: break;
  }
  // Any type outside 0 to 6 leaves switched false and answers kNoTargetError, the same as a class
  // name the controller could not open.
  if (!switched) sendError(callbackId_, kNoTargetError);
}

void CDVViewSwitcher::back(const CDVInvokedUrlCommand& command) {
  if (auto controller = std::dynamic_pointer_cast<KXHybridViewController>(viewController())) {
    controller->popViewController(true);
    return;
  }
  // back answers nothing on success. Its error goes to the last switchView callback, and the back
  // command's own callback id is never used.
  if (!callbackId_.empty()) sendError(callbackId_, kNotOwnControllerError);
}

void CDVViewSwitcher::switchTargetOnResult(const Value& result) {
  // Taking the id out means each result answers only once. A second result with no new switchView
  // is dropped.
  const std::string callbackId = std::exchange(callbackId_, std::string());
  if (callbackId.empty()) return;
  if (auto d = commandDelegate()) {
    d->sendPluginResult(CDVPluginResult::resultWithStatusAsDictionary(CDVCommandStatus::OK, result), callbackId);
  }
}

// With the id cleared, no later result reaches the page.
void CDVViewSwitcher::dispose() { callbackId_.clear(); }

}  // namespace kelvo
