// The activity the home page announces: its id, the text shown and its time
// window. Decoded from the home-page activity reply by the mapping
// configuration "getHomePageActivity"; held by the activity manager. Main
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class HomePageActivity : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  // Besides the properties below, the keys "sTime" and "eTime" take the
  // window's ends in milliseconds since 1970, as the reply gives them.
  static void registerClass();

  // Stores `milliseconds` / 1000 as the start (respectively end), in seconds.
  void setSTime(double milliseconds);
  void setETime(double milliseconds);

  // The activity as a property-list dictionary, and back (nullptr for
  // anything that is not a dictionary).
  Value dictionaryValue() const;
  static std::shared_ptr<HomePageActivity> fromDictionary(const Value& dictionary);

  std::int64_t activityId = 0;
  std::string content;
  // Seconds since 1970; none until the reply gives them.
  std::optional<double> startTime;
  std::optional<double> endTime;

 private:
  double sTime() const { return startTime ? *startTime * 1000 : 0; }
  double eTime() const { return endTime ? *endTime * 1000 : 0; }
};

}  // namespace kelvo
