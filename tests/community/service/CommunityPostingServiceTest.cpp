// Posting topics and floors end to end against the loopback server: the
// photo's upload before the post that carries its address, the values of
// each post, the reply's id on the same object, and what failures, stops and
// a caller's second start do to the flow.
#include "community/service/CommunityPostingService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "capture/model/PhotoSource.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "service/CommunityOverLoopback.h"

namespace kelvo {
namespace {
namespace community_posting_service_test {

using testing::Reply;
using Result = std::shared_ptr<ServiceResultObject>;

constexpr const char* kPicUrl = "http://img.example/c/9.jpg";
constexpr const char* kUploadPath = "/upload/pic_upload.json";

class CommunityPostingOverLoopback : public testing::CommunityOverLoopback {
 protected:
  CommunityPostingOverLoopback() { me = logInAs(); }

  std::shared_ptr<CommunityPostingService> service = CommunityPostingService::getInstance();
  std::shared_ptr<User> me;

  static std::shared_ptr<PhotoSource> photo() {
    Bytes rgba;
    for (std::size_t i = 0; i < 12 * 8; ++i) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 5), 80, 20, 255});
    auto source = std::make_shared<PhotoSource>();
    source->setData(UIImageJPEGRepresentation(UIImage::imageWithCGImage(CGImage::create(12, 8, std::move(rgba))), 0.5));
    return source;
  }
  static std::shared_ptr<CommunityArticle> topic(std::optional<std::string> text, bool withPhoto,
                                                 std::int64_t board = 3, std::int64_t grade = -1) {
    auto article = std::make_shared<CommunityArticle>();
    article->setContent(std::move(text));
    if (withPhoto) article->setImageData(photo());
    article->setBlockID(board);
    article->setGradeID(grade);
    return article;
  }
  // The upload host's flat reply, held back `delay` seconds.
  void routeUpload(long long code = 0, double delay = 0) {
    Reply reply = Reply::json({{"resultCode", {{"code", code}, {"detail", "upload"}}}, {"value", {{"picUrl", kPicUrl}}}});
    reply.delaySeconds = delay;
    server.route("POST", kUploadPath, reply);
  }
  void routeTopicSent(Value reply = envelope(0, 901)) {
    server.route("POST", "/mobile/sendTopic.json", Reply::json(std::move(reply)));
  }
  // Starts a topic for `who`, counting its completions.
  void post(const std::shared_ptr<CommunityArticle>& article, const std::shared_ptr<void>& who, int& completions,
            Result* result = nullptr) {
    service->startPostCommunityArticle(article, who, [&completions, result, article](const Result& r, const auto& a) {
      ++completions;
      EXPECT_EQ(a, article);
      if (result) *result = r;
    });
  }
  std::vector<std::string> pathsSeen() const {
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.push_back(request.path);
    return paths;
  }
};

TEST_F(CommunityPostingOverLoopback, PictureTopicUploadsFirstAndIsSentWithItsAddress) {
  routeUpload();
  routeTopicSent();
  auto article = topic(std::nullopt, true);
  const auto photoData = article->imageData();
  int completions = 0;
  Result result;
  post(article, caller, completions, &result);
  ASSERT_TRUE(waitFor([&] { return completions == 1; }));
  EXPECT_EQ(pathsSeen(), (std::vector<std::string>{kUploadPath, "/mobile/sendTopic.json"}));
  const auto upload = server.requestsTo(kUploadPath).front();
  ASSERT_TRUE(upload.part("file"));
  ASSERT_TRUE(upload.part("appType"));
  EXPECT_EQ(upload.part("appType")->data, "9");
  const auto sent = server.requestsTo("/mobile/sendTopic.json").front();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.formField("content"), "");
  EXPECT_EQ(sent.formField("imgUrl"), kPicUrl);
  EXPECT_EQ(sent.formField("blockId"), "3");
  EXPECT_EQ(sent.formField("gradeId"), std::nullopt);

  EXPECT_EQ(result->code, 0);
  EXPECT_EQ(article->articleID(), 901);
  EXPECT_EQ(article->submitTimeStr(), "刚刚");
  EXPECT_DOUBLE_EQ(article->submitTime(), clock->date());
  EXPECT_FALSE(article->imageData());
  EXPECT_EQ(article->user(), me);
  EXPECT_EQ(article->imageURL(), kPicUrl);
  EXPECT_EQ(photoData->netURL(), kPicUrl);
  EXPECT_FALSE(service->hasFlow(caller.get()));
}

