// The request manager of the older services: sends each request through the
// service base (same headers, same reply preprocessor) and announces the
// reply as the notification named by the request's key, with the reply bytes
// as its object and the caller's context as its user info, or hands it to
// the request's delegate. Every request not stopped is answered exactly
// once, success or failure. One instance, held by DataManager. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/legacy/NetworkOperationItem.h"
#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class HttpRequestSource;
class NetworkManagerDelegate;
class ServiceResultObject;
struct HttpPostData;

class NetworkManager : public KXHttpRequestService {
 public:
  NetworkManager();
  ~NetworkManager() override;

  // Notification forms: a GET with `value` in the query, or a POST with
  // `value` as a form body; the reply is posted under `notification`.
  // `data` and `schedule` are accepted and not used: no part is sent and no
  // progress is reported. Each returns true.
  bool requestByGet(const std::string& url, const Value& value, const NotificationKey& notification,
                    const NetworkUserInfo& info, bool schedule);
  bool requestByGet(const std::string& url, const NotificationKey& notification, const NetworkUserInfo& info,
                    bool schedule);
  bool requestByPost(const std::string& url, const Value& value, const NotificationKey& notification,
                     const NetworkUserInfo& info, bool schedule);
  bool requestByGet(const std::string& url, const Value& value, const std::shared_ptr<HttpPostData>& data,
                    const NotificationKey& notification, const NetworkUserInfo& info, bool schedule);
  bool requestByPost(const std::string& url, const Value& value, const std::shared_ptr<HttpPostData>& data,
                     const NotificationKey& notification, const NetworkUserInfo& info, bool schedule);

  // Delegate forms: as above, but the reply goes to `delegate` (held until
  // it is delivered) and no notification is posted. An absent `info` is
  // replaced by a new empty dictionary, so the delegate always gets one.
  bool requestByPost(const std::string& url, const Value& value,
                     const std::shared_ptr<NetworkManagerDelegate>& delegate, const NotificationKey& key,
                     const NetworkUserInfo& info, bool schedule);
  bool requestByPost(const std::string& url, const Value& value, const std::shared_ptr<HttpPostData>& data,
                     const std::shared_ptr<NetworkManagerDelegate>& delegate, const NotificationKey& key,
                     const NetworkUserInfo& info, bool schedule);
  bool requestByGet(const std::string& url, const std::shared_ptr<NetworkManagerDelegate>& delegate,
                    const NotificationKey& key, const NetworkUserInfo& info, bool schedule);
  bool requestByGet(const std::string& url, const std::shared_ptr<NetworkManagerDelegate>& delegate,
                    const Value& value, const NotificationKey& key, const NetworkUserInfo& info, bool schedule);
  bool requestByGet(const std::string& url, const std::shared_ptr<NetworkManagerDelegate>& delegate,
                    const Value& value, const std::shared_ptr<HttpPostData>& data, const NotificationKey& key,
                    const NetworkUserInfo& info, bool schedule);

  // Stops every request whose key is this very key object (another object
  // with the same text does not match) and forgets it; nothing is posted
  // for a stopped request. A null key matches nothing.
  void stopOperationByKey(const NotificationKey& key);
  // The same, matching the context object; a null context matches nothing.
  void stopOperationByInfo(const NetworkUserInfo& info);
  // Stops every request; nothing is posted for any of them.
  void stopAllOperations();
  // The number of requests in flight.
  std::size_t getOperationCount() const { return requestQueue_.size(); }
  // The requests in flight, in the order they were started.
  const std::vector<std::shared_ptr<NetworkOperationItem>>& requestQueue() const { return requestQueue_; }

  // The two ways a reply is delivered: logs it, then calls the delegate or
  // posts the notification named by the key. A failure posts whatever bytes
  // arrived (nothing when none did). `parsed`, when given, is the reply
  // already parsed from `data`; the notification carries it under
  // ServiceReply::kParsedReplyKey for the older reader. `result`, when
  // given, is the service base's result for the failed request; for a reply
  // whose HTTP status is not 2xx the notification carries it under
  // HttpStatusRule::kFailureResultKey, so the older reader cannot take the
  // error page's body for a success.
  void requestFinished(const Bytes& data, const std::shared_ptr<NetworkOperationItem>& item,
                       std::shared_ptr<const Value> parsed = nullptr);
  void requestFailed(const HttpRequestSource& source, const std::shared_ptr<NetworkOperationItem>& item,
                     std::shared_ptr<const ServiceResultObject> result = nullptr);

 private:
  bool startRequest(std::uint64_t type, const std::string& url, const Value& value, const NotificationKey& key,
                    const NetworkUserInfo& info, std::shared_ptr<NetworkManagerDelegate> delegate);
  // Stops and forgets every item `matches` accepts.
  template <typename Match>
  void stopOperations(Match matches);
  // Removes `item` from the queue; false when it was no longer there.
  bool removeItem(const NetworkOperationItem* item);
  static void post(const NetworkOperationItem& item, std::optional<Bytes> data,
                   std::shared_ptr<const Value> parsed = nullptr,
                   std::shared_ptr<const ServiceResultObject> statusFailure = nullptr);
  // Logs a reply's whole text as a response item.
  static void logResponse(const Bytes& data);

  std::vector<std::shared_ptr<NetworkOperationItem>> requestQueue_;
};

}  // namespace kelvo
