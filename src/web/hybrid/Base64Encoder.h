// Encodes raw replies for pages as Base64 (standard alphabet, "=" padding,
// one line) off the main thread: one worker on a global queue drains the
// job queue per wake-up and sleeps on a condition when idle. Texts go back
// to the main thread, where the delegate hears them while the encoder still
// runs. Owned by its plug-in; released, it stops its worker and drops the
// jobs still queued. Main thread, except the worker.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class Base64EncoderDelegate;

class Base64Encoder {
 public:
  Base64Encoder();
  // stopAllJobs.
  ~Base64Encoder();
  Base64Encoder(const Base64Encoder&) = delete;
  Base64Encoder& operator=(const Base64Encoder&) = delete;

  void setDelegate(std::weak_ptr<Base64EncoderDelegate> delegate) { delegate_ = std::move(delegate); }

  // appendJob:forKey: starts the worker when none runs, then queues the job.
  // The worker reads `data` where it is, so nobody may change it until the
  // text is delivered (or the jobs are stopped); the bytes are never copied.
  // Null encodes as empty.
  void appendJob(std::shared_ptr<const Bytes> data, std::string key);
  void appendJob(Bytes&& data, std::string key);
  // Stops the worker (waking it when it waits); jobs not delivered yet are
  // never delivered. A later appendJob starts a new worker.
  void stopAllJobs();

  bool isRunning() const;

 private:
  struct Worker;
  std::shared_ptr<Worker> worker_;
  std::weak_ptr<Base64EncoderDelegate> delegate_;
};

}  // namespace kelvo
