// The request side of a photo search: upload the photo, create its record,
// fetch the record's results and pass a verdict on them. A verdict that
// holds closes the record in the record manager, which the photo-search
// library above sets as the record closer when it registers. Process-wide
// singleton; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class KVCObject;
class PhotoSource;
class ServiceResultObject;

class OCRAboutAnswersService : public KXHttpRequestService {
 public:
  static constexpr const char* kRecordPath = "mobile/addprecord.json";
  static constexpr const char* kResultsPath = "mobile/psearch.json";
  static constexpr const char* kStatePath = "mobile/pocrstate.json";
  static constexpr const char* kAdoptPath = "mobile/adpocr.json";
  static constexpr const char* kReturnPath = "mobile/prereturn.json";
  // Result kinds of "result.value.result" that are kept.
  static constexpr std::int64_t kBankQuestionType = 0;
  static constexpr std::int64_t kUserQuestionType = 1;
  // "result.value.state" of a record whose results are ready.
  static constexpr std::int64_t kAnsweredState = 2;

  using PhotoBlock = std::function<void(const std::shared_ptr<PhotoSource>& photo,
                                        const std::shared_ptr<ServiceResultObject>& result)>;
  // The raw result items, each kept item as a SystemQuestion or a
  // UserQuestion in reply order, on success (code 0 or 1); else nullopt.
  using RawResults = std::optional<Value>;
  using ParsedResults = std::optional<std::vector<std::shared_ptr<KVCObject>>>;
  using HistoryBlock = std::function<void(const std::optional<std::string>& imageUrl, const RawResults& raw,
                                          const std::shared_ptr<ServiceResultObject>& result,
                                          const ParsedResults& parsed, bool satisfied)>;
  using AnswersBlock = std::function<void(const RawResults& raw, const std::shared_ptr<ServiceResultObject>& result,
                                          const ParsedResults& parsed)>;
  using StateBlock = std::function<void(bool answered, const std::shared_ptr<ServiceResultObject>& result)>;
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;
  // Closes a record whose verdict held; while none is set the record stays
  // open where it is kept.
  using RecordCloser = std::function<void(const std::string& recordId)>;

  // The most results one search reply keeps (in reply order); the rest are
  // cut with a log line, whatever the reply holds.
  static constexpr std::size_t kDefaultMaxResults = 60;
  static std::size_t maxResults();
  static void setMaxResults(std::size_t count);
  // A reply's result items: those kept (at most maxResults, raw) and, of
  // them, each usable item as a SystemQuestion or a UserQuestion.
  static std::pair<Value, std::vector<std::shared_ptr<KVCObject>>> resultsOfReply(const Value& items);

  static std::shared_ptr<OCRAboutAnswersService> getInstance();
  // Replaces the closer set before; an empty function empties the slot.
  static void setRecordCloser(RecordCloser closer);
  ~OCRAboutAnswersService() override;

  // Encodes the photo as JPEG and uploads it under the caller with its blur
  // values; the block gets the photo (with its address after a good upload)
  // and the upload's result. After stopAll by the caller, or once the
  // caller is gone, the block is not called.
  void startSubmitQuestionWithPhotoSource(const std::shared_ptr<PhotoSource>& photo,
                                          const std::shared_ptr<void>& object, PhotoBlock block);
  // Code 0 sets the photo's recordId from the reply (none when missing). A
  // photo without an address is refused (QaReply::kMissingValue).
  void startGetRecordIdWithPhoto(const std::shared_ptr<PhotoSource>& photo, const std::shared_ptr<void>& object,
                                 PhotoBlock block);
  // Requests with an empty record id are refused the same way.
  void startGetHistoryAnswersWithRecordId(const std::string& recordId, const std::shared_ptr<void>& object,
                                          HistoryBlock block);
  void startGetAnswersWithRecordId(const std::string& recordId, const std::shared_ptr<void>& object,
                                   AnswersBlock block);
  void startCheckAnswersStateWithRecordId(const std::string& recordId, const std::shared_ptr<void>& object,
                                          StateBlock block);
  void adoptAnswersWithRecordId(const std::string& recordId, const std::string& questionId, std::int64_t type,
                                std::int64_t satisfy, const std::shared_ptr<void>& object, ResultBlock block);
  void adoptAnswersWithRecordId(const std::string& recordId, std::int64_t satisfy, const std::shared_ptr<void>& object,
                                ResultBlock block);
  // Sends the return request; its reply is ignored.
  void returnBackWithRecordId(const std::string& recordId, const std::shared_ptr<void>& object);

  void stopGetAnswersWithRecordId(const void* object);
  // Every request of the caller here, its photo uploads and an encoding
  // under way: no block of them is called.
  void stopAll(const void* object);

 private:
  OCRAboutAnswersService();

  void startResults(const std::string& recordId, const std::shared_ptr<void>& object, HistoryBlock block);
  void adopt(const std::string& recordId, Value values, const std::shared_ptr<void>& object, ResultBlock block);

  // One flag per upload still being encoded, by caller; stopAll sets them.
  std::multimap<const void*, std::shared_ptr<bool>> encoding_;
};

}  // namespace kelvo
