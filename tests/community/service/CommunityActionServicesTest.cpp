// Reports, deletion, the banner list and the grade names: what the server
// receives for each, and what each hands back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/banner/BaseBanner.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "community/service/CommunityBannerService.h"
#include "community/service/CommunityControlService.h"
#include "community/service/CommunityGradeService.h"
#include "community/service/ReportCommunityService.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "qa/subject/SubjectManager.h"
#include "service/CommunityOverLoopback.h"

namespace kelvo {
namespace {
namespace community_action_services_test {

using testing::Reply;
using Result = std::shared_ptr<ServiceResultObject>;

class CommunityActionsOverLoopback : public testing::CommunityOverLoopback {
 protected:
  static std::shared_ptr<CommunityArticle> topic(std::int64_t id) {
    auto article = std::make_shared<CommunityArticle>();
    article->setArticleID(id);
    return article;
  }
};

// Each case starts one report through the service and then reads the form fields the server
// received. A comment id goes out only for a floor that has one, and floor(-1) stands for a floor
// without an id. A missing cause still sends the report. A missing topic sends topicId "0".
TEST_F(CommunityActionsOverLoopback, ReportsNameTheFloorOnlyWhenItHasAnId) {
  // Registered once, before the loop, so that every case gets a code-0 envelope and expects result
  // code 0.
  server.route("POST", "/mobile/jubaoForum.json", Reply::json(envelope(0)));
  // Builds a floor that carries nothing but its comment id; the cases pass -1 to mean "no id".
  auto floor = [](std::int64_t id) {
    auto comment = std::make_shared<CommunityComment>();
    comment->setCommentID(id);
    return comment;
  };
  // topicSent and commentSent hold the form values the server should see; std::nullopt means the
  // field must be absent from the form.
  struct Case {
    const char* name;
    std::shared_ptr<CommunityArticle> article;
    std::shared_ptr<CommunityComment> comment;
    std::optional<std::string> cause;
    std::optional<std::string> topicSent;
    std::optional<std::string> commentSent;
  };
  const std::vector<Case> cases = {
      {"topic", topic(12), nullptr, "广告", "12", std::nullopt},
      {"floor", topic(12), floor(34), "辱骂", "12", "34"},
      {"floor without id", topic(12), floor(-1), "辱骂", "12", std::nullopt},
      // Only logged: the report still goes out.
      {"no cause", topic(12), nullptr, std::nullopt, "12", std::nullopt},
      {"no topic", nullptr, nullptr, "广告", "0", std::nullopt},
  };
  // An ASSERT failure inside the loop ends the whole test, and SCOPED_TRACE names the case that
  // stopped it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the records makes lastRequest refer to this case's report rather than the one
    // before it.
    server.clearRecords();
    Result result;
    auto service = ReportCommunityService::getInstance();
    // The presence of a comment picks the floor report; without one, the topic report is sent, so
    // "no topic" and "no cause" go through startReportCommunityArticle.
    if (c.comment) {
      service->startReportCommunityComment(c.article, c.comment, c.cause, caller, [&](const Result& r) { result = r; });
    } else {
      service->startReportCommunityArticle(c.article, c.cause, caller, [&](const Result& r) { result = r; });
    }
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(result->code, 0);
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    // formField yields an optional, so comparing it with c.topicSent also checks that the field is
    // absent when the case expects none.
    EXPECT_EQ(request->formField("topicId"), c.topicSent);
    // The cause is expected back exactly as given, so a std::nullopt cause must leave the form
    // without that field.
    EXPECT_EQ(request->formField("cause"), c.cause);
    EXPECT_EQ(request->formField("commentId"), c.commentSent);
  }
}

// Deletion is a GET carrying topicId in the query, and the service's result reaches the callback
// with both its code and its detail intact.
TEST_F(CommunityActionsOverLoopback, DeletionHandsOverTheResult) {
  server.route("GET", "/mobile/deleteTopic.json", Reply::json(envelope(5)));
  Result result;
  // 9000000001 is beyond the 32-bit range, so the query check further down shows the id is sent
  // without being cut short.
  CommunityControlService::getInstance()->startDeleteCommunityArticle(topic(9000000001LL), caller,
                                                                      [&](const Result& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, 5);
  // envelope(5) is expected to come back with detail "d5", which shows the detail string passes
  // through unchanged.
  EXPECT_EQ(result->detail, "d5");
  EXPECT_EQ(server.lastRequest()->queryParam("topicId"), "9000000001");
}

// Codes 0 and 1 both count as success and give a mapped list; code 9 gives none. The request path
// keeps its leading double slash.
TEST_F(CommunityActionsOverLoopback, BannersAreAskedWithTheDoubleSlash) {
  struct Case {
    const char* name;
    long long code;
    bool mapped;
  };
  // A single banner record; its bannerDuration of 4500 arrives in the mapped banner as 4.
  const Value banners{{"banners",
                       {{{"bannerId", 4}, {"locationId", 2}, {"imageUrl", "http://img.example/b.jpg"},
                         {"activityUrl", "http://a.example"}, {"bannerDuration", 4500}}}}};
  for (const Case& c : std::vector<Case>{{"code 0", 0, true}, {"code 1", 1, true}, {"code 9", 9, false}}) {
    SCOPED_TRACE(c.name);
    server.clearRecords();
    // The route is registered again for each case with that case's code, and its path starts with
    // two slashes, which the request path must match exactly.
    server.route("GET", "//mobile/i/config/communityBannerArray.json", Reply::json(envelope(c.code, banners)));
    // The outer optional is set when the callback runs. The inner one is empty when the reply was
    // not mapped, which lets the test tell "not called" apart from "called with nothing".
    std::optional<std::optional<std::vector<std::shared_ptr<BaseBanner>>>> answer;
    CommunityBannerService::getInstance()->startGetCommunityBanners(
        caller, [&](const Result&, const auto& list) { answer = list; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(server.lastRequest()->path, "//mobile/i/config/communityBannerArray.json");
    // ASSERT stops before the element checks in any case where a list was expected but none came.
    ASSERT_EQ(answer->has_value(), c.mapped);
    if (!c.mapped) continue;
    ASSERT_EQ((*answer)->size(), 1u);
    EXPECT_EQ((**answer)[0]->bannerId, 4);
    EXPECT_EQ((**answer)[0]->locationId, 2);
    EXPECT_EQ((**answer)[0]->imageUrl, "http://img.example/b.jpg");
    // 4500 in the record becomes 4 here.
    EXPECT_EQ((**answer)[0]->bannerDuration, 4);
  }
}

// The grade service and the subject manager must give the same names in the same order. Grade ids
// index that list, and ids outside it give nothing.
TEST(CommunityGradeService, NamesTheSubjectCataloguesGradesByPosition) {
  const auto grades = CommunityGradeService::getInstance();
  auto subjects = SubjectManager::sharedManager();
  subjects->initData();
  // Draining the main run loop lets any work that initData posted finish before the two lists are
  // compared.
  RunLoop::main().drain();
  // The post picker's grade and the study board's filter name one server
  // grade: the two lists agree position by position.
  EXPECT_EQ(grades->gradeNames(), subjects->getGradeNames());
  // The count is made signed so that count - 1 and count can be passed as grade ids. The ASSERT
  // keeps count - 1 distinct from 0.
  const auto count = static_cast<std::int64_t>(grades->gradeNames().size());
  ASSERT_GT(count, 1);
  // Id 0 names the first entry; the list does not begin at id 1.
  EXPECT_EQ(grades->getGradeNameWithGradeId(0), "全部");
  EXPECT_EQ(grades->getGradeNameWithGradeId(count - 1), grades->gradeNames().back());
  // -1 and count sit just outside the list on either side, and both give std::nullopt rather than
  // clamping to an end.
  EXPECT_EQ(grades->getGradeNameWithGradeId(-1), std::nullopt);
  EXPECT_EQ(grades->getGradeNameWithGradeId(count), std::nullopt);
}

TEST(CommunityGradeService, UnreadableListNamesNothing) {
  // The path points at a resource that does not exist, so the list cannot be read and the service
  // must end up empty instead of failing.
  CommunityGradeService missing(Bundle::mainBundle()->pathForResource("NoSuchList", "plist"));
  EXPECT_TRUE(missing.gradeNames().empty());
  EXPECT_EQ(missing.getGradeNameWithGradeId(0), std::nullopt);
}

}  // namespace community_action_services_test
}  // namespace
}  // namespace kelvo
