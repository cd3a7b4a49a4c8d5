/*
 * Registers three page actions that reach the data bus. transfer and push both post argument 1 to
 * the target named by argument 0. pull answers one of three native values for a named target. An
 * empty target answers an error with kNoTargetError; otherwise transfer sends no answer at all.
 */
#include "web/hybrid/CDVDataTransfer.h"

#include "platform/foundation/Json.h"
#include "platform/sdk/hybrid/CDVCommandDelegate.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"
#include "web/hybrid/KXCDVDataBus.h"

namespace kelvo {
namespace {

std::string targetOf(const CDVInvokedUrlCommand& command) {
  const Value& target = command.argumentAtIndex(0);
  // A missing or non-text first argument gives an empty name, which both actions treat as no
  // target.
  return target.is_string() ? target.get<std::string>() : std::string();
}

}  // namespace

CDVDataTransfer::CDVDataTransfer() {
  addAction("transfer", &CDVDataTransfer::transfer);
  addAction("push", &CDVDataTransfer::transfer);
  addAction("pull", &CDVDataTransfer::pull);
}

void CDVDataTransfer::transfer(const CDVInvokedUrlCommand& command) {
  const std::string target = targetOf(command);
  if (target.empty()) {
    if (auto d = commandDelegate()) {
      d->sendPluginResult(CDVPluginResult::resultWithStatus(CDVCommandStatus::Error, std::string(kNoTargetError)),
                          command.callbackId());
    }
    return;
  }
  const Value& data = command.argumentAtIndex(1);
  // Anything that is not a dictionary is passed on as a null value, which sendData then turns into
  // an empty dictionary.
  KXCDVDataBus::shareDataBus()->sendData(data.is_object() ? data : Value(), target);
}

void CDVDataTransfer::pull(const CDVInvokedUrlCommand& command) {
  auto d = commandDelegate();
  if (!d) return;
  const std::string target = targetOf(command);
  auto bus = KXCDVDataBus::shareDataBus();
  std::shared_ptr<CDVPluginResult> result;
  if (target.empty()) {
    result = CDVPluginResult::resultWithStatus(CDVCommandStatus::Error, std::string(kNoTargetError));
  } else if (target == kDataTransferTargetIsLogin) {
    result = CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, bus->getLoginStatus());
  } else if (target == kDataTransferTargetHasPassVerify) {
    result = CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, bus->getVerifyStatus());
  } else if (target == kDataTransferTargetShopBannerImageUrl) {
    Value urls = Value::array();
    for (const auto& url : bus->getShopBannerImgURL()) urls.push_back(url);
    // The URLs go back as JSON text, not as an array. For example, two banners answer the string
    // ["u1","u2"].
    result = CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, urls.dump());
  }
  // An unknown target leaves result null, so the page gets no callback at all.
  if (result) d->sendPluginResult(result, command.callbackId());
}

}  // namespace kelvo
