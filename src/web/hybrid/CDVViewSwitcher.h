// Plug-in through which a page opens a native screen by class name (switch
// types 0-6 of the page controller) or closes its own screen. The opened
// screen's output arguments reach the page's switchView callback when the
// page shows again. Made per page controller by the runtime; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/hybrid/CDVPlugin.h"
#include "web/hybrid/KXSwitchTargetDelegate.h"

namespace kelvo {

// Keys a page puts into the arguments of a screen it opens.
inline constexpr const char* kCDVSwitcherInputArgumentURLKey = "key_web_url";
inline constexpr const char* kCDVSwitcherInputArgumentTitleKey = "key_web_title";
inline constexpr const char* kCDVSwitcherInputArgumentKeepPageSwipe = "key_keep_swipe";
inline constexpr const char* kCDVSwitcherInputArgumentQuestionIDKey = "key_question_id";
inline constexpr const char* kCDVSwitcherInputArgumentDailyIDKey = "key_daily_id";
inline constexpr const char* kCDVSwitcherInputArgumentSystemQuestionIDKey = "key_system_question_id";
inline constexpr const char* kCDVSwitcherInputArgumentSystemQuestionTypeIDKey = "key_system_question_type";
inline constexpr const char* kCDVSwitcherInputArgumentQuestionContentKey = "key_question_content";
inline constexpr const char* kCDVSwitcherInputArgumentSearchContentKey = "key_search_content";
inline constexpr const char* kCDVSwitcherInputArgumentSearchTypeKey = "key_search_type";

class CDVViewSwitcher : public CDVPlugin, public KXSwitchTargetDelegate {
 public:
  static constexpr const char* kNoNameError = "切换的目标名为空";
  static constexpr const char* kNotOwnControllerError = "控制器不是Morrant专用控制器";
  static constexpr const char* kNoTargetError = "切换的目标不存在";
  static constexpr const char* kBadTypeError = "切换的方式无效";

  CDVViewSwitcher();

  void switchView(const CDVInvokedUrlCommand& command);
  void back(const CDVInvokedUrlCommand& command);
  void switchTargetOnResult(const Value& result) override;
  void dispose() override;

  const std::string& callbackId() const { return callbackId_; }

 private:
  void sendError(const std::string& callbackId, const char* text);
  std::string callbackId_;
};

}  // namespace kelvo
