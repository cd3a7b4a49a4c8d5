// The response disk cache over a real folder in the test sandbox, with the
// manual clock deciding expiry; and the request service's cache paths end to
// end against the loopback fixture server, answered from the real cache.
#include "foundation/http/HttpCacheManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/http/AFHttpRequestClient.h"
#include "foundation/http/HttpRequestService.h"
#include "http/RequestTestSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HttpRequestManager.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {
namespace http_cache_manager_test {

namespace fs = std::filesystem;

constexpr double kWaitSeconds = 10;
constexpr std::uint64_t kMiB = 1024 * 1024;
// SHA-1 of "abc": the hashed key of cache key "abc".
constexpr const char* kAbcHash = "a9993e364706816aba3e25717850c26c9cd0d89d";
// The manual clock starts at 1.7e9; this expiry is well after it.
constexpr const char* kLaterExpiry = "1800000000";

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::optional<std::string> textOf(const std::optional<Bytes>& bytes) {
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::string cacheFolder() { return Sandbox::cachesPath() + "/kelvo"; }

void writeFile(const std::string& name, std::string_view content) {
  fs::create_directories(cacheFolder());
  std::ofstream(cacheFolder() + "/" + name, std::ios::binary) << content;
}

// A file of `size` bytes that takes no disk space: the cache sizes entries by
// their file attributes.
void writeSparseFile(const std::string& name, std::uint64_t size) {
  writeFile(name, "");
  fs::resize_file(cacheFolder() + "/" + name, size);
}

// An entry's file name for the i-th made-up key, expiring well after now.
std::string entryName(int i) {
  char key[41];
  std::snprintf(key, sizeof key, "%040x", i);
  return std::string(key) + "#0#" + kLaterExpiry + "#kelvo007.cache";
}

std::vector<std::string> namesInFolder() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(cacheFolder())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::uint64_t bytesOfEntriesInFolder() {
  std::uint64_t total = 0;
  for (const auto& entry : fs::directory_iterator(cacheFolder())) {
    if (entry.path().extension() == ".cache") total += entry.file_size();
  }
  return total;
}

std::string fileText(const std::string& name) {
  std::ifstream in(cacheFolder() + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds a cache's worker before it loads the index until released.
class LoadingGate {
 public:
  std::function<void()> hook() {
    return [opened = opened_] { opened.wait(); };
  }
  void release() {
    if (released_) return;
    released_ = true;
    open_.set_value();
  }
  ~LoadingGate() { release(); }

 private:
  std::promise<void> open_;
  std::shared_future<void> opened_ = open_.get_future().share();
  bool released_ = false;
};

class HttpCacheManagerTest : public ::testing::Test {
 protected:
  HttpCacheManagerTest() : clock_(installManualClock()) {}

  static std::shared_ptr<HttpCacheManager> startCache() {
    auto cache = HttpCacheManager::createForTesting();
    EXPECT_TRUE(waitUntilReady(*cache));
    return cache;
  }

  static bool waitUntilReady(const HttpCacheManager& cache) { return cache.waitUntilReadyForTesting(kWaitSeconds); }

  // The answer of an asynchronous read; it also shows that every job queued
  // before it has been done.
  static std::optional<std::string> read(HttpCacheManager& cache, const std::string& key) {
    bool answered = false;
    std::optional<Bytes> answer;
    cache.asyncGetCache(key, [&](std::optional<Bytes> bytes) {
      answered = true;
      answer = std::move(bytes);
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answered; }, kWaitSeconds));
    return textOf(answer);
  }

  std::shared_ptr<ManualClock> clock_;
};

TEST_F(HttpCacheManagerTest, EntryIsOneFileNamedByItsHashedKeyVersionExpiryAndDomainThatARestartFindsAgain) {
  auto cache = startCache();
  cache->setVersion(412);
  cache->saveCache(bytesOf("first reply"), "abc", 100);
  cache->saveCache(bytesOf("second reply"), "http://127.0.0.1/mobile/list.json?page=2",
                   HttpResponseCache::kSecondsOfADay);
  ASSERT_EQ(read(*cache, "abc"), "first reply");
  const std::string name = std::string(kAbcHash) + "#412#1700000100#kelvo007.cache";
  EXPECT_EQ(fileText(name), "first reply");
  EXPECT_EQ(namesInFolder().size(), 2u);

  cache.reset();
  auto restarted = startCache();
  restarted->setVersion(412);
  EXPECT_EQ(read(*restarted, "abc"), "first reply");
  EXPECT_EQ(read(*restarted, "http://127.0.0.1/mobile/list.json?page=2"), "second reply");
}

TEST_F(HttpCacheManagerTest, EntryIsServedUntilItsExpiryThenDeleted) {
  auto cache = startCache();
  cache->saveCache(bytesOf("fresh"), "abc", 60);
  RunLoop::main().advance(59);
  EXPECT_EQ(read(*cache, "abc"), "fresh");
  RunLoop::main().advance(2);
  EXPECT_EQ(read(*cache, "abc"), std::nullopt);
  EXPECT_TRUE(namesInFolder().empty());
}

TEST_F(HttpCacheManagerTest, ExpiredFilesAreDeletedWhenTheIndexLoads) {
  const std::string expired = std::string(kAbcHash) + "#0#1699999999#kelvo007.cache";
  writeFile(expired, "stale");
  auto cache = startCache();
  EXPECT_TRUE(namesInFolder().empty());
  EXPECT_EQ(read(*cache, "abc"), std::nullopt);
}

TEST_F(HttpCacheManagerTest, OlderBuildsEntriesAreDeletedAndLaterBuildsEntriesServed) {
  auto cache = startCache();
  cache->setVersion(412);
  cache->saveCache(bytesOf("by build 412"), "older", 600);
  cache->setVersion(414);
  cache->saveCache(bytesOf("by build 414"), "later", 600);
  cache->setVersion(413);
  EXPECT_EQ(read(*cache, "older"), std::nullopt);
  EXPECT_EQ(read(*cache, "later"), "by build 414");
  const auto names = namesInFolder();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_NE(names[0].find("#414#"), std::string::npos);
}

TEST_F(HttpCacheManagerTest, EntriesAreKeptPerDomain) {
  auto cache = startCache();
  cache->saveCache(bytesOf("nobody's"), "abc", 600);
  cache->setDomain("1001");
  EXPECT_EQ(read(*cache, "abc"), std::nullopt);
  cache->saveCache(bytesOf("user 1001's"), "abc", 600);
  EXPECT_EQ(read(*cache, "abc"), "user 1001's");
  cache->setDomain(std::nullopt);
  EXPECT_EQ(read(*cache, "abc"), "nobody's");
  EXPECT_EQ(namesInFolder(), (std::vector<std::string>{std::string(kAbcHash) + "#0#1700000600#1001.cache",
                                                       std::string(kAbcHash) + "#0#1700000600#kelvo007.cache"}));
}

TEST_F(HttpCacheManagerTest, OnlyBodiesOfOneByteToEightMebibytesAreStored) {
  struct Row {
    const char* name;
    std::uint64_t size;
    bool stored;
  };
  const Row rows[] = {
      {"empty", 0, false},
      {"one byte", 1, true},
      {"exactly the cap", 8 * kMiB, true},
      {"one byte over the cap", 8 * kMiB + 1, false},
  };
  auto cache = startCache();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cache->saveCache(Bytes(row.size, 0x5a), row.name, 600);
    auto answer = read(*cache, row.name);
    EXPECT_EQ(answer.has_value(), row.stored);
    if (answer) {
      EXPECT_EQ(answer->size(), row.size);
    }
  }
}

TEST_F(HttpCacheManagerTest, ReadsAreAnsweredOnALaterTurnOfTheMainQueueWhateverTheirSize) {
  struct Row {
    const char* name;
    std::uint64_t size;
  };
  const Row rows[] = {
      {"small", 2048},
      {"at the size read by the caller", HttpCacheManager::kCallerReadBytes},
      {"larger, read by the worker", HttpCacheManager::kCallerReadBytes + 1},
      {"not stored", 0},
  };
  auto cache = startCache();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.size > 0) {
      cache->saveCache(Bytes(row.size, 0x33), row.name, 600);
      ASSERT_TRUE(read(*cache, row.name));  // the worker has written it
    }
    bool answered = false;
    bool onMain = false;
    std::optional<Bytes> answer;
    // What the handler holds (a screen, say) ends on the main thread too:
    // no copy of it stays with the worker.
    std::atomic<bool> heldEnded{false};
    std::atomic<bool> heldEndedOnMain{false};
    auto held = std::shared_ptr<int>(new int(0), [&](int* p) {
      delete p;
      heldEndedOnMain = isMainThread();
      heldEnded = true;
    });
    cache->asyncGetCache(row.name, [&, held = std::move(held)](std::optional<Bytes> bytes) {
      answered = true;
      onMain = isMainThread();
      answer = std::move(bytes);
    });
    EXPECT_FALSE(answered);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered && heldEnded; }, kWaitSeconds));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(heldEndedOnMain);
    EXPECT_EQ(answer.has_value(), row.size > 0);
    if (answer) {
      EXPECT_EQ(*answer, Bytes(row.size, 0x33));
    }
  }
}

