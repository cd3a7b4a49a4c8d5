// The posting flows end to end against the loopback server: uploads before
// the post, which carries their addresses; what each failure and stop does;
// and the values and reply handling of each kind of post.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "capture/model/AudioSource.h"
#include "capture/service/HttpUploadService.h"
#include "CaptureTestSupport.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "qa/legacy/ReplyFixture.h"
#include "qa/model/Discuss.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/ProposeAnswerService.h"
#include "qa/service/ProposeDiscussService.h"
#include "qa/service/ProposeQuestionService.h"
#include "qa/service/ProposeSupplyService.h"
#include "qa/service/QaUploadsOverLoopback.h"
#include "qa/subject/Subject.h"
#include "social/ShareCenter.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {
namespace posting_services_test {

using testing::Reply;
using Result = std::shared_ptr<ServiceResultObject>;

// A reply the server sends only after the test has acted.
Reply held(Reply reply) {
  // Half a second of delay keeps the request outstanding, so a stop can land while the transfer is
  // still in flight.
  reply.delaySeconds = 0.5;
  return reply;
}

// A nullopt text means no text at all, which the services treat differently from "": questions
// send it as an empty content field, supplements leave the field out.
std::shared_ptr<UserTalking> talking(std::optional<std::string> text, std::shared_ptr<PhotoSource> photo = nullptr) {
  auto content = std::make_shared<UserTalking>();
  content->text = std::move(text);
  content->photo = std::move(photo);
  return content;
}

class PostingOverLoopback : public testing::QaUploadsOverLoopback {
 protected:
  // A photo already encoded, as the answer and supplement composers hand
  // theirs over.
  static std::shared_ptr<PhotoSource> jpegPhoto() {
    auto photo = cameraPhoto();
    // Encoding at quality 0.5 here gives the photo its data up front; the cameraPhoto used for
    // questions has none until the question flow encodes it, which the stop tests wait for.
    photo->setData(UIImageJPEGRepresentation(photo->image(), 0.5));
    return photo;
  }
  // Course id 2 and grade 3 are sent as the form fields course "2" and grade "3".
  std::shared_ptr<UserQuestion> question(std::shared_ptr<PhotoSource> photo = nullptr) {
    auto q = std::make_shared<UserQuestion>();
    q->content = talking("题目", std::move(photo));
    q->subject = Subject::subjectWithCourseId(2, "数学", 3, "三年级");
    return q;
  }
  // Question id "401", answer id 61 and the text "答" are what the answer and discuss posts are
  // checked against as qid, aid, daAnId and content.
  std::shared_ptr<UserAnswer> answer(std::shared_ptr<PhotoSource> photo = nullptr) {
    auto a = std::make_shared<UserAnswer>();
    a->question = std::make_shared<UserQuestion>();
    a->question->questionId = "401";
    a->answerId = 61;
    a->content = talking("答", std::move(photo));
    return a;
  }
  void routeQuestion(std::int64_t code, Value value) {
    server.route("POST", "/mobile/addWenTi.json", Reply::json(envelope(code, std::move(value))));
  }
  // Every recorded request path in arrival order, used to show that uploads come before the post.
  std::vector<std::string> pathsSeen() const {
    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    return paths;
  }

