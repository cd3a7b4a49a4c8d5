// Reads the method-interception rules from which the analytics agent records
// automatic events: the bundle list "UmsAopConfig", kept scrambled and
// gzipped like the mapping list. Each rule names a screen class, a method and
// the event id recorded when that method runs. A new loader per load; main
// thread.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace kelvo {

class UMSAopLoader {
 public:
  struct Rule {
    std::string className;
    std::string selector;
    std::string eventId;
    bool operator==(const Rule&) const = default;
  };

  // loadAopWithPath:. Reads and keeps the rules; a missing, damaged or
  // malformed list keeps none and answers why. Entries that lack a class,
  // a method or an event id are skipped.
  Result<void> loadAopWithPath(const std::string& path);

  const std::vector<Rule>& rules() const { return rules_; }

 private:
  std::vector<Rule> rules_;
};

}  // namespace kelvo
