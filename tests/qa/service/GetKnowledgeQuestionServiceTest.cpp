/*
 * Tests that GetKnowledgeQuestionService passes the reply on as JSON text rather than as a model
 * object. For codes 0 and -5 the callback gets the whole body as text, which parses back equal to
 * what the server sent. For -1 it gets no text. In every row the question pointer is null and the
 * sysqid query parameter carries the id asked for. The second test repeats the check with a stored
 * reply fixture.
 */
#include "qa/service/GetKnowledgeQuestionService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/legacy/ReplyFixture.h"
#include "qa/model/KnowledgeQuestion.h"

namespace kelvo {
namespace {

using testing::Reply;

// Plain site loopback fixture; these tests need no QA-specific setup.
class GetKnowledgeQuestionOverLoopback : public testing::SiteOverLoopback {};

TEST_F(GetKnowledgeQuestionOverLoopback, TheReplyIsHandedOnAsTextForCodesZeroAndMinusFive) {
  struct Row {
    const char* name;
    long long code;
    bool textGiven;
  };
  const Row rows[] = {{"current", 0, true}, {"outdated but shown", -5, true}, {"failed", -1, false}};
  auto caller = std::make_shared<int>(0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Value body = envelope(row.code, {{"sysQa", {{"id", "k1"}, {"question", "题"}}}});
    server.route("GET", "/mobile/sysq4a2.json", Reply::json(body));
    // Records are cleared after routing and before the call, so at(0) below is this row's request.
    server.clearRecords();
    std::shared_ptr<ServiceResultObject> result;
    std::optional<std::string> text;
    // Starts true so the EXPECT_FALSE below can only pass if the callback reported a null
    // question.
    bool questionGiven = true;
    GetKnowledgeQuestionService::getInstance()->startGetKnowledgeQuestion(
        caller, "k1",
        [&](const std::shared_ptr<KnowledgeQuestion>& question, const std::optional<std::string>& json,
            const std::shared_ptr<ServiceResultObject>& r) {
          questionGiven = question != nullptr;
          text = json;
          result = r;
        });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(result->code, row.code);
    EXPECT_FALSE(questionGiven);
    ASSERT_EQ(text.has_value(), row.textGiven);
    if (text) {
      // Parsed values are compared, not strings, so key order and spacing in the text do not
      // matter.
      EXPECT_EQ(Value::parse(*text), body);
    }
    EXPECT_EQ(server.requestsTo("/mobile/sysq4a2.json").at(0).queryParam("sysqid"), "k1");
  }
}

// The documented reply the older question service shares.
TEST_F(GetKnowledgeQuestionOverLoopback, TheDocumentedReplyIsHandedOnWhole) {
  const Value body = testing::loadReply("knowledge-question.json");
  server.route("GET", "/mobile/sysq4a2.json", Reply::json(body));
  auto caller = std::make_shared<int>(0);
  std::shared_ptr<ServiceResultObject> result;
  std::optional<std::string> text;
  GetKnowledgeQuestionService::getInstance()->startGetKnowledgeQuestion(
      caller, "s1",
      [&](const std::shared_ptr<KnowledgeQuestion>&, const std::optional<std::string>& json,
          const std::shared_ptr<ServiceResultObject>& r) {
        text = json;
        result = r;
      });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, 0);
  ASSERT_TRUE(text);
  EXPECT_EQ(Value::parse(*text), body);
}

}  // namespace
}  // namespace kelvo
