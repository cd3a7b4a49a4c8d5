// A cropped photo together with the crop rectangle that made it and whether
// it was just taken with the own camera: what the crop screen hands to the
// photo-search result screen. A plain value held by std::shared_ptr; main
// thread.
#pragma once

#include <memory>
#include <utility>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class PhotoSource;

class RicherPhotoSource {
 public:
  RicherPhotoSource() = default;
  RicherPhotoSource(std::shared_ptr<PhotoSource> photoSource, const CGRect& cropRect, bool isFromCamera)
      : photoSource_(std::move(photoSource)), cropRect_(cropRect), isFromCamera_(isFromCamera) {}

  // The cropped photo (its image is the cropped picture); null when none.
  const std::shared_ptr<PhotoSource>& photoSource() const { return photoSource_; }
  void setPhotoSource(std::shared_ptr<PhotoSource> photoSource) { photoSource_ = std::move(photoSource); }
  // The crop rectangle the crop screen reported, in the picture's points.
  const CGRect& cropRect() const { return cropRect_; }
  void setCropRect(const CGRect& cropRect) { cropRect_ = cropRect; }
  // True when just taken with the own camera; false when picked from the
  // album (inside the own camera or through the system picker).
  bool isFromCamera() const { return isFromCamera_; }
  void setIsFromCamera(bool isFromCamera) { isFromCamera_ = isFromCamera; }

 private:
  std::shared_ptr<PhotoSource> photoSource_;
  CGRect cropRect_;
  bool isFromCamera_ = false;
};

}  // namespace kelvo