TEST_F(HttpCacheManagerTest, SavingAKeyAgainLeavesOneFileWithTheNewBody) {
  struct Row {
    const char* name;
    double secondLifetime;
  };
  const Row rows[] = {
      {"same lifetime: the same file name", 600},
      {"another lifetime: a new file name", 900},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(cacheFolder());
    auto cache = startCache();
    cache->saveCache(bytesOf("first"), "abc", 600);
    cache->saveCache(bytesOf("second"), "abc", row.secondLifetime);
    EXPECT_EQ(read(*cache, "abc"), "second");
    const auto names = namesInFolder();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(fileText(names[0]), "second");
  }
}

TEST_F(HttpCacheManagerTest, FolderAboveTheLimitAtStartIsThinnedBeforeTheCacheIsReady) {
  for (int i = 0; i < 90; ++i) writeSparseFile(entryName(i), kMiB);
  auto cache = HttpCacheManager::createForTesting();
  ASSERT_TRUE(waitUntilReady(*cache));
  const std::uint64_t left = bytesOfEntriesInFolder();
  EXPECT_LE(left, HttpCacheManager::kMaxTotalBytes);
  EXPECT_GT(left, 0u);
}

TEST_F(HttpCacheManagerTest, SaveThatTakesTheFolderAboveTheLimitThinsIt) {
  for (int i = 0; i < 79; ++i) writeSparseFile(entryName(i), kMiB);
  auto cache = startCache();
  ASSERT_EQ(bytesOfEntriesInFolder(), 79 * kMiB);
  cache->saveCache(Bytes(2 * kMiB, 1), "abc", 600);
  (void)read(*cache, "abc");
  const std::uint64_t left = bytesOfEntriesInFolder();
  EXPECT_LE(left, HttpCacheManager::kMaxTotalBytes);
  EXPECT_GT(left, 0u);
}

