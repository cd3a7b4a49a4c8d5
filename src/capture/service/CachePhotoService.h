// Reads a picture that an earlier download left in the response cache,
// without any request. Process-wide singleton (getInstance). Main thread
// (the read itself runs on the calling thread).
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class PhotoSource;

class CachePhotoService {
 public:
  static std::shared_ptr<CachePhotoService> getInstance();

  // A new photo whose data is the response cache's entry under `key` (for a
  // downloaded picture, DownloadPhotoService::webpURL of its address); data
  // unset when there is no live entry.
  std::shared_ptr<PhotoSource> getCachedPhoto(const std::string& key);

 private:
  CachePhotoService() = default;
};

}  // namespace kelvo
