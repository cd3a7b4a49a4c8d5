// The upload series: a fixed list of statistics payloads sent one after
// another on a step queue, stopping at the first failure. Every payload of a
// series is built when it starts. The first series (first, daily, normal)
// and the daily one (daily, normal) are the launch uploads; the user series
// (daily) follows each activation and login. Process-wide instances
// (getInstance of each); main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/http/CommonHttpRequestService.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class HttpTaskQueue;
class UMSResultObject;

class PostUMSDataService : public CommonHttpRequestService {
 public:
  // Called once per series on the main thread: a success when every step
  // succeeded, else the first failure.
  using ResultBlock = std::function<void(const std::shared_ptr<UMSResultObject>& result)>;

  // postData:: runs the series; replaces the service's earlier queue.
  void postData(ResultBlock block);

 protected:
  PostUMSDataService() = default;
  // __setTask:taskQueue:: adds the series' steps; none in the base.
  virtual void setTask(const std::shared_ptr<HttpTaskQueue>& queue) { (void)queue; }
  // __addPostDataTask:object:taskQueue:: one step sending `payload`.
  void addPostDataTask(const Value& payload, const std::shared_ptr<HttpTaskQueue>& queue);
};

class PostUMSFirstDataService : public PostUMSDataService {
 public:
  static std::shared_ptr<PostUMSFirstDataService> getInstance();

 protected:
  void setTask(const std::shared_ptr<HttpTaskQueue>& queue) override;

 private:
  PostUMSFirstDataService() = default;
};

class PostUMSDailyDataService : public PostUMSDataService {
 public:
  static std::shared_ptr<PostUMSDailyDataService> getInstance();

 protected:
  void setTask(const std::shared_ptr<HttpTaskQueue>& queue) override;

 private:
  PostUMSDailyDataService() = default;
};

class PostUMSUserDataService : public PostUMSDataService {
 public:
  static std::shared_ptr<PostUMSUserDataService> getInstance();

 protected:
  void setTask(const std::shared_ptr<HttpTaskQueue>& queue) override;

 private:
  PostUMSUserDataService() = default;
};

}  // namespace kelvo
