// Enforces the length limits of text views (UITextViewLimitInput.h): one
// process-wide observer of every text view's text changes, made when the
// kit starts. A change past a view's limit, unless an input method is still
// composing, cuts the text to the limit, shows the alert "输入的文字太长了，
// 不要超过%ld字哦!" with "好吧", tells the view's limit delegate and, 0.1 s
// later on the main queue, scrolls the text into view. Characters are
// counted in UTF-16 units without line feeds; the cut never splits a
// composed character (an emoji, a letter with its accent), so the text
// kept may stay a character under the limit. Main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class LimitInput {
 public:
  static constexpr const char* kAlertTitleFormat = "输入的文字太长了，不要超过%ld字哦!";
  static constexpr const char* kAlertButton = "好吧";
  static constexpr double kScrollDelay = 0.1;

  static std::shared_ptr<LimitInput> sharedInstance();
  // Stops the instance observing; the next sharedInstance makes a new one.
  static void resetForTesting();
  ~LimitInput();

  bool enableLimitCount() const { return enableLimitCount_; }
  void setEnableLimitCount(bool enable) { enableLimitCount_ = enable; }

  // The longest start of `text` holding at most `charNumWithoutEnter`
  // UTF-16 units that are not line feeds, cut between composed characters
  // and ending at the character that reaches the limit (line feeds after
  // it are dropped). The whole text when it stays within the limit.
  static std::string getPreStringWithString(const std::string& text, std::size_t charNumWithoutEnter);
  // UTF-16 units of `text` that are not line feeds.
  static std::size_t lengthWithoutEnter(const std::string& text);

 private:
  LimitInput() = default;
  void checkIsOverLength(const Notification& notification);

  bool enableLimitCount_ = true;
  ObserverToken observer_ = 0;
};

}  // namespace kelvo
