/*
 * Drives a photo search in stages. The photo is passed to PhotoJpegEncoder::encode and then
 * uploaded, its net URL is registered to get a record id, and that record id is used to fetch
 * results, check the answer state, submit a verdict and return back. Results are cut to a
 * process-wide maximum and parsed into bank or user questions by their type. A pending encode is
 * tracked in encoding_ under its owner with a shared stopped flag, so stopAll can cancel it before
 * the upload starts. A successful verdict calls the installed record closer for its record id,
 * even if the caller has gone.
 */
#include "qa/service/OCRAboutAnswersService.h"

#include <atomic>
#include <utility>

#include "capture/model/PhotoSource.h"
#include "capture/service/UploadPhotoService.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/PhotoJpegEncoder.h"
#include "qa/service/QaReply.h"

namespace kelvo {
namespace {

// Builds the POST option used by the record, state, adopt and return requests; the results request
// is sent without it.
std::shared_ptr<HttpRequestOption> post() { return HttpRequestOption::option(HttpRequestOption::kPost); }

// Shared by all callers of maxResults; it starts at kDefaultMaxResults and resultsOfReply reads it
// once per reply.
std::atomic<std::size_t> maxResultsSetting{OCRAboutAnswersService::kDefaultMaxResults};
std::vector<std::shared_ptr<KVCObject>> parseResults(const Value& items);

}  // namespace

std::size_t OCRAboutAnswersService::maxResults() { return maxResultsSetting.load(); }
void OCRAboutAnswersService::setMaxResults(std::size_t count) { maxResultsSetting = count; }

std::pair<Value, std::vector<std::shared_ptr<KVCObject>>> OCRAboutAnswersService::resultsOfReply(const Value& items) {
  // A reply may list any number of results; each becomes an answer page,
  // so more than the screens can hold are cut here.
  Value kept = Value::array();
  // The cap is read once so that the log line and the loop agree even if the setting changes
  // meanwhile.
  const std::size_t cap = maxResults();
  // A non-array input yields empty kept and parsed lists.
  if (items.is_array()) {
    if (items.size() > cap) KXLog("photo search: %zu results, only the first %zu are kept", items.size(), cap);
    // For example, 12 items with a cap of 10 keep items 0 to 9 and log 12 and 10; a cap of 0 keeps
    // nothing.
    for (std::size_t i = 0; i < items.size() && i < cap; ++i) kept.push_back(items[i]);
  }
  // The trimmed raw items are returned with their parsed models; parsed may be shorter, since
  // items without a usable type or data are skipped.
  return {kept, parseResults(kept)};
}

namespace {

// The kept result items in reply order: a bank question wrapped as the
// mapping reads a single one, a user's question mapped as it is.
std::vector<std::shared_ptr<KVCObject>> parseResults(const Value& items) {
  std::vector<std::shared_ptr<KVCObject>> parsed;
  for (const Value& item : items) {
    // Non-object items, and items without a numeric type, are skipped rather than failing the
    // whole list.
    if (!item.is_object()) continue;
    const auto found = item.find("type");
    if (found == item.end() || !found->is_number()) continue;
    // A type that is no integer (a huge or fractional real) is no result.
    const auto type = NumberRange::integerInRange(*found);
    if (!type) continue;
    std::shared_ptr<KVCObject> entry;
    if (*type == OCRAboutAnswersService::kBankQuestionType) {
      const auto data = item.find("data");
      if (data == item.end()) continue;
      // Wraps the data as result.value.sysQas, the shape the getOcrResultQuestions mapping reads.
      const Value wrapped{{"result", {{"value", {{"sysQas", *data}}}}}};
      entry = QaReply::map(wrapped, "getOcrResultQuestions").objectAs<SystemQuestion>();
    } else if (*type == OCRAboutAnswersService::kUserQuestionType) {
      // User questions map straight from the item; any other type leaves entry null, and the item
      // is dropped.
      entry = QaReply::map(item, "getOCRUserQuestion").objectAs<UserQuestion>();
    }
    if (entry) parsed.push_back(std::move(entry));
  }
  return parsed;
}

// A function-local static, so the closer exists before any setRecordCloser call or adopt reply
// uses it; it is empty until set.
OCRAboutAnswersService::RecordCloser& recordCloser() {
  static OCRAboutAnswersService::RecordCloser closer;
  return closer;
}

}  // namespace

void OCRAboutAnswersService::setRecordCloser(RecordCloser closer) { recordCloser() = std::move(closer); }

std::shared_ptr<OCRAboutAnswersService> OCRAboutAnswersService::getInstance() {
  return sharedInstance<OCRAboutAnswersService>([] { return new OCRAboutAnswersService; });
}

OCRAboutAnswersService::OCRAboutAnswersService() = default;
OCRAboutAnswersService::~OCRAboutAnswersService() = default;

void OCRAboutAnswersService::startSubmitQuestionWithPhotoSource(const std::shared_ptr<PhotoSource>& photo,
                                                                const std::shared_ptr<void>& object,
                                                                PhotoBlock block) {
  // This flag is shared between stopAll and the encode callback; stopAll sets it through
  // encoding_.
  auto stopped = std::make_shared<bool>(false);
  const void* owner = object.get();
  // The entry is registered under the owner's address so stopAll(owner) can reach it; the
  // equal_range lookup below lets one owner have several entries.
  encoding_.emplace(owner, stopped);
  // The service is held weakly so a pending encode does not keep it alive; the caller is held
  // weakly too.
  std::weak_ptr<OCRAboutAnswersService> self = std::static_pointer_cast<OCRAboutAnswersService>(shared_from_this());
  std::weak_ptr<void> caller = object;
  PhotoJpegEncoder::encode(photo, [self, owner, stopped, caller, photo, block = std::move(block)] {
    auto service = self.lock();
    if (!service) return;
    // Removes only this request's own entry, matched by its flag, and leaves the owner's other
    // pending encodes in place.
    for (auto [it, end] = service->encoding_.equal_range(owner); it != end; ++it) {
      if (it->second == stopped) {
        service->encoding_.erase(it);
        break;
      }
    }
    auto object = caller.lock();
    // A stopAll during encoding, or a caller that has been released, ends here without uploading.
    if (*stopped || !object) return;
    // The upload runs under the caller, so that its stop reaches it.
    const UploadPhotoService::BlurValues blur{photo->blurredScore(), photo->blurredType()};
    // The upload takes over the caller's block, so UploadPhotoService calls the block, not this
    // service.
    UploadPhotoService::getInstance()->startUploadPhoto(photo, object, block, blur);
  });
}

void OCRAboutAnswersService::startGetRecordIdWithPhoto(const std::shared_ptr<PhotoSource>& photo,
                                                       const std::shared_ptr<void>& object, PhotoBlock block) {
  // A photo without a net URL is refused; the block still gets the photo.
  if (!photo || !photo->netURL() || photo->netURL()->empty()) {
    return QaReply::refuseLater(object, [photo, block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(photo, result);
    });
  }
  const Value values{
      {"imgUrl", *photo->netURL()}, {"blurScore", photo->blurredScore()}, {"blurImageType", photo->blurredType()}};
  startHttpRequest(post(), getRequestUrl(kRecordPath), values, object,
                   ServiceReply::whenFinished(object, [photo, block = std::move(block)](const ServiceReply& reply) {
                     // Only code 0 sets the record id; a code-0 reply without a body sets it to
                     // nullopt.
                     if (reply.result->code == 0) {
                       photo->setRecordId(reply.json ? string(*reply.json, "result.value.photographRecordId")
                                                     : std::nullopt);
                     }
                     if (block) block(photo, reply.result);
                   }));
}

void OCRAboutAnswersService::startResults(const std::string& recordId, const std::shared_ptr<void>& object,
                                          HistoryBlock block) {
  // An empty record id is refused, with every value empty and satisfy false.
  if (recordId.empty()) {
    return QaReply::refuseLater(object, [block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(std::nullopt, std::nullopt, result, std::nullopt, false);
    });
  }
  startHttpRequest(getRequestUrl(kResultsPath), Value{{"recordId", recordId}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     // Failures report nullopt for the image, raw and parsed values, not empty
                     // lists; any success() code proceeds.
                     if (!reply.result->success() || !reply.json) {
                       if (block) block(std::nullopt, std::nullopt, reply.result, std::nullopt, false);
                       return;
                     }
                     const Value& json = *reply.json;
                     RawResults raw;
                     ParsedResults parsed;
                     // A missing or non-array result list leaves raw and parsed
                     // default-constructed but still reports the image and satisfy.
                     if (const Value* items = value(json, "result.value.result", Value::value_t::array)) {
                       auto [kept, results] = resultsOfReply(*items);
                       raw = std::move(kept);
                       parsed = std::move(results);
                     }
                     // A missing or non-boolean satisfy counts as false.
                     const Value* satisfy = value(json, "result.value.satisfy", Value::value_t::boolean);
                     if (block) {
                       block(string(json, "result.value.photographRecord.imgUrl"), raw, reply.result, parsed,
                             satisfy && satisfy->get<bool>());
                     }
                   }));
}

