// One reader comment on a daily article: made by the comments reply reader
// and by the comments screen for a comment being posted, which travels
// through the post and comes back as the same object. Held by
// std::shared_ptr; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class User;

class DailyComment {
 public:
  // The time text a comment shows until the server words it.
  static constexpr const char* kJustNow = "刚刚";

  // Stored with its HTML character entities replaced; nullopt clears it.
  const std::optional<std::string>& content() const { return content_; }
  void setContent(std::optional<std::string> content);

  // 0 until the server has given one.
  std::int64_t commentID = 0;
  std::int64_t dailyID = 0;
  std::int64_t praiseNum = 0;
  // Whether the current user may still praise the comment.
  bool praiseEnabled = true;
  // The author; null when unknown.
  std::shared_ptr<User> user;
  // Seconds since 1970 UTC; not filled from replies.
  double time = 0;
  // The display time as the server words it.
  std::string timeString = kJustNow;

 private:
  std::optional<std::string> content_;
};

}  // namespace kelvo
