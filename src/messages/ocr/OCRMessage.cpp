/*
 * Tells the class registry the names of OCRMessage's five properties, which the mapper needs
 * before it can build messages from a reply.
 */
#include "messages/ocr/OCRMessage.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void OCRMessage::registerClass() {
  static std::once_flag once;
  // call_once limits this to the first call; messagesWithJSON calls it before every mapping.
  std::call_once(once, [] {
    ClassRegistry::define<OCRMessage>("OCRMessage")
        .property("recordId", &OCRMessage::recordId)
        .property("submitTime", &OCRMessage::submitTime)
        .property("timeString", &OCRMessage::timeString)
        .property("rcmmSuccess", &OCRMessage::rcmmSuccess)
        .property("imgUrl", &OCRMessage::imgUrl);
  });
}

}  // namespace kelvo
