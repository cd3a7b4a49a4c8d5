// The one reader of request outcomes every service uses: when it calls the
// service's handler, and what it hands over.
#include "foundation/service/ServiceReply.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {
namespace {

std::shared_ptr<HttpJsonObservable> jsonRequest(std::uint64_t state, Value json, std::int64_t code) {
  auto observable = std::make_shared<HttpJsonObservable>();
  observable->source = std::make_shared<HttpRequestSource>();
  observable->source->requestState = state;
  observable->json = std::move(json);
  if (state != HttpRequestSource::kRunning) observable->result = ServiceResultObject::resultObjectWithCode(code, "d");
  return observable;
}

TEST(ServiceReply, CallsTheHandlerOnceTheRequestHasFinishedAndOnlyForALiveCaller) {
  struct Row {
    const char* name;
    std::uint64_t state;
    bool callerAlive;
    bool called;
  };
  const Row rows[] = {
      {"finished", HttpRequestSource::kDone, true, true},
      {"failed", HttpRequestSource::kFailed, true, true},
      {"answered from the cache", HttpRequestSource::kCached, true, true},
      {"a progress call while running", HttpRequestSource::kRunning, true, false},
      {"the caller is gone", HttpRequestSource::kDone, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto caller = std::make_shared<int>(0);
    int calls = 0;
    const auto handler = ServiceReply::whenFinished(caller, [&](const ServiceReply&) { ++calls; });
    if (!row.callerAlive) caller.reset();
    handler(jsonRequest(row.state, Value{{"a", 1}}, 0));
    EXPECT_EQ(calls, row.called ? 1 : 0);
  }
}

TEST(ServiceReply, HandsOverTheRequestsOwnResultAndParsedReply) {
  auto caller = std::make_shared<int>(0);
  const auto request = jsonRequest(HttpRequestSource::kDone, Value{{"a", 1}}, 7);
  std::optional<ServiceReply> seen;
  ServiceReply::whenFinished(caller, [&](const ServiceReply& reply) { seen = reply; })(request);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->result, request->result);
  EXPECT_EQ(seen->json, &request->json);
  EXPECT_EQ(seen->observable, request);
}

TEST(ServiceReply, ARequestWithoutAResultOrReplyReadsAsMalformedOrEmpty) {
  // Not a JSON request at all: there is no result to hand over.
  auto plain = std::make_shared<HttpRequestObservable>();
  plain->source = std::make_shared<HttpRequestSource>();
  plain->source->requestState = HttpRequestSource::kDone;
  const ServiceReply fromPlain = ServiceReply::of(plain);
  ASSERT_NE(fromPlain.result, nullptr);
  EXPECT_EQ(fromPlain.result->code, ServiceResultObject::kMalformedReply);
  EXPECT_EQ(fromPlain.json, nullptr);

  // A JSON request whose reply could not be used.
  const ServiceReply unusable = ServiceReply::of(jsonRequest(HttpRequestSource::kDone, Value(), -2049));
  EXPECT_EQ(unusable.json, nullptr);
}

TEST(ServiceReply, TheOlderReaderTakesTheNotificationsBytesAsDataOrAsText) {
  const std::string reply = R"({"result":{"resultCode":{"code":0,"detail":"ok"},"value":{"n":"\u00e9"}}})";
  Bytes good(reply.begin(), reply.end());
  // The same reply with a byte that is not UTF-8 inside its text.
  Bytes broken = good;
  broken.insert(broken.end() - 4, 0xff);
  struct Row {
    const char* name;
    Bytes bytes;
    ServiceReply::Form form;
    bool parsed;
  };
  const Row rows[] = {
      {"data", good, ServiceReply::Form::kData, true},
      {"text", good, ServiceReply::Form::kText, true},
      {"not UTF-8 as text is no reply", broken, ServiceReply::Form::kText, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Notification notification;
    notification.object = row.bytes;
    ServiceResultObject result;
    const auto json = ServiceReply::read(notification, std::string(DataServiceTool::kResultCodeKey), result, row.form);
    EXPECT_EQ(json.has_value(), row.parsed);
    if (row.parsed) {
      EXPECT_EQ(result.code, 0);
      EXPECT_EQ((*json)["result"]["value"]["n"], "é");
    } else {
      EXPECT_NE(result.code, 0);
    }
  }
}

TEST(ServiceReply, TheOlderReaderSharesTheReplyParsedOnArrivalAndStillJudgesItsBytes) {
  const std::string text = R"({"result":{"resultCode":{"code":0,"detail":"ok"},"value":{"n":1}}})";
  const Bytes good(text.begin(), text.end());
  Bytes broken = good;
  broken.insert(broken.end() - 4, 0xff);
  const auto parsed = std::make_shared<const Value>(Value::parse(text));
  struct Row {
    const char* name;
    std::optional<Bytes> bytes;
    std::string codeKey;
    ServiceReply::Form form;
    std::int64_t code;
    bool value;
  };
  const Row rows[] = {
      {"success", good, DataServiceTool::kResultCodeKey, ServiceReply::Form::kData, 0, true},
      {"another code key finds no code", good, DataServiceTool::kFlatResultCodeKey, ServiceReply::Form::kData, -2048,
       false},
      {"no bytes is no reply", std::nullopt, DataServiceTool::kResultCodeKey, ServiceReply::Form::kData, -1024, false},
      {"bytes not UTF-8 read as text are no reply", broken, DataServiceTool::kResultCodeKey,
       ServiceReply::Form::kText, -1024, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Notification notification;
    if (row.bytes) notification.object = *row.bytes;
    notification.userInfoObjects[ServiceReply::kParsedReplyKey] = parsed;
    ServiceResultObject sharedResult;
    const auto shared = ServiceReply::readShared(notification, row.codeKey, sharedResult, row.form);
    ServiceResultObject copiedResult;
    const auto copied = ServiceReply::read(notification, row.codeKey, copiedResult, row.form);
    EXPECT_EQ(sharedResult.code, row.code);
    EXPECT_EQ(copiedResult.code, row.code);
    EXPECT_EQ(shared != nullptr, row.value);
    EXPECT_EQ(copied.has_value(), row.value);
    if (shared) {
      EXPECT_EQ(shared.get(), parsed.get());
    }
    if (copied) {
      EXPECT_EQ(*copied, *parsed);
    }
  }
}

}  // namespace
}  // namespace kelvo