TEST_F(HttpCacheManagerTest, ReadAskedWhileLoadingIsAnsweredAfterHalfASecondOnceLoaded) {
  writeFile(std::string(kAbcHash) + "#0#" + kLaterExpiry + "#kelvo007.cache", "stored");
  LoadingGate gate;
  auto cache = HttpCacheManager::createForTesting(gate.hook());
  std::vector<std::optional<std::string>> answers;
  cache->asyncGetCache("abc", [&](std::optional<Bytes> bytes) { answers.push_back(textOf(bytes)); });
  RunLoop::main().advance(0.4);
  EXPECT_TRUE(answers.empty());
  gate.release();
  ASSERT_TRUE(waitUntilReady(*cache));
  RunLoop::main().advance(0.1);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !answers.empty(); }, kWaitSeconds));
  EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"stored"}));
}

TEST_F(HttpCacheManagerTest, ReadAskedWhileLoadingIsAnsweredWithNothingWhenStillLoadingAfterHalfASecond) {
  writeFile(std::string(kAbcHash) + "#0#" + kLaterExpiry + "#kelvo007.cache", "stored");
  LoadingGate gate;
  auto cache = HttpCacheManager::createForTesting(gate.hook());
  std::vector<std::optional<std::string>> answers;
  cache->asyncGetCache("abc", [&](std::optional<Bytes> bytes) { answers.push_back(textOf(bytes)); });
  RunLoop::main().advance(0.5);
  EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt}));
  // There is no second look.
  gate.release();
  ASSERT_TRUE(waitUntilReady(*cache));
  RunLoop::main().advance(5);
  RunLoop::main().drain();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(HttpCacheManagerTest, SyncReadFindsWhatTheWorkerWrote) {
  auto cache = startCache();
  cache->saveCache(bytesOf("written by the worker"), "abc", 600);
  (void)read(*cache, "abc");
  EXPECT_EQ(textOf(cache->syncGetCache("abc")), "written by the worker");
  EXPECT_EQ(cache->syncGetCache("another key"), std::nullopt);
}

