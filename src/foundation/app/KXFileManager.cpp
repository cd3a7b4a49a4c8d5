#include "foundation/app/KXFileManager.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/URLContents.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

std::shared_ptr<KXFileManager> KXFileManager::defaultManager() {
  static const std::shared_ptr<KXFileManager> manager = std::make_shared<KXFileManager>();
  return manager;
}

std::string KXFileManager::documentsDirectoryPath() { return Sandbox::documentsPath(); }

std::string KXFileManager::libraryDirectoryPath() { return Sandbox::libraryPath(); }

std::string KXFileManager::cacheDirectoryPath() { return Sandbox::cachesPath(); }

std::string KXFileManager::tempDirectoryPath() { return Sandbox::tmpPath(); }

bool KXFileManager::isDirectoryExists(const std::string& path) const { return Files::isDirectory(path); }

bool KXFileManager::directoryExistsAtPath(const std::string& path, bool createWhenNo) const {
  if (Files::isDirectory(path)) return true;
  if (!createWhenNo) return false;
  return Files::createDirectory(path).ok();
}

bool KXFileManager::isFileExistes(const std::string& path) const { return Files::exists(path); }

bool KXFileManager::deleteFileAtPath(const std::string& path) const {
  // The platform reports removing nothing as a failure.
  if (!Files::exists(path)) return false;
  return Files::remove(path).ok();
}

std::optional<Bytes> KXFileManager::downloadFileFromUrl(const std::string& url, const std::string& localPath) const {
  auto data = URLContents::dataWithContentsOfURL(url);
  if (!data.ok()) return std::nullopt;
  (void)Files::writeCacheFile(localPath, *data);
  return std::move(*data);
}

std::shared_ptr<UIImage> KXFileManager::downloadImageFromUrl(const std::string& url,
                                                             const std::string& localPath) const {
  auto data = URLContents::dataWithContentsOfURL(url);
  if (!data.ok() || data->empty()) return nullptr;
  auto image = UIImage::imageWithData(*data);
  if (!image) return nullptr;
  (void)Files::writeCacheFile(localPath, *data);
  return image;
}

bool KXFileManager::downloadImageForLaterFromUrl(const std::string& url, const std::string& localPath) const {
  auto data = URLContents::dataWithContentsOfURL(url);
  if (!data.ok() || data->empty() || !UIImage::imageWithDataDecodedWhenDrawn(*data)) return false;
  (void)Files::writeCacheFile(localPath, *data);
  return true;
}

std::optional<Bytes> KXFileManager::localFileAtPath(const std::string& path) const {
  auto data = Files::read(path);
  if (!data.ok()) return std::nullopt;
  return std::move(*data);
}

}  // namespace kelvo
