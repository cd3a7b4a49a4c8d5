// The older request path end to end: NetworkManager through the service
// base, AFHttpRequestClient and libcurl to the loopback fixture server, the
// replies heard as notifications or by a delegate and read with the older
// parser, and the JSON file cache the older services keep replies in.
#include "foundation/legacy/NetworkManager.h"

#include <gtest/gtest.h>

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/legacy/FileCacheManager.h"
#include "foundation/legacy/NetworkManagerDelegate.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "service/ServiceTestSupport.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::HookRecorder;
using testing::Reply;

// Upper bound for each run-loop wait; waits end as soon as their condition holds, so this only
// limits how long a failing test hangs.
constexpr double kWaitSeconds = 10;

// Keys are shared pointers, so two keys made from the same text are distinct objects, which the
// stop-by-key test depends on.
NotificationKey makeKey(const char* text) { return std::make_shared<const std::string>(text); }

// Contexts are compared by pointer in the tests below, so each call makes a fresh object even for
// equal values.
NetworkUserInfo makeInfo(Value value) { return std::make_shared<Value>(std::move(value)); }

// Builds the nested envelope: result holds resultCode with code and detail, plus a value of {"n":
// 1}; code is a Value so rows can pass a number or text.
Value envelope(Value code, const char* detail) {
  return {{"result", {{"resultCode", {{"code", std::move(code)}, {"detail", detail}}}, {"value", {{"n", 1}}}}}};
}

// Every notification posted under one name while it lives.
class Listener {
 public:
  // One delivered notification: the bytes payload if the object held Bytes, the user-info pointer
  // as posted, and the whole notification for readers that look past the bytes.
  struct Heard {
    std::optional<Bytes> data;
    std::shared_ptr<const Value> info;
    Notification notification;
  };

  explicit Listener(const std::string& name) {
    // Observes by name with no sender filter; the callback captures this, so the listener must
    // stay in place while registered, and copying and moving are both unavailable.
    token_ = NotificationCenter::defaultCenter()->addObserver(name, nullptr, [this](const Notification& note) {
      // any_cast on a pointer returns null instead of throwing when the object is not Bytes, so a
      // missing or foreign payload is recorded as nothing.
      const auto* bytes = std::any_cast<Bytes>(&note.object);
      heard.push_back({bytes ? std::optional<Bytes>(*bytes) : std::nullopt, note.userInfoPtr, note});
    });
  }
  // Unregistering on destruction keeps later posts from reaching a destroyed listener, which
  // matters for the listeners scoped to one loop iteration below.
  ~Listener() { NotificationCenter::defaultCenter()->removeObserver(token_); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  std::vector<Heard> heard;

 private:
  ObserverToken token_;
};

// A reply whose connection closes `after` bytes into the body.
Reply cutReply(const Value& body, std::size_t after) {
  Reply reply = Reply::json(body);
  reply.cutBodyAfter = after;
  return reply;
}

std::string textOf(const std::optional<Bytes>& data) {
  // Renders an absent payload as a marker instead of empty text, so a missing body is obvious in
  // failure output.
  return data ? std::string(data->begin(), data->end()) : std::string("<nothing>");
}

// Records each delegate callback in arrival order, so tests can match calls to requests by
// position after waiting for the count to grow.
class RecordingDelegate : public NetworkManagerDelegate {
 public:
  struct Call {
    bool success;
    std::string body;
    std::optional<Error> error;
    NotificationKey key;
    NetworkUserInfo info;
  };

  void didRequestSuccess(const Bytes& data, const NotificationKey& key, const NetworkUserInfo& info) override {
    calls.push_back({true, std::string(data.begin(), data.end()), std::nullopt, key, info});
  }
  void didRequestFail(const std::optional<Error>& error, const NotificationKey& key,
                      const NetworkUserInfo& info) override {
    // A failure carries no body, so it is recorded as empty text.
    calls.push_back({false, "", error, key, info});
  }

