// The newer daily requests: an article's detail record (its counts and
// reaction state, read by the article screens) and a category's
// recommended article list. The owner object keys each request and is what
// the stops match; an owner that is gone is never called, and a stopped
// request calls nothing. Process-wide singleton (getInstance). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class DailyPaper;
class ServiceResultObject;

class DailyGettingService : public KXHttpRequestService {
 public:
  static constexpr const char* kRecommendPath = "mobile/dprecmm.json";
  static constexpr const char* kRecommendMapping = "getRecommendDailies";

  using Papers = std::vector<std::shared_ptr<DailyPaper>>;
  // The dictionary at "result.value" for code 0; nullopt otherwise (or when
  // that is not a dictionary).
  using DetailBlock =
      std::function<void(const std::optional<Value>& detail, const std::shared_ptr<ServiceResultObject>& result)>;
  // The articles for code 0 (titles with their entities replaced); nullopt
  // on failure.
  using PapersBlock =
      std::function<void(const std::optional<Papers>& papers, const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<DailyGettingService> getInstance();

  void startGetDailyPaperDetail(std::int64_t dailyId, const std::shared_ptr<void>& object, DetailBlock block);
  void stopGetDailyPaperDetail(const void* object);
  // Every article carries the category asked for.
  void startGetRecommendDailyPaperItems(std::int64_t cateId, std::int64_t offset, std::int64_t limit,
                                        const std::shared_ptr<void>& object, PapersBlock block);
  void stopGetRecommendDailyPaperItems(const void* object);

 private:
  DailyGettingService();
};

}  // namespace kelvo
