// The home of the older request path's shared parts: the NetworkManager
// every older service sends through and the JSON file cache both request
// generations read their last known data from. One process-wide instance
// (getInstance), made with both on first use and kept until the process
// ends. Main thread.
#pragma once

#include <memory>

namespace kelvo {

class FileCacheManager;
class NetworkManager;

class DataManager {
 public:
  static std::shared_ptr<DataManager> getInstance();

  const std::shared_ptr<NetworkManager>& dataNetManager() const { return dataNetManager_; }
  const std::shared_ptr<FileCacheManager>& fileCacheManager() const { return fileCacheManager_; }

 private:
  DataManager();

  std::shared_ptr<NetworkManager> dataNetManager_;
  std::shared_ptr<FileCacheManager> fileCacheManager_;
};

}  // namespace kelvo
