// The currency requests of the older path: counts read or a -2049 failure,
// and the share reward's destination sent and handed back only when given.
#include "user/service/MoneyServiceNetImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "account/model/UserMoney.h"
#include "foundation/service/ServiceResultObject.h"
#include "user/service/MoneyServiceNetImplDelegate.h"

namespace kelvo {
namespace {

using testing::Reply;

// Checks how the older currency path reports each request to its delegate, using a recorder that
// turns every delegate callback into one tagged Call entry. The fixture takes the shared instance
// and registers the recorder as its delegate before any test body runs. It also lets a test wait
// until a running total of calls has arrived. A test routes a reply on the fixture's server,
// starts one request, waits, and then reads the recorded tag, code and number. For the share
// request it also reads the destination kept beside the calls.
class Heard : public MoneyServiceNetImplDelegate {
 public:
  void resultOfGetAvailableRewardPibbet(const std::shared_ptr<ServiceResultObject>& r,
                                        const std::vector<std::shared_ptr<UserMoney>>&) override {
    // The amounts list is dropped here; only the tag and the code are checked, so the number is
    // fixed at 0.
    record("amounts", *r, 0);
  }
  void resultOfGetLeftAwardTimes(const std::shared_ptr<ServiceResultObject>& r, std::int64_t times) override {
    record("times", *r, times);
  }
  void resultOfGetTiWenKaNumber(const std::shared_ptr<ServiceResultObject>& r, std::int64_t number) override {
    record("cards", *r, number);
  }
  void resultOfGetPibbetByShare(const std::shared_ptr<ServiceResultObject>& r,
                                const std::optional<std::string>& destination) override {
    // The destination is stored before record, so when waitForCalls sees the new call, the
    // destination from that same reply is already in place.
    this->destination = destination;
    record("share", *r, 0);
  }

  struct Call {
    std::string what;
    std::int64_t code;
    std::int64_t number;
  };
  std::vector<Call> calls;
  std::optional<std::string> destination;

 private:
  void record(const char* what, const ServiceResultObject& r, std::int64_t number) {
    calls.push_back({what, r.code, number});
  }
};

class MoneyNetOverLoopback : public testing::SiteOverLoopback {
 protected:
  MoneyNetOverLoopback() { net->setDelegate(heard); }
  // The count is a running total, because calls is cleared only by a test. A second request
  // without clearing therefore waits for 2.
  bool waitForCalls(std::size_t count) {
    return waitFor([&] { return heard->calls.size() >= count; });
  }

  std::shared_ptr<MoneyServiceNetImpl> net = MoneyServiceNetImpl::getInstance();
  std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(MoneyNetOverLoopback, CountsAreReadOrTheReplyIsMalformed) {
  struct Row {
    const char* name;
    bool cards;
    Value body;
    std::int64_t code;
    std::int64_t number;
  };
  // A failing row expects number 0. With code 6, the count 2 in the reply is not passed on, and
  // the text "2" is not read as a count, so the result is the -2049 failure.
  const Row rows[] = {
      {"times", false, envelope(0, {{"leftAwardTimes", 3}}), 0, 3},
      {"times missing", false, envelope(0), -2049, 0},
      {"cards", true, envelope(0, {{"tiWenKaCount", 2}}), 0, 2},
      {"cards as text", true, envelope(0, {{"tiWenKaCount", "2"}}), -2049, 0},
      {"cards refused", true, envelope(6, {{"tiWenKaCount", 2}}), 6, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing makes calls[0] this row's callback rather than one left over from an earlier row.
    heard->calls.clear();
    if (row.cards) {
      server.route("GET", "/mobile/queryTiWenKa.json", Reply::json(row.body));
      net->startGetTiWenKaNumber();
    } else {
      server.route("GET", "/mobile/answer/getDailyAwardPibbetTimes.json", Reply::json(row.body));
      net->startGetLeftAwardTimes();
    }
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(heard->calls[0].what, row.cards ? "cards" : "times");
    EXPECT_EQ(heard->calls[0].code, row.code);
    EXPECT_EQ(heard->calls[0].number, row.number);
  }
}

TEST_F(MoneyNetOverLoopback, ShareRewardSendsTheDestinationOnlyWhenGiven) {
  server.route("GET", "/mobile/share.json", Reply::json(envelope(0)));
  net->startGetPibbetByShare(std::string("wx"));
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(heard->destination, "wx");
  EXPECT_EQ(server.requestsTo("/mobile/share.json").at(0).queryParam("destination"), "wx");

  // Neither calls nor the server's records are cleared between the two requests. This second
  // request is therefore waited for with 2 and read at index 1.
  net->startGetPibbetByShare(std::nullopt);
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(heard->destination, std::nullopt);
  EXPECT_EQ(server.requestsTo("/mobile/share.json").at(1).queryParam("destination"), std::nullopt);
}

}  // namespace
}  // namespace kelvo