void OCRAboutAnswersService::startGetHistoryAnswersWithRecordId(const std::string& recordId,
                                                                const std::shared_ptr<void>& object,
                                                                HistoryBlock block) {
  startResults(recordId, object, std::move(block));
}

void OCRAboutAnswersService::startGetAnswersWithRecordId(const std::string& recordId,
                                                         const std::shared_ptr<void>& object, AnswersBlock block) {
  // Shares the startResults request and drops the image address and the satisfy flag.
  startResults(recordId, object,
               [block = std::move(block)](const std::optional<std::string>&, const RawResults& raw,
                                          const std::shared_ptr<ServiceResultObject>& result,
                                          const ParsedResults& parsed, bool) {
                 if (block) block(raw, result, parsed);
               });
}

void OCRAboutAnswersService::startCheckAnswersStateWithRecordId(const std::string& recordId,
                                                                const std::shared_ptr<void>& object,
                                                                StateBlock block) {
  if (recordId.empty()) {
    return QaReply::refuseLater(object, [block](const std::shared_ptr<ServiceResultObject>& result) {
      if (block) block(false, result);
    });
  }
  startHttpRequest(post(), getRequestUrl(kStatePath), Value{{"recordId", recordId}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     // The state counts as answered only on code 0 with a state equal to
                     // kAnsweredState; any other state, or a failure, gives false.
                     const bool answered = reply.result->code == 0 && reply.json &&
                                           integer(*reply.json, "result.value.state") == kAnsweredState;
                     if (block) block(answered, reply.result);
                   }));
}

