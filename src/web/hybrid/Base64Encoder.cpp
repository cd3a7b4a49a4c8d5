/*
 * Runs Base64 jobs on one background Worker at a time. appendJob builds a Worker when none is
 * running, queues the job under the Worker's mutex and wakes it. The loop swaps out the whole
 * queue, encodes each job and posts the text to the main thread. The encoder, the loop and each
 * posted delivery share the Worker through a shared_ptr. Its running flag is checked before
 * encoding, after encoding and again on the main thread, so stopAllJobs silences a Worker at any
 * of those points.
 */
#include "web/hybrid/Base64Encoder.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/foundation/Digest.h"
#include "platform/foundation/Dispatch.h"
#include "web/hybrid/Base64EncoderDelegate.h"

namespace kelvo {

// One worker's state, shared by the encoder, the worker and the deliveries
// on their way: a worker stopped (or replaced) never delivers again.
struct Base64Encoder::Worker {
  struct Job {
    std::shared_ptr<const Bytes> data;
    std::string key;
    std::weak_ptr<Base64EncoderDelegate> delegate;
  };
  std::mutex mutex;
  std::condition_variable semaphore;
  std::vector<Job> jobQueue;  // guarded by mutex
  std::atomic<bool> running{true};

  static void loop(const std::shared_ptr<Worker>& worker) {
    while (worker->running) {
      std::vector<Job> jobs;
      {
        std::unique_lock lock(worker->mutex);
        if (worker->jobQueue.empty()) {
          worker->semaphore.wait(lock, [&] { return !worker->jobQueue.empty() || !worker->running; });
          // After a wake-up, control goes back to the loop head, so a stop is seen before any job
          // is taken.
          continue;
        }
        // Takes every queued job at once and leaves the queue empty, so appendJob can keep filling
        // it while these jobs encode.
        jobs.swap(worker->jobQueue);
      }
      for (auto& job : jobs) {
        if (!worker->running) break;
        std::string text = job.data ? Digest::base64Encode(*job.data) : std::string();
        if (!worker->running) break;
        // The delegate was captured when the job was queued, so a later setDelegate does not
        // redirect jobs that are already queued.
        dispatchMainAsync([worker, text = std::move(text), key = std::move(job.key), delegate = job.delegate]() mutable {
          if (!worker->running) return;
          if (auto d = delegate.lock()) d->didEncodeFinish(std::move(text), key);
        });
      }
    }
  }
};

Base64Encoder::Base64Encoder() = default;

Base64Encoder::~Base64Encoder() { stopAllJobs(); }

bool Base64Encoder::isRunning() const { return worker_ && worker_->running; }

void Base64Encoder::appendJob(Bytes&& data, std::string key) {
  appendJob(std::make_shared<const Bytes>(std::move(data)), std::move(key));
}

void Base64Encoder::appendJob(std::shared_ptr<const Bytes> data, std::string key) {
  if (!worker_ || !worker_->running) {
    worker_ = std::make_shared<Worker>();
    worker_->jobQueue.reserve(10);
    dispatchGlobalAsync([worker = worker_] { Worker::loop(worker); });
  }
  {
    std::lock_guard lock(worker_->mutex);
    worker_->jobQueue.push_back(Worker::Job{std::move(data), std::move(key), delegate_});
  }
  worker_->semaphore.notify_one();
}

void Base64Encoder::stopAllJobs() {
  // Detaching worker_ first lets the next appendJob build a new Worker at once. The old loop keeps
  // its own Worker and ends at its next check of running.
  auto worker = std::exchange(worker_, nullptr);
  if (!worker) return;
  worker->running = false;
  std::vector<Worker::Job> dropped;  // freed outside the lock
  {
    std::lock_guard lock(worker->mutex);
    dropped.swap(worker->jobQueue);
  }
  worker->semaphore.notify_all();
}

}  // namespace kelvo