  std::vector<Call> calls;
};

class NetworkManagerOverLoopback : public ::testing::Test {
 protected:
  // The server starts before any test body registers routes or sends requests.
  NetworkManagerOverLoopback() { EXPECT_TRUE(server.start().ok()); }

  // Turns the main run loop, where replies are delivered, until the condition holds or the limit
  // passes; false means it timed out.
  bool waitFor(const std::function<bool()>& condition) { return RunLoop::main().runUntil(condition, kWaitSeconds); }

  HookRecorder hooks;
  FixtureServer server;
  // Taken from DataManager rather than built here, so these tests drive the same manager the older
  // services use.
  std::shared_ptr<NetworkManager> manager = DataManager::getInstance()->dataNetManager();
};

TEST_F(NetworkManagerOverLoopback, EachReplyGoesToTheNotificationNamedByItsKey) {
  server.route("GET", "/mobile/answers.json", Reply::json(envelope(0, "answers")));
  server.route("POST", "/mobile/login.json", Reply::json(envelope(0, "login")));
  // Listeners are registered before the requests are made, so no reply can arrive unheard.
  Listener answers("an$guas");
  Listener login("us$log");
  auto answersInfo = makeInfo({{"page", 2}});
  auto loginInfo = makeInfo({{"from", "settings"}});

  EXPECT_TRUE(manager->requestByGet(server.url("/mobile/answers.json"), Value{{"uid", 7}, {"q", "a b&c"}},
                                    makeKey("an$guas"), answersInfo, false));
  EXPECT_TRUE(manager->requestByPost(server.url("/mobile/login.json"), Value{{"account", "pupil"}},
                                     makeKey("us$log"), loginInfo, false));
  // Both requests are counted as soon as they are queued, before the run loop has turned.
  EXPECT_EQ(manager->getOperationCount(), 2u);
  // Waits on the combined count so the wait does not depend on which reply lands first.
  ASSERT_TRUE(waitFor([&] { return answers.heard.size() + login.heard.size() == 2; }));

  ASSERT_EQ(answers.heard.size(), 1u);
  ASSERT_EQ(login.heard.size(), 1u);
  EXPECT_EQ(Value::parse(textOf(answers.heard[0].data)), envelope(0, "answers"));
  EXPECT_EQ(Value::parse(textOf(login.heard[0].data)), envelope(0, "login"));
  // The caller's own context object comes back, not a copy.
  EXPECT_EQ(answers.heard[0].info.get(), answersInfo.get());
  EXPECT_EQ(login.heard[0].info.get(), loginInfo.get());
  // Each request leaves the queue once its reply has been delivered.
  EXPECT_EQ(manager->getOperationCount(), 0u);

  // Sent as the service base sends: GET values in the query, POST values as
  // a form, the identity header on both.
  const auto get = server.requestsTo("/mobile/answers.json");
  ASSERT_EQ(get.size(), 1u);
  EXPECT_EQ(get[0].method, "GET");
  // The value with a space and '&' must arrive decoded exactly as sent, so it was encoded
  // correctly in the query.
  EXPECT_EQ(get[0].queryParam("q"), "a b&c");
  EXPECT_EQ(get[0].queryParam("uid"), "7");
  EXPECT_TRUE(get[0].header("KX-UA").has_value());
  const auto post = server.requestsTo("/mobile/login.json");
  ASSERT_EQ(post.size(), 1u);
  EXPECT_EQ(post[0].method, "POST");
  // POST parameters arrive as form fields, not in the query.
  EXPECT_EQ(post[0].formField("account"), "pupil");
  EXPECT_TRUE(post[0].header("KX-UA").has_value());
}

TEST_F(NetworkManagerOverLoopback, TheObserverReadsEachReplyWithTheOlderParser) {
  // Each row pairs a server reply with what the older parser must report: the code key to read,
  // the code, the detail, and whether a value came back.
  struct Row {
    const char* name;
    Reply reply;
    const char* codeKey;
    std::int64_t code;
    std::optional<std::string> detail;
    bool value;
  };
  const std::vector<Row> rows = {
      {"success", Reply::json(envelope(0, "ok")), DataServiceTool::kResultCodeKey, 0, "ok", true},
      // Delivered as a success (the service base counts 1 as one); the older
      // parser accepts only 0.
      {"code 1", Reply::json(envelope(1, "done")), DataServiceTool::kResultCodeKey, 1, "done", false},
      {"server failure", Reply::json(envelope(7, "no")), DataServiceTool::kResultCodeKey, 7, "no", false},
      {"code is text", Reply::json(envelope("0", "text")), DataServiceTool::kResultCodeKey, -2048, "text", false},
      {"no code at all", Reply::json({{"result", {{"value", 1}}}}), DataServiceTool::kResultCodeKey, -2048,
       std::nullopt, false},
      {"flat form", Reply::json({{"resultCode", {{"code", 0}, {"detail", "flat"}}}}),
       DataServiceTool::kFlatResultCodeKey, 0, "flat", true},
      // The service base takes an empty object as code 0; the older parser
      // does not.
      {"empty object", Reply::json(Value::object()), DataServiceTool::kResultCodeKey, -2049,
       ServiceResultObject::kMalformedReplyDetail, false},
      {"not JSON", Reply::text("<html>busy</html>"), DataServiceTool::kResultCodeKey, -2049,
       ServiceResultObject::kMalformedReplyDetail, false},
      {"cut mid-reply", cutReply(envelope(0, "cut"), 20),
       DataServiceTool::kResultCodeKey, -2049, ServiceResultObject::kMalformedReplyDetail, false},
      // No reachability adapter is attached, so an empty reply reads as no
      // network.
      {"no reply", Reply::closed(), DataServiceTool::kResultCodeKey, -1024,
       ServiceResultObject::kNetworkFailureDetail, false},
  };
  // One key and one listener serve every row; clearing the listener per row means each row sees
  // only its own reply.
  auto key = makeKey("qs$list");
  Listener listener(*key);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    listener.heard.clear();
    // Routing the same path again replaces the previous row's reply.
    server.route("GET", "/mobile/list.json", row.reply);
    manager->requestByGet(server.url("/mobile/list.json"), key, nullptr, false);
    ASSERT_TRUE(waitFor([&] { return !listener.heard.empty(); }));
    ASSERT_EQ(listener.heard.size(), 1u);
    const auto& data = listener.heard[0].data;

    ServiceResultObject result;
    // The older parser takes a pointer, so an absent payload is passed as null rather than as
    // empty bytes.
    auto parsed = DataServiceTool::resultForJsonData(data ? &*data : nullptr, row.codeKey, false, result);
    EXPECT_EQ(result.code, row.code);
    EXPECT_EQ(result.detail, row.detail);
    EXPECT_EQ(parsed.has_value(), row.value);

    // Reading the notification itself, which may carry the reply as parsed
    // on arrival, tells the same.
    const Notification& note = listener.heard[0].notification;
    ServiceResultObject fromNote;
    // readShared reads the notification rather than the raw bytes and returns the parsed JSON as a
    // shared pointer, null when the reply is refused.
    const auto shared = ServiceReply::readShared(note, row.codeKey, fromNote);
    EXPECT_EQ(fromNote.code, row.code);
    EXPECT_EQ(fromNote.detail, row.detail);
    // ASSERT ends the test when the two readers disagree about having a value, so parsed is
    // dereferenced below only when it holds one.
    ASSERT_EQ(shared != nullptr, row.value);
    if (shared) {
      EXPECT_EQ(*shared, *parsed);
      EXPECT_NE(note.userInfoObject<const Value>(ServiceReply::kParsedReplyKey), nullptr)
          << "a good reply is parsed once, on arrival";
    }
  }
  // Every row's request was answered, so none is left queued.
  EXPECT_EQ(manager->getOperationCount(), 0u);
}