  std::shared_ptr<ProposeQuestionService> questions = ProposeQuestionService::getInstance();
  // Owner object keying this test's flows; stop and hasFlow take its raw address.
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(PostingOverLoopback, AQuestionUploadsItsEncodedPhotoThenPostsWithItsAddress) {
  routeUpload();
  routeQuestion(0, {{"id", "q-1"}, {"submitTimeString", "刚刚"}, {"canSpeedUp", true}});
  auto photo = cameraPhoto();
  photo->setBlurredScore(30);
  photo->setBlurredType(1);
  auto q = question(photo);
  q->pibbetCnt = 5;
  q->accelerateWord = "快";
  // The two at-users are sent as qiuZhuUserIdStrings "u1,u2", joined in the order they were added.
  for (const char* id : {"u1", "u2"}) {
    auto user = std::make_shared<User>();
    user->userId = id;
    q->atUsers.push_back(user);
  }
  // The ask count is read before the start because the counter is shared and carries values from
  // earlier tests.
  const auto asked = ShareCenter::getInstance()->getTodayAskTimes();
  Result result;
  questions->startProposeSimpleQuestion(q, caller, [&](const auto&, const Result& r) {
    // Counted before the caller hears of it.
    EXPECT_EQ(ShareCenter::getInstance()->getTodayAskTimes(), asked + 1);
    result = r;
  });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, 0);
  // The reply fields id, submitTimeString and canSpeedUp land on questionId, latelyTime and
  // isAccelerateSuccess.
  EXPECT_EQ(q->questionId, "q-1");
  EXPECT_EQ(q->latelyTime, "刚刚");
  EXPECT_TRUE(q->isAccelerateSuccess);
  // Exactly one upload and then one post, in that order.
  EXPECT_EQ(pathsSeen(), (std::vector<std::string>{kUploadPath, "/mobile/addWenTi.json"}));
  const auto post = server.requestsTo("/mobile/addWenTi.json")[0];
  EXPECT_EQ(post.formField("imgUrl"), kPicUrl);
  EXPECT_EQ(post.formField("course"), "2");
  EXPECT_EQ(post.formField("grade"), "3");
  EXPECT_EQ(post.formField("content"), "题目");
  EXPECT_EQ(post.formField("blurScore"), "30");
  EXPECT_EQ(post.formField("blurImageType"), "1");
  // No recordId field is sent when the question has none.
  EXPECT_EQ(post.formField("recordId"), std::nullopt);
  EXPECT_EQ(post.formField("speedUpKw"), "快");
  // audioAnswerEnable is left untouched here and goes out as "1"; the by-code test sets it false
  // and sees "0".
  EXPECT_EQ(post.formField("acceptVoice"), "1");
  EXPECT_EQ(post.formField("qiuZhuUserIdStrings"), "u1,u2");
  EXPECT_EQ(post.formField("adwardPibbet"), "5");
  // A finished flow no longer counts as the caller's.
  EXPECT_FALSE(questions->hasFlow(caller.get()));
}

TEST_F(PostingOverLoopback, AQuestionReplyByCode) {
  struct Row {
    const char* name;
    std::int64_t code;
    Value value;
    std::int64_t reported;
    std::optional<std::string> id;
    bool counted;
  };
  // Code 1 counts as posted and as an ask; code 0 with an empty id is reported as a malformed
  // reply, with no id set and no count; code -8 is passed through unchanged.
  const Row rows[] = {
      {"posted", 1, {{"id", "q-2"}}, 1, "q-2", true},
      {"posted without an id", 0, {{"id", ""}}, ServiceResultObject::kMalformedReply, std::nullopt, false},
      {"refused", -8, {{"id", "q-3"}}, -8, std::nullopt, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    routeQuestion(row.code, row.value);
    auto q = question();
    q->audioAnswerEnable = false;
    const auto asked = ShareCenter::getInstance()->getTodayAskTimes();
    Result result;
    questions->startProposeSimpleQuestion(q, caller, [&](const auto&, const Result& r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(result->code, row.reported);
    EXPECT_EQ(q->questionId, row.id);
    EXPECT_EQ(ShareCenter::getInstance()->getTodayAskTimes(), asked + (row.counted ? 1 : 0));
    const auto post = server.requestsTo("/mobile/addWenTi.json").back();
    EXPECT_EQ(post.formField("acceptVoice"), "0");
    // A question with no award, no at-users and no photo sends none of those fields, and no upload
    // is made.
    EXPECT_EQ(post.formField("adwardPibbet"), std::nullopt);
    EXPECT_EQ(post.formField("qiuZhuUserIdStrings"), std::nullopt);
    EXPECT_EQ(post.formField("imgUrl"), std::nullopt);
  }
  EXPECT_TRUE(server.requestsTo(kUploadPath).empty());
}

TEST_F(PostingOverLoopback, QuestionsThatCannotBePostedRaiseAndSendNothing) {
  struct Row {
    const char* name;
    std::shared_ptr<UserQuestion> question;
    const char* exception;
  };
  // A default question has no content at all.
  auto noContent = std::make_shared<UserQuestion>();
  auto emptyText = question();
  emptyText->content = talking("");
  auto emptyPhoto = question(PhotoSource::emptySource());
  emptyPhoto->content->text = std::nullopt;
  // A null question or null content raises kNilObject; empty text, or no text with an empty photo,
  // raises kEmptyContent.
  const Row rows[] = {{"no question", nullptr, ProposeQuestionService::kNilObject},
                      {"no content", noContent, ProposeQuestionService::kNilObject},
                      {"empty text", emptyText, ProposeQuestionService::kEmptyContent},
                      {"no text and an empty photo", emptyPhoto, ProposeQuestionService::kEmptyContent}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      questions->startProposeSimpleQuestion(row.question, caller, [](const auto&, const Result&) {});
      // Reached only when the start call returns without throwing.
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), row.exception);
    }
  }
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_TRUE(server.requests().empty());
  // A start that throws leaves no flow behind for the caller.
  EXPECT_FALSE(questions->hasFlow(caller.get()));
}

TEST_F(PostingOverLoopback, AQuestionWithOnlyAPictureGoesOutWithEmptyText) {
  routeUpload();
  routeQuestion(0, {{"id", "q-4"}});
  auto q = question(cameraPhoto());
  q->content->text = std::nullopt;
  Result result;
  questions->startProposeSimpleQuestion(q, caller, [&](const auto&, const Result& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  // A question with a picture and no text is accepted and sends content as an empty string, while
  // empty text with no picture raises.
  EXPECT_EQ(server.requestsTo("/mobile/addWenTi.json")[0].formField("content"), "");
}

TEST_F(PostingOverLoopback, AFailedUploadEndsEveryFlowWithOneBlockCallAndNoPost) {
  // The upload is answered with code 1, so each flow's result carries code 1.
  routeUpload(1);
  routeQuestion(0, {{"id", "q"}});
  server.route("POST", "/mobile/aa.json", Reply::json(envelope(0)));
  server.route("POST", "/mobile/aqex.json", Reply::json(envelope(0)));
  int calls = 0;
  std::vector<std::int64_t> codes;
  bool supplyFlag = false;
  std::int64_t award = -1;
  // Separate owners keep the three flows from sharing a caller.
  auto answerer = std::make_shared<int>(0);
  auto supplier = std::make_shared<int>(0);
  questions->startProposeSimpleQuestion(question(cameraPhoto()), caller, [&](const auto&, const Result& r) {
    ++calls;
    codes.push_back(r->code);
  });
  ProposeAnswerService::getInstance()->startProposeSimpleAnswer(answer(jpegPhoto()), answerer,
                                                                [&](const auto&, const Result& r, std::int64_t a) {
                                                                  ++calls;
                                                                  codes.push_back(r->code);
                                                                  award = a;
                                                                });
  auto supply = std::make_shared<SupplyQuestion>();
  auto parent = std::make_shared<UserQuestion>();
  parent->questionId = "401";
  supply->question = parent;
  supply->content = talking("补", jpegPhoto());
  ProposeSupplyService::getInstance()->startProposeSupply(supply, supplier, [&](const Result& r, const auto&, bool f) {
    ++calls;
    codes.push_back(r->code);
    supplyFlag = f;
  });
  ASSERT_TRUE(waitFor([&] { return calls == 3; }));
  // Waiting for three calls and then settling shows that no extra block call follows.
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(codes, (std::vector<std::int64_t>{1, 1, 1}));
  // The supplement block's flag is true when its upload failed, and the answer reports an award of
  // 0.
  EXPECT_TRUE(supplyFlag);
  EXPECT_EQ(award, 0);
  // Every request seen went to the upload path: none of the three posts was sent.
  for (const auto& path : pathsSeen()) EXPECT_EQ(path, kUploadPath);
}

TEST_F(PostingOverLoopback, AnAnswerUploadsItsPictureThenItsVoiceThenPostsBothAddresses) {
  constexpr const char* kVoiceUrl = "http://voice.example/v/3.mp3";
  routeUpload();
  server.route("POST", "/upload/file_upload.json", Reply::json(uploadReply(0, {{"fileUrl", kVoiceUrl}})));
  server.route("POST", "/mobile/addVoice.json", Reply::json(envelope(0)));
  server.route("POST", "/mobile/aa.json", Reply::json(envelope(0, {{"answerId", 90}})));
  // A recording as the recorder leaves it: 11025 Hz, two channels.
  const std::string recording = Sandbox::tmpPath() + "/answer-voice.caf";
  testing::writeRecording(recording, 11025, 2, 0.6);
  auto voice = std::make_shared<AudioSource>();
  voice->setLocalURL(recording);
  // The rate and channel count given here match the file written above.
  voice->setSampleRate(11025);
  voice->setNumberOfChannels(2);
  voice->setDuration(1);
  auto a = answer(jpegPhoto());
  a->content->audio = voice;
  Result result;
  ProposeAnswerService::getInstance()->startProposeSimpleAnswer(a, caller, [&](const auto&, const Result& r, auto) {
    result = r;
  });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, 0);
  EXPECT_EQ(a->answerId, 90);
  // Picture upload, voice file upload, addVoice, then the answer post, strictly in that order.
  EXPECT_EQ(pathsSeen(), (std::vector<std::string>{kUploadPath, "/upload/file_upload.json", "/mobile/addVoice.json",
                                                   "/mobile/aa.json"}));
  const auto post = server.requestsTo("/mobile/aa.json")[0];
  EXPECT_EQ(post.formField("imgUrl"), kPicUrl);
  EXPECT_EQ(post.formField("voiceUrl"), kVoiceUrl);
  EXPECT_FALSE(ProposeAnswerService::getInstance()->hasFlow(caller.get()));
}

TEST_F(PostingOverLoopback, AVoiceThatCannotBeConvertedEndsTheAnswerWithItsOwnCode) {
  server.route("POST", "/mobile/aa.json", Reply::json(envelope(0)));
  auto a = answer();
  // A voice with no local file cannot be converted.
  a->content->audio = std::make_shared<AudioSource>();
  Result result;
  ProposeAnswerService::getInstance()->startProposeSimpleAnswer(a, caller, [&](const auto&, const Result& r, auto) {
    result = r;
  });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  // The conversion failure's own code and detail reach the block, and the answer is never posted.
  EXPECT_EQ(result->code, HttpUploadService::kAudioConversionFailure);
  EXPECT_EQ(result->detail, HttpUploadService::kAudioConversionFailureDetail);
  EXPECT_TRUE(server.requestsTo("/mobile/aa.json").empty());
}

TEST_F(PostingOverLoopback, AStopWhileEncodingUploadingOrPostingCallsNoBlockAndLeavesNoFlow) {
  enum class Stage { kEncoding, kUploading, kPosting };
  struct Row {
    const char* name;
    Stage stage;
  };
  const Row rows[] = {{"encoding", Stage::kEncoding}, {"uploading", Stage::kUploading}, {"posting", Stage::kPosting}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Records and routes are set again for each row, so a held route from an earlier row is
    // replaced and only that row's requests are counted.
    server.clearRecords();
    routeUpload();
    routeQuestion(0, {{"id", "q-5"}});
    if (row.stage == Stage::kUploading) {
      server.route("POST", kUploadPath, held(Reply::json(uploadReply(0, {{"picUrl", kPicUrl}}))));
    }
    if (row.stage == Stage::kPosting) {
      server.route("POST", "/mobile/addWenTi.json", held(Reply::json(envelope(0, {{"id", "q-5"}}))));
    }
    bool called = false;
    auto photo = cameraPhoto();
    questions->startProposeSimpleQuestion(question(photo), caller, [&](const auto&, const Result&) { called = true; });
    // For the upload and post stages the stop waits until that request has reached the server; the
    // encoding stage stops at once.
    if (row.stage == Stage::kUploading) {
      ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kUploadPath).empty(); }));
    }
    if (row.stage == Stage::kPosting) {
      ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/mobile/addWenTi.json").empty(); }));
    }
    questions->stopProposeSimpleQuestion(caller.get());
    // The flow is gone as soon as the stop returns, before any reply.
    EXPECT_FALSE(questions->hasFlow(caller.get()));
    // The photo's encoding ends even when stopped; a stopped transfer ends
    // at once.
    ASSERT_TRUE(waitFor([&] { return photo->data().has_value(); }));
    ASSERT_TRUE(testing::settleNetwork());
    EXPECT_FALSE(called);
    // The posting stage has already sent its post, so only the earlier stages can check that none
    // went out.
    if (row.stage != Stage::kPosting) {
      EXPECT_TRUE(server.requestsTo("/mobile/addWenTi.json").empty());
    }
    if (row.stage == Stage::kEncoding) {
      // Only a stop during encoding can show that no upload was sent.
      EXPECT_TRUE(server.requestsTo(kUploadPath).empty());
    }
  }
}

