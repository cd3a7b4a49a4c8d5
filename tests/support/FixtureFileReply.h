// A canned reply whose body is a file of the tests' fixture folder, as the
// routes that serve pictures need. Header only; used by the test programs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/foundation/Files.h"
#include "support/Reply.h"
#include "support/TestSandbox.h"

namespace kelvo::testing {

// The bytes of fixturePath(`relative`) as `contentType`. A file that cannot
// be read fails the test and leaves the body empty.
inline Reply fixtureFileReply(const std::string& relative, std::string contentType) {
  Reply reply;
  reply.contentType = std::move(contentType);
  auto bytes = Files::read(fixturePath(relative));
  EXPECT_TRUE(bytes.ok()) << relative;
  if (bytes.ok()) reply.body = std::string(bytes->begin(), bytes->end());
  return reply;
}

}  // namespace kelvo::testing
