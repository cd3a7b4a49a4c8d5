#include "foundation/app/UserAgentProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app/AppDataProvider.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

constexpr const char* kVendorId = "6F1C2A9E-3B7D-4C1A-8E2F-0A9B8C7D6E5F";

std::vector<std::string> splitOnUnderscore(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == '_') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Loads the identity record from a list and a bundle made for the case.
void loadIdentity(const std::string& name, const Value& list, const std::string& versionName,
                  const std::string& versionCode) {
  const std::string root = Sandbox::tmpPath() + "/agent/" + name;
  ASSERT_TRUE(PropertyList::writeFile(root + "/Info.plist", Value{{"CFBundleShortVersionString", versionName},
                                                                  {"CFBundleVersion", versionCode}})
                  .ok());
  ASSERT_TRUE(PropertyList::writeFile(root + "/UmsAppConfig.plist", list).ok());
  auto provider = AppDataProvider::getInstance();
  provider->setBundleForTesting(std::make_shared<Bundle>(root));
  provider->initAppDataWithPath(root + "/UmsAppConfig.plist");
}

TEST(UserAgentProvider, NineFieldsFromTheirSourcesInOrder) {
  DeviceFacts::sharedFacts()->setIdentifierForVendor(kVendorId);
  AppDataProvider::getInstance()->initAppDataWithPath(Bundle::mainBundle()->pathForResource("UmsAppConfig", "plist"));
  EXPECT_EQ(UserAgentProvider::getUserAgent(),
            "IOS_8.0_420_4.2.0_AppStore_Apple_iPhone6,2_6F1C2A9E-3B7D-4C1A-8E2F-0A9B8C7D6E5F_kelvo-ios");
}

TEST(UserAgentProvider, AlwaysSplitsIntoNineFieldsWhateverTheFieldsHold) {
  struct Row {
    const char* name;
    Value list;
    std::string versionName, versionCode;
    std::string systemVersion, machine;
    std::optional<std::string> vendorId;
    std::string expected;
  };
  const Row rows[] = {
      {"underscore in the channel", Value{{"appPlatform", "IOS"}, {"appChannel", "App_Store"}, {"appId", "kelvo"}},
       "4.2.0", "420", "7.1", "iPhone6,2", kVendorId,
       "IOS_7.1_420_4.2.0_App-Store_Apple_iPhone6,2_6F1C2A9E-3B7D-4C1A-8E2F-0A9B8C7D6E5F_kelvo"},
      {"no vendor identifier leaves two underscores together",
       Value{{"appPlatform", "IOS"}, {"appChannel", "AppStore"}, {"appId", "kelvo"}}, "4.2.0", "420", "7.1",
       "iPhone6,2", std::nullopt, "IOS_7.1_420_4.2.0_AppStore_Apple_iPhone6,2__kelvo"},
      {"underscores at the ends and doubled", Value{{"appPlatform", "_IOS_"}, {"appChannel", "__"}, {"appId", "_"}},
       "_4__2_", "0042", "_7_1", "iPhone_6,2_", "ab_cd", "-IOS-_-7-1_42_-4--2-_--_Apple_iPhone-6,2-_AB-CD_-"},
      {"every text field only underscores", Value{{"appPlatform", "_"}, {"appChannel", "_"}, {"appId", "_"}}, "_", "1",
       "_", "_", "_", "-_-_1_-_-_Apple_-_-_-"},
      {"empty text fields", Value{{"appPlatform", ""}, {"appChannel", ""}, {"appId", ""}}, "", "", "", "", "",
       "__0___Apple___"},
      {"non-ASCII text with underscores",
       Value{{"appPlatform", "苹果_系统"}, {"appChannel", "渠道_一"}, {"appId", "应用_号"}}, "版本_四", "7", "七_一",
       "机型_甲", kVendorId,
       "苹果-系统_七-一_7_版本-四_渠道-一_Apple_机型-甲_6F1C2A9E-3B7D-4C1A-8E2F-0A9B8C7D6E5F_应用-号"},
      {"a negative build number", Value{{"appPlatform", "IOS"}, {"appChannel", "c"}, {"appId", "a"}}, "1.0", "-5",
       "7.1", "iPhone6,2", kVendorId, "IOS_7.1_-5_1.0_c_Apple_iPhone6,2_6F1C2A9E-3B7D-4C1A-8E2F-0A9B8C7D6E5F_a"},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    loadIdentity("case" + std::to_string(index++), row.list, row.versionName, row.versionCode);
    auto facts = DeviceFacts::sharedFacts();
    facts->setSystemVersion(row.systemVersion);
    facts->setMachine(row.machine);
    facts->setIdentifierForVendor(row.vendorId);
    const std::string agent = UserAgentProvider::getUserAgent();
    EXPECT_EQ(agent, row.expected);
    EXPECT_EQ(splitOnUnderscore(agent).size(), 9u) << agent;
  }
}

TEST(UserAgentProvider, BeforeTheRecordIsLoadedTheAppFieldsAreEmpty) {
  DeviceFacts::sharedFacts()->setIdentifierForVendor(kVendorId);
  const std::string agent = UserAgentProvider::getUserAgent();
  EXPECT_EQ(agent, "_8.0_0___Apple_iPhone6,2_6F1C2A9E-3B7D-4C1A-8E2F-0A9B8C7D6E5F_");
  EXPECT_EQ(splitOnUnderscore(agent).size(), 9u);
}

TEST(UserAgentProvider, IsBuiltAnewOnEveryCall) {
  loadIdentity("anew", Value{{"appPlatform", "IOS"}, {"appChannel", "AppStore"}, {"appId", "kelvo"}}, "4.2.0", "420");
  DeviceFacts::sharedFacts()->setIdentifierForVendor(kVendorId);
  const std::string before = UserAgentProvider::getUserAgent();
  DeviceFacts::sharedFacts()->setSystemVersion("7.1");
  const std::string after = UserAgentProvider::getUserAgent();
  EXPECT_EQ(splitOnUnderscore(before)[1], "8.0");
  EXPECT_EQ(splitOnUnderscore(after)[1], "7.1");
}

TEST(UserAgentProvider, FilterTurnsEveryUnderscoreIntoAHyphen) {
  EXPECT_EQ(UserAgentProvider::filterAgent("a_b__c-d_"), "a-b--c-d-");
  EXPECT_EQ(UserAgentProvider::filterAgent(""), "");
}

}  // namespace
}  // namespace kelvo
