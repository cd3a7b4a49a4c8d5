// Reports a community topic, or one floor of it, with the reason the user
// chose. The caller object keys the request and is what the stop matches.
// Process-wide singleton (getInstance). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class CommunityArticle;
class CommunityComment;
class ServiceResultObject;

class ReportCommunityService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/jubaoForum.json";
  static constexpr const char* kInvalidArgumentsLog = "举报传入参数不合法!";

  // The result as the pipeline made it; nothing is decoded.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<ReportCommunityService> getInstance();
  ~ReportCommunityService() override;

  // A missing topic or cause, or a topic id below 1, is logged and the
  // report sent anyway.
  void startReportCommunityArticle(const std::shared_ptr<CommunityArticle>& article,
                                   const std::optional<std::string>& cause, const std::shared_ptr<void>& object,
                                   ResultBlock block);
  // As above, naming the floor too when it is given with an id above 0.
  void startReportCommunityComment(const std::shared_ptr<CommunityArticle>& article,
                                   const std::shared_ptr<CommunityComment>& comment,
                                   const std::optional<std::string>& cause, const std::shared_ptr<void>& object,
                                   ResultBlock block);
  void stopReportCommunity(const void* object);

 private:
  ReportCommunityService();

  void startReportCommunity(const std::shared_ptr<CommunityArticle>& article,
                            const std::shared_ptr<CommunityComment>& comment, const std::optional<std::string>& cause,
                            const std::shared_ptr<void>& object, ResultBlock block);
};

}  // namespace kelvo