TEST_F(HttpCacheManagerTest, SyncReadBeforeTheWorkerHasLoadedLeavesTheLoadToTheWorker) {
  writeFile(std::string(kAbcHash) + "#0#" + kLaterExpiry + "#kelvo007.cache", "stored");
  // Expired: only a load of the index would delete it.
  const std::string expired = std::string(kAbcHash) + "#0#1000#other.cache";
  writeFile(expired, "old");
  LoadingGate gate;
  auto cache = HttpCacheManager::createForTesting(gate.hook());
  EXPECT_EQ(textOf(cache->syncGetCache("abc")), std::nullopt);
  EXPECT_TRUE(fs::exists(cacheFolder() + "/" + expired)) << "the calling thread loaded the index";
  gate.release();
  ASSERT_TRUE(waitUntilReady(*cache));
  EXPECT_FALSE(fs::exists(cacheFolder() + "/" + expired));
  EXPECT_EQ(textOf(cache->syncGetCache("abc")), "stored");
}

// The worker is held after writing an 8 MiB entry, before indexing it; a
// synchronous read of another entry (and of the entry being replaced) is
// answered meanwhile, from the index as it stands.
TEST_F(HttpCacheManagerTest, SyncReadIsAnsweredWhileTheWorkerIsInTheMiddleOfALargeWrite) {
  LoadingGate writeGate;
  std::atomic<bool> holdWrites{false};
  std::promise<void> writing;
  auto hook = writeGate.hook();
  auto cache = HttpCacheManager::createForTesting({}, [&holdWrites, &writing, hook] {
    if (!holdWrites.exchange(false)) return;
    writing.set_value();
    hook();
  });
  ASSERT_TRUE(waitUntilReady(*cache));
  cache->saveCache(bytesOf("small"), "abc", 600);
  cache->saveCache(bytesOf("first big"), "big", 600);
  (void)read(*cache, "big");

  holdWrites = true;
  cache->saveCache(Bytes(HttpCacheManager::kMaxEntryBytes, 0x42), "big", 900);
  writing.get_future().wait();
  auto reader = std::async(std::launch::async, [&] {
    return std::make_pair(textOf(cache->syncGetCache("abc")), textOf(cache->syncGetCache("big")));
  });
  const bool answered = reader.wait_for(std::chrono::duration<double>(kWaitSeconds)) == std::future_status::ready;
  writeGate.release();
  ASSERT_TRUE(answered) << "the read waited for the write";
  const auto [small, big] = reader.get();
  EXPECT_EQ(small, "small");
  EXPECT_EQ(big, "first big");
  const auto written = read(*cache, "big");
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->size(), HttpCacheManager::kMaxEntryBytes);
}

// The worker replaces the entry again and again under new file names (each
// save has another lifetime) while the main thread reads it synchronously: a
// reader must never find the entry gone or see a body that was not saved.
TEST_F(HttpCacheManagerTest, SyncReadsWhileTheWorkerReplacesTheEntryAlwaysFindAWholeBody) {
  auto cache = startCache();
  const std::string bodies[] = {std::string(3000, 'a'), std::string(5000, 'b')};
  cache->saveCache(bytesOf(bodies[0]), "abc", 600);
  (void)read(*cache, "abc");
  for (int i = 0; i < 100; ++i) {
    cache->saveCache(bytesOf(bodies[i % 2]), "abc", 601 + i);
    auto answer = textOf(cache->syncGetCache("abc"));
    ASSERT_TRUE(answer.has_value()) << "read " << i;
    ASSERT_TRUE(*answer == bodies[0] || *answer == bodies[1]) << "read " << i;
  }
  (void)read(*cache, "abc");
  EXPECT_EQ(namesInFolder().size(), 1u);
}

