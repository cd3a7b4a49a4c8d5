// A user's grade: level and experience, with the experience span of the
// level and the highest-level flag taken from the bundle's grade table
// ("UserGradeConfig", one span per level, level 1 first), which is read once
// per process. A plain model held by its User. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Bundle;

class UserGrade : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  // Counted from 1; 0 means no level.
  std::int64_t level() const { return level_; }
  // Stores the level and applies the grade table to it: a level at or above
  // the table's last sets isMaxLevel (a higher one is lowered to the last);
  // maxExp becomes the span of the level. A level below 1, or any level with
  // an empty table, has no span: the level is stored as 0 and maxExp is 0.
  void setLevel(std::int64_t level);

  bool isMaxLevel = false;      // the level is the table's highest
  std::int64_t maxExp = 0;      // the experience the current level spans
  std::int64_t currentExp = 0;  // the user's experience; not compared with maxExp

  // Reads the table from `bundle` (the main bundle when null) on the next
  // setLevel, as if the process had just started.
  static void setBundleForTesting(std::shared_ptr<Bundle> bundle);

 private:
  void setCurrentGradeConfig();
  static void lazyInitialization();
  static void loadUserGradeConfig();

  std::int64_t level_ = 0;
};

}  // namespace kelvo
