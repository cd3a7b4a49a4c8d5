// Collecting and uncollecting a user's question or a question-bank
// question, the pages of both collections, and the signals that keep the
// collection lists up to date. Process-wide singleton; main thread.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class SystemQuestion;
class UserQuestion;

class CollectQuestionService : public KXHttpRequestService {
 public:
  static constexpr const char* kCollectPath = "mobile/markWenTi.json";
  static constexpr const char* kDisCollectPath = "mobile/delMarkWenTi.json";
  static constexpr const char* kUserCollectionsPath = "mobile/myMarkWenTi.json";
  static constexpr const char* kSystemCollectionsPath = "mobile/showBookMark.json";
  static constexpr const char* kCollectSystemPath = "mobile/addMark.json";
  static constexpr const char* kDisCollectSystemPath = "mobile/delMark.json";
  // Posted with the uncollected std::shared_ptr<UserQuestion> / the bank
  // question's id as std::string.
  static constexpr const char* kDeleteDisCollectQuestionNotification = "DeleteDisCollectQuestion";
  static constexpr const char* kDeleteDisCollectSystemQuestionNotification = "DeleteDisCollectSystemQuestion";
  // The server's code of a question that was already collected.
  static constexpr std::int64_t kAlreadyCollected = -529;
  // refreshState after a successful collect: the lists reload when they appear.
  static constexpr std::int32_t kNeedsReload = 2;

  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;
  // nullopt unless the code is 0; every entry comes out collected.
  using QuestionsBlock = std::function<void(const std::optional<std::vector<std::shared_ptr<UserQuestion>>>& list,
                                            const std::shared_ptr<ServiceResultObject>& result)>;
  using SystemQuestionsBlock =
      std::function<void(const std::optional<std::vector<std::shared_ptr<SystemQuestion>>>& list,
                         const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<CollectQuestionService> getInstance();
  ~CollectQuestionService() override;

  // Requests that need an id refuse one without it (QaReply::kMissingValue).
  void startCollectQuestion(const std::shared_ptr<UserQuestion>& question, const std::shared_ptr<void>& object,
                            ResultBlock block);
  void stopCollectQuestion(const void* object);
  void startDisCollectQuestion(const std::shared_ptr<UserQuestion>& question, const std::shared_ptr<void>& object,
                               ResultBlock block);
  void stopDisCollectQuestion(const void* object);
  void startGetUserCollectQuestions(std::int64_t offset, std::int64_t limit, const std::shared_ptr<void>& object,
                                    QuestionsBlock block);
  void stopGetUserCollectQuestions(const void* object);
  void startGetSystemCollectQuestions(std::int64_t offset, std::int64_t limit, const std::shared_ptr<void>& object,
                                      SystemQuestionsBlock block);
  void stopGetSystemCollectQuestions(const void* object);
  void startCollectSystemQuestion(const std::string& systemQuestionId, const std::shared_ptr<void>& object,
                                  ResultBlock block);
  void stopCollectSystemQuestion(const void* object);
  void startDisCollectSystemQuestion(const std::string& systemQuestionId, const std::shared_ptr<void>& object,
                                     ResultBlock block);
  void stopDisCollectSystemQuestion(const void* object);

  std::int32_t refreshState() const { return refreshState_; }
  void setRefreshState(std::int32_t state) { refreshState_ = state; }

  // The collections screen names itself here as an owner: its own
  // uncollects post no notification (it drops the entry itself). Held weakly.
  void registerCollectionsScreen(const std::shared_ptr<void>& owner);

 private:
  CollectQuestionService();

  bool isCollectionsScreen(const void* owner);
  // Posts `name` after a successful uncollect while no reload is pending
  // and the owner is not the collections screen.
  void notifyDisCollect(const char* name, std::any object, const void* owner);

  std::int32_t refreshState_ = 0;
  std::vector<std::weak_ptr<void>> collectionsScreens_;
};

}  // namespace kelvo