TEST_F(PostingOverLoopback, AnAnswerOrEntryStoppedWhileItsPictureUploadsCallsNoBlockAndPostsNothing) {
  struct Row {
    const char* name;
    const char* path;
    std::function<void(bool& called)> start;
    std::function<bool()> hasFlow;
    std::function<void()> stop;
  };
  auto answers = ProposeAnswerService::getInstance();
  auto discusses = ProposeDiscussService::getInstance();
  // An entry on the fixture's answer, with text and an already-encoded photo, so only the upload
  // stands between start and post.
  const auto entry = [this] {
    auto d = std::make_shared<Discuss>();
    d->answer = answer();
    d->content = talking("追问", jpegPhoto());
    return d;
  };
  const Row rows[] = {
      {"answer", "/mobile/aa.json",
       [&](bool& called) {
         answers->startProposeSimpleAnswer(answer(jpegPhoto()), caller, [&](const auto&, const Result&, auto) { called = true; });
       },
       [&] { return answers->hasFlow(caller.get()); }, [&] { answers->stopProposeSimpleAnswer(caller.get()); }},
      {"entry", "/mobile/achat.json",
       [&](bool& called) {
         discusses->startProposeSimpleDiscuss(entry(), caller, [&](const auto&, const Result&) { called = true; });
       },
       [&] { return discusses->hasFlow(caller.get()); }, [&] { discusses->stopProposeSimpleDiscuss(caller.get()); }},
      {"teacher reply", "/mobile/addReply.json",
       [&](bool& called) {
         discusses->startProposeVipDiscuss(entry(), caller, [&](const auto&, const Result&) { called = true; });
       },
       [&] { return discusses->hasFlow(caller.get()); }, [&] { discusses->stopProposeVipDiscuss(caller.get()); }},
  };
  // Routed once before the loop and kept across clearRecords, so every row's upload is still in
  // flight when it is stopped.
  server.route("POST", kUploadPath, held(Reply::json(uploadReply(0, {{"picUrl", kPicUrl}}))));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    server.route("POST", row.path, Reply::json(envelope(0)));
    bool called = false;
    row.start(called);
    ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kUploadPath).empty(); }));
    row.stop();
    EXPECT_FALSE(row.hasFlow());
    ASSERT_TRUE(testing::settleNetwork());
    EXPECT_FALSE(called);
    // None of the three posts reached its path.
    EXPECT_TRUE(server.requestsTo(row.path).empty());
  }
}

