// The network side of the older daily service: sends each of its nine
// requests through the older request manager under its key, hears the
// reply as the notification of that key (from creation on), reads it and
// reports the outcome to its delegate (the DailyService facade) once per
// request not cancelled. Process-wide singleton (getInstance); main thread.
//
// Replies that parse but lack a required value are failures with code
// -2049; incomplete days, articles and comments are skipped, not failures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "daily/service/DailyServiceDelegates.h"
#include "platform/foundation/NotificationCenter.h"
#include "qa/legacy/LegacyRequests.h"

namespace kelvo {

class DailyServiceNetImplDelegate;

class DailyServiceNetImpl {
 public:
  // Request keys, also the names of the notifications bringing the replies.
  static constexpr const char* kGetDailyHomeKey = "ds$dailyhome";
  static constexpr const char* kGetPraiseSpitKey = "ds$gpraisespit";
  static constexpr const char* kMakePraiseKey = "ds$makepraise";
  static constexpr const char* kMakeSpitKey = "ds$makespit";
  static constexpr const char* kGetSwitchKey = "ds$getswitch";
  static constexpr const char* kSetSwitchKey = "ds$setswitch";
  static constexpr const char* kProposeCommentKey = "ds$proposedc";
  static constexpr const char* kGetCommentsKey = "ds$getdcs";
  static constexpr const char* kPraiseCommentKey = "ds$zandc";

  static constexpr const char* kDailyHomePath = "mobile/browseDailyPapers.json";
  static constexpr const char* kMakePraisePath = "mobile/dailyPaperDoZan.json";
  static constexpr const char* kMakeSpitPath = "mobile/dailyPaperDoTuCao.json";
  static constexpr const char* kGetSwitchPath = "mobile/getIosDevices.json";
  static constexpr const char* kProposeCommentPath = "mobile/addDpPingLun.json";
  static constexpr const char* kGetCommentsPath = "mobile/getDpPingLun.json";
  static constexpr const char* kPraiseCommentPath = "mobile/doZan2DpPingLun.json";

  static std::shared_ptr<DailyServiceNetImpl> getInstance();
  ~DailyServiceNetImpl();
  DailyServiceNetImpl(const DailyServiceNetImpl&) = delete;
  DailyServiceNetImpl& operator=(const DailyServiceNetImpl&) = delete;

  // Not retained.
  void setDelegate(const std::shared_ptr<DailyServiceNetImplDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<DailyServiceNetImplDelegate> delegate() const { return delegate_.lock(); }

  // Each start sends one request; `holder` is the caller it is sent for
  // (an address, null for nobody), kept with the request for cancelFor.
  // Each cancel stops every pending request of its kind, whoever started
  // it; nothing is reported for a stopped request.
  void startGetDailyHome(std::int64_t offset, std::int64_t limit, const void* holder = nullptr);
  void cancelGetDailyHome();
  void startGetDailyPraiseSpit(std::int64_t dailyId, const void* holder = nullptr);
  void cancelGetDailyPraiseSpit();
  void startMakeDailyPraise(std::int64_t dailyId, const void* holder = nullptr);
  void cancelMakeDailyPraise();
  void startMakeDailySpit(std::int64_t dailyId, const void* holder = nullptr);
  void cancelMakeDailySpit();
  void startGetDailySwitchState(const void* holder = nullptr);
  void cancelGetDailySwitchState();
  void startSetDailySwitchState(bool state, const std::string& token, const void* holder = nullptr);
  void cancelSetDailySwitchState();
  // Sends the comment's dailyID and content; the comment comes back as the
  // same object.
  void startProposeDailyComment(const std::shared_ptr<DailyComment>& comment, const void* holder = nullptr);
  void cancelProposeDailyComment();
  void startGetDailyComments(std::int64_t dailyId, std::int64_t offset, std::int64_t limit,
                             const void* holder = nullptr);
  void cancelGetDailyComments();
  void startPraiseDailyComment(const std::shared_ptr<DailyComment>& comment, const void* holder = nullptr);
  void cancelPraiseDailyComment();

  // Stops only the pending requests of `key` sent for `holder`.
  void cancelFor(const char* key, const void* holder);

  // The reply handlers: each reports to the delegate exactly once.
  void handleGetDailyHome(const Notification& notification);
  void handleGetPraiseSpit(const Notification& notification);
  void handleMakePraise(const Notification& notification);
  void handleMakeSpit(const Notification& notification);
  void handleGetDailySwitchState(const Notification& notification);
  void handleSetDailySwitchState(const Notification& notification);
  void handleProposeDailyComment(const Notification& notification);
  void handleGetDailyComments(const Notification& notification);
  void handlePraiseDailyComment(const Notification& notification);

 private:
  // What a request is about, kept until its reply or its cancel.
  struct Pending {
    std::shared_ptr<DailyComment> comment;
    const void* holder = nullptr;
  };

  DailyServiceNetImpl();
  void send(const char* key, bool post, const char* path, const Value& values, Value info, Pending pending);
  Pending take(const Notification& notification);

  LegacyRequests requests_;
  std::weak_ptr<DailyServiceNetImplDelegate> delegate_;
  std::vector<ObserverToken> tokens_;
};

}  // namespace kelvo
