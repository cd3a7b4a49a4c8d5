// What the community's hand-written decoders add to reading a reply: a board
// reply of ten topics and a thread of twenty floors (with its topic), each
// taken from its bytes to model objects, beside the same bytes parsed by the
// JSON library alone. The records carry every key the decoders read, long
// texts with entities, authors and quotes, as the server sends them. Compare
// each pair; the target is decoding within 1.5 times the parse alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "community/service/CommunityGettingService.h"
#include "platform/foundation/Json.h"
#include "TemporarySandboxMain.h"

namespace kelvo {
namespace {

const std::string kText =
    "这道题的第二问我算了三遍都和答案不一样，&lt;请教&gt;一下大家：已知函数 f(x) = x&amp;sup2; - 2ax + 3，"
    "在区间 [1, 3] 上的最小值是多少？我的思路是先讨论对称轴的位置……";

Value topic(long long id) {
  return {{"id", id},
          {"content", kText},
          {"imgUrl", "http://img.example/community/2024/05/" + std::to_string(id) + ".jpg"},
          {"grade", {{"id", 3}, {"name", "初二"}}},
          {"uInfo",
           {{"uId", std::to_string(100000 + id)}, {"uName", "同学" + std::to_string(id)},
            {"uPicUrl", "http://img.example/head/" + std::to_string(id) + ".jpg"}, {"type", 0}, {"starType", 2},
            {"fromMtClient", 0}}},
          {"commentCount", 17},
          {"top", 0},
          {"subTime", 1700000000123LL + id},
          {"subTimeStr", "5分钟前"},
          {"lastCmmTime", 1700000100500LL + id},
          {"lastCmmTimeStr", "刚刚"},
          {"shareUrl", "http://share.example/topic/" + std::to_string(id)},
          {"blockId", 2},
          {"blockName", "学习交流"},
          {"type", {{"id", 1}, {"name", "精华"}}}};
}

Value floor(long long id, long long floorNumber) {
  Value record{{"id", id},
               {"topicId", 9},
               {"content", kText},
               {"uInfo",
                {{"uId", std::to_string(200000 + id)}, {"uName", "楼主" + std::to_string(id)},
                 {"uPicUrl", "http://img.example/head/f" + std::to_string(id) + ".jpg"}, {"type", 0},
                 {"starType", 0}}},
               {"subTime", 1700000000000LL + floorNumber},
               {"subTimeStr", "1小时前"},
               {"floorNum", floorNumber}};
  if (floorNumber % 3 == 0) {
    record["quotedFloorNum"] = floorNumber - 1;
    record["quotedCmmId"] = id - 1;
  }
  if (floorNumber % 4 == 0) record["imgUrl"] = "http://img.example/floor/" + std::to_string(id) + ".jpg";
  return record;
}

Bytes bytesOf(const Value& reply) {
  const std::string text = reply.dump();
  return Bytes(text.begin(), text.end());
}

const Bytes& boardBytes() {
  static const Bytes bytes = [] {
    Value topics = Value::array();
    for (long long id = 1; id <= 10; ++id) topics.push_back(topic(id));
    return bytesOf({{"result", {{"resultCode", {{"code", 0}}}, {"value", {{"topics", topics}}}}}});
  }();
  return bytes;
}

const Bytes& threadBytes() {
  static const Bytes bytes = [] {
    Value comments = Value::array();
    for (long long n = 1; n <= 20; ++n) comments.push_back(floor(500 + n, n));
    Value value{{"topic", topic(9)}, {"zuidayouxiaoloucengshu", 20}, {"comments", comments}};
    return bytesOf({{"result", {{"resultCode", {{"code", 0}}}, {"value", value}}}});
  }();
  return bytes;
}

// The JSON library alone: the bytes to a parsed value.
void parseOnly(benchmark::State& state, const Bytes& bytes) {
  for (auto _ : state) {
    Value parsed = Value::parse(bytes.begin(), bytes.end());
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_BoardReplyParseOnly(benchmark::State& state) { parseOnly(state, boardBytes()); }
BENCHMARK(BM_BoardReplyParseOnly);

// As the board request reads its reply: parsed by the same library call,
// then every topic decoded, so the difference is the decoders' alone.
void BM_BoardReplyDecoded(benchmark::State& state) {
  const Bytes& bytes = boardBytes();
  for (auto _ : state) {
    const Value parsed = Value::parse(bytes.begin(), bytes.end());
    std::vector<std::shared_ptr<CommunityArticle>> articles;
    for (const Value& record : parsed.at("result").at("value").at("topics")) {
      if (auto article = CommunityGettingService::decodeCommunityArticleJson(&record, nullptr)) {
        articles.push_back(std::move(article));
      }
    }
    if (articles.size() != 10) state.SkipWithError("a topic did not decode");
    benchmark::DoNotOptimize(articles);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BoardReplyDecoded);

void BM_ThreadReplyParseOnly(benchmark::State& state) { parseOnly(state, threadBytes()); }
BENCHMARK(BM_ThreadReplyParseOnly);

// As the thread request reads its reply: the topic into the held topic,
// then every floor into a new floor sharing it.
void BM_ThreadReplyDecoded(benchmark::State& state) {
  const Bytes& bytes = threadBytes();
  for (auto _ : state) {
    const Value parsed = Value::parse(bytes.begin(), bytes.end());
    const Value& value = parsed.at("result").at("value");
    auto article = std::make_shared<CommunityArticle>();
    article->setArticleID(9);
    CommunityGettingService::decodeCommunityArticleJson(&value.at("topic"), article);
    std::vector<std::shared_ptr<CommunityComment>> comments;
    for (const Value& record : value.at("comments")) {
      auto comment = std::make_shared<CommunityComment>();
      comment->setArticle(article);
      if (CommunityGettingService::decodeCommunityCommentJson(&record, comment)) comments.push_back(comment);
    }
    if (comments.size() != 20) state.SkipWithError("a floor did not decode");
    benchmark::DoNotOptimize(comments);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ThreadReplyDecoded);

}  // namespace
}  // namespace kelvo

// The decoders look at the session for the logged-in user: a sandbox of
// its own keeps the run away from any real one.
int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