TEST_F(PostingOverLoopback, StopThenRestartForOneCallerCompletesTheSecondFlow) {
  routeUpload();
  routeQuestion(0, {{"id", "q-6"}});
  bool first = false;
  Result second;
  auto firstPhoto = cameraPhoto();
  questions->startProposeSimpleQuestion(question(firstPhoto), caller, [&](const auto&, const Result&) { first = true; });
  // The first flow is stopped before anything is sent, so the same caller can start again with no
  // stale flow.
  questions->stopProposeSimpleQuestion(caller.get());
  auto q = question(cameraPhoto());
  questions->startProposeSimpleQuestion(q, caller, [&](const auto&, const Result& r) { second = r; });
  ASSERT_TRUE(waitFor([&] { return second != nullptr; }));
  // The stopped flow's photo was encoded all the same, and nothing of it is
  // on the network.
  ASSERT_TRUE(waitFor([&] { return firstPhoto->data().has_value(); }));
  ASSERT_TRUE(testing::settleNetwork());
  // The first block never runs; the second flow completes with code 0 and takes the question id.
  EXPECT_FALSE(first);
  EXPECT_EQ(second->code, 0);
  EXPECT_EQ(q->questionId, "q-6");
  EXPECT_FALSE(questions->hasFlow(caller.get()));
}

