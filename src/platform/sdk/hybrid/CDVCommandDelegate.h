// The plug-ins' way back into their page: evaluate a script in it at once,
// or send a plug-in result to a page callback. One per page controller, held
// by it; holds the controller weakly (a closed page gets nothing). Main
// thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class CDVPluginResult;
class CDVViewController;

class CDVCommandDelegate {
 public:
  explicit CDVCommandDelegate(std::weak_ptr<CDVViewController> controller) : controller_(std::move(controller)) {}

  // evalJs: runs `script` in the page now, without waiting for its value.
  void evalJs(const std::string& script);
  // sendPluginResult:callbackId: calls the page's success (OK) or failure
  // callback of `callbackId` with the result's message.
  void sendPluginResult(const std::shared_ptr<CDVPluginResult>& result, const std::string& callbackId);

  // While the runtime handles a page's call, the results sent to that call's
  // own callback are gathered rather than evaluated: they go back as the
  // answer to the call's message, so a call answered at once takes one hop
  // each way. A call handled inside another one gathers its own.
  struct Gathering {
    std::string callbackId;
    // The page side's answer text: a JSON array of
    // [callbackId, status, message, keep] entries, "" while empty.
    std::string answer;
  };
  // Starts gathering for `callbackId`; gives the gathering it interrupts.
  std::optional<Gathering> beginGathering(std::string callbackId);
  // Ends the current gathering, resumes `interrupted`, and gives the answer
  // text. A call that sent nothing while handled is answered [[callbackId]]:
  // the page holds the results evaluated for a call until its answer is in
  // (the engine may run an evaluation before it hands the page an earlier
  // answer), so every call is answered.
  std::string endGathering(std::optional<Gathering> interrupted);

 private:
  std::weak_ptr<CDVViewController> controller_;
  std::optional<Gathering> gathering_;
};

}  // namespace kelvo