TEST_F(HttpCacheManagerTest, ForeignAndHalfWrittenFilesInTheFolderAreNeverServedAndLeftoversGo) {
  const std::string later = std::string("#0#") + kLaterExpiry + "#kelvo007";
  // "good"
  writeFile("fc19318dd13128ce14344d066510a982269c241b" + later + ".cache", "good body");
  // Foreign names: left in place.
  const std::vector<std::string> foreign = {
      "notes.txt",
      "abc.cache",
      "x#1#2.cache",
      "zz#0#1800000000#kelvo007.cache",
      std::string(kAbcHash) + "#one#1800000000#kelvo007.cache",
      std::string(kAbcHash) + "#0#1800000000#kelvo007#extra.cache",
      // Expiries no double holds exactly; 2^63 - 1 once turned into an
      // integer overflow when the name was made again.
      std::string(kAbcHash) + "#0#9223372036854775807#kelvo007.cache",
      std::string(kAbcHash) + "#0#9007199254740993#kelvo007.cache",
      std::string(kAbcHash) + "#0#-9223372036854775808#kelvo007.cache",
  };
  for (const auto& name : foreign) writeFile(name, "half a bo");
  // Temporary files of writes cut short: removed, never served or counted.
  const std::vector<std::string> leftovers = {
      std::string(kAbcHash) + later + ".cache.tmp-Ab12Cd",
      "fc19318dd13128ce14344d066510a982269c241b" + later + ".cache.tmp-000000",
  };
  for (const auto& name : leftovers) writeFile(name, "half a bo");
  // An empty file under an entry's name ("empty") cannot be a write of the cache.
  writeFile("ad87109bfff0765f4dd8cf4943b04d16a4070fea" + later + ".cache", "");
  // A folder under an entry's name ("dir").
  fs::create_directories(cacheFolder() + "/7ee737c83ee689c96ef37d3a029068c390ebc8f8" + later + ".cache");

  auto cache = startCache();
  EXPECT_EQ(read(*cache, "good"), "good body");
  EXPECT_EQ(read(*cache, "abc"), std::nullopt);
  EXPECT_EQ(read(*cache, "empty"), std::nullopt);
  EXPECT_EQ(read(*cache, "dir"), std::nullopt);
  EXPECT_EQ(textOf(cache->syncGetCache("empty")), std::nullopt);
  const auto names = namesInFolder();
  for (const auto& name : foreign) EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  for (const auto& name : leftovers) EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(names.size(), foreign.size() + 2) << "the empty entry is removed, the folder kept";

  cache->saveCache(bytesOf("whole"), "abc", 600);
  EXPECT_EQ(read(*cache, "abc"), "whole");
}

TEST_F(HttpCacheManagerTest, FileInThePlaceOfTheFolderMakesAnEmptyCacheNotACrash) {
  std::ofstream(cacheFolder(), std::ios::binary) << "not a folder";
  auto cache = startCache();
  cache->saveCache(bytesOf("body"), "abc", 600);
  EXPECT_EQ(read(*cache, "abc"), std::nullopt);
  EXPECT_EQ(cache->syncGetCache("abc"), std::nullopt);
}

TEST_F(HttpCacheManagerTest, SharedCacheIsTheRequestServicesCache) {
  EXPECT_EQ(HttpResponseCache::shared(), HttpCacheManager::sharedManager());
  auto service = std::make_shared<HttpRequestService>();
  EXPECT_EQ(service->cacheManager(), HttpCacheManager::sharedManager());
}

// ---- The request service's cache paths against the real cache ----

using testing::FixtureServer;
using testing::RecordingCaller;
using testing::Reply;

