// The JSON mapper: any reply text, read as every bundled mapping reads it.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "account/AccountRegistration.h"
#include "foundation/json/JsonDeserializer.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"

namespace {

constexpr const char* kMappings[] = {
    "checkAppVersion", "getBindPhoneInfo",  "getCommunityBlocks", "getHomePageActivity", "getMasterRequirement",
    "getMyUserDetail", "getMyUserExInfo",   "getOtherUserDetail", "getTeacherInfo",      "getUnifyConfig",
    "parseSubjectCourse", "parseSubjectGrade", "parseSubjectSchool",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::useScratchSandbox();
  static const bool registered = [] {
    registerAccount();
    return true;
  }();
  (void)registered;
  auto json = JsonText::parse(fuzz::textOf(data, size));
  if (!json) return 0;
  auto mapper = JsonDeserializer::shareDeserializer();
  for (const char* name : kMappings) {
    try {
      (void)mapper->deserialize(*json, name);
    } catch (const Exception&) {
      // Documented: a reply that is neither a dictionary nor a list.
    }
  }
  return 0;
}
