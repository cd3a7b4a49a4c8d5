// When to offer the photo-taking tutorial: once per installation, at the
// first leaving or asking after the user's second ask-help operation
// (asking others, or declaring an answer unsatisfying) of one day. Days are
// counted in UTC. The state is kept in the user defaults under kDefaultsKey
// as "<offered flag>_<count>_<seconds since 1970>". Main thread.
#pragma once

#include <cstdint>

namespace kelvo {

class ConditionPopTip {
 public:
  static constexpr const char* kDefaultsKey = "com.kelvo.adoptEvtKey";
  static constexpr std::int32_t kOperationsBeforeTip = 2;

  // Reads the saved state (none: nothing counted, today) and saves it at once.
  ConditionPopTip();

  // True once: when two operations were counted today and the tip was never
  // offered; answering true marks it offered and saves.
  bool isNeedPopTip();
  // Counts one ask-help operation today (nothing once the tip was offered).
  void askHelpOprHappen();

  std::int32_t askHelpEvtHappenTimes() const { return askHelpEvtHappenTimes_; }
  double lastHappenTimeInterval() const { return lastHappenTimeInterval_; }
  std::int32_t isHadPopTip() const { return isHadPopTip_; }

  static bool isSameDay(double one, double other);

 private:
  void resetAskTimesForANewDay();
  void save() const;

  std::int32_t askHelpEvtHappenTimes_ = 0;
  double lastHappenTimeInterval_ = 0;
  std::int32_t isHadPopTip_ = 0;
};

}  // namespace kelvo
