// The photo that stands for no photo: what a failed download hands back.
// Exactly one exists, PhotoSource::emptySource(), shared by every holder, so
// it never exists and writing any of its object fields is a programming
// error.
// Main thread.
#pragma once

#include "capture/model/PhotoSource.h"

namespace kelvo {

class EmptyPhotoSource final : public PhotoSource {
 public:
  static constexpr const char* kExceptionName = "illegal setting value";
  static constexpr const char* kExceptionReason = "empty photo source can't be set value";

  // Always false.
  bool exists() const override;

  // Each raises kelvo::Exception kExceptionName / kExceptionReason. The
  // blur numbers are not guarded: setting them on the shared empty photo is
  // allowed.
  void setLocalURL(std::optional<std::string> localURL) override;
  void setNetURL(std::optional<std::string> netURL) override;
  void setData(std::optional<Bytes> data) override;
  void setImage(std::shared_ptr<UIImage> image) override;
  void setRecordId(std::optional<std::string> recordId) override;
};

}  // namespace kelvo
