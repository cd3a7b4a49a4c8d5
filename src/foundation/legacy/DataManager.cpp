#include "foundation/legacy/DataManager.h"

#include "foundation/legacy/FileCacheManager.h"
#include "foundation/legacy/NetworkManager.h"

namespace kelvo {

DataManager::DataManager()
    : dataNetManager_(std::make_shared<NetworkManager>()), fileCacheManager_(std::make_shared<FileCacheManager>()) {}

std::shared_ptr<DataManager> DataManager::getInstance() {
  static const std::shared_ptr<DataManager> instance(new DataManager());
  return instance;
}

}  // namespace kelvo