// Both request paths on one server: the service base's handler (newer) and
// a NetworkManager notification read by the older reader.
class BothRequestPaths : public testing::ServiceOverLoopback {
 protected:
  // The fixture's caller drives the newer path; this manager drives the older one against the same
  // server.
  std::shared_ptr<NetworkManager> manager = DataManager::getInstance()->dataNetManager();
};

TEST_F(BothRequestPaths, AReplyWithAnErrorStatusIsAFailureOnEitherPathWhateverItsBodySays) {
  struct Outcome {
    std::int64_t code;
    std::optional<std::string> detail;
  };
  struct Row {
    const char* name;
    int status;
    Reply reply;
    Outcome newer;
    Outcome older;
  };
  // Takes the reply by value, so each row's stored reply is left untouched.
  const auto withStatus = [](Reply reply, int status) {
    reply.status = status;
    return reply;
  };
  // The outcomes many rows share: a transfer counted as a network failure, and a body neither
  // parser can read.
  const Outcome network{-1024, ServiceResultObject::kNetworkFailureDetail};
  const Outcome malformed{-2049, ServiceResultObject::kMalformedReplyDetail};
  const std::vector<Row> rows = {
      // A 2xx reply is judged by its body, each path by its own parser.
      {"200 success", 200, Reply::json(envelope(0, "ok")), {0, "ok"}, {0, "ok"}},
      {"200 server failure", 200, Reply::json(envelope(7, "no")), {7, "no"}, {7, "no"}},
      {"200 without a code", 200, Reply::json({{"code", 0}}), {0, std::nullopt}, {-2048, std::nullopt}},
      // What a server without the route, or a failing one, answers.
      {"500 bare code 0", 500, Reply::json({{"code", 0}}), network, network},
      {"404 bare code 0", 404, Reply::json({{"code", 0}}), network, network},
      {"500 claiming success", 500, Reply::json(envelope(0, "ok")), network, network},
      {"404 claiming success", 404, Reply::json(envelope(0, "ok")), network, network},
      {"500 claiming code 1", 500, Reply::json(envelope(1, "ok")), network, network},
      {"302 claiming success", 302, Reply::json(envelope(0, "ok")), network, network},
      {"503 empty", 503, Reply::text(""), network, network},
      // A failure the body states keeps its code and text on both.
      {"500 server failure", 500, Reply::json(envelope(7, "已被采纳")), {7, "已被采纳"}, {7, "已被采纳"}},
      {"502 proxy page", 502, Reply::text("<html>bad gateway</html>", "text/html"), malformed, malformed},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The row's index gives each row its own path, so no route or recorded request carries over;
    // the third row, for example, posts to /mobile/status2.json.
    const std::string path = std::string("/mobile/status") + std::to_string(&row - rows.data()) + ".json";
    server.route("POST", path, withStatus(row.reply, row.status));

    // The cast yields null if the returned object is not an HttpJsonObservable, which the next
    // assertion catches.
    auto observable = std::dynamic_pointer_cast<HttpJsonObservable>(run(caller.task(HttpRequestOption::kPost,
                                                                                    server.url(path))));
    ASSERT_NE(observable, nullptr);
    ASSERT_NE(observable->result, nullptr);
    EXPECT_EQ(observable->result->code, row.newer.code) << "newer path";
    EXPECT_EQ(observable->result->detail, row.newer.detail) << "newer path";

    auto key = makeKey("an$commend");
    // A new key object and listener per row, so the checks below read only this row's
    // notification.
    Listener listener(*key);
    manager->requestByPost(server.url(path), Value{{"aid", 1}}, key, nullptr, false);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !listener.heard.empty(); }, kWaitSeconds));
    ServiceResultObject result;
    const auto json = ServiceReply::read(listener.heard[0].notification, DataServiceTool::kResultCodeKey, result);
    EXPECT_EQ(result.code, row.older.code) << "older path";
    EXPECT_EQ(result.detail, row.older.detail) << "older path";
    // The older reader hands back JSON only when the code is 0, so a value and a zero code must
    // agree.
    EXPECT_EQ(json.has_value(), row.older.code == 0) << "older path";
    ServiceResultObject shared;
    // The shared reader must agree with the plain one on both the value and the code.
    EXPECT_EQ(ServiceReply::readShared(listener.heard[0].notification, DataServiceTool::kResultCodeKey, shared) !=
                  nullptr,
              row.older.code == 0);
    EXPECT_EQ(shared.code, row.older.code);
  }
}

