// Fetches pictures in their WebP form through the response cache (ten days),
// with progress reports, for the image views and the share hub. Callers
// asking for the same picture at once share one transfer. Process-wide
// singleton (getInstance). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class PhotoSource;

class DownloadPhotoService : public KXHttpRequestService {
 public:
  // Called on the main thread, possibly several times: with the photo while
  // the transfer runs (progress reports, data still unset), then once at the
  // end with the photo whose data is the picture's bytes, or with
  // PhotoSource::emptySource() when the download failed. `progress` is 0 to
  // 1. Not called when the caller is gone, nor after it stopped.
  using Completion = std::function<void(const std::shared_ptr<PhotoSource>& photo, double progress)>;

  // Raw-data reply, join an equal running request, cache first.
  static constexpr std::uint64_t kOptionType = 42;
  // Ten days.
  static constexpr std::uint64_t kExpiredSeconds = 864000;
  // What turns a picture's address into the address of its WebP form.
  static constexpr const char* kWebpSuffix = "?webp";

  static std::shared_ptr<DownloadPhotoService> getInstance();
  ~DownloadPhotoService() override;

  // Downloads the picture at the photo's netURL in its WebP form; progress
  // reports when `schedule` is set. A photo whose netURL is empty gets the
  // empty photo on a later turn of the main queue. Throws kelvo::Exception
  // "empty string" / "the target of http request is nil" for a null photo or
  // one without a netURL, before anything is started.
  void startDownloadPhoto(const std::shared_ptr<PhotoSource>& photo, bool schedule,
                          const std::shared_ptr<void>& object, Completion block);
  // The same for a new photo whose netURL is `url`.
  void startDownloadPhotoWithURL(const std::string& url, bool schedule, const std::shared_ptr<void>& object,
                                 Completion block);
  // The caller leaves its download of that picture; the transfer goes on for
  // other callers of the same picture.
  void stopDownloadPhoto(const std::shared_ptr<PhotoSource>& photo, const void* object);
  void stopDownloadPhotoWithURL(const std::string& url, const void* object);

  // `url` with kWebpSuffix appended, unless it already ends with it: the
  // address requested, and the key of the picture in the response cache.
  static std::string webpURL(const std::string& url);

 private:
  DownloadPhotoService();
};

}  // namespace kelvo
