// Per-client key-value settings kept on the server: reads, writes and
// deletes them by key. The on-screen log window asks one of them whether to
// open. Process-wide singleton (getInstance); main thread. Every block runs
// once per reply on the main thread, unless the caller is gone or stopped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class ClientPropsService : public KXHttpRequestService {
 public:
  // `map`: the dictionary of keys to values when the code is exactly 0 and
  // the reply has one; nullopt otherwise.
  using GetPropsBlock =
      std::function<void(const std::optional<Value>& map, const std::shared_ptr<ServiceResultObject>& result)>;
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static constexpr const char* kGetPropsPath = "mobile/getProps.json";
  static constexpr const char* kPutPropsPath = "mobile/putProps.json";
  static constexpr const char* kDeletePropsPath = "mobile/delProps.json";

  static std::shared_ptr<ClientPropsService> getInstance();
  ~ClientPropsService() override;

  // GET "keys" (only when `keys` is not empty).
  void startGetProps(const std::shared_ptr<void>& object, const std::vector<std::string>& keys, GetPropsBlock block);
  // GET "keys" and "values", each only when its list is not empty.
  void startPutProps(const std::shared_ptr<void>& object, const std::vector<std::string>& keys,
                     const std::vector<std::string>& values, ResultBlock block);
  // GET "keys".
  void startDeleteProps(const std::shared_ptr<void>& object, const std::vector<std::string>& keys, ResultBlock block);
  // Stop that request of that caller.
  void stopGetProps(const void* object);
  void stopPutProps(const void* object);
  void stopDeleteProps(const void* object);

  // How a list travels: its elements in order, separated by ",".
  static std::string joinList(const std::vector<std::string>& list);

 private:
  ClientPropsService();
};

}  // namespace kelvo
