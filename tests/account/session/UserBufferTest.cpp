#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/model/User.h"
#include "account/session/UserBuffer.h"

namespace kelvo {
namespace {

TEST(UserBuffer, OnePersonIsOneObjectHoldingTheLatestNameAndAvatar) {
  auto buffer = UserBuffer::getInstance();
  auto first = buffer->getUserByBaseInfo("9", std::string("a&amp;b"), std::string("http://img/1"));
  auto second = buffer->getUserByBaseInfo("9", std::string("c"), std::nullopt);
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->username(), "c");
  EXPECT_EQ(second->headURL, "");
  EXPECT_EQ(buffer->getUser("9"), first);
  EXPECT_EQ(buffer->getUser("10"), nullptr);
}

TEST(UserBuffer, TheFirstStoredUserOfAnIdStays) {
  auto buffer = UserBuffer::getInstance();
  auto first = std::make_shared<User>();
  first->userId = "5";
  auto later = std::make_shared<User>();
  later->userId = "5";
  buffer->saveOtherUser(first);
  buffer->saveOtherUser(later);
  EXPECT_EQ(buffer->getUser("5"), first);
  buffer->clearOtherUser(later);
  EXPECT_EQ(buffer->getUser("5"), nullptr);
}

TEST(UserBuffer, DestroyingForgetsEverythingAndTheNextInstanceStartsEmpty) {
  auto buffer = UserBuffer::getInstance();
  auto me = std::make_shared<User>();
  me->userId = "1";
  buffer->saveMyUser(me);
  buffer->getUserByBaseInfo("2", std::nullopt, std::nullopt);
  EXPECT_TRUE(buffer->isMyUser(*me));

  UserBuffer::destroyInstance();

  EXPECT_EQ(UserBuffer::existingInstance(), nullptr);
  auto fresh = UserBuffer::getInstance();
  EXPECT_NE(fresh, buffer);
  EXPECT_EQ(fresh->getMyUser(), nullptr);
  EXPECT_EQ(fresh->getUser("2"), nullptr);
  EXPECT_FALSE(fresh->isMyUser(*me));
}

}  // namespace
}  // namespace kelvo
