// What decoding adds to reading a message-box page: for each module a page
// of ten items, taken from its bytes to messages by the hand decoder and by
// the module's mapping configuration, beside the same bytes parsed by the
// JSON library alone. The items carry every key the decoders read, as the
// server sends them. Compare each decoder with its module's parse; the
// target is decoding within 3 times the parse alone.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "messages/model/CommunityMessage.h"
#include "messages/model/ModuleMessage.h"
#include "messages/service/MessageGettingService.h"
#include "messages/service/MessageProvider.h"
#include "platform/foundation/Json.h"
#include "TemporarySandboxMain.h"

namespace kelvo {
namespace {

constexpr std::size_t kPageSize = 10;

const std::string kText =
    "你的回答被采纳了！这道题的关键是先求出对称轴 x = a 的位置，&lt;再分&gt;三种情况讨论函数在区间 [1, 3] "
    "上的单调性，最后比较端点的函数值……";

Value item(long long id, long long module) {
  const long long type = module == 5 ? (id % 3 == 0 ? 17 : (id % 3 == 1 ? 5 : 6)) : 1;
  return {{"msgId", 700000 + id},
          {"msgTypeId", type},
          {"msgTitle", id % 2 ? "系统通知" : "恭喜你成为数学达人"},
          {"msgSendTime", 1700000000 + id},
          {"msgSendTimeString", "3分钟前"},
          {"unReadedNum", id % 2},
          {"forceVisitUrl", "http://page.example/notice/" + std::to_string(id)},
          {"mapMsg",
           {{"qId", "q" + std::to_string(900000 + id)}, {"course", 4}, {"grade", 2}, {"content", kText},
            {"imgUrl", "http://img.example/q/" + std::to_string(id) + ".jpg"}, {"qContent", kText},
            {"qImgUrl", "http://img.example/oq/" + std::to_string(id) + ".jpg"}, {"aId", 61000 + id},
            {"aContent", kText}, {"aImgUrl", "http://img.example/a/" + std::to_string(id) + ".jpg"},
            {"aVoiceUrl", "http://voice.example/a/" + std::to_string(id) + ".mp3"},
            {"aUserId", std::to_string(300000 + id)}, {"aUserName", "同学" + std::to_string(id)},
            {"aUserPicUrl", "http://img.example/head/" + std::to_string(id) + ".jpg"}, {"isAnswer", 1},
            {"cContent", kText}, {"cUserName", "评论者"}, {"cImgUrl", "http://img.example/c.jpg"},
            {"bcContent", kText}, {"bcUserName", "楼主"}, {"qUserName", "提问者"}, {"qExContent", kText},
            {"senderName", "老王"}, {"voiceUrl", "http://voice.example/v.mp3"}, {"awardPibbet", 20},
            {"extAwardPibbet", 5}, {"sort", id % 4}, {"linkUrl", "http://page.example/link"},
            {"cmmId", 9000 + id}, {"cmmContent", kText}, {"cmmFloorNum", id}, {"cmmUserId", "302"},
            {"cmmUserName", "小李"}, {"topicId", 88}, {"myContent", kText}, {"quoteCmmId", 8999 + id}}}};
}

Bytes pageBytes(long long module) {
  Value items = Value::array();
  for (long long id = 1; id <= static_cast<long long>(kPageSize); ++id) items.push_back(item(id, module));
  const std::string text = Value{{"result", {{"resultCode", {{"code", 0}}}, {"value", {{"msgMms", items}}}}}}.dump();
  return Bytes(text.begin(), text.end());
}

// The decoded count of one page; the parsed reply is passed in.
using Decode = std::function<std::size_t(const Value& reply)>;

template <typename T>
Decode hand(MessageList<T> (*generate)(const Value*)) {
  return [generate](const Value& reply) {
    const auto messages = generate(&reply.at("result").at("value").at("msgMms"));
    return messages ? messages->size() : 0;
  };
}

template <typename T>
Decode mapped(std::int64_t module) {
  return [module](const Value& reply) { return MessageGettingService::mappedMessages<T>(reply, module).size(); };
}

struct Module {
  const char* name;
  long long id;
  Decode hand;
  Decode mapped;  // empty: the module is read by hand only
};

const std::vector<Module>& modules() {
  static const std::vector<Module> all = {
      {"Reply", 1, hand(MessageProvider::generateReplyMessages), mapped<ReplyMessage>(1)},
      {"System", 3, hand(MessageProvider::generateSystemMessages), nullptr},
      {"Best", 4, hand(MessageProvider::generateBestMessages), mapped<BestAnswerMessage>(4)},
      {"Discuss", 5, hand(MessageProvider::generateDiscussMessages), mapped<DiscussMessage>(5)},
      {"AskHelp", 6, hand(MessageProvider::generateAtAskMessages), mapped<AtAskMessage>(6)},
      {"Adopt", 7, hand(MessageProvider::generateAdoptMessages), mapped<AdoptMessage>(7)},
      {"Community", 8, hand(MessageProvider::generateCommunityMessages), mapped<CommunityMessage>(8)},
  };
  return all;
}

void parseOnly(benchmark::State& state, const Bytes& bytes) {
  for (auto _ : state) {
    Value parsed = Value::parse(bytes.begin(), bytes.end());
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// As the page request reads its reply: parsed by the same library call,
// then decoded, so the difference is the decoder's alone.
void decoded(benchmark::State& state, const Bytes& bytes, const Decode& decode) {
  for (auto _ : state) {
    const Value parsed = Value::parse(bytes.begin(), bytes.end());
    const std::size_t count = decode(parsed);
    if (count != kPageSize) state.SkipWithError("an item did not decode");
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void registerBenchmarks() {
  ModuleMessage::registerClasses();
  for (const Module& module : modules()) {
    const Bytes bytes = pageBytes(module.id);
    const std::string name = module.name;
    benchmark::RegisterBenchmark((name + "PageParseOnly").c_str(), parseOnly, bytes);
    benchmark::RegisterBenchmark((name + "PageHandDecoded").c_str(), decoded, bytes, module.hand);
    if (module.mapped) benchmark::RegisterBenchmark((name + "PageMapped").c_str(), decoded, bytes, module.mapped);
  }
}

}  // namespace
}  // namespace kelvo

// The decoders look up subjects and report to analytics: a sandbox of its
// own keeps the run away from any real one.
int main(int argc, char** argv) {
  kelvo::registerBenchmarks();
  return kelvo::bench::runInTemporarySandbox(argc, argv);
}
