// A teacher's profile end to end: what is asked for and what is decoded.
#include "account/master/GettingTeacherInfoService.h"

#include <gtest/gtest.h>

#include <memory>

#include "account/common/SiteOverLoopback.h"
#include "account/master/TeacherInfo.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

using testing::Reply;

class GettingTeacherInfoServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  struct Outcome {
    bool called = false;
    std::shared_ptr<ServiceResultObject> result;
    std::shared_ptr<TeacherInfo> teacher;
  };

  Outcome fetch(const std::string& userId) {
    Outcome outcome;
    service->startGetTeacherInfo(
        userId, owner, [&](const std::shared_ptr<ServiceResultObject>& r, const std::shared_ptr<TeacherInfo>& t) {
          outcome = {true, r, t};
        });
    EXPECT_TRUE(waitFor([&] { return outcome.called; }));
    return outcome;
  }

  std::shared_ptr<GettingTeacherInfoService> service = GettingTeacherInfoService::getInstance();
  std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(GettingTeacherInfoServiceOverLoopback, DecodesTheTeacherOfTheGivenUserId) {
  server.route("GET", "/mobile/tuc.json",
               Reply::json(envelope(0, {{"name", "王老师"}, {"teacherId", 3001}, {"courseId", 2},
                                        {"courseName", "数学"}, {"intro", "短"}, {"introDetail", "长"},
                                        {"headIconUrl", "http://h/1.png"}, {"identity", "特级教师"},
                                        {"teachFeature", "耐心"}, {"adoptPercent", 98}, {"onlineTime", 120},
                                        {"anum", 4500}})));
  Outcome outcome = fetch("3001");
  EXPECT_EQ(outcome.result->code, 0);
  ASSERT_NE(outcome.teacher, nullptr);
  EXPECT_EQ(outcome.teacher->teacherName, "王老师");
  EXPECT_EQ(outcome.teacher->teacherId, 3001u);
  EXPECT_EQ(outcome.teacher->courseId, 2);
  EXPECT_EQ(outcome.teacher->courseName, "数学");
  EXPECT_EQ(outcome.teacher->intro, "短");
  EXPECT_EQ(outcome.teacher->introDetail, "长");
  EXPECT_EQ(outcome.teacher->headIconUrl, "http://h/1.png");
  EXPECT_EQ(outcome.teacher->identity, "特级教师");
  EXPECT_EQ(outcome.teacher->teachFeature, "耐心");
  EXPECT_EQ(outcome.teacher->adoptPercent, 98);
  EXPECT_EQ(outcome.teacher->onlineTime, 120u);
  EXPECT_EQ(outcome.teacher->anum, 4500u);
  const auto sent = server.requestsTo("/mobile/tuc.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].queryParam("userIdString"), "3001");
}

TEST_F(GettingTeacherInfoServiceOverLoopback, CodeOneSucceedsAndFailuresOrAnEmptyReplyGiveNoTeacher) {
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
    bool teacher;
  };
  const Row rows[] = {
      {"code one", Reply::json(envelope(1, {{"name", "李老师"}})), 1, true},
      {"refused", Reply::json(envelope(-2, {{"name", "李老师"}})), -2, false},
      // The server's result stands; there is just no teacher to hand back.
      {"no value", Reply::json({{"result", {{"resultCode", {{"code", 0}}}}}}), 0, false},
      {"dropped", Reply::closed(), ServiceResultObject::kNoNetwork, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", "/mobile/tuc.json", row.reply);
    Outcome outcome = fetch("1");
    if (row.reply.closeWithoutReply) {
      EXPECT_FALSE(outcome.result->success());
    } else {
      EXPECT_EQ(outcome.result->code, row.code);
    }
    EXPECT_EQ(outcome.teacher != nullptr, row.teacher);
    if (row.teacher) {
      EXPECT_EQ(outcome.teacher->teacherName, "李老师");
    }
  }
}

}  // namespace
}  // namespace kelvo
