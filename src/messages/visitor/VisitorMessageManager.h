// The broadcasts a logged-out visitor gets in the system module: polled
// every 60 s while nobody is logged in, kept with the ids the visitor has
// read, and counted for MessageManager. The list and the read ids survive
// restarts through the Documents folder ("readedVisitorMessages.plist",
// replaced whole by a rename, never deleted first). One process-wide
// instance (sharedManager); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class BroadcastMessage;
class Timer;

class VisitorMessageManager : public std::enable_shared_from_this<VisitorMessageManager> {
 public:
  static constexpr double kPollInterval = 60;
  static constexpr const char* kReadIdsFile = "readedVisitorMessages.plist";

  using Broadcasts = std::vector<std::shared_ptr<BroadcastMessage>>;

  // Made on first use: loads the stored list and read ids and schedules the
  // poll (a creation by didUserLogin stops it again at once).
  static std::shared_ptr<VisitorMessageManager> sharedManager();
  // A manager of its own, made as a new process makes the shared one. The
  // caller stops its poll.
  static std::shared_ptr<VisitorMessageManager> makeForTesting();
  // The shared one as a new process would find it: the list and the read ids
  // read again from the sandbox then in use, no poll running.
  void reloadForTesting();
  ~VisitorMessageManager();

  // Starts the 60 s timer when none runs, and polls at once.
  void startPollingMessage();
  // Stops the timer and the running poll.
  void stopPollingMessage();
  bool isPolling() const { return messageTimer_ != nullptr; }
  void didUserLogin() { stopPollingMessage(); }
  void didUserLogout() { startPollingMessage(); }

  // Module 3 while a list exists: the unread broadcasts; else 0.
  std::uint64_t getModuleMessageCount(std::int64_t moduleId);
  // The unread broadcasts.
  std::uint64_t getTotalMessageCount() { return getUnReadedCount(); }
  // The list, sorted first: the later begin time first, then the larger id.
  const Broadcasts& getBroadcastMessage();
  // Whatever the arguments: readAllMessages.
  void updateModuleMessage(std::int64_t moduleId, std::int64_t change) { readAllMessages(); }
  // The read ids become exactly the ids of the current list, then saved.
  void readAllMessages();
  void readMessage(std::int64_t messageId);

  // Marks each broadcast read (0) or unread (1) by the read ids and counts
  // the unread ones.
  std::uint64_t getUnReadedCount();
  const std::vector<std::int64_t>& readedMessageIds() const { return readedMessageIds_; }

 private:
  VisitorMessageManager();

  void schedulePoll();
  void loadLocalCache();
  void saveLocalCache() const;
  void requestMessage();
  void handleNewMessage(Broadcasts broadcasts);

  std::shared_ptr<Timer> messageTimer_;
  Broadcasts broadcastMessages_;
  std::vector<std::int64_t> readedMessageIds_;
};

}  // namespace kelvo
