// A school of a user's extra profile, or one entry of a school list. A plain
// model held by its UserExInfo. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class School : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  // 0 for a school the user typed that is not in the list.
  std::int64_t schoolId = 0;

  const std::string& schoolName() const { return schoolName_; }
  // Stores the text with its HTML character entities decoded; empty clears.
  void setSchoolName(const std::string& name);

 private:
  std::string schoolName_;
};

}  // namespace kelvo
