#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoRoutes.h"
#include "DemoSite.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo::sitetest {
namespace {

// Three bank questions, the choice question S3 with its options; the demo
// user collected S1 an hour ago, another user S2.
Value bankData() {
  return Value{
      {"sysqa",
       {{{"id", "S1"}, {"question", "勾股定理"}, {"answer", "5"}, {"analysis", "平方和"}, {"grade", 3}, {"course", 2}},
        {{"id", "S2"}, {"question", "沸点"}, {"answer", "100 ℃"}, {"grade", 3}, {"course", 4}},
        {{"id", "S3"}, {"questionType", 0}, {"question", "最小的数"}, {"options", {"A. -2", "B. 0"}},
         {"answers", {"A"}}, {"grade", 2}, {"course", 2}}}},
      {"bankMark",
       {{{"id", "20817:S1"}, {"uId", "20817"}, {"sysQaId", "S1"}, {"markedAtMinutesAgo", 60}},
        {{"id", "d1:S2"}, {"uId", "d1"}, {"sysQaId", "S2"}, {"markedAtMinutesAgo", 60}}}}};
}

std::vector<std::string> listed(const Answer& reply) {
  std::vector<std::string> ids;
  for (const auto& question : reply.value()["sysQas"]) ids.push_back(question.value("id", ""));
  return ids;
}

class MarkRoutes : public ::testing::Test {
 protected:
  std::vector<std::string> collected(const std::string& offset = "0", const std::string& limit = "20") {
    const auto reply = site.get("/mobile/showBookMark.json", {{"offset", offset}, {"limit", limit}});
    EXPECT_EQ(reply.code(), 0) << reply.body;
    return listed(reply);
  }
  DemoSite site{bankData(), addMarkRoutes};
};

TEST_F(MarkRoutes, TheCollectedListIsWhatTheUserCollectedLatestFirstAndPaged) {
  EXPECT_EQ(collected(), (std::vector<std::string>{"S1"}));
  ASSERT_EQ(site.get("/mobile/addMark.json", {{"sysQaId", "S3"}}).code(), 0);
  ASSERT_EQ(site.get("/mobile/addMark.json", {{"sysQaId", "S2"}}).code(), 0);
  EXPECT_EQ(collected(), (std::vector<std::string>{"S2", "S3", "S1"}));
  EXPECT_EQ(collected("1", "1"), (std::vector<std::string>{"S3"}));
  EXPECT_EQ(collected("3", "20"), (std::vector<std::string>{}));

  ASSERT_EQ(site.get("/mobile/delMark.json", {{"sysQaId", "S3"}}).code(), 0);
  EXPECT_EQ(collected(), (std::vector<std::string>{"S2", "S1"}));
  // The other user's list is his own.
  const auto his = site.getWithCookie("/mobile/showBookMark.json", {{"offset", "0"}, {"limit", "20"}},
                                      site.sessionOf("d1"));
  EXPECT_EQ(listed(his), (std::vector<std::string>{"S2"}));
}

TEST_F(MarkRoutes, ACollectedQuestionCarriesWhatTheCollectionsShowOfIt) {
  ASSERT_EQ(site.get("/mobile/addMark.json", {{"sysQaId", "S3"}}).code(), 0);
  const Value list = site.get("/mobile/showBookMark.json", {{"offset", "0"}, {"limit", "20"}}).value()["sysQas"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["question"], "最小的数");
  EXPECT_EQ(list[0]["questionType"], 0);
  EXPECT_EQ(list[0]["options"], (Value{"A. -2", "B. 0"}));
  EXPECT_EQ(list[0]["answers"], (Value{"A"}));
  EXPECT_EQ(list[0]["grade"], 2);
  // A bank answer written as one text is the one answer.
  EXPECT_EQ(list[1]["answers"], (Value{"5"}));
  EXPECT_EQ(list[1]["analysis"], "平方和");
}

TEST_F(MarkRoutes, ACollectionOfAQuestionTheBankLacksIsPassedOverAndBadPagingRefused) {
  ASSERT_EQ(site.get("/mobile/addMark.json", {{"sysQaId", "S404"}}).code(), 0);
  EXPECT_EQ(collected(), (std::vector<std::string>{"S1"}));
  EXPECT_NE(site.get("/mobile/showBookMark.json", {{"offset", "-1"}, {"limit", "20"}}).code(), 0);
}

}  // namespace
}  // namespace kelvo::demo::sitetest
