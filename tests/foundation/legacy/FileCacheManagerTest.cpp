/*
 * Pins down how FileCacheManager keeps replies on disk: each key maps to one file under the caches
 * Request directory, named by a fixed digest of the key, and four save and read pairs cover raw
 * text, raw bytes, arrays and dictionaries. Each test builds its own manager, writes through the
 * save calls, then reads back through the matching read call or lists the directory. The
 * directory-listing checks assume each test starts with an empty Request directory. The cases
 * cover a later instance reading earlier writes, replacement, a deferred text write racing a
 * property-list write, rejected values, damaged files and an absent key.
 */
#include "foundation/legacy/FileCacheManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"

namespace kelvo {
namespace {
namespace file_cache_manager_test {

// Used only as a cache key in these tests; nothing is fetched from it.
constexpr const char* kListUrl = "https://www.kelvo.com/mobile/qs-down.json";

// The key of my user's detail: site, "/", path, "_v", build, "_", user id.
std::string myInfoKey(int build) {
  return "https://www.kelvo.com/mobile/myinfo.json_v" + std::to_string(build) + "_10086";
}

// Copies the characters byte for byte, so the text and raw-bytes forms of one reply compare equal
// after a round trip.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(FileCacheManager, NamesEachFileByTheMd5OfItsKeyInsideCachesRequest) {
  FileCacheManager cache;
  // Constructing the manager is enough to create the Request directory; no save has run yet.
  EXPECT_TRUE(Files::isDirectory(Sandbox::cachesPath() + "/Request"));
  // The reported directory is the caches root itself, not the Request subdirectory the entries go
  // in.
  EXPECT_EQ(cache.getFileCacheDir(), Sandbox::cachesPath());
  EXPECT_EQ(cache.getFileCachePath(std::string(kListUrl)),
            Sandbox::cachesPath() + "/Request/ed7975f575ac3ef154ba1b6b3027b089");
  // Keys that differ only in case are different entries.
  EXPECT_EQ(cache.getFileCachePath(std::string("HTTPS://WWW.KELVO.COM/mobile/qs-down.json")),
            Sandbox::cachesPath() + "/Request/ad109a19776ab84402c9a54e3d35036d");
  // An absent key yields no path at all rather than a path for an empty name.
  EXPECT_EQ(cache.getFileCachePath(std::nullopt), std::nullopt);
}

TEST(FileCacheManager, EveryKindReadsBackInALaterLaunch) {
  // Non-ASCII titles and a '<' inside a string must come back unchanged from the stored form.
  const Value list = Value::parse(R"([{"id": 1, "title": "二次函数"}, {"id": 2, "title": "x<y"}])");
  const Value detail = Value::parse(R"({"user": {"name": "小明", "gold": 12, "vip": true}})");
  const std::string reply = R"({"result":{"resultCode":{"code":0},"value":{"title":"数学"}}})";
  {
    // The inner scope destroys this manager, so every read below is made by a separate instance,
    // as after a relaunch.
    FileCacheManager cache;
    cache.saveJson(reply, myInfoKey(100));
    // The same reply text goes in again as bytes under a second key and must read back as bytes.
    cache.saveJsonData(bytesOf(reply), std::string(kListUrl));
    cache.saveJsonArray(list, std::string("list"));
    cache.saveJsonDictionary(detail, std::string("detail"));
  }
  FileCacheManager relaunched;
  EXPECT_EQ(relaunched.jsonWithUrl(myInfoKey(100)), reply);
  EXPECT_EQ(relaunched.jsonDataWithUrl(std::string(kListUrl)), bytesOf(reply));
  EXPECT_EQ(relaunched.jsonArrayWithUrl(std::string("list")), list);
  EXPECT_EQ(relaunched.jsonDictionaryWithUrl(std::string("detail")), detail);
  // My user's detail is kept per build: an upgrade starts without it.
  EXPECT_EQ(relaunched.jsonWithUrl(myInfoKey(101)), std::nullopt);
}

TEST(FileCacheManager, ANewWriteReplacesTheOldWhole) {
  FileCacheManager cache;
  const std::string key = kListUrl;
  // The longer first body would leave a visible tail if the second write only overwrote its prefix
  // instead of replacing the file.
  cache.saveJson(R"({"result":{"value":{"list":[1,2,3,4,5,6,7,8,9]}}})", key);
  cache.saveJson(R"({"n":1})", key);
  EXPECT_EQ(cache.jsonWithUrl(key), R"({"n":1})");
}

// A JSON text is written behind its caller; a property list saved for the
// same key right after it is the one that stays.
TEST(FileCacheManager, APropertyListSavedAfterATextOfTheSameKeyStays) {
  FileCacheManager cache;
  const std::string key = "detail";
  const Value detail = Value::parse(R"({"fresh": true})");
  // Twenty alternations give the deferred text writes many chances to land after the property-list
  // write.
  for (int i = 0; i < 20; ++i) {
    cache.saveJson(R"({"stale": )" + std::to_string(i) + "}", key);
    cache.saveJsonDictionary(detail, key);
  }
  // Lets the pending writes finish, so the read below sees the file's final state.
  Files::waitForLaterWrites();
  EXPECT_EQ(cache.jsonDictionaryWithUrl(key), detail);
}

TEST(FileCacheManager, AValueWithNoStoredFormLeavesThePreviousEntry) {
  FileCacheManager cache;
  const Value list = Value::parse(R"([1, 2])");
  const Value dictionary = Value::parse(R"({"a": "b"})");
  cache.saveJsonArray(list, std::string("list"));
  cache.saveJsonDictionary(dictionary, std::string("dictionary"));

  // JSON null has no property-list form; the write fails and is dropped.
  cache.saveJsonArray(Value::parse(R"([1, null])"), std::string("list"));
  cache.saveJsonDictionary(Value::parse(R"({"a": null})"), std::string("dictionary"));
  // The wrong kind for the operation is not written either.
  cache.saveJsonArray(dictionary, std::string("list"));
  cache.saveJsonDictionary(list, std::string("dictionary"));

  EXPECT_EQ(cache.jsonArrayWithUrl(std::string("list")), list);
  EXPECT_EQ(cache.jsonDictionaryWithUrl(std::string("dictionary")), dictionary);
  // Exactly two entries, one per key, show that the refused writes left neither an extra entry nor
  // a stray file.
  auto names = Files::listNames(Sandbox::cachesPath() + "/Request");
  ASSERT_TRUE(names.ok());
  EXPECT_EQ(names->size(), 2u) << "no temporary file is left behind";
}

TEST(FileCacheManager, ADamagedOrForeignFileReadsAsNothing) {
  FileCacheManager cache;
  struct Row {
    const char* name;
    std::string bytes;
  };
  // Each row is written straight to the entry's path, bypassing the save calls, to stand for a
  // file damaged or written by something else.
  const std::vector<Row> rows = {
      {"truncated property list", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</int"},
      {"binary header and nothing else", "bplist00"},
      {"bytes that are not UTF-8", "\xff\xfe\x00\x01"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string key = row.name;
    ASSERT_TRUE(Files::writeAtomically(*cache.getFileCachePath(key), bytesOf(row.bytes)).ok());
    EXPECT_EQ(cache.jsonArrayWithUrl(key), std::nullopt);
    EXPECT_EQ(cache.jsonDictionaryWithUrl(key), std::nullopt);
    // The raw-bytes read does no parsing, so it returns whatever is on disk even when both typed
    // reads refuse it.
    EXPECT_EQ(cache.jsonDataWithUrl(key), bytesOf(row.bytes));
  }
  // Only this row is checked as text, since the other two rows are valid UTF-8.
  EXPECT_EQ(cache.jsonWithUrl(std::string("bytes that are not UTF-8")), std::nullopt);

  // A list where a dictionary is asked for, and the other way round.
  cache.saveJsonArray(Value::parse("[1]"), std::string("a list"));
  EXPECT_EQ(cache.jsonDictionaryWithUrl(std::string("a list")), std::nullopt);
  cache.saveJsonDictionary(Value::parse(R"({"a":1})"), std::string("a dictionary"));
  EXPECT_EQ(cache.jsonArrayWithUrl(std::string("a dictionary")), std::nullopt);
}

TEST(FileCacheManager, NoKeyWritesAndReadsNothing) {
  FileCacheManager cache;
  // Each save with no key must leave the directory untouched, which the listing below confirms.
  cache.saveJson("x", std::nullopt);
  cache.saveJsonData(bytesOf("x"), std::nullopt);
  cache.saveJsonArray(Value::parse("[1]"), std::nullopt);
  cache.saveJsonDictionary(Value::parse(R"({"a":1})"), std::nullopt);
  auto names = Files::listNames(Sandbox::cachesPath() + "/Request");
  ASSERT_TRUE(names.ok());
  EXPECT_TRUE(names->empty());
  EXPECT_EQ(cache.jsonWithUrl(std::nullopt), std::nullopt);
  EXPECT_EQ(cache.jsonDataWithUrl(std::nullopt), std::nullopt);
  EXPECT_EQ(cache.jsonArrayWithUrl(std::nullopt), std::nullopt);
  EXPECT_EQ(cache.jsonDictionaryWithUrl(std::nullopt), std::nullopt);
  // A key never written is nothing too.
  EXPECT_EQ(cache.jsonDataWithUrl(std::string(kListUrl)), std::nullopt);
}

}  // namespace file_cache_manager_test
}  // namespace
}  // namespace kelvo
