#include "foundation/app/AppDataProvider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/app/AppData.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

// A bundle folder of its own whose Info.plist carries `info`.
std::shared_ptr<Bundle> makeBundle(const std::string& name, const Value& info) {
  const std::string root = Sandbox::tmpPath() + "/bundles/" + name;
  EXPECT_TRUE(PropertyList::writeFile(root + "/Info.plist", info).ok());
  return std::make_shared<Bundle>(root);
}

std::shared_ptr<Bundle> versionedBundle(const std::string& name) {
  return makeBundle(name, Value{{"CFBundleShortVersionString", "4.2.0"}, {"CFBundleVersion", "420"}});
}

std::string writeList(const std::string& name, const Value& list) {
  const std::string path = Sandbox::tmpPath() + "/lists/" + name + ".plist";
  EXPECT_TRUE(PropertyList::writeFile(path, list).ok());
  return path;
}

TEST(AppDataProvider, RecordTakesTheListKeysAndTheBundleVersions) {
  auto provider = AppDataProvider::getInstance();
  EXPECT_EQ(provider->getAppData(), nullptr) << "no record before the launch step";
  provider->setBundleForTesting(versionedBundle("main"));
  // Version entries in the list lose to the bundle's own.
  const std::string path = writeList("config", Value{{"appKey", "key-1"},
                                                     {"appId", "id_7"},
                                                     {"appChannel", "App_Store"},
                                                     {"appPlatform", "IOS"},
                                                     {"appVersionName", "9.9.9"},
                                                     {"appVersionCode", 999}});
  ::testing::internal::CaptureStderr();
  provider->initAppDataWithPath(path);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "load config finish\n");

  const auto data = provider->getAppData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->appKey, "key-1");
  EXPECT_EQ(data->appId, "id_7");
  EXPECT_EQ(data->appChannel, "App_Store");
  EXPECT_EQ(data->appPlatform, "IOS");
  EXPECT_EQ(data->appVersionName, "4.2.0");
  EXPECT_EQ(data->appVersionCode, 420);
}

TEST(AppDataProvider, EachLoadReplacesTheRecord) {
  auto provider = AppDataProvider::getInstance();
  provider->setBundleForTesting(versionedBundle("reload"));
  provider->initAppDataWithPath(writeList("first", Value{{"appKey", "first"}, {"appId", "one"}}));
  const auto first = provider->getAppData();
  provider->initAppDataWithPath(writeList("second", Value{{"appKey", "second"}}));
  const auto second = provider->getAppData();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->appKey, "second");
  EXPECT_EQ(second->appId, "") << "nothing carried over from the earlier record";
  EXPECT_EQ(first->appKey, "first");
}

TEST(AppDataProvider, MissingOrUnreadableListLeavesOnlyTheVersions) {
  const std::string corrupt = Sandbox::tmpPath() + "/lists/corrupt.plist";
  ASSERT_TRUE(Files::writeAtomically(corrupt, std::string("<?xml version=\"1.0\"?><plist><dict><key>appKey")).ok());
  struct Row {
    const char* name;
    std::string path;
  };
  const Row rows[] = {
      {"missing file", Sandbox::tmpPath() + "/lists/absent.plist"},
      {"truncated list", corrupt},
      {"list of another shape", writeList("array", Value::array({"appKey", "k"}))},
  };
  auto provider = AppDataProvider::getInstance();
  provider->setBundleForTesting(versionedBundle("unreadable"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    provider->initAppDataWithPath(row.path);
    const auto data = provider->getAppData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->appKey, "");
    EXPECT_EQ(data->appId, "");
    EXPECT_EQ(data->appChannel, "");
    EXPECT_EQ(data->appPlatform, "");
    EXPECT_EQ(data->appVersionName, "4.2.0");
    EXPECT_EQ(data->appVersionCode, 420);
  }
}

TEST(AppDataProvider, UndefinedKeyInTheListRaisesTheUnknownKeyException) {
  auto provider = AppDataProvider::getInstance();
  provider->setBundleForTesting(versionedBundle("undefined"));
  const std::string path = writeList("undefined", Value{{"appKey", "k"}, {"appSecret", "s"}, {"appId", "i"}});
  try {
    provider->initAppDataWithPath(path);
    FAIL() << "an undefined key must raise";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), kUndefinedKeyException);
    EXPECT_NE(e.reason().find("appSecret"), std::string::npos) << e.reason();
  }
  // The keys before the bad one were already set on the new record.
  ASSERT_NE(provider->getAppData(), nullptr);
  EXPECT_EQ(provider->getAppData()->appKey, "k");
  EXPECT_EQ(provider->getAppData()->appId, "");
}

TEST(AppDataProvider, VersionCodeReadsTheLeadingDigitsAsA32BitInteger) {
  struct Row {
    const char* name;
    Value version;  // null: no CFBundleVersion entry
    std::int32_t expected;
  };
  const Row rows[] = {
      {"plain", "420", 420},
      {"blanks and zeros before", "  0420", 420},
      {"dotted build", "12.3.4", 12},
      {"letters after", "77beta", 77},
      {"negative", "-7", -7},
      {"no digits", "beta", 0},
      {"empty", "", 0},
      {"too large for 32 bits", "99999999999", 2147483647},
      {"too small for 32 bits", "-99999999999", -2147483647 - 1},
      {"written as a number", 512, 512},
      {"absent", Value(), 0},
  };
  auto provider = AppDataProvider::getInstance();
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Value info{{"CFBundleShortVersionString", "1.0"}};
    if (!row.version.is_null()) info["CFBundleVersion"] = row.version;
    provider->setBundleForTesting(makeBundle("code" + std::to_string(index++), info));
    EXPECT_EQ(provider->getVersionCode(), row.expected);
  }
}

TEST(AppDataProvider, BundledConfigListGivesTheFourKeysAsText) {
  auto provider = AppDataProvider::getInstance();
  const std::string path = Bundle::mainBundle()->pathForResource("UmsAppConfig", "plist");
  ASSERT_FALSE(path.empty()) << "the bundle lacks UmsAppConfig.plist";
  provider->initAppDataWithPath(path);
  const auto data = provider->getAppData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->appKey.empty());
  EXPECT_FALSE(data->appId.empty());
  EXPECT_FALSE(data->appChannel.empty());
  EXPECT_FALSE(data->appPlatform.empty());
  EXPECT_EQ(data->appVersionName, Bundle::mainBundle()->shortVersionString());
  auto list = PropertyList::readFile(path);
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list->size(), 4u);
  for (const auto& [key, value] : list->items()) EXPECT_TRUE(value.is_string()) << key;
}

}  // namespace
}  // namespace kelvo
