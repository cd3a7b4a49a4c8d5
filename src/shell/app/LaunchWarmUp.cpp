#include "shell/app/LaunchWarmUp.h"

#include <execinfo.h>

#include "foundation/json/JsonDeserializer.h"
#include "foundation/util/KXDateUtil.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MemoryPrefault.h"
#include "platform/net/NetworkThread.h"
#include "platform/uikit/CGFont.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {
namespace {

constexpr const char* kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kDayFormat = "yyyy-MM-dd";
constexpr CGFloat kWarmUpFontSize = 17;
// About what the main thread's heap grows by from here until the home
// screen settles.
constexpr std::size_t kLaunchHeapBytes = 1 << 20;

}  // namespace

void startLaunchWarmUp() {
  // The pages the main thread is about to touch, mapped ahead of it: the
  // fresh heap first (it allocates from there at once), then the program's
  // code and constants.
  const auto heap = MemoryPrefault::reserveHeap(kLaunchHeapBytes);
  dispatchGlobalAsync([heap] {
    MemoryPrefault::mapForWriting(heap);
    MemoryPrefault::mapProgramImage();
  });
  dispatchGlobalAsync([] {
    // Each job takes some milliseconds and the main thread reaches the first
    // use of each at a different time, so they run side by side; the others
    // are queued from here, so that starting their threads costs the main
    // thread nothing. The reply decoders' key maps go first: the main
    // thread needs them soonest (the stored settings are decoded as the data
    // managers start), and the first worker free takes the first block.
    dispatchGlobalAsync([] {
      (void)JsonDeserializer::shareDeserializer();
      (void)CGFont::systemFont();
      // Wrapping loads the line breaking rules, which every thread's breaker
      // then shares.
      (void)TextMetrics::layout("0 0", UIFont::systemFontOfSize(kWarmUpFontSize), kWarmUpFontSize, 0,
                                NSLineBreakMode::ByWordWrapping);
    });
    // The first digest loads the crypto library's providers; the device's
    // token is one, made right after the classes are registered, before
    // this job could start another thread. The dates are needed later, and
    // by then the first worker is free for them.
    (void)Digest::md5(std::string_view());
    dispatchGlobalAsync([] {
      // The data managers' first date is today's start: the zone and the
      // calendar. The first replies' dates (the settings' adverts and
      // banners, the pull-to-refresh header) come in these patterns: the
      // first formatter loads the locale's symbols, and a formatter's first
      // parse makes the number parser it keeps.
      (void)KXDateUtil::getTodayDate();
      for (const char* pattern : {kDateTimeFormat, kDayFormat}) {
        const DateFormatter formatter(pattern);
        (void)formatter.dateFromString(formatter.stringFromDate(0));
      }
    });
    // The transfer thread, which sets its library up as it starts, for the
    // analytics agent's launch post; and the stack unwinder the crash
    // recorder loads before it installs its handlers.
    (void)NetworkThread::shared();
    void* frame = nullptr;
    (void)backtrace(&frame, 1);
    // The rest of the pool's workers: the blocks the main thread queues
    // during the launch then wake one each instead of starting one.
    startGlobalQueueWorkers();
  });
}

}  // namespace kelvo