TEST_F(NetworkManagerOverLoopback, AServerToastOnAnOlderReplyIsShownOnce) {
  Value body = envelope(0, "ok");
  // The toast sits inside result, next to resultCode and value.
  body["result"]["toast"] = "签到成功 +5";
  server.route("GET", "/mobile/sign.json", Reply::json(body));
  auto key = makeKey("us$sign");
  Listener listener(*key);
  manager->requestByGet(server.url("/mobile/sign.json"), key, nullptr, false);
  ASSERT_TRUE(waitFor([&] { return !listener.heard.empty(); }));

  // The observer parses the reply, as every older service does.
  ServiceResultObject result;
  const auto& data = listener.heard[0].data;
  ASSERT_TRUE(data.has_value());
  // Parsing the reply is what raises the toast, so the hook count below is checked after this
  // call.
  EXPECT_TRUE(DataServiceTool::resultForJsonData(&*data, DataServiceTool::kResultCodeKey, false, result));
  EXPECT_EQ(result.toast, "签到成功 +5");
  // Exactly one recorded toast, with the text from the reply and 0 as its second field.
  EXPECT_EQ(hooks.toasts, (std::vector<HookRecorder::Toast>{{"签到成功 +5", 0}}));
}

TEST_F(NetworkManagerOverLoopback, DelegateFormsAnswerTheDelegateInsteadOfANotification) {
  server.route("POST", "/mobile/follow.json", Reply::json(envelope(0, "followed")));
  server.route("GET", "/mobile/refused.json", Reply::json(envelope(7, "refused")));
  server.route("GET", "/mobile/gone.json", Reply::closed());
  auto follow = makeKey("re$follow");
  auto refused = makeKey("re$refused");
  auto gone = makeKey("re$gone");
  Listener followHeard(*follow);
  Listener refusedHeard(*refused);
  Listener goneHeard(*gone);
  // One delegate receives all three calls and none reaches a notification listener.
  auto delegate = std::make_shared<RecordingDelegate>();
  auto info = makeInfo({{"row", 3}});

  // Each request waits for its callback before the next is sent, so the calls vector is in request
  // order.
  manager->requestByPost(server.url("/mobile/follow.json"), Value{{"uid", 9}}, delegate, follow, info, false);
  ASSERT_TRUE(waitFor([&] { return delegate->calls.size() == 1; }));
  manager->requestByGet(server.url("/mobile/refused.json"), delegate, refused, nullptr, false);
  ASSERT_TRUE(waitFor([&] { return delegate->calls.size() == 2; }));
  manager->requestByGet(server.url("/mobile/gone.json"), delegate, Value{{"x", 1}}, gone, nullptr, false);
  ASSERT_TRUE(waitFor([&] { return delegate->calls.size() == 3; }));

  const auto& success = delegate->calls[0];
  EXPECT_TRUE(success.success);
  EXPECT_EQ(Value::parse(success.body), envelope(0, "followed"));
  EXPECT_EQ(success.key, follow);
  EXPECT_EQ(success.info, info);
  // The context is handed back as the same object, with its content unchanged.
  EXPECT_EQ(*info, (Value{{"row", 3}}));

  // A refusal by result code: the transfer itself went well, so no error.
  const auto& codeFailure = delegate->calls[1];
  EXPECT_FALSE(codeFailure.success);
  // No error object, because the failure came from the result code and not from the transfer.
  EXPECT_FALSE(codeFailure.error.has_value());
  EXPECT_EQ(codeFailure.key, refused);
  // Without a context the delegate gets a new, empty one.
  ASSERT_NE(codeFailure.info, nullptr);
  EXPECT_EQ(*codeFailure.info, Value::object());

  const auto& transferFailure = delegate->calls[2];
  EXPECT_FALSE(transferFailure.success);
  // A closed connection is a transfer failure, so an error is reported.
  EXPECT_TRUE(transferFailure.error.has_value());
  EXPECT_EQ(transferFailure.key, gone);

  // Delegate requests post no notification even though listeners for their keys exist.
  EXPECT_TRUE(followHeard.heard.empty());
  EXPECT_TRUE(refusedHeard.heard.empty());
  EXPECT_TRUE(goneHeard.heard.empty());
  // Delegate requests also leave the queue once answered.
  EXPECT_EQ(manager->getOperationCount(), 0u);
}

