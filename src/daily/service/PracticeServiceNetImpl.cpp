/*
 * Sends three kinds of request through the older request manager and turns each reply into a
 * report to the facade. The constructor hooks one notification observer per key to a handler. A
 * start call packs its parameters with the caller's address wrapped in PracticePending, so that
 * cancelFor can later pick out only that caller's requests. Each handler first takes its request
 * out of `requests_`, then reads the result code and body with ServiceReply. For questions it
 * decodes a Practice, and it calls the delegate only if that delegate is still alive.
 */
#include "daily/service/PracticeServiceNetImpl.h"

#include <any>
#include <string>
#include <utility>

#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "qa/model/Practice.h"
#include "qa/model/SystemAnswer.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemResolving.h"
#include "qa/model/SystemTalking.h"

namespace kelvo {
namespace {

// A null pointer gives 0, and so does a number that integerInRange rejects; a missing
// "practiceId", for example, decodes as id 0.
std::int64_t practiceIntegerOf(const Value* number) {
  return number ? NumberRange::integerInRange(*number).value_or(0) : 0;
}

// A present value of any kind (null counts as absent).
bool present(const Value& json, std::string_view key) { return DataServiceTool::valueForKey(json, key) != nullptr; }

// The option number of an answer letter: its first character's code minus
// 64 ("A" is 1); nothing for the empty text.
std::optional<std::int64_t> letterNumber(const std::string& letter) {
  if (letter.empty()) return std::nullopt;
  // Only the first character counts, so "AB" gives 1; case matters, so "b" (98) gives 34.
  return static_cast<std::int64_t>(static_cast<unsigned char>(letter[0])) - 64;
}

// The explanation text becomes the resolving's content, wrapped as a talking.
std::shared_ptr<SystemResolving> resolvingOf(const std::string& text) {
  auto resolving = std::make_shared<SystemResolving>();
  resolving->content = SystemTalking::talkingWithText(text);
  return resolving;
}

// A request's caller, kept with it until its reply or its cancel.
struct PracticePending {
  // Compared only by address in cancelFor; never dereferenced here.
  const void* holder = nullptr;
};

}  // namespace

std::shared_ptr<PracticeServiceNetImpl> PracticeServiceNetImpl::getInstance() {
  // Held by a function-local static until the process exits, which is what keeps the raw `this`
  // captured by the observers valid.
  static const std::shared_ptr<PracticeServiceNetImpl> instance(new PracticeServiceNetImpl);
  return instance;
}

// The manager is told all three keys up front; sends and cancels below use only these.
PracticeServiceNetImpl::PracticeServiceNetImpl()
    : requests_(DataManager::getInstance()->dataNetManager(), {kLowLevelKey, kHighLevelKey, kAddScoreKey}) {
  auto center = NotificationCenter::defaultCenter();
  // The instance lives until the process ends; the observers go with it.
  tokens_.push_back(center->addObserver(kLowLevelKey, nullptr, [this](const Notification& n) { handleLowLevel(n); }));
  tokens_.push_back(
      center->addObserver(kHighLevelKey, nullptr, [this](const Notification& n) { handleHighLevel(n); }));
  tokens_.push_back(center->addObserver(kAddScoreKey, nullptr, [this](const Notification& n) { handleAddScore(n); }));
}

PracticeServiceNetImpl::~PracticeServiceNetImpl() {
  auto center = NotificationCenter::defaultCenter();
  for (auto token : tokens_) center->removeObserver(token);
}

void PracticeServiceNetImpl::send(const char* key, const char* path, const Value& values, const void* holder) {
  // The holder rides in the request's objects slot as a PracticePending, the std::any that
  // cancelFor inspects.
  requests_.send(key, false, path, values, Value::object(), PracticePending{holder});
}

void PracticeServiceNetImpl::startGetLowLevelPractice(std::int64_t number, std::int64_t type, std::int64_t grade,
                                                      const void* holder) {
  // The three arguments go out as the request's values, under their own names.
  send(kLowLevelKey, kLowLevelPath, Value{{"number", number}, {"type", type}, {"grade", grade}}, holder);
}
void PracticeServiceNetImpl::cancelGetLowLevelPractice() { requests_.cancel(kLowLevelKey); }

void PracticeServiceNetImpl::startGetHighLevelPractice(std::int64_t number, std::int64_t grade, const void* holder) {
  send(kHighLevelKey, kHighLevelPath, Value{{"number", number}, {"grade", grade}}, holder);
}
void PracticeServiceNetImpl::cancelGetHighLevelPractice() { requests_.cancel(kHighLevelKey); }

void PracticeServiceNetImpl::startAddScore(const void* holder) {
  // Add-score carries no parameters; the server needs nothing beyond the request itself.
  send(kAddScoreKey, kAddScorePath, Value(), holder);
}
void PracticeServiceNetImpl::cancelAddScore() { requests_.cancel(kAddScoreKey); }

void PracticeServiceNetImpl::cancelFor(const char* key, const void* holder) {
  // A request whose objects hold something other than a PracticePending fails the pointer any_cast
  // and is kept. A null holder matches requests sent for nobody.
  requests_.cancelIf(key, [holder](const std::any& objects) {
    const auto* pending = std::any_cast<PracticePending>(&objects);
    return pending && pending->holder == holder;
  });
}

// Every required key is checked before anything is written, so on false `practice` is left as it
// came.
bool PracticeServiceNetImpl::decodeLowLevel(const Value& json, Practice& practice) {
  static constexpr const char* kPrefix = "result.value.dialyPractice.";
  const auto at = [](const char* field) { return std::string(kPrefix) + field; };
  static constexpr const char* kChoices[] = {"choiceA", "choiceB", "choiceC", "choiceD"};
  bool anyChoice = false;
  // At least one of the four choices must be present; a reply with only "choiceC" passes and
  // yields one option.
  for (const char* choice : kChoices) anyChoice = anyChoice || present(json, at(choice));
  if (!present(json, at("practiceId")) || !present(json, at("question")) || !present(json, at("analyse")) ||
      !present(json, "result.value.dailyPracticeCount") || !present(json, at("answer")) ||
      !present(json, at("type")) || !anyChoice) {
    return false;
  }
  practice.practiceId = practiceIntegerOf(DataServiceTool::numberFromJsonObject(json, at("practiceId")));
  practice.userCount = practiceIntegerOf(DataServiceTool::numberFromJsonObject(json, "result.value.dailyPracticeCount"));
  practice.practiceType = practiceIntegerOf(DataServiceTool::numberFromJsonObject(json, at("type")));
  practice.content = SystemTalking::talkingWithText(DataServiceTool::stringFromJsonObject(json, at("question")));
  practice.answer = std::make_shared<SystemAnswer>();
  // A missing or non-text answer leaves the answer with no contents, but the answer object is
  // always set.
  if (const auto letter = DataServiceTool::stringFromJsonObject(json, at("answer"))) {
    if (const auto number = letterNumber(*letter)) practice.answer->contents.emplace_back(*number);
  }
  if (const auto analysis = DataServiceTool::stringFromJsonObject(json, at("analyse"))) {
    practice.analysis = resolvingOf(*analysis);
  }
  practice.options = std::make_shared<SystemOption>();
  // Absent or empty choices are skipped: the later ones move up.
  for (const char* choice : kChoices) {
    const auto text = DataServiceTool::stringFromJsonObject(json, at(choice));
    // Given choiceA "" and choiceB "x", the option list is ["x"].
    if (text && !text->empty()) practice.options->contents.push_back(SystemTalking::talkingWithText(*text));
  }
  return true;
}

// Every field except the user count is read from the nested "sysQa" object; the count comes from
// the top level.
bool PracticeServiceNetImpl::decodeHighLevel(const Value& json, Practice& practice) {
  const Value* qa = DataServiceTool::objectFromJsonObject(json, "result.value.sysQa");
  if (!qa || !present(*qa, "id") || !present(*qa, "question") || !present(*qa, "analysis") ||
      !present(json, "result.value.dailyPracticeCount")) {
    return false;
  }
  const Value* answers = DataServiceTool::arrayFromJsonObject(*qa, "answers");
  const Value* options = DataServiceTool::arrayFromJsonObject(*qa, "options");
  // Both lists must be arrays; this second check also comes before any write.
  if (!answers || !options) return false;
  practice.practiceId = practiceIntegerOf(DataServiceTool::numberFromJsonObject(*qa, "id"));
  // The type is fixed here, not read from the reply.
  practice.practiceType = kHighLevelType;
  practice.content = SystemTalking::talkingWithText(DataServiceTool::stringFromJsonObject(*qa, "question"));
  if (const auto analysis = DataServiceTool::stringFromJsonObject(*qa, "analysis")) {
    practice.analysis = resolvingOf(*analysis);
  }
  practice.userCount = practiceIntegerOf(DataServiceTool::numberFromJsonObject(json, "result.value.dailyPracticeCount"));
  practice.answer = std::make_shared<SystemAnswer>();
  // Both lists are read up to their first element that is not text.
  for (const Value& letter : *answers) {
    if (!letter.is_string()) break;
    // Given answers ["A", 5, "C"], the contents are [1], because the loop stops at 5. An empty
    // string is skipped without stopping the loop.
    if (const auto number = letterNumber(letter.get<std::string>())) practice.answer->contents.emplace_back(*number);
  }
  practice.options = std::make_shared<SystemOption>();
  for (const Value& option : *options) {
    if (!option.is_string()) break;
    practice.options->contents.push_back(SystemTalking::talkingWithText(option.get<std::string>()));
  }
  return true;
}

void PracticeServiceNetImpl::handleQuestion(const Notification& notification, bool highLevel) {
  // The request leaves the pending set first, even when no delegate is left to hear it.
  requests_.take(notification);
  auto result = std::make_shared<ServiceResultObject>();
  // `json` is empty when the reply failed; the failing code is already in `result`.
  const auto json = ServiceReply::readShared(notification, DataServiceTool::kResultCodeKey, *result);
  // A Practice is always made, so the delegate gets a non-null one even on failure, just empty.
  auto practice = std::make_shared<Practice>();
  if (json) {
    const bool decoded = highLevel ? decodeHighLevel(*json, *practice) : decodeLowLevel(*json, *practice);
    // The server's code is overwritten only when a present body fails to decode.
    if (!decoded) result->code = ServiceResultObject::kMalformedReply;
  }
  const auto target = delegate_.lock();
  // With no delegate the reply is dropped, since the request was already taken.
  if (!target) return;
  if (highLevel) {
    target->resultOfGetHighLevelPractice(result, practice);
  } else {
    target->resultOfGetLowLevelPractice(result, practice);
  }
}

void PracticeServiceNetImpl::handleLowLevel(const Notification& notification) { handleQuestion(notification, false); }
void PracticeServiceNetImpl::handleHighLevel(const Notification& notification) { handleQuestion(notification, true); }

void PracticeServiceNetImpl::handleAddScore(const Notification& notification) {
  requests_.take(notification);
  auto result = std::make_shared<ServiceResultObject>();
  // Only the result code matters for add-score; the body is not read.
  ServiceReply::readShared(notification, DataServiceTool::kResultCodeKey, *result);
  if (auto target = delegate_.lock()) target->resultOfAddScore(result);
}

}  // namespace kelvo
