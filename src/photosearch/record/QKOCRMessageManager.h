// The photo-search record manager: the records this device waits on and
// their result messages. Process-wide instance (sharedManager); main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class QKOCRMessageManager : public std::enable_shared_from_this<QKOCRMessageManager> {
 public:
  // Shown briefly, followed by the result's detail, when marking a record
  // read fails.
  static constexpr const char* kCloseFailedToastPrefix = "标记拍照搜题消息已读失败，";
  // Called with the current message count.
  using NumberObserver = std::function<void(std::size_t messageNumber)>;

  static std::shared_ptr<QKOCRMessageManager> sharedManager();

  // Marks the record read on the server (a failure shows a toast) and, at
  // once, forgets it: out of both id lists and its messages gone; the
  // number observers hear the new count, even when nothing changed.
  void closeOCRRecordWithRecordID(const std::string& recordId);

  // Records created on this device and kept since, and records still
  // waiting for their first result, oldest first.
  const std::vector<std::string>& localRecordIDs() const { return localRecordIDs_; }
  const std::vector<std::string>& untreatedRecordIDs() const { return untreatedRecordIDs_; }
  void setRecordIDs(std::vector<std::string> local, std::vector<std::string> untreated);
  // The record id of each current result message, in order.
  const std::vector<std::string>& messageRecordIDs() const { return messageRecordIDs_; }
  void setMessageRecordIDs(std::vector<std::string> recordIds) { messageRecordIDs_ = std::move(recordIds); }
  std::size_t messageNumber() const { return messageRecordIDs_.size(); }
  void addNumberObserver(NumberObserver observer) { numberObservers_.push_back(std::move(observer)); }

 private:
  QKOCRMessageManager() = default;

  void notifyNumberObservers();

  std::vector<std::string> localRecordIDs_;
  std::vector<std::string> untreatedRecordIDs_;
  std::vector<std::string> messageRecordIDs_;
  std::vector<NumberObserver> numberObservers_;
};

}  // namespace kelvo
