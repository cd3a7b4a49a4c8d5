// The photo-search result messages as the poll reads them from the server.
#include "messages/ocr/OCRMessageGettingService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/service/ServiceResultObject.h"
#include "messages/ocr/OCRMessage.h"
#include "photosearch/record/PhotoSearchRecordsOverLoopback.h"

namespace kelvo {
namespace {

using testing::Reply;
using Messages = std::optional<std::vector<std::shared_ptr<OCRMessage>>>;

class OCRMessageGettingServiceTest : public testing::PhotoSearchRecordsOverLoopback {};

TEST_F(OCRMessageGettingServiceTest, EachMessageCarriesItsRecordTimeVerdictAndPicture) {
  const Value items = Value::array(
      {{{"recordId", "r-1"}, {"submitTime", 1700000000123.5}, {"timeString", "3分钟前"}, {"rcmmSuccess", true},
        {"imgUrl", "http://img.example/1.jpg"}},
       {{"recordId", "r-2"}, {"rcmmSuccess", false}},
       "not a message"});
  server.route("POST", kPollPath, Reply::json(envelope(0, {{"msgs", items}})));
  auto caller = std::make_shared<int>(0);
  Messages messages;
  bool done = false;
  OCRMessageGettingService::getInstance()->startGetOCRMessages(
      {"r-1", "r-2"}, 0, 20, caller, [&](const Messages& m, const std::shared_ptr<ServiceResultObject>&) {
        messages = m;
        done = true;
      });
  ASSERT_TRUE(waitFor([&] { return done; }));
  ASSERT_TRUE(messages);
  ASSERT_EQ(messages->size(), 2u);
  const OCRMessage& first = *(*messages)[0];
  EXPECT_EQ(first.recordId, "r-1");
  EXPECT_DOUBLE_EQ(first.submitTime, 1700000000123.5);
  EXPECT_EQ(first.timeString, "3分钟前");
  EXPECT_TRUE(first.rcmmSuccess);
  EXPECT_EQ(first.imgUrl, "http://img.example/1.jpg");
  EXPECT_EQ((*messages)[1]->recordId, "r-2");
  EXPECT_FALSE((*messages)[1]->rcmmSuccess);
  const auto sent = server.requestsTo(kPollPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("recordIds"), "r-1,r-2");
  EXPECT_EQ(sent[0].formField("limit"), "20");
}

}  // namespace
}  // namespace kelvo
