// The keeper of this device's photo-search records: it commits a photo
// (upload, then record id), remembers the records still waiting for their
// result ("untreated") and those whose result the user has not closed yet
// ("local") across launches in Documents/"ocrRECORDIDs", binds them to the
// account at login, polls their result messages on a main-run-loop timer
// (every 5 s while a record waits, else every 120 s) and hands each message
// to the record's observers and the message count to the number observers.
// One process-wide instance (sharedManager), created on first use and kept
// until the process ends. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class OCRMessage;
class OCRPhotoQuestionCommitHandler;
class PhotoSource;
class QKOCRMessageNumberObserver;
class QKOCRMessageObserver;
class ServiceResultObject;
class Timer;
struct Notification;

class QKOCRMessageManager : public std::enable_shared_from_this<QKOCRMessageManager> {
 public:
  // The property list in Documents: {"local": [ids], "untreated": [ids]}.
  static constexpr const char* kRecordIDsFileName = "ocrRECORDIDs";
  static constexpr const char* kLocalKey = "local";
  static constexpr const char* kUntreatedKey = "untreated";
  static constexpr std::size_t kMaxRecordIDLength = 64;
  // Poll intervals in seconds: while any record waits for its result, and
  // otherwise.
  static constexpr double kFastPollingInterval = 5;
  static constexpr double kSlowPollingInterval = 120;
  static constexpr std::int64_t kPollLimit = 0x7FFF;
  // Shown briefly, followed by the result's detail, when marking a record
  // read fails.
  static constexpr const char* kCloseFailedToastPrefix = "标记拍照搜题消息已读失败，";
  // Shown briefly when the records made while logged out cannot be bound.
  static constexpr const char* kBindFailedToast = "拍照搜题记录绑定失败，您未登录前的提问记录将丢失。";

  // Called once on the main thread with the commit's result.
  using CommitBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<QKOCRMessageManager> sharedManager();
  ~QKOCRMessageManager();
  QKOCRMessageManager(const QKOCRMessageManager&) = delete;
  QKOCRMessageManager& operator=(const QKOCRMessageManager&) = delete;

  // The result messages of the last successful poll, minus those of records
  // closed since, in the server's order.
  const std::vector<std::shared_ptr<OCRMessage>>& allOCRMessages() const { return allMessages_; }
  // The number of those messages.
  std::int64_t messageNumber() const { return messageNumber_; }

  // Observers are held weakly: one that is gone is skipped and never called.
  // Adding an observer already in the list changes nothing; removing one
  // not in it is harmless. A number observer hears every change of
  // messageNumber and every close.
  void addOCRMessageNumberObserver(const std::shared_ptr<QKOCRMessageNumberObserver>& observer);
  void removeOCRMessageNumberObserver(const QKOCRMessageNumberObserver* observer);
  // The observer hears every result message of `recordId`, at each poll
  // that lists it, until it removes itself.
  void addOCRMessageObserver(const std::shared_ptr<QKOCRMessageObserver>& observer, const std::string& recordId);
  // From every record's list.
  void removeOCRMessageObserver(const QKOCRMessageObserver* observer);

  // Uploads the photo (unless it has a server address already) and creates
  // its record, with `observer` as the owner of the requests. The manager
  // holds `observer` until the commit completes; on success the new record
  // waits for its result (fast polling) and `observer` watches it. `block`
  // gets the result in every case; a photo with neither an image nor a
  // server address answers -1999 ("photo为空") 0.1 s later, sending nothing.
  void startCommitPhotoQuestion(const std::shared_ptr<PhotoSource>& photo,
                                const std::shared_ptr<QKOCRMessageObserver>& observer, CommitBlock block);

  // Marks the record read on the server (a failure shows a toast) and, at
  // once, forgets it: out of both id lists and its messages gone; the
  // number observers hear the new count, even when nothing changed.
  void closeOCRRecordWithRecordID(const std::string& recordId);

  // Start-up: sets the poll interval from the waiting records and polls now.
  void startPollingIfNeed();
  // Polls now without moving the timer's schedule; nothing before the
  // first startPollingIfNeed.
  void pullMessageImmediately();

  // Documents/"ocrRECORDIDs".
  static std::string recordIDsFilePath();
  // Whether `id` has the form of a record id the server gives: up to 64
  // ASCII letters, digits, "-" and "_". Any other text (a NUL, a path, a
  // line break) is never kept or sent back.
  static bool isSafeRecordID(std::string_view id);

  // A separate manager made as at launch (it reads the file and observes
  // the notifications), for tests of what a relaunch finds.
  static std::shared_ptr<QKOCRMessageManager> createForTesting();
  const std::vector<std::string>& localRecordIDsForTesting() const { return localRecordIDs_; }
  const std::vector<std::string>& untreatedRecordIDsForTesting() const { return untreatedRecordIDs_; }
  void setRecordIDsForTesting(std::vector<std::string> local, std::vector<std::string> untreated);
  // Sets the current messages and their number, telling nobody.
  void setMessagesForTesting(std::vector<std::shared_ptr<OCRMessage>> messages);
  // The poll timer's interval; nullopt before the first one exists.
  std::optional<double> pollingIntervalForTesting() const;
  // Stops the polling as a process end would (the next startPollingIfNeed
  // starts it again), so that a test leaves no timer running.
  void stopPollingForTesting();

 private:
  template <typename T>
  struct WeakObserver {
    std::weak_ptr<T> observer;
    // Identity for removal, valid also once the observer is gone.
    const T* address = nullptr;
  };
  using RecordObservers = std::vector<WeakObserver<QKOCRMessageObserver>>;

  QKOCRMessageManager();
  static std::shared_ptr<QKOCRMessageManager> create();
  void readRecordIDs();
  void observeNotifications();

  void OCRDidCommitSuccessWithRecoredID(const std::optional<std::string>& recordId);
  void updatePollingState();
  void fireTimerAtOnce();
  void onTimerFire();
  void processMessages(const std::vector<std::shared_ptr<OCRMessage>>& messages);
  void removeMessageByRecordID(const std::string& recordId);
  void setMessageNumber(std::int64_t number, bool notifyAlways);
  void notifyOCRMessageNumberObserver();
  void notifyOCRMessageObserverForMessage(const std::shared_ptr<OCRMessage>& message);
  // Whether a live observer watches the record; drops those that are gone.
  bool hasLiveObserver(const std::string& recordId);
  void releaseCommittingObserver(const QKOCRMessageObserver* observer);

  void onApplicationDidEnterBackground(const Notification& notification);
  void writeRecordIDs();
  // Writes the id lists on the next turn of the main run loop.
  void scheduleRecordIDsWrite();
  void onUserLogin(const Notification& notification);
  void onUserLogout(const Notification& notification);

  std::int64_t messageNumber_ = 0;
  bool writeScheduled_ = false;
  std::shared_ptr<Timer> pollingTimer_;
  std::vector<std::string> localRecordIDs_;
  std::vector<std::string> untreatedRecordIDs_;
  std::map<std::string, RecordObservers> recordObservers_;
  std::vector<WeakObserver<QKOCRMessageNumberObserver>> numberObservers_;
  // Observers whose commit is under way: owned until it completes, so that a
  // search handler outlives its screen until its record id is known.
  std::vector<std::shared_ptr<QKOCRMessageObserver>> observerWithoutAdding_;
  std::vector<std::shared_ptr<OCRMessage>> allMessages_;
  std::unique_ptr<OCRPhotoQuestionCommitHandler> commitHandler_;
  std::vector<std::uint64_t> notificationTokens_;
};

}  // namespace kelvo
