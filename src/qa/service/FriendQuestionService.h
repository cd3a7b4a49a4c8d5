// The questions of the users the current user follows: a page of them, the
// request that marks them read, and a poll of their unread count every 180
// seconds that writes the count into the logged-in user and posts
// "FansQuestionReadStateDidUpdateNotification". Process-wide singleton
// (getInstance); main thread (the poll runs on the main run loop).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class Timer;
class UserQuestion;

class FriendQuestionService : public KXHttpRequestService {
 public:
  static constexpr const char* kQuestionsPath = "mobile/wentidt.json";
  static constexpr const char* kReadPath = "mobile/wentidt/r.json";
  static constexpr const char* kUnreadCountPath = "mobile/wentidtcount.json";
  static constexpr const char* kMapping = "getFriendsQuestions";
  static constexpr double kUpdateInterval = 180;

  using Questions = std::vector<std::shared_ptr<UserQuestion>>;
  // Called once when the request ends: the result, then the questions
  // (nullopt when the request failed).
  using QuestionsBlock =
      std::function<void(const std::shared_ptr<ServiceResultObject>& result, const std::optional<Questions>& questions)>;
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<FriendQuestionService> getInstance();
  ~FriendQuestionService() override;

  void startGetFriendsQuestions(std::uint64_t offset, std::uint64_t limit, const std::shared_ptr<void>& object,
                                QuestionsBlock block);
  void stopGetFriendsQuestions(const void* object);
  void startReadFriendQuestion(const std::shared_ptr<void>& object, ResultBlock block);
  void stopReadFriendQuestion(const void* object);

  // Starts the poll with a first request at once; nothing while it runs.
  // Ticks while nobody is logged in send nothing.
  void startUpdateUnreadCount();
  // Stops the poll; a request under way still applies its reply.
  void stopUpdateUnreadCount();

 private:
  FriendQuestionService();
  void handleUpdateUnreadCount();

  // The owner of every unread-count request, apart from any screen's.
  std::shared_ptr<void> unreadCntKeyObject_;
  std::shared_ptr<Timer> updateTimer_;
};

}  // namespace kelvo