TEST_F(PostingOverLoopback, TwoPostsOfOneCallerBothFinishAndTwoCallersDoNotCross) {
  routeUpload();
  server.route("POST", "/mobile/aa.json", Reply::json(envelope(0, {{"answerId", 9}})));
  auto other = std::make_shared<int>(0);
  auto service = ProposeAnswerService::getInstance();
  // a1 has a photo to upload and a2 has none; both belong to the same caller and must each get
  // their own reply.
  auto a1 = answer(jpegPhoto());
  auto a2 = answer();
  auto a3 = answer();
  int calls = 0;
  std::vector<std::int64_t> codes;
  const auto count = [&](const auto&, const Result& r, auto) {
    ++calls;
    codes.push_back(r->code);
  };
  service->startProposeSimpleAnswer(a1, caller, count);
  service->startProposeSimpleAnswer(a2, caller, count);
  bool otherCalled = false;
  service->startProposeSimpleAnswer(a3, other, [&](const auto&, const Result&, auto) { otherCalled = true; });
  // Stopping one caller leaves the other's flow alone.
  service->stopProposeSimpleAnswer(other.get());
  // Both blocks of the caller run, each with code 0, and the stopped flow of the other owner stays
  // silent.
  ASSERT_TRUE(waitFor([&] { return calls == 2; }));
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_FALSE(otherCalled);
  EXPECT_EQ(codes, (std::vector<std::int64_t>{0, 0}));
  EXPECT_EQ(a1->answerId, 9);
  EXPECT_EQ(a2->answerId, 9);
  // Neither of the caller's flows remains once both have finished.
  EXPECT_FALSE(service->hasFlow(caller.get()));
}

