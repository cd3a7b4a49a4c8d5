// The pages of a user's answers: the logged-in user's own
// ("mobile/myAnswer4a4.json") and another user's ("mobile/onesDaAn.json").
// Process-wide singleton; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class Page;
class ServiceResultObject;
class User;
class UserAnswer;

class GetUserAnswersService : public KXHttpRequestService {
 public:
  static constexpr const char* kMyAnswersPath = "mobile/myAnswer4a4.json";
  static constexpr const char* kOtherAnswersPath = "mobile/onesDaAn.json";

  using Answers = std::optional<std::vector<std::shared_ptr<UserAnswer>>>;
  // Own answers: mapped on code 0 only, answered by the user logged in when
  // the reply arrives.
  using MyAnswersBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result, const Answers& answers)>;
  // Another user's: mapped on code 0 or 1.
  using OtherAnswersBlock =
      std::function<void(const Answers& answers, const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetUserAnswersService> getInstance();
  ~GetUserAnswersService() override;

  void startGetMyAnswers(std::int64_t offset, std::int64_t limit, const std::shared_ptr<void>& object,
                         MyAnswersBlock block);
  void stopGetMyAnswers(const void* object);
  // A user without id or a missing page is refused (QaReply::kMissingValue).
  void startGetOtherAnswers(const std::shared_ptr<User>& user, const std::shared_ptr<Page>& page,
                            const std::shared_ptr<void>& object, OtherAnswersBlock block);
  void stopGetOtherAnswers(const void* object);

 private:
  GetUserAnswersService();
};

}  // namespace kelvo
