/*
 * Registers checkUpdate, which starts a version check with the flag true and answers the page OK
 * with no message right away, without waiting for the check's outcome.
 */
#include "web/hybrid/CDVVersion.h"

#include "account/manager/KXVersionManager.h"
#include "platform/sdk/hybrid/CDVCommandDelegate.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"

namespace kelvo {

CDVVersion::CDVVersion() { addAction("checkUpdate", &CDVVersion::checkUpdate); }

void CDVVersion::checkUpdate(const CDVInvokedUrlCommand& command) {
  KXVersionManager::sharedManager()->checkVersion(true);
  if (auto d = commandDelegate()) {
    d->sendPluginResult(CDVPluginResult::resultWithStatus(CDVCommandStatus::OK), command.callbackId());
  }
}

}  // namespace kelvo