TEST_F(PostingOverLoopback, AnAnswerReplyByCode) {
  struct Row {
    const char* name;
    std::int64_t code;
    Value value;
    std::int64_t answerId;
    std::int64_t award;
  };
  // Code 0 takes the answer id and the award, or 0 when there is none; code 1 leaves the answer id
  // at the fixture's 61 and reports award 0.
  const Row rows[] = {{"posted with an award", 0, {{"answerId", 77}, {"xinShouAwardPibbet", 15}}, 77, 15},
                      {"posted", 0, {{"answerId", 78}}, 78, 0},
                      {"code 1 changes nothing", 1, {{"answerId", 79}, {"xinShouAwardPibbet", 15}}, 61, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("POST", "/mobile/aa.json", Reply::json(envelope(row.code, row.value)));
    auto a = answer();
    std::optional<std::int64_t> award;
    ProposeAnswerService::getInstance()->startProposeSimpleAnswer(
        a, caller, [&](const auto&, const Result&, std::int64_t value) { award = value; });
    ASSERT_TRUE(waitFor([&] { return award.has_value(); }));
    EXPECT_EQ(a->answerId, row.answerId);
    EXPECT_EQ(*award, row.award);
    // latelyTime is set only on code 0.
    EXPECT_EQ(a->latelyTime.has_value(), row.code == 0);
  }
  const auto post = server.requestsTo("/mobile/aa.json").back();
  // An answer with no photo or voice posts exactly two fields, qid and content.
  EXPECT_EQ(post.formFields.size(), 2u);
  EXPECT_EQ(post.formField("qid"), "401");
  EXPECT_EQ(post.formField("content"), "答");
}

TEST_F(PostingOverLoopback, EntriesAndTeacherRepliesGoToTheirPathsAndOnlyTheTeacherReplyTakesThePicture) {
  struct Row {
    const char* name;
    bool vip;
    const char* path;
    Value value;
    std::int64_t inquiryId;
    std::optional<std::string> photoURL;
  };
  // An entry posts to achat and reads msgId while keeping its old photo address; a teacher reply
  // posts to addReply, reads mId, and takes the imgUrl from the reply.
  const Row rows[] = {
      {"entry", false, "/mobile/achat.json", {{"msgId", 5}, {"imgUrl", "http://x/1.jpg"}}, 5, "http://old.jpg"},
      {"teacher reply", true, "/mobile/addReply.json", {{"mId", 6}, {"imgUrl", "http://x/2.jpg"}}, 6, "http://x/2.jpg"},
  };
  routeUpload();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("POST", row.path, Reply::json(envelope(0, row.value)));
    auto d = std::make_shared<Discuss>();
    d->answer = answer();
    d->content = talking("追问", jpegPhoto());
    // A preset address shows whether the reply's imgUrl replaces it.
    d->content->photoURL = "http://old.jpg";
    Result result;
    auto service = ProposeDiscussService::getInstance();
    const auto block = [&](const auto&, const Result& r) { result = r; };
    if (row.vip) {
      service->startProposeVipDiscuss(d, caller, block);
    } else {
      service->startProposeSimpleDiscuss(d, caller, block);
    }
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(d->inquiryId, row.inquiryId);
    // Both kinds set the submit time to the answer service's kJustNow.
    EXPECT_EQ(d->submitTime, ProposeAnswerService::kJustNow);
    EXPECT_EQ(d->content->photoURL, row.photoURL);
    const auto post = server.requestsTo(row.path).back();
    // The teacher reply names its ids wenTiId and daAnId; the entry names them qid and aid.
    EXPECT_EQ(post.formField(row.vip ? "wenTiId" : "qid"), "401");
    EXPECT_EQ(post.formField(row.vip ? "daAnId" : "aid"), "61");
    EXPECT_EQ(post.formField("imgUrl"), kPicUrl);
    // Without audio no voiceUrl field is sent.
    EXPECT_EQ(post.formField("voiceUrl"), std::nullopt);
  }
}

