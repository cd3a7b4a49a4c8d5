// The pages of the questions a user has asked, the logged-in user's and
// another user's ("mobile/onesWenTi.json"). Process-wide singleton; main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class Page;
class ServiceResultObject;
class User;
class UserQuestion;

class GetUserQuestionsService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/onesWenTi.json";
  // Code 0 or 1 maps the page, each question proposed by that user;
  // otherwise nullopt.
  using QuestionsBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result,
                                            const std::optional<std::vector<std::shared_ptr<UserQuestion>>>& list)>;

  static std::shared_ptr<GetUserQuestionsService> getInstance();
  ~GetUserQuestionsService() override;

  // The logged-in user's questions; refused (QaReply::kMissingValue) while
  // nobody is logged in.
  void startGetMyQuestions(std::uint64_t offset, std::uint64_t limit, const std::shared_ptr<void>& object,
                           QuestionsBlock block);
  // A user without id or a missing page is refused the same way.
  void startGetOtherQuestions(const std::shared_ptr<User>& user, const std::shared_ptr<Page>& page,
                              const std::shared_ptr<void>& object, QuestionsBlock block);
  // Both stop the owner's request of kPath.
  void stopGetMyQuestions(const void* object);
  void stopGetOtherQuestions(const void* object);

  // The values of one page of a user's questions.
  static Value userQuestionValues(const std::string& userId, std::uint64_t offset, std::uint64_t limit);

 private:
  GetUserQuestionsService();
};

}  // namespace kelvo
