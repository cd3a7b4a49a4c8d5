#include "platform/device/DeviceFacts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/foundation/Text.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

bool isUpperCaseUuid(const std::string& text) {
  auto matched = Text::matches(text, "[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  return matched.ok() && *matched;
}

std::string identifierPath(const std::string& name) { return Sandbox::libraryPath() + "/" + name + "/identifier"; }

TEST(DeviceFacts, VendorIdentifierIsMadeOnceAndKeptAcrossRelaunches) {
  const std::string path = identifierPath("relaunch");
  const auto first = DeviceFacts::create(path)->identifierForVendor();
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(isUpperCaseUuid(*first)) << *first;
  // The file is written behind the first answer; the next launch finds it.
  Files::waitForLaterWrites();
  EXPECT_TRUE(Files::exists(path));

  const auto relaunched = DeviceFacts::create(path)->identifierForVendor();
  EXPECT_EQ(relaunched, first);

  const auto otherInstallation = DeviceFacts::create(identifierPath("other"))->identifierForVendor();
  ASSERT_TRUE(otherInstallation.has_value());
  EXPECT_NE(*otherInstallation, *first);
}

TEST(DeviceFacts, SharedFactsKeepTheVendorIdentifierUnderLibrary) {
  const auto identifier = DeviceFacts::sharedFacts()->identifierForVendor();
  ASSERT_TRUE(identifier.has_value());
  const std::string path = DeviceFacts::defaultVendorIdentifierPath();
  EXPECT_EQ(path.rfind(testing::sandboxRoot() + "/Library/", 0), 0u) << path;
  EXPECT_EQ(DeviceFacts::create(path)->identifierForVendor(), identifier);
}

TEST(DeviceFacts, DamagedIdentifierFileIsReplacedAndAKeptOneReadsUpperCase) {
  struct Row {
    const char* name;
    std::string kept;
    // Empty when a new identifier must replace the kept one.
    std::string expected;
  };
  const Row rows[] = {
      {"garbage", "not an identifier", ""},
      {"empty file", "", ""},
      {"cut short", "6F1C2A9E-3B7D-4C1A-8E2F", ""},
      {"binary", std::string("\x00\xff\x10", 3), ""},
      {"lower case with a line end", "6f1c2a9e-3b7d-4c1a-8e2f-0a9b8c7d6e5f\n", "6F1C2A9E-3B7D-4C1A-8E2F-0A9B8C7D6E5F"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = identifierPath(std::string("damaged-") + row.name);
    ASSERT_TRUE(Files::writeAtomically(path, row.kept).ok());
    const auto identifier = DeviceFacts::create(path)->identifierForVendor();
    ASSERT_TRUE(identifier.has_value());
    EXPECT_TRUE(isUpperCaseUuid(*identifier)) << *identifier;
    if (!row.expected.empty()) {
      EXPECT_EQ(*identifier, row.expected);
    }
    // Whatever was chosen is what the next launch reads.
    EXPECT_EQ(DeviceFacts::create(path)->identifierForVendor(), identifier);
  }
}

TEST(DeviceFacts, UnwritableIdentifierFileStillGivesAnIdentifier) {
  // A plain file where the folder should be: the identifier cannot be kept.
  const std::string blocker = Sandbox::libraryPath() + "/blocker";
  ASSERT_TRUE(Files::writeAtomically(blocker, std::string("x")).ok());
  const auto facts = DeviceFacts::create(blocker + "/identifier");
  const auto identifier = facts->identifierForVendor();
  ASSERT_TRUE(identifier.has_value());
  EXPECT_TRUE(isUpperCaseUuid(*identifier));
  EXPECT_EQ(facts->identifierForVendor(), identifier);
}

}  // namespace
}  // namespace kelvo
