// The discussion screen's requests: the merged detail (the answer, its
// question, the question's supplements and the first page of the
// conversation, "mobile/pinglunsiheyi.json") and further pages of the
// conversation ("mobile/PingLun4a5.json"). Process-wide singleton; main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class Discuss;
class HttpRequestTask;
class ServiceResultObject;
class UserAnswer;

class GetDiscussDetailService : public KXHttpRequestService {
 public:
  static constexpr const char* kDetailPath = "mobile/pinglunsiheyi.json";
  static constexpr const char* kPagePath = "mobile/PingLun4a5.json";
  // The detail's first page.
  static constexpr std::int64_t kFirstPageLimit = 10;

  using Entries = std::vector<std::shared_ptr<Discuss>>;
  // Code 0 alone fills the answer, its question and supplements and maps
  // the entries; otherwise the entries are empty and nothing changes.
  using DetailBlock = std::function<void(const std::shared_ptr<UserAnswer>& answer, const Entries& entries,
                                         const std::shared_ptr<ServiceResultObject>& result)>;
  using PageBlock = std::function<void(const Entries& entries, const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetDiscussDetailService> getInstance();
  ~GetDiscussDetailService() override;

  // An answer without its question is refused (QaReply::kMissingValue).
  void startGetDiscussDetail(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<void>& object,
                             DetailBlock block);
  void stopGetDiscussDetail(const void* object);
  void startGetDiscusses(const std::shared_ptr<UserAnswer>& answer, std::int64_t offset, std::int64_t limit,
                         const std::shared_ptr<void>& object, PageBlock block);
  // The page request, not started; null for an answer without its question.
  std::shared_ptr<HttpRequestTask> getDiscussesTask(const std::shared_ptr<UserAnswer>& answer, std::int64_t offset,
                                                    std::int64_t limit, const std::shared_ptr<void>& object,
                                                    PageBlock block);

 private:
  GetDiscussDetailService();
};

}  // namespace kelvo
