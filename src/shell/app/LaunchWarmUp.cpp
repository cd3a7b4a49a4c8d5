#include "shell/app/LaunchWarmUp.h"

#include <execinfo.h>

#include "foundation/json/JsonDeserializer.h"
#include "foundation/util/KXDateUtil.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/NetworkThread.h"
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
    // The transfer thread and its library, which the analytics agent's
    // launch post starts; then the stack unwinder the crash recorder loads
    // before it installs its handlers.
    (void)NetworkThread::shared();
    void* frame = nullptr;
    (void)backtrace(&frame, 1);
  });
}

}  // namespace kelvo