TEST_F(PostingOverLoopback, ASupplementTakesItsIdOnSuccessAndItsPictureAddress) {
  struct Row {
    const char* name;
    std::int64_t code;
    Value value;
    std::int64_t supplyId;
  };
  // Code 1 with questionExId gives supply id 12; code 0 without an id leaves it 0, and the photo
  // address is kept only when an id was given.
  const Row rows[] = {{"code 1 with an id", 1, {{"questionExId", 12}}, 12},
                      {"success without an id", 0, Value::object(), 0}};
  routeUpload();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("POST", "/mobile/aqex.json", Reply::json(envelope(row.code, row.value)));
    auto supply = std::make_shared<SupplyQuestion>();
    auto parent = std::make_shared<UserQuestion>();
    parent->questionId = "401";
    supply->question = parent;
    // Without text the supplement sends no content field at all, unlike a question, which sends
    // "".
    supply->content = talking(std::nullopt, jpegPhoto());
    std::optional<bool> uploadFailed;
    ProposeSupplyService::getInstance()->startProposeSupply(supply, caller,
                                                            [&](const Result&, const auto&, bool f) { uploadFailed = f; });
    ASSERT_TRUE(waitFor([&] { return uploadFailed.has_value(); }));
    // Both rows report that the upload did not fail.
    EXPECT_FALSE(*uploadFailed);
    EXPECT_EQ(supply->supplyId, row.supplyId);
    EXPECT_EQ(supply->content->photoURL.has_value(), row.supplyId != 0);
    const auto post = server.requestsTo("/mobile/aqex.json").back();
    EXPECT_EQ(post.formField("qid"), "401");
    EXPECT_EQ(post.formField("content"), std::nullopt);
    EXPECT_EQ(post.formField("imgUrl"), kPicUrl);
  }
}

// The documented replies of the posts the older question and answer
// services share, read by the newer posting services.
TEST_F(PostingOverLoopback, EachPostReadsTheDocumentedReplyOfItsEndpoint) {
  // The replies are loaded from fixture files, and the ids 7001, 88 and 4401 checked below come
  // from them.
  server.route("POST", "/mobile/addWenTi.json", Reply::json(testing::loadReply("propose-question.json")));
  server.route("POST", "/mobile/aqex.json", Reply::json(testing::loadReply("supply-question.json")));
  server.route("POST", "/mobile/addReply.json", Reply::json(testing::loadReply("teacher-reply.json")));

  auto q = question();
  Result asked;
  questions->startProposeSimpleQuestion(q, caller, [&](const auto&, const Result& r) { asked = r; });
  ASSERT_TRUE(waitFor([&] { return asked != nullptr; }));
  EXPECT_EQ(asked->code, 0);
  EXPECT_EQ(q->questionId, "7001");

  auto supply = std::make_shared<SupplyQuestion>();
  // The supplement hangs off the question just posted, so its parent id is the 7001 read from that
  // reply.
  supply->question = q;
  supply->content = talking("补充");
  std::optional<bool> uploadFailed;
  ProposeSupplyService::getInstance()->startProposeSupply(supply, caller,
                                                          [&](const Result&, const auto&, bool f) { uploadFailed = f; });
  ASSERT_TRUE(waitFor([&] { return uploadFailed.has_value(); }));
  EXPECT_EQ(supply->supplyId, 88);

  // None of these contents has a photo, so no upload route is needed.
  auto reply = std::make_shared<Discuss>();
  reply->answer = answer();
  reply->content = talking("追问");
  Result replied;
  ProposeDiscussService::getInstance()->startProposeVipDiscuss(reply, caller,
                                                               [&](const auto&, const Result& r) { replied = r; });
  ASSERT_TRUE(waitFor([&] { return replied != nullptr; }));
  EXPECT_EQ(replied->code, 0);
  EXPECT_EQ(reply->inquiryId, 4401);
}

}  // namespace posting_services_test
}  // namespace
}  // namespace kelvo
