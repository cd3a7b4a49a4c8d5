#include "capture/service/CachePhotoService.h"

#include "capture/model/PhotoSource.h"
#include "foundation/http/HttpResponseCache.h"

namespace kelvo {

std::shared_ptr<CachePhotoService> CachePhotoService::getInstance() {
  static const std::shared_ptr<CachePhotoService> instance(new CachePhotoService);
  return instance;
}

std::shared_ptr<PhotoSource> CachePhotoService::getCachedPhoto(const std::string& key) {
  auto photo = std::make_shared<PhotoSource>();
  photo->setData(HttpResponseCache::shared()->syncGetCache(key));
  return photo;
}

}  // namespace kelvo
