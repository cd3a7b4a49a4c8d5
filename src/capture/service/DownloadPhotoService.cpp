#include "capture/service/DownloadPhotoService.h"

#include <utility>

#include "capture/model/PhotoSource.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<DownloadPhotoService> DownloadPhotoService::getInstance() {
  return sharedInstance<DownloadPhotoService>([] { return new DownloadPhotoService; });
}

DownloadPhotoService::DownloadPhotoService() = default;
DownloadPhotoService::~DownloadPhotoService() = default;

std::string DownloadPhotoService::webpURL(const std::string& url) {
  return url.ends_with(kWebpSuffix) ? url : url + kWebpSuffix;
}

void DownloadPhotoService::startDownloadPhoto(const std::shared_ptr<PhotoSource>& photo, bool schedule,
                                              const std::shared_ptr<void>& object, Completion block) {
  std::weak_ptr<void> caller = object;
  if (!photo || !photo->netURL()) {
    // No address at all is the caller's fault: the request without a target
    // raises it, before anything is filed.
    startHttpRequest(HttpRequestOption::option(kOptionType, kExpiredSeconds), std::string(), Value(), object,
                     [](const std::shared_ptr<HttpRequestObservable>&) {});
    return;
  }
  if (photo->netURL()->empty()) {
    dispatchMainAsync([caller, block = std::move(block)] {
      if (caller.lock() && block) block(PhotoSource::emptySource(), 0);
    });
    return;
  }
  auto option = HttpRequestOption::option(kOptionType, kExpiredSeconds);
  option->progress = schedule;
  startHttpRequest(option, webpURL(*photo->netURL()), Value(), object,
                   [caller, photo, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     const HttpRequestSource& source = *observable->source;
                     const double progress = source.receiveProgress;
                     switch (source.requestState) {
                       case HttpRequestSource::kDone:
                       case HttpRequestSource::kCached:
                         photo->setData(source.receiveData);
                         block(photo, progress);
                         break;
                       case HttpRequestSource::kFailed:
                         block(PhotoSource::emptySource(), progress);
                         break;
                       default:
                         block(photo, progress);
                         break;
                     }
                   });
}

void DownloadPhotoService::startDownloadPhotoWithURL(const std::string& url, bool schedule,
                                                     const std::shared_ptr<void>& object, Completion block) {
  auto photo = std::make_shared<PhotoSource>();
  photo->setNetURL(url);
  startDownloadPhoto(photo, schedule, object, std::move(block));
}

void DownloadPhotoService::stopDownloadPhoto(const std::shared_ptr<PhotoSource>& photo, const void* object) {
  if (!photo || !photo->netURL()) return;
  stopDownloadPhotoWithURL(*photo->netURL(), object);
}

void DownloadPhotoService::stopDownloadPhotoWithURL(const std::string& url, const void* object) {
  stopHttpRequest(webpURL(url), object);
}

}  // namespace kelvo