class HttpCacheManagerEndToEndTest : public ::testing::Test {
 protected:
  HttpCacheManagerEndToEndTest() {
    EXPECT_TRUE(server.start().ok());
    service->setHttpClient(client);
    EXPECT_TRUE(HttpCacheManager::sharedManager()->waitUntilReadyForTesting(kWaitSeconds));
  }

  static bool waitFor(const std::function<bool()>& condition) {
    return RunLoop::main().runUntil(condition, kWaitSeconds);
  }

  static std::shared_ptr<HttpRequestTask> cachedTask(RecordingCaller& caller, std::uint64_t type,
                                                     const std::string& url) {
    auto task = caller.task(type, url, {{"page", 1}});
    task->option = HttpRequestOption::option(type, HttpResponseCache::kSecondsOfADay);
    return task;
  }

  FixtureServer server;
  std::shared_ptr<AFHttpRequestClient> client = std::make_shared<AFHttpRequestClient>();
  std::shared_ptr<HttpRequestService> service = std::make_shared<HttpRequestService>();
};

TEST_F(HttpCacheManagerEndToEndTest, CacheFirstStoresTheReplyAndAnswersTheNextRequestFromDiskWithoutATransfer) {
  server.route("GET", "/mobile/config.json", Reply::json({{"n", 1}}));
  const std::string url = server.url("/mobile/config.json");
  RecordingCaller first;
  service->startHttpTask(cachedTask(first, HttpRequestOption::kCacheFirst, url));
  ASSERT_TRUE(waitFor([&] { return !first.calls.empty(); }));
  EXPECT_EQ(first.calls[0].state, HttpRequestSource::kDone);

  RecordingCaller second;
  service->startHttpTask(cachedTask(second, HttpRequestOption::kCacheFirst, url));
  ASSERT_TRUE(waitFor([&] { return !second.calls.empty(); }));
  EXPECT_EQ(second.calls[0].state, HttpRequestSource::kCached);
  EXPECT_EQ(second.calls[0].body, R"({"n":1})");
  EXPECT_EQ(second.calls[0].observable->source->receiveProgress, 1.0f);
  EXPECT_EQ(server.requestsTo("/mobile/config.json").size(), 1u);
  EXPECT_TRUE(client->manager()->operations().empty());
  EXPECT_EQ(namesInFolder().size(), 1u);
}

TEST_F(HttpCacheManagerEndToEndTest, NetworkFirstFallsBackToTheStoredReplyWhenTheTransferFails) {
  server.route("GET", "/mobile/config.json", std::vector<Reply>{Reply::json({{"n", 1}}), Reply::closed()});
  const std::string url = server.url("/mobile/config.json");
  RecordingCaller first;
  service->startHttpTask(cachedTask(first, HttpRequestOption::kNetworkFirst, url));
  ASSERT_TRUE(waitFor([&] { return !first.calls.empty(); }));
  EXPECT_EQ(first.calls[0].state, HttpRequestSource::kDone);

  RecordingCaller second;
  service->startHttpTask(cachedTask(second, HttpRequestOption::kNetworkFirst, url));
  ASSERT_TRUE(waitFor([&] { return !second.calls.empty(); }));
  EXPECT_EQ(second.calls[0].state, HttpRequestSource::kCached);
  EXPECT_EQ(second.calls[0].body, R"({"n":1})");
  EXPECT_TRUE(second.calls[0].error.has_value());
  EXPECT_EQ(server.requestsTo("/mobile/config.json").size(), 2u);
}

TEST_F(HttpCacheManagerEndToEndTest, NetworkFirstWithNothingStoredEndsAsTheFailure) {
  server.route("GET", "/mobile/config.json", Reply::closed());
  RecordingCaller caller;
  service->startHttpTask(cachedTask(caller, HttpRequestOption::kNetworkFirst, server.url("/mobile/config.json")));
  ASSERT_TRUE(waitFor([&] { return !caller.calls.empty(); }));
  EXPECT_EQ(caller.calls[0].state, HttpRequestSource::kFailed);
  EXPECT_TRUE(caller.calls[0].error.has_value());
}

}  // namespace http_cache_manager_test
}  // namespace
}  // namespace kelvo
