/*
 * Polls the broadcast endpoint over KXHttpRequestService. On a successful reply that carries the
 * list, the raw reply bytes are written to disk before being decoded. Decoding, whether of a fresh
 * reply or of the stored file in getLocalMessage, always goes through broadcastsOf. That maps the
 * JSON, unescapes each text, sets each display type, then runs setSubmitTime. setSubmitTime reads
 * the date-text file, fills in new ids, and writes it back. So every decode also rewrites the
 * times file.
 */
#include "messages/visitor/MessagePollingService.h"

#include <utility>

#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/KXDateUtil.h"
#include "foundation/util/StringStyle.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestSource.h"
#include "messages/model/ModuleMessage.h"
#include "messages/service/MessageProvider.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {

std::shared_ptr<MessagePollingService> MessagePollingService::getInstance() {
  // sharedInstance builds the service on first call through the private constructor.
  return sharedInstance<MessagePollingService>([] { return new MessagePollingService; });
}

// ModuleMessage's classes are registered as the service is made, before any reply or stored file
// is mapped through kMappingName.
MessagePollingService::MessagePollingService() { ModuleMessage::registerClasses(); }
MessagePollingService::~MessagePollingService() = default;

std::string MessagePollingService::filePath(const char* name) { return Sandbox::documentsPath() + "/" + name; }

void MessagePollingService::startPollingMessage(std::int64_t timestamp, const std::shared_ptr<void>& object,
                                                BroadcastsBlock block) {
  Value values = Value::object();
  // Zero or a negative timestamp leaves the key out entirely rather than sending it.
  if (timestamp >= 1) values["timestamp"] = timestamp;
  // The reply block holds self strongly, so the service lives until the reply arrives.
  auto self = std::static_pointer_cast<MessagePollingService>(shared_from_this());
  startHttpRequest(getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [self, block = std::move(block)](const ServiceReply& reply) {
                     // A transport or server failure, or a reply that did not parse, passes the
                     // reply's own result with no list.
                     if (!reply.result->success() || !reply.json) {
                       if (block) block(std::nullopt, reply.result);
                       return;
                     }
                     // A success without the list answers nothing: storing
                     // it would empty the visitor's list.
                     if (!array(*reply.json, kListPath)) {
                       if (block) {
                         block(std::nullopt, ServiceResultObject::resultObjectWithCode(
                                                 ServiceResultObject::kMalformedReply,
                                                 ServiceResultObject::kMalformedReplyDetail));
                       }
                       return;
                     }
                     // The bytes received are stored as they came, not re-encoded from the parsed
                     // Value. Without an observable or source, nothing is stored, but the
                     // broadcasts are still decoded.
                     if (reply.observable && reply.observable->source) {
                       self->saveLocalMessage(reply.observable->source->receiveData);
                     }
                     // This call also rewrites the times file through setSubmitTime.
                     Broadcasts broadcasts = self->broadcastsOf(*reply.json);
                     if (block) block(broadcasts, reply.result);
                   }));
}

void MessagePollingService::stopPollingMessage(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

MessagePollingService::Broadcasts MessagePollingService::broadcastsOf(const Value& json) const {
  Broadcasts broadcasts;
  // A mapping failure is logged and leaves an empty list. The steps below still run, so the times
  // file is rewritten unchanged.
  try {
    broadcasts = JsonDeserializer::shareDeserializer()->deserialize(json, kMappingName).objectsAs<BroadcastMessage>();
  } catch (const Exception& e) {
    KXLog("mapping %s failed: %s", kMappingName, e.what());
  }
  // As the system module's decoder gives its notices' bodies.
  for (const auto& broadcast : broadcasts) {
    if (broadcast->text) broadcast->text = StringStyle::stringByReplacingHTMLChars(*broadcast->text);
  }
  setSystemDisplayType(broadcasts);
  setSubmitTime(broadcasts);
  return broadcasts;
}

// The file is read as text and parsed as JSON, even though its name ends in .plist.
std::optional<MessagePollingService::Broadcasts> MessagePollingService::getLocalMessage() {
  auto bytes = Files::readText(filePath(kMessagesFile));
  if (!bytes.ok()) return std::nullopt;
  auto json = JsonText::parse(bytes.value());
  // A file that parses but is not an object counts as unreadable, giving nullopt rather than an
  // empty list.
  if (!json.ok() || !json.value().is_object()) return std::nullopt;
  return broadcastsOf(json.value());
}

std::optional<Value> MessagePollingService::getLocalMessageTime() const {
  auto times = PropertyList::readFile(filePath(kMessageTimesFile));
  if (!times.ok() || !times.value().is_object()) return std::nullopt;
  return std::move(times).value();
}

void MessagePollingService::saveLocalMessage(const Bytes& data) const {
  // A failed write is only logged; the caller still gets its broadcasts.
  if (auto written = Files::writeAtomically(filePath(kMessagesFile), data); !written.ok()) {
    KXLog("could not keep the broadcasts: %s", written.error().description.c_str());
  }
}

void MessagePollingService::saveLocalMessageTime(const Value& times) const {
  if (auto written = PropertyList::writeFile(filePath(kMessageTimesFile), times); !written.ok()) {
    KXLog("could not keep the broadcast dates: %s", written.error().description.c_str());
  }
}

void MessagePollingService::setSystemDisplayType(const Broadcasts& broadcasts) const {
  for (const auto& broadcast : broadcasts) MessageProvider::setSystemDisplayType(*broadcast);
}

void MessagePollingService::setSubmitTime(const Broadcasts& broadcasts) const {
  // A missing or unreadable times file starts over from an empty object, so every broadcast gets a
  // fresh date text.
  Value times = getLocalMessageTime().value_or(Value::object());
  for (const auto& broadcast : broadcasts) {
    // Keyed by the decimal id, e.g. messageId 42 gives "42".
    const std::string key = std::to_string(broadcast->messageId);
    const auto found = times.find(key);
    // A stored value that is not a string is treated as unseen and overwritten.
    if (found != times.end() && found->is_string()) {
      broadcast->latelyTime = found->get<std::string>();
    } else {
      broadcast->latelyTime = KXDateUtil::getTimeStringFromLongValue(broadcast->beginTime);
      times[key] = *broadcast->latelyTime;
    }
  }
  // Written on every call, even when no new key was added.
  saveLocalMessageTime(times);
}

}  // namespace kelvo
