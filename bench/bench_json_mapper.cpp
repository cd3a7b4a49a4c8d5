// The cost of the JSON object mapper over hand-written decoding: a question
// list reply of 50 entries, each with a nested user and subject, turned into
// the same model objects once through JsonDeserializer and a configuration,
// and once by code that reads each field from the parsed reply itself. The
// reply is parsed once, outside the timed loop. Compare the two times; their
// ratio is the mapper's overhead, and the target is the mapper within 1.5
// times the hand-written decoding.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/json/JsonDeserializer.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KVCObject.h"

namespace kelvo {
namespace {

// Both decoders fill these fields. A field keeps its default of empty, 0 or false when the reply
// lacks it or holds a value of another kind.
struct BenchUser : KVCObject {
  std::string userId;
  std::string username;
  std::string headURL;
  std::int64_t level = 0;
  bool isVip = false;
};

struct BenchSubject : KVCObject {
  std::int64_t subjectId = 0;
  std::string name;
};

// user and subject stay null unless the entry holds an object under that key; checkSameResult
// needs both set on each side.
struct BenchQuestion : KVCObject {
  std::int64_t qid = 0;
  std::string title;
  std::string content;
  std::int64_t createTime = 0;
  std::int64_t answerCount = 0;
  std::int64_t reward = 0;
  std::int64_t status = 0;
  bool hasPicture = false;
  std::string pictureURL;
  std::shared_ptr<BenchUser> user;
  std::shared_ptr<BenchSubject> subject;
};

// Registers each model under the name used as "@class" in kConfigs, with its properties by name.
// The Fixture calls it before loading the configurations.
void registerModels() {
  ClassRegistry::define<BenchUser>("BenchUser")
      .property("userId", &BenchUser::userId)
      .property("username", &BenchUser::username)
      .property("headURL", &BenchUser::headURL)
      .property("level", &BenchUser::level)
      .property("isVip", &BenchUser::isVip);
  ClassRegistry::define<BenchSubject>("BenchSubject")
      .property("subjectId", &BenchSubject::subjectId)
      .property("name", &BenchSubject::name);
  ClassRegistry::define<BenchQuestion>("BenchQuestion")
      .property("qid", &BenchQuestion::qid)
      .property("title", &BenchQuestion::title)
      .property("content", &BenchQuestion::content)
      .property("createTime", &BenchQuestion::createTime)
      .property("answerCount", &BenchQuestion::answerCount)
      .property("reward", &BenchQuestion::reward)
      .property("status", &BenchQuestion::status)
      .property("hasPicture", &BenchQuestion::hasPicture)
      .property("pictureURL", &BenchQuestion::pictureURL)
      .property("user", &BenchQuestion::user)
      .property("subject", &BenchQuestion::subject);
}

// One configuration, "getQuestionList". "@path" leads to the list that makeReply builds; each
// other key names a model property and the reply key it reads, e.g. createTime from "cTime". user
// and subject nest their own class and path.
constexpr const char* kConfigs = R"({"getQuestionList": {
  "@class": "BenchQuestion", "@path": "result.value.questions",
  "qid": "qid", "title": "title", "content": "content", "createTime": "cTime", "answerCount": "aNum",
  "reward": "reward", "status": "status", "hasPicture": "hasPic", "pictureURL": "picUrl",
  "user": {"@class": "BenchUser", "@path": "user",
           "userId": "uId", "username": "uName", "headURL": "upicUrl", "level": "level", "isVip": "vip"},
  "subject": {"@class": "BenchSubject", "@path": "subject", "subjectId": "sId", "name": "sName"}
}})";

// "prefix<number>suffix", built without operator+ on a short literal, which
// draws a false -Wrestrict from GCC 12 at -O2.
std::string numbered(const char* prefix, int number, const char* suffix = "") {
  std::string text(prefix);
  text.append(std::to_string(number)).append(suffix);
  return text;
}

// Fifty entries whose fields vary with i. For i = 3: qid 880003, cTime 1718000180000, aNum 3,
// reward 15, status 0, hasPic false, level 4, vip 0, sId 4. vip is a number, not a boolean, so
// readFlag must accept both kinds.
Value makeReply() {
  Value questions = Value::array();
  for (int i = 0; i < 50; ++i) {
    questions.push_back({
        {"qid", 880000 + i},
        {"title", numbered("求解这道二次函数题 #", i)},
        {"content", "已知抛物线 y = ax² + bx + c 经过点 (1, 0) 和 (3, 0)，且顶点在直线 y = 2x - 4 上，求解析式。"},
        {"cTime", 1718000000000LL + i * 60000},
        {"aNum", i % 7},
        {"reward", (i % 4) * 5},
        {"status", i % 3},
        {"hasPic", i % 2 == 0},
        {"picUrl", numbered("https://img.example.invalid/q/", 880000 + i, ".jpg")},
        {"user",
         {{"uId", numbered("u", 5000 + i)},
          {"uName", numbered("同学", i)},
          {"upicUrl", numbered("https://img.example.invalid/u/", 5000 + i, ".jpg")},
          {"level", i % 12 + 1},
          {"vip", i % 5 == 0 ? 1 : 0}}},
        {"subject", {{"sId", i % 9 + 1}, {"sName", "数学"}}},
    });
  }
  // The nesting matches the configuration's "@path". Neither decoder reads "hasMore".
  return {{"result",
           {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
            {"value", {{"hasMore", true}, {"questions", std::move(questions)}}}}}};
}

