// The local web cache's two hot paths. A web view asks for the cached file
// of an address on the main thread: BM_CachePathOfURL (through the facade and
// the index's serial queue) should stay within 2 times the same select run on
// the calling thread (BM_SameSelectOnCallingThread). Start-up verification of
// 300 cached files, the records read and each file digested as the file
// manager's walk does, one after the other here (BM_VerifyAllRecords),
// should stay within 1.2 times digesting the same files in a plain loop
// (BM_PlainDigests).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/sqlite/KXSQLite.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "TemporarySandboxMain.h"
#include "web/cache/KXWCCacheVerifier.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheConfig.h"
#include "web/cache/KXWebLocalCacheManager.h"
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {
namespace {

constexpr int kFiles = 300;

std::string target(int i) { return "http://pages.example.test/page" + std::to_string(i) + "/index.js"; }

// 300 records and their 8 KB files, made once per program.
void prepareCache() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  auto config = std::make_shared<KXWebLocalCacheConfig>();
  config->setLocalCachePath(Sandbox::tmpPath() + "/wc");
  KXWCConfigCenter::shareCenter()->setConfigSource(config);
  auto database = KXWCDatabaseManager::shareManager();
  for (int i = 0; i < kFiles; ++i) {
    const std::string body(8192, static_cast<char>('a' + i % 26));
    const std::string path = *KXWCConfigCenter::shareCenter()->cachePathFromURL(target(i), true);
    (void)Files::writeAtomically(path, body);
    KXWebLocalCacheSource source;
    source.setSourceURL(target(i));
    source.setVersion("1");
    source.setMd5(Digest::md5Hex(body));
    (void)database->updateOrInsertCacheData(source);
  }
}

void BM_CachePathOfURL(benchmark::State& state) {
  prepareCache();
  auto manager = KXWebLocalCacheManager::shareManager();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager->cachePathOfURLString(target(i++ % kFiles) + "?page=2#top"));
  }
}
BENCHMARK(BM_CachePathOfURL);

void BM_SameSelectOnCallingThread(benchmark::State& state) {
  prepareCache();
  KXSQLite sqlite(KXWCConfigCenter::shareCenter()->databasePath());
  (void)sqlite.open();
  int i = 0;
  for (auto _ : state) {
    const std::string key = Digest::md5Hex(target(i++ % kFiles));
    benchmark::DoNotOptimize(sqlite.isTableExisted("cacheDataTable"));
    benchmark::DoNotOptimize(sqlite.selectExec("cacheDataTable", Value::array({"url", "version", "targetUrl", "MD5"}),
                                               "_id=?", Value::array({key}), Value(), 0, std::nullopt));
  }
}
BENCHMARK(BM_SameSelectOnCallingThread);

void BM_VerifyAllRecords(benchmark::State& state) {
  prepareCache();
  for (auto _ : state) {
    int valid = 0;
    const std::string folder = KXWCConfigCenter::shareCenter()->cachePath();
    for (const auto& record : KXWCDatabaseManager::shareManager()->queryAllCacheData()) {
      const auto path = KXWCConfigCenter::pathBelowFolder(folder, record->targetURL().value_or(""));
      valid += KXWCCacheVerifier(record, path).syncVerify() ? 1 : 0;
    }
    benchmark::DoNotOptimize(valid);
  }
}
BENCHMARK(BM_VerifyAllRecords)->Unit(benchmark::kMillisecond);

void BM_PlainDigests(benchmark::State& state) {
  prepareCache();
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) paths.push_back(*KXWCConfigCenter::shareCenter()->cachePathFromURL(target(i), false));
  for (auto _ : state) {
    for (const auto& path : paths) benchmark::DoNotOptimize(Digest::md5HexOfFile(path));
  }
}
BENCHMARK(BM_PlainDigests)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
