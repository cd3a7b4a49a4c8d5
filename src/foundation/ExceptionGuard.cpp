#include "foundation/ExceptionGuard.h"

#include <any>
#include <exception>

#include "foundation/log/KXLog.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

Exception announceCurrentException() {
  Exception caught(kGenericExceptionName, "unknown exception");
  try {
    throw;
  } catch (const Exception& e) {
    caught = e;
  } catch (const std::exception& e) {
    caught = Exception(kGenericExceptionName, e.what());
  } catch (...) {
    // Neither kind: the generic name and reason above stand for it.
  }
  Notification note;
  note.name = kNSExceptionDidOccurNotification;
  note.object = caught;
  // An observer that throws must not turn the guard into a crash.
  try {
    NotificationCenter::defaultCenter()->post(note);
  } catch (...) {
    KXLog("exception while announcing %s: %s", caught.name().c_str(), caught.reason().c_str());
  }
  return caught;
}

}  // namespace kelvo