// Hand-written decoding of the same fields, as careful code without the
// mapper would read them: a field of the wrong kind is left unset.
const Value* field(const Value& object, const char* key) {
  // Yields a pointer into `object`, or null when the key is absent. The pointer is valid only
  // while the parsed reply lives.
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}
void readText(const Value& object, const char* key, std::string& out) {
  // A missing key or a non-string value leaves `out` as it was.
  if (const Value* value = field(object, key); value && value->is_string()) out = value->get<std::string>();
}
void readInteger(const Value& object, const char* key, std::int64_t& out) {
  // Any number is taken. Other kinds leave `out` unchanged.
  if (const Value* value = field(object, key); value && value->is_number()) out = value->get<std::int64_t>();
}
void readFlag(const Value& object, const char* key, bool& out) {
  // A boolean is taken as it is, and a number counts as true when nonzero: "vip": 1 gives true, 0
  // gives false. Strings and other kinds leave `out` alone.
  if (const Value* value = field(object, key); value && (value->is_number() || value->is_boolean())) {
    out = value->is_boolean() ? value->get<bool>() : value->get<double>() != 0;
  }
}

// Walks result, value, questions, checking each step's kind. A missing or wrong step yields an
// empty list. Entries that are not objects are skipped, so the result can be shorter than the
// reply's list.
std::vector<std::shared_ptr<BenchQuestion>> decodeByHand(const Value& reply) {
  std::vector<std::shared_ptr<BenchQuestion>> questions;
  const Value* result = field(reply, "result");
  const Value* value = result && result->is_object() ? field(*result, "value") : nullptr;
  const Value* list = value && value->is_object() ? field(*value, "questions") : nullptr;
  if (!list || !list->is_array()) return questions;
  // One allocation for the vector, sized to the reply's list.
  questions.reserve(list->size());
  for (const Value& entry : *list) {
    if (!entry.is_object()) continue;
    auto question = std::make_shared<BenchQuestion>();
    readInteger(entry, "qid", question->qid);
    readText(entry, "title", question->title);
    readText(entry, "content", question->content);
    readInteger(entry, "cTime", question->createTime);
    readInteger(entry, "aNum", question->answerCount);
    readInteger(entry, "reward", question->reward);
    readInteger(entry, "status", question->status);
    readFlag(entry, "hasPic", question->hasPicture);
    readText(entry, "picUrl", question->pictureURL);
    // Without an object under "user", the question keeps a null user. checkSameResult would then
    // reject it.
    if (const Value* user = field(entry, "user"); user && user->is_object()) {
      auto decoded = std::make_shared<BenchUser>();
      readText(*user, "uId", decoded->userId);
      readText(*user, "uName", decoded->username);
      readText(*user, "upicUrl", decoded->headURL);
      readInteger(*user, "level", decoded->level);
      readFlag(*user, "vip", decoded->isVip);
      question->user = std::move(decoded);
    }
    if (const Value* subject = field(entry, "subject"); subject && subject->is_object()) {
      auto decoded = std::make_shared<BenchSubject>();
      readInteger(*subject, "sId", decoded->subjectId);
      readText(*subject, "sName", decoded->name);
      question->subject = std::move(decoded);
    }
    questions.push_back(std::move(question));
  }
  return questions;
}

// Compares field by field in list order. Both sides need user and subject set. On any difference
// it aborts before timing starts, so the two benchmarks are known to build the same objects.
void checkSameResult(const std::vector<std::shared_ptr<BenchQuestion>>& mapped,
                     const std::vector<std::shared_ptr<BenchQuestion>>& byHand) {
  bool same = mapped.size() == byHand.size();
  for (std::size_t i = 0; same && i < mapped.size(); ++i) {
    const BenchQuestion& a = *mapped[i];
    const BenchQuestion& b = *byHand[i];
    same = a.qid == b.qid && a.title == b.title && a.content == b.content && a.createTime == b.createTime &&
           a.answerCount == b.answerCount && a.reward == b.reward && a.status == b.status &&
           a.hasPicture == b.hasPicture && a.pictureURL == b.pictureURL && a.user && b.user &&
           a.user->userId == b.user->userId && a.user->username == b.user->username &&
           a.user->headURL == b.user->headURL && a.user->level == b.user->level && a.user->isVip == b.user->isVip &&
           a.subject && b.subject && a.subject->subjectId == b.subject->subjectId && a.subject->name == b.subject->name;
  }
  if (!same) {
    std::fprintf(stderr, "bench_json_mapper: the mapper and the hand-written reader disagree\n");
    std::abort();
  }
}

// Order matters: the models must be registered before the configurations are loaded, and the
// result check runs once, outside the timed loops.
struct Fixture {
  Fixture() : reply(makeReply()), deserializer(std::make_shared<JsonDeserializer>()) {
    registerModels();
    deserializer->loadDeserializeConfigsForTesting(Value::parse(kConfigs));
    checkSameResult(deserializer->deserialize(reply, "getQuestionList").objectsAs<BenchQuestion>(),
                    decodeByHand(reply));
  }
  Value reply;
  std::shared_ptr<JsonDeserializer> deserializer;
};

// Built on the first call, by whichever benchmark runs first, and then shared by both. It is
// allocated once and never destroyed.
Fixture& fixture() {
  static Fixture* instance = new Fixture;
  return *instance;
}

void BM_QuestionListThroughMapper(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // Each iteration maps the same parsed reply again; only mapping is timed, not parsing.
    JsonMappedValue questions = f.deserializer->deserialize(f.reply, "getQuestionList");
    benchmark::DoNotOptimize(questions);
  }
  // Fifty questions per iteration, as makeReply builds, so the items rate is questions per second
  // for both benchmarks.
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_QuestionListThroughMapper);

void BM_QuestionListByHand(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    auto questions = decodeByHand(f.reply);
    benchmark::DoNotOptimize(questions);
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_QuestionListByHand);

}  // namespace
}  // namespace kelvo

// The library's standard main parses the benchmark flags and runs both benchmarks.
BENCHMARK_MAIN();
