// A user's extra profile: signature, school, region and school grade, filled
// by the my-extra-profile request and the settings screens. A plain model
// held by its User. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Location;
class School;

class UserExInfo : public KVCObject {
 public:
  // Registers the class, its properties and their classes (once).
  static void registerClass();

  std::string signature;
  std::shared_ptr<School> school;      // null until filled
  std::shared_ptr<Location> location;  // province, city and area; null until filled
  std::int64_t grade = 0;              // the school grade code
};

}  // namespace kelvo
