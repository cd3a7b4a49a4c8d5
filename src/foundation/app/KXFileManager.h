// The sandbox's standard folders and the few file operations the client
// needs, including blocking downloads of a URL to a file. defaultManager() is
// a shared instance; callers may also make their own (instances hold no
// state). Failures are only false or empty results, with no error text.
// Any thread; the downloads block the calling thread for the whole transfer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class UIImage;

class KXFileManager {
 public:
  // Created once, thread-safely.
  static std::shared_ptr<KXFileManager> defaultManager();

  KXFileManager() = default;

  // The sandbox's Documents, Library, Library/Caches and tmp folders
  // (absolute, created on first use).
  static std::string documentsDirectoryPath();
  static std::string libraryDirectoryPath();
  static std::string cacheDirectoryPath();
  static std::string tempDirectoryPath();

  // True only when something exists at `path` and it is a folder.
  bool isDirectoryExists(const std::string& path) const;
  // True when the folder exists. When it does not: with `createWhenNo`, makes
  // it and its missing parents and answers whether that worked (it fails
  // where a plain file stands); without, false.
  bool directoryExistsAtPath(const std::string& path, bool createWhenNo) const;
  // Whether anything exists at `path`.
  bool isFileExistes(const std::string& path) const;
  // Removes the file or folder; false when it failed or nothing was there.
  bool deleteFileAtPath(const std::string& path) const;

  // Reads the whole content of `url` (http, https or file), blocking; when
  // that gives bytes, writes them atomically to `localPath`. The bytes, or
  // nullopt when the read failed. A failed write still returns the bytes.
  std::optional<Bytes> downloadFileFromUrl(const std::string& url, const std::string& localPath) const;
  // As above, but only bytes that decode as an image are written; the
  // decoded image, or null when nothing came or it is not an image (nothing
  // is written then).
  std::shared_ptr<UIImage> downloadImageFromUrl(const std::string& url, const std::string& localPath) const;
  // As above for a picture kept for later (an advert for a coming launch, a
  // bubble): written only when the bytes are a whole picture, its pixels
  // not decoded now (UIImage::imageWithDataDecodedWhenDrawn). Whether it
  // was a whole picture.
  bool downloadImageForLaterFromUrl(const std::string& url, const std::string& localPath) const;
  // The file's bytes; nullopt when unreadable.
  std::optional<Bytes> localFileAtPath(const std::string& path) const;
};

}  // namespace kelvo