TEST_F(NetworkManagerOverLoopback, StoppingByKeyMatchesTheKeyObjectNotItsText) {
  server.route("GET", "/mobile/stopped.json", Reply::json(envelope(0, "stopped")));
  server.route("GET", "/mobile/kept.json", Reply::json(envelope(0, "kept")));
  Listener listener("an$guas");
  // Two keys with equal text but separate objects; only the first is stopped.
  auto stoppedKey = makeKey("an$guas");
  auto sameTextKey = makeKey("an$guas");
  auto stoppedInfo = makeInfo({{"which", "stopped"}});
  auto keptInfo = makeInfo({{"which", "kept"}});

  // Stopped before the run loop turns, so no reply can have been delivered.
  manager->requestByGet(server.url("/mobile/stopped.json"), stoppedKey, stoppedInfo, false);
  manager->requestByGet(server.url("/mobile/kept.json"), sameTextKey, keptInfo, false);
  ASSERT_EQ(manager->getOperationCount(), 2u);
  // Matches by pointer identity, so the request under sameTextKey, with equal text, stays queued.
  manager->stopOperationByKey(stoppedKey);
  EXPECT_EQ(manager->getOperationCount(), 1u);
  ASSERT_EQ(manager->requestQueue().size(), 1u);
  EXPECT_EQ(manager->requestQueue()[0]->key, sameTextKey);

  // The listener hears by name and would hear both requests; only the kept one arrives.
  ASSERT_TRUE(waitFor([&] { return !listener.heard.empty(); }));
  ASSERT_EQ(listener.heard.size(), 1u);
  // The context pointer shows which request answered.
  EXPECT_EQ(listener.heard[0].info.get(), keptInfo.get());
  EXPECT_EQ(manager->getOperationCount(), 0u);
}

