// The network side of the practice quiz: sends the low-level question, the
// high-level question and the add-score request through the older request
// manager under their keys, hears each reply as the notification of its key
// (from creation on), decodes questions into Practice objects and reports
// to its delegate (the PracticeService facade) once per request not
// cancelled. Process-wide singleton (getInstance); main thread.
//
// The paths begin with "/" and the site base is joined to them with "/", so
// they go out with two slashes after the host, as the server has them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "daily/service/PracticeServiceDelegates.h"
#include "platform/foundation/NotificationCenter.h"
#include "qa/legacy/LegacyRequests.h"

namespace kelvo {

class PracticeServiceNetImpl {
 public:
  static constexpr const char* kLowLevelKey = "practice$lowlv";
  static constexpr const char* kHighLevelKey = "practice$hilv";
  static constexpr const char* kAddScoreKey = "practice$adds";
  static constexpr const char* kLowLevelPath = "/mobile/dailyPracetice.json";
  static constexpr const char* kHighLevelPath = "/mobile/dailyPracetice3rd.json";
  static constexpr const char* kAddScorePath = "/mobile/dailyPraceticeRight.json";
  // The type of every high-level question.
  static constexpr std::int64_t kHighLevelType = 3;

  static std::shared_ptr<PracticeServiceNetImpl> getInstance();
  ~PracticeServiceNetImpl();
  PracticeServiceNetImpl(const PracticeServiceNetImpl&) = delete;
  PracticeServiceNetImpl& operator=(const PracticeServiceNetImpl&) = delete;

  // Not retained.
  void setDelegate(const std::shared_ptr<PracticeServiceNetImplDelegate>& delegate) { delegate_ = delegate; }

  // Each start sends one GET; `holder` is the caller it is sent for (an
  // address, null for nobody), kept for cancelFor. Each cancel stops every
  // pending request of its kind; nothing is reported for a stopped request.
  void startGetLowLevelPractice(std::int64_t number, std::int64_t type, std::int64_t grade,
                                const void* holder = nullptr);
  void cancelGetLowLevelPractice();
  void startGetHighLevelPractice(std::int64_t number, std::int64_t grade, const void* holder = nullptr);
  void cancelGetHighLevelPractice();
  void startAddScore(const void* holder = nullptr);
  void cancelAddScore();
  // Stops only the pending requests of `key` sent for `holder`.
  void cancelFor(const char* key, const void* holder);

  // The reply handlers: each reports to the delegate exactly once.
  void handleLowLevel(const Notification& notification);
  void handleHighLevel(const Notification& notification);
  void handleAddScore(const Notification& notification);

  // The decoders of a code-0 reply: fill `practice` and answer true, or
  // answer false when a required value is missing (the caller's -2049).
  static bool decodeLowLevel(const Value& json, Practice& practice);
  static bool decodeHighLevel(const Value& json, Practice& practice);

 private:
  PracticeServiceNetImpl();
  void send(const char* key, const char* path, const Value& values, const void* holder);
  void handleQuestion(const Notification& notification, bool highLevel);

  LegacyRequests requests_;
  std::weak_ptr<PracticeServiceNetImplDelegate> delegate_;
  std::vector<ObserverToken> tokens_;
};

}  // namespace kelvo
