// One photo as it travels through the client: the picture in memory, its
// encoded bytes, a local file and its server address. The camera and picker
// fill it, screens hold it, the upload writes its server address and the
// download its bytes, the photo-search record its id; the camera's blur check
// adds its score and verdict. Held by std::shared_ptr by whoever passes it
// on; the one empty photo (emptySource) is shared and its object fields
// cannot be written. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class UIImage;

class PhotoSource {
 public:
  // Every field empty.
  PhotoSource();
  virtual ~PhotoSource();
  PhotoSource(const PhotoSource&) = delete;
  PhotoSource& operator=(const PhotoSource&) = delete;

  // The one shared photo that stands for no photo (an EmptyPhotoSource),
  // made on first use; the same instance on every call.
  static std::shared_ptr<PhotoSource> emptySource();

  // True when image is set, or data is set (even with no bytes), or netURL
  // or localURL is a non-empty text.
  virtual bool exists() const;
  bool empty() const { return !exists(); }

  // Path of a local file holding the picture; nullopt when none.
  const std::optional<std::string>& localURL() const { return localURL_; }
  virtual void setLocalURL(std::optional<std::string> localURL);
  // Server address of the picture; nullopt when none.
  const std::optional<std::string>& netURL() const { return netURL_; }
  virtual void setNetURL(std::optional<std::string> netURL);
  // The encoded picture (JPEG for uploads, WebP after a download); nullopt
  // when not set.
  const std::optional<Bytes>& data() const { return data_; }
  virtual void setData(std::optional<Bytes> data);
  // The decoded picture; null when not set.
  const std::shared_ptr<UIImage>& image() const { return image_; }
  virtual void setImage(std::shared_ptr<UIImage> image);
  // The photo-search record made for this photo; nullopt before one.
  const std::optional<std::string>& recordId() const { return recordId_; }
  virtual void setRecordId(std::optional<std::string> recordId);
  // The blur score the photo quality kit measured; 0 when not measured.
  std::int64_t blurredScore() const { return blurredScore_; }
  void setBlurredScore(std::int64_t score) { blurredScore_ = score; }
  // The blur check's verdict: 0 not checked, 1 clear, 3 blurred but kept by
  // the user, 4 not judged (the day's failed checks reached their limit).
  // Uploads send both numbers unchanged.
  std::int64_t blurredType() const { return blurredType_; }
  void setBlurredType(std::int64_t type) { blurredType_ = type; }

 private:
  std::optional<std::string> localURL_;
  std::optional<std::string> netURL_;
  std::optional<Bytes> data_;
  std::shared_ptr<UIImage> image_;
  std::optional<std::string> recordId_;
  std::int64_t blurredScore_ = 0;
  std::int64_t blurredType_ = 0;
};

}  // namespace kelvo
