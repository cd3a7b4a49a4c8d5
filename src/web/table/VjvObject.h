// One entry of the page table: a page of the service by its page key, its
// address and whether it is loaded from the local web cache. Made by the
// mapper ("getVjvJson") from the page-table reply and kept in the saved
// table as a dictionary of its three fields. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class VjvObject : public KVCObject {
 public:
  static constexpr const char* kClassName = "VjvObject";
  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  std::string url;
  std::string pageKey;
  bool usingCache = false;

  bool isUsingCache() const { return usingCache; }
  // "{URL: <url>, \nKEY: <key>, \nusingCache: YES|NO".
  std::string description() const;

  // The saved form: keys "url", "pageKey" and "usingCache" (a boolean).
  Value toValue() const;
  // Nothing for a value that is not a dictionary or lacks a text page key.
  static std::shared_ptr<VjvObject> fromValue(const Value& value);
};

}  // namespace kelvo
