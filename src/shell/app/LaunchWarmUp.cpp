#include "shell/app/LaunchWarmUp.h"

#include "foundation/json/JsonDeserializer.h"
#include "foundation/util/KXDateUtil.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/CGFont.h"

namespace kelvo {
namespace {

// The pull-to-refresh header's date, shown with the first list.
constexpr const char* kRefreshDateFormat = "yyyy-MM-dd";

}  // namespace

void startLaunchWarmUp() {
  dispatchGlobalAsync([] {
    // The first formatter loads the locale's calendar, symbols and zone;
    // its first parse makes the number parser the formatter keeps.
    (void)KXDateUtil::getTodayDate();
    (void)DateFormatter(kRefreshDateFormat).stringFromDate(0);
    (void)JsonDeserializer::shareDeserializer();
    (void)CGFont::systemFont();
  });
}

}  // namespace kelvo