TEST_F(NetworkManagerOverLoopback, StoppedRequestsAreNeverAnswered) {
  server.route("GET", "/mobile/stopped.json", Reply::json(envelope(0, "stopped")));
  server.route("GET", "/mobile/fast.json", Reply::json(envelope(0, "fast")));
  auto stopped = makeKey("dl$stopped");
  auto fast = makeKey("dl$fast");
  Listener stoppedHeard(*stopped);
  Listener fastHeard(*fast);
  auto delegate = std::make_shared<RecordingDelegate>();
  auto byInfo = makeInfo({{"screen", 1}});
  auto otherInfo = makeInfo({{"screen", 1}});

  // Two requests carry the byInfo context, one of them in delegate form, while the third carries
  // the equal but separate otherInfo.
  manager->requestByGet(server.url("/mobile/stopped.json"), stopped, byInfo, false);
  manager->requestByGet(server.url("/mobile/stopped.json"), stopped, otherInfo, false);
  manager->requestByGet(server.url("/mobile/stopped.json"), delegate, stopped, byInfo, false);
  // An equal context in another object is not the same context.
  manager->stopOperationByInfo(byInfo);
  // Stopping by byInfo removed both requests carrying it, delegate form included, leaving only the
  // otherInfo request.
  ASSERT_EQ(manager->getOperationCount(), 1u);
  EXPECT_EQ(manager->requestQueue()[0]->userInfo, otherInfo);
  // Queued without a context, so only stopAllOperations below can remove it along with the
  // otherInfo request.
  manager->requestByGet(server.url("/mobile/stopped.json"), delegate, stopped, nullptr, false);
  // Clears the queue whatever the key or context.
  manager->stopAllOperations();
  EXPECT_EQ(manager->getOperationCount(), 0u);

  // The stopped requests were stopped before the run loop turned. A later
  // request is answered; nothing came for the stopped ones meanwhile.
  manager->requestByGet(server.url("/mobile/fast.json"), fast, nullptr, false);
  // Waiting for the later reply gives any stopped request's reply time to have arrived, so empty
  // records below mean none was delivered.
  ASSERT_TRUE(waitFor([&] { return !fastHeard.heard.empty(); }));
  EXPECT_TRUE(stoppedHeard.heard.empty());
  EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(NetworkManagerOverLoopback, AJsonReplyCachedByKeySurvivesARestartAndABadReplyLeavesIt) {
  // The URL is the cache key, while ac$home only names the notification.
  const std::string url = server.url("/mobile/indexactconf.json");
  // The route answers in turn: a good envelope, then an HTML error page, then an envelope cut
  // after 25 bytes.
  server.route("GET", "/mobile/indexactconf.json",
               std::vector<Reply>{Reply::json(envelope(0, "first")), Reply::text("<html>502</html>"),
                                  cutReply(envelope(0, "cut"), 25)});
  auto key = makeKey("ac$home");
  auto cache = DataManager::getInstance()->fileCacheManager();
  // What an older service does with its reply: keep it only when the parser
  // accepts it.
  int answered = 0;
  // Registered directly instead of through Listener so the callback can save while the reply is
  // still in hand.
  ObserverToken token =
      NotificationCenter::defaultCenter()->addObserver(*key, nullptr, [&](const Notification& note) {
        ++answered;
        const auto* data = std::any_cast<Bytes>(&note.object);
        ServiceResultObject result;
        // Only the first reply passes the parser, so only it is saved; the later two would replace
        // it if written.
        if (DataServiceTool::resultForJsonData(data, DataServiceTool::kResultCodeKey, false, result)) {
          cache->saveJsonData(*data, url);
        }
      });
  // Each request waits for its own answer before the next, so the three replies are used in route
  // order.
  for (int i = 1; i <= 3; ++i) {
    manager->requestByGet(url, key, nullptr, false);
    ASSERT_TRUE(waitFor([&] { return answered == i; }));
  }
  // Removed before the relaunch, since the callback captures this test's locals by reference.
  NotificationCenter::defaultCenter()->removeObserver(token);

  // A new launch makes its own cache manager and finds the last good reply,
  // whole.
  FileCacheManager relaunched;
  auto kept = relaunched.jsonDataWithUrl(url);
  ASSERT_TRUE(kept.has_value());
  // Reading back the first envelope shows that neither the error page nor the cut reply replaced
  // it.
  EXPECT_EQ(Value::parse(textOf(kept)), envelope(0, "first"));
  ServiceResultObject result;
  // The kept bytes still pass the same parser that decided to save them.
  EXPECT_TRUE(DataServiceTool::resultForJsonData(&*kept, DataServiceTool::kResultCodeKey, false, result));
}

}  // namespace
}  // namespace kelvo
