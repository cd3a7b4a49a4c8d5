// One log entry: the finished text and its kind. Made by LoggerManager and
// handed to every LoggerObserver; immutable, shared by the observers that
// keep it (the on-screen log window lists them). Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

class LoggerItem {
 public:
  // The kinds an observer tells apart.
  static constexpr std::int64_t kPlain = 0;
  static constexpr std::int64_t kRequest = 1;
  static constexpr std::int64_t kResponse = 2;
  static constexpr std::int64_t kError = 3;

  explicit LoggerItem(std::string content, std::int64_t loggerItemType = kPlain)
      : content_(std::move(content)), loggerItemType_(loggerItemType) {}

  const std::string& content() const { return content_; }
  std::int64_t loggerItemType() const { return loggerItemType_; }

 private:
  std::string content_;
  std::int64_t loggerItemType_;
};

}  // namespace kelvo