TEST_F(CommunityPostingOverLoopback, PostValuesByItem) {
  routeTopicSent();
  server.route("POST", "/mobile/sendComment.json", Reply::json(envelope(0, 7001)));
  struct Case {
    const char* name;
    std::int64_t grade;
    std::int64_t quoted;
    std::optional<std::string> gradeSent;
    std::optional<std::string> quoteSent;
  };
  const std::vector<Case> cases = {
      {"no grade, no quote", -1, -1, std::nullopt, std::nullopt},
      {"grade 0, quote 0", 0, 0, "0", std::nullopt},
      {"grade 5, quote 41", 5, 41, "5", "41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRecords();
    int completions = 0;
    post(topic("正文", false, 2, c.grade), caller, completions);
    auto comment = std::make_shared<CommunityComment>();
    comment->setArticle(std::make_shared<CommunityArticle>());
    comment->article()->setArticleID(9000000000LL);
    comment->setContent("回复");
    comment->setRepliedCommentID(c.quoted);
    Result commentResult;
    service->startPostCommunityComment(comment, caller, [&](const Result& r, const auto&) { commentResult = r; });
    ASSERT_TRUE(waitFor([&] { return completions == 1 && commentResult; }));
    const auto sentTopic = server.requestsTo("/mobile/sendTopic.json").front();
    EXPECT_EQ(sentTopic.formField("content"), "正文");
    EXPECT_EQ(sentTopic.formField("imgUrl"), std::nullopt);
    EXPECT_EQ(sentTopic.formField("blockId"), "2");
    EXPECT_EQ(sentTopic.formField("gradeId"), c.gradeSent);
    const auto sentComment = server.requestsTo("/mobile/sendComment.json").front();
    EXPECT_EQ(sentComment.method, "POST");
    EXPECT_EQ(sentComment.formField("topicId"), "9000000000");
    EXPECT_EQ(sentComment.formField("content"), "回复");
    EXPECT_EQ(sentComment.formField("cmmId"), c.quoteSent);
    EXPECT_EQ(comment->commentID(), 7001);
    EXPECT_EQ(comment->submitTimeStr(), "刚刚");
    EXPECT_EQ(comment->user(), me);
  }
}

TEST_F(CommunityPostingOverLoopback, RefusedOrIncompleteRepliesLeaveTheTopicAsItWas) {
  routeUpload();
  struct Case {
    const char* name;
    Value reply;
    long long code;
  };
  const std::vector<Case> cases = {
      {"code 0 without the id", envelope(0, Value::object()), ServiceResultObject::kMalformedReply},
      {"code 0 with a text id", envelope(0, "901"), ServiceResultObject::kMalformedReply},
      {"server refusal", envelope(37, 901), 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    routeTopicSent(c.reply);
    auto article = topic("正文", true);
    const auto photoData = article->imageData();
    int completions = 0;
    Result result;
    post(article, caller, completions, &result);
    ASSERT_TRUE(waitFor([&] { return completions == 1; }));
    EXPECT_EQ(result->code, c.code);
    EXPECT_EQ(article->articleID(), -1);
    EXPECT_EQ(article->submitTimeStr(), "");
    // The photo stays for a retry.
    EXPECT_EQ(article->imageData(), photoData);
    EXPECT_FALSE(article->user());
  }
}

TEST_F(CommunityPostingOverLoopback, FailedUploadCompletesOnceAndSendsNothing) {
  routeUpload(12);
  routeTopicSent();
  int completions = 0;
  Result result;
  auto article = topic("正文", true);
  post(article, caller, completions, &result);
  ASSERT_TRUE(waitFor([&] { return completions == 1; }));
  EXPECT_EQ(result->code, 12);
  EXPECT_EQ(result->detail, "upload");
  EXPECT_FALSE(service->hasFlow(caller.get()));
  // A later flow finishing shows nothing else came of the first.
  auto other = std::make_shared<int>(1);
  int otherCompletions = 0;
  routeUpload();
  post(topic("另一个", true), other, otherCompletions);
  ASSERT_TRUE(waitFor([&] { return otherCompletions == 1; }));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(server.requestsTo("/mobile/sendTopic.json").size(), 1u);
  EXPECT_EQ(server.requestsTo("/mobile/sendTopic.json")[0].formField("content"), "另一个");
}

class CommunityPostingStops : public CommunityPostingOverLoopback {
 protected:
  // Posts a topic for a bystander whose upload is held longer than any
  // held upload of the test, and waits for it: whatever the test's flows
  // still had to do has happened by then.
  void settle() {
    routeUpload(0, 0.6);
    auto bystander = std::make_shared<int>(2);
    int done = 0;
    post(topic("旁观", true), bystander, done);
    ASSERT_TRUE(waitFor([&] { return done == 1; }));
  }
  std::vector<std::string> topicsSent() const {
    std::vector<std::string> texts;
    for (const auto& request : server.requestsTo("/mobile/sendTopic.json")) {
      texts.push_back(request.formField("content").value_or("?"));
    }
    return texts;
  }
};

TEST_F(CommunityPostingStops, StopDuringTheUploadCompletesNothingAndLeavesNoFlow) {
  routeUpload(0, 0.3);
  routeTopicSent();
  int completions = 0;
  post(topic("停下", true), caller, completions);
  ASSERT_TRUE(waitForRequests(1));
  EXPECT_TRUE(service->hasFlow(caller.get()));
  service->stopPostCommunityArticle(caller.get());
  EXPECT_FALSE(service->hasFlow(caller.get()));
  settle();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(topicsSent(), std::vector<std::string>{"旁观"});
}

TEST_F(CommunityPostingStops, StopThenRestartCompletesTheSecondFlow) {
  routeUpload(0, 0.3);
  routeTopicSent();
  int first = 0;
  post(topic("第一", true), caller, first);
  ASSERT_TRUE(waitForRequests(1));
  service->stopPostCommunityArticle(caller.get());
  routeUpload();
  int second = 0;
  Result result;
  post(topic("第二", true), caller, second, &result);
  ASSERT_TRUE(waitFor([&] { return second == 1; }));
  EXPECT_EQ(result->code, 0);
  settle();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(topicsSent(), (std::vector<std::string>{"第二", "旁观"}));
}

// A second start replaces the caller's flow; the first one still ends, but
// its end must not take the second one out of reach of the caller's stop.
TEST_F(CommunityPostingStops, FirstFlowEndingKeepsTheSecondStoppable) {
  routeTopicSent();
  server.route("POST", kUploadPath,
               std::vector<Reply>{[] {
                                    Reply r = Reply::json({{"resultCode", {{"code", 0}}}, {"value", {{"picUrl", kPicUrl}}}});
                                    r.delaySeconds = 0.1;
                                    return r;
                                  }(),
                                  [] {
                                    Reply r = Reply::json({{"resultCode", {{"code", 0}}}, {"value", {{"picUrl", kPicUrl}}}});
                                    r.delaySeconds = 0.5;
                                    return r;
                                  }()});
  int first = 0;
  int second = 0;
  post(topic("第一", true), caller, first);
  ASSERT_TRUE(waitForRequests(1));
  post(topic("第二", true), caller, second);
  ASSERT_TRUE(waitFor([&] { return first == 1; }));
  EXPECT_TRUE(service->hasFlow(caller.get()));
  service->stopPostCommunityArticle(caller.get());
  EXPECT_FALSE(service->hasFlow(caller.get()));
  settle();
  EXPECT_EQ(second, 0);
  EXPECT_EQ(topicsSent(), (std::vector<std::string>{"第一", "旁观"}));
}

TEST_F(CommunityPostingStops, CallerGoneOrStoppedIsNeverAnswered) {
  routeUpload(0, 0.2);
  routeTopicSent();
  auto leaving = std::make_shared<int>(3);
  auto staying = std::make_shared<int>(4);
  auto stopping = std::make_shared<int>(5);
  int leavingDone = 0;
  int stayingDone = 0;
  int stoppingDone = 0;
  post(topic("离开", true), leaving, leavingDone);
  post(topic("留下", true), staying, stayingDone);
  post(topic("停止", true), stopping, stoppingDone);
  ASSERT_TRUE(waitForRequests(3));
  leaving.reset();
  service->stopPostCommunityArticle(stopping.get());
  ASSERT_TRUE(waitFor([&] { return stayingDone == 1; }));
  settle();
  EXPECT_EQ(leavingDone, 0);
  EXPECT_EQ(stoppingDone, 0);
  EXPECT_EQ(stayingDone, 1);
  const auto sent = topicsSent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "留下"), 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "停止"), 0);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "离开"), 0);
}

}  // namespace community_posting_service_test
}  // namespace
}  // namespace kelvo
