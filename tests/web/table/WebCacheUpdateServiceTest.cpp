#include "web/table/WebCacheUpdateService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "web/cache/KXWebLocalCacheSourceList.h"
#include "web/table/VjvObject.h"
#include "web/table/WebLocalCacheSource.h"

namespace kelvo {
namespace {
namespace web_cache_update_service_test {

struct FilterCase {
  std::optional<std::string> clientVersion;
  std::int64_t build;
  bool admitted;
};

TEST(WebLocalCacheSourceFilter, AdmitsTheBuildsItsItemsName) {
  const std::vector<FilterCase> cases = {
      {std::nullopt, 7, true},       {"100-120,125", 99, false}, {"100-120,125", 100, true},
      {"100-120,125", 120, true},    {"100-120,125", 121, false}, {"100-120,125", 125, true},
      {"100-120,125", 126, false},   {"", 0, true},               {"", 1, false},
      {" 42", 42, true},             {"42beta", 42, true},        {"130,100-120", 110, true},
      {"120-100", 110, false},       {"5-", 5, false},            {"-5", 0, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WebLocalCacheSource::clientVersionAdmits(c.clientVersion, c.build), c.admitted)
        << "clientVersion=" << c.clientVersion.value_or("<none>") << " build=" << c.build;
  }
}

Value reply(const Value& value) { return Value{{"result", {{"resultCode", {{"code", 0}}}, {"value", value}}}}; }

TEST(WebCacheUpdateServiceReading, TheVersionIsATextReadAsAnInteger) {
  EXPECT_EQ(WebCacheUpdateService::versionOfReply(reply({{"vjv", "12"}}), "vjv"), 12);
  EXPECT_EQ(WebCacheUpdateService::versionOfReply(reply({{"vjv", " 7x"}}), "vjv"), 7);
  EXPECT_EQ(WebCacheUpdateService::versionOfReply(reply({{"vjv", 12}}), "vjv"), 0);
  EXPECT_EQ(WebCacheUpdateService::versionOfReply(reply(Value::object()), "vjv"), 0);
  EXPECT_EQ(WebCacheUpdateService::versionOfReply(Value::array(), "vjv"), 0);
}

TEST(WebCacheUpdateServiceReading, PackageListKeepsCompletePackagesForThisBuildInOrder) {
  const Value json = reply({{"v", "9"},
                            {"files",
                             {{{"src", "http://h/a.js"}, {"target", "http://p/a.js"}, {"v", "1"}, {"md5", "aa"}},
                              {{"src", "http://h/b.js"}, {"v", "2"}, {"md5", "bb"}, {"client", "1-5"}},
                              {{"src", "http://h/c.js"}, {"v", "3"}, {"md5", "cc"}, {"client", "100-120,125"}},
                              {{"src", "http://h/d.js"}, {"v", "4"}},
                              {{"target", "http://p/e.js"}, {"v", "5"}, {"md5", "ee"}}}}});
  auto list = WebCacheUpdateService::sourceListWithJSON(json, 110);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->version(), 9);
  std::vector<std::string> kept;
  for (const auto& source : list->sources()) kept.push_back(source->sourceURL().value_or(""));
  EXPECT_EQ(kept, (std::vector<std::string>{"http://h/a.js", "http://h/c.js"}));
  EXPECT_EQ(list->sources()[0]->targetURL(), "http://p/a.js");
  auto typed = std::dynamic_pointer_cast<WebLocalCacheSource>(list->sources()[1]);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->clientVersion(), "100-120,125");
}

TEST(WebCacheUpdateServiceReading, PageEntriesWithoutAKeyAreDropped) {
  auto objects = WebCacheUpdateService::vjvObjectsWithJSON(
      reply({{"pages",
              {{{"key", "DAILY"}, {"url", "http://p/d.html"}, {"cache", true}},
               {{"url", "http://p/none.html"}, {"cache", true}},
               {{"key", "SHOP"}, {"url", "http://p/s.html"}, {"cache", false}}}}}));
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->pageKey, "DAILY");
  EXPECT_TRUE(objects[0]->isUsingCache());
  EXPECT_EQ(objects[1]->pageKey, "SHOP");
  EXPECT_FALSE(objects[1]->isUsingCache());
  EXPECT_EQ(objects[0]->description(), "{URL: http://p/d.html, \nKEY: DAILY, \nusingCache: YES");
}

TEST(WebCacheUpdateServiceInstance, EveryAllocationIsTheOneInstance) {
  EXPECT_EQ(WebCacheUpdateService::create(), WebCacheUpdateService::getInstance());
}

}  // namespace web_cache_update_service_test
}  // namespace
}  // namespace kelvo