void OCRAboutAnswersService::adoptAnswersWithRecordId(const std::string& recordId, const std::string& questionId,
                                                      std::int64_t type, std::int64_t satisfy,
                                                      const std::shared_ptr<void>& object, ResultBlock block) {
  // Rating a specific result sends its id as resultId together with its type; the overload below
  // sends only the verdict.
  adopt(recordId, Value{{"recordId", recordId}, {"satisfy", satisfy}, {"resultId", questionId}, {"type", type}}, object,
        std::move(block));
}

void OCRAboutAnswersService::adoptAnswersWithRecordId(const std::string& recordId, std::int64_t satisfy,
                                                      const std::shared_ptr<void>& object, ResultBlock block) {
  adopt(recordId, Value{{"recordId", recordId}, {"satisfy", satisfy}}, object, std::move(block));
}

void OCRAboutAnswersService::adopt(const std::string& recordId, Value values, const std::shared_ptr<void>& object,
                                   ResultBlock block) {
  // The block is passed on unchanged, since ResultBlock already takes just the result.
  if (recordId.empty()) return QaReply::refuseLater(object, std::move(block));
  // The verdict closes its record whoever asked for it: the result screen
  // that rated is popped, or replaced by the composer, before the reply
  // comes, and the record must not stay open for that. The reply is the
  // service's own; only the block waits on its caller.
  std::weak_ptr<void> caller = object;
  startHttpRequest(post(), getRequestUrl(kAdoptPath), values, object,
                   ServiceReply::whenFinished(shared_from_this(), [recordId, caller, block = std::move(block)](
                                                                      const ServiceReply& reply) {
                     // A failed verdict leaves the record open: its results
                     // keep arriving.
                     if (reply.result->success() && recordCloser()) recordCloser()(recordId);
                     // The closer runs before the block, so the record is already closed when the
                     // caller hears of it.
                     if (block && caller.lock()) block(reply.result);
                   }));
}

void OCRAboutAnswersService::returnBackWithRecordId(const std::string& recordId, const std::shared_ptr<void>& object) {
  // With an empty record id nothing is sent and no one is told, since there is no block.
  if (recordId.empty()) return;
  // The reply is ignored; the handler does nothing.
  startHttpRequest(post(), getRequestUrl(kReturnPath), Value{{"recordId", recordId}}, object,
                   [](const std::shared_ptr<HttpRequestObservable>&) {});
}

void OCRAboutAnswersService::stopGetAnswersWithRecordId(const void* object) {
  // Stops the results request, which the history and answers methods share, but not the state,
  // adopt or return requests.
  stopHttpRequest(getRequestUrl(kResultsPath), object);
}

void OCRAboutAnswersService::stopAll(const void* object) {
  // Stops every request of the owner on this service, then its upload and its pending encodes.
  stopHttpRequest(object);
  UploadPhotoService::getInstance()->stopUploadPhoto(object);
  // The flags are set before erasing, so an encode callback that still holds its flag sees the
  // stop.
  for (auto [it, end] = encoding_.equal_range(object); it != end; ++it) *it->second = true;
  // After this erase, the callback's own search finds no entry, and it then simply goes on to
  // check its flag.
  encoding_.erase(object);
}

}  // namespace kelvo
