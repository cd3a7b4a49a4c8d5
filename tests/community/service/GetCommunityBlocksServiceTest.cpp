// The board definitions request against the loopback fixture server: boards
// decoded in reply order with the bundle's mapping, none on failure.
#include "community/service/GetCommunityBlocksService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "community/model/CommunityBlock.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

class GetCommunityBlocksServiceOverLoopback : public ::testing::Test {
 protected:
  struct Answer {
    std::shared_ptr<ServiceResultObject> result;
    std::optional<std::vector<std::shared_ptr<CommunityBlock>>> blocks;
  };

  GetCommunityBlocksServiceOverLoopback() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
  }
  ~GetCommunityBlocksServiceOverLoopback() override { ServerConfig::shared()->setSiteURL(std::nullopt); }

  std::optional<Answer> request(Reply reply) {
    server.route("GET", "/mobile/forumBlockDefine.json", std::move(reply));
    std::optional<Answer> answer;
    GetCommunityBlocksService::getInstance()->startGetCommunityBlocks(
        caller, [&](const auto& result, const auto& blocks) { answer = Answer{result, blocks}; });
    if (!RunLoop::main().runUntil([&] { return answer.has_value(); }, 10)) return std::nullopt;
    return answer;
  }

  static Value envelope(Value value, int code = 0) {
    return {{"result", {{"resultCode", {{"code", code}}}, {"value", std::move(value)}}}};
  }

  FixtureServer server;
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(GetCommunityBlocksServiceOverLoopback, BoardsKeepTheReplyOrder) {
  const auto answer =
      request(Reply::json(envelope({{"blocks", {{{"id", 9}, {"name", "Puzzles"}}, {{"id", 2}, {"name", "学习交流"}}}}})));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->result->success());
  ASSERT_TRUE(answer->blocks);
  ASSERT_EQ(answer->blocks->size(), 2u);
  EXPECT_EQ((*answer->blocks)[0]->blockId, 9);
  EXPECT_EQ((*answer->blocks)[0]->blockName, "Puzzles");
  EXPECT_EQ((*answer->blocks)[1]->blockId, 2);
  EXPECT_EQ((*answer->blocks)[1]->blockName, "学习交流");
}

TEST_F(GetCommunityBlocksServiceOverLoopback, FailuresCarryNoBoards) {
  struct Case {
    const char* name;
    Reply reply;
  };
  const std::vector<Case> cases = {
      {"server code", Reply::json(envelope({{"blocks", {{{"id", 9}, {"name", "x"}}}}}, 12))},
      {"not JSON", Reply::text("oops", "application/json")},
      {"closed", Reply::closed()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto answer = request(c.reply);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->result->success());
    EXPECT_FALSE(answer->blocks);
  }
}

TEST_F(GetCommunityBlocksServiceOverLoopback, SuccessWithoutBoardsIsAnEmptyList) {
  const auto answer = request(Reply::json(envelope(Value::object())));
  ASSERT_TRUE(answer);
  ASSERT_TRUE(answer->blocks);
  EXPECT_TRUE(answer->blocks->empty());
}

}  // namespace
}  // namespace kelvo
