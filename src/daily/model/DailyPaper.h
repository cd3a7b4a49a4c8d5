// One daily article as a category list shows it: id, category, title,
// page address, picture, publication time and reaction counts. Made by the
// JSON mapper from the recommended list reply (class name "DailyPaper").
// Held by std::shared_ptr; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class PhotoSource;

class DailyPaper : public KVCObject {
 public:
  static constexpr const char* kClassName = "DailyPaper";
  // Registers the class and its fields with the class registry, once.
  static void registerClass();

  // Stores a new picture whose server address is the first address of the
  // list; an empty list, or anything but a list, leaves `image` as it was.
  void setImageArray(Value addresses);
  // The picture's address as a one-element list; empty without a picture.
  Value imageArray() const;
  // Milliseconds since 1970-01-01 UTC: `time` becomes that / 1000 seconds.
  void setTimeMillisecond(double milliseconds);
  double timeMillisecond() const { return time * 1000; }

  std::int64_t dailyID = 0;
  std::int64_t cateID = 0;
  // HTML character entities already replaced.
  std::string title;
  std::string linkURL;
  // Only its netURL is set; null without a picture.
  std::shared_ptr<PhotoSource> image;
  // Seconds since 1970 UTC.
  double time = 0;
  std::int64_t praiseNum = 0;
  std::int64_t spitNum = 0;
};

}  // namespace kelvo
