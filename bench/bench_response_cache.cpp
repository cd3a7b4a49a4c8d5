// A response-cache hit through asyncGetCache, from the call to the answer on
// the main queue (the worker's read and the hop back included), against a
// plain read of the same entry file, for a small and a large reply body; and
// a synchronous read on the calling thread, alone and while the worker is
// writing an 8 MiB entry (the read must not wait for the write).
// The targets: the hit within 1.5 times the plain read, at both sizes; the
// read during the write within 3 times the read alone (one that waited for
// the write would take hundreds of times as long).
// Runs in a temporary sandbox that it removes at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "TemporarySandboxMain.h"
#include "foundation/http/HttpCacheManager.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

constexpr double kWaitSeconds = 10;

std::string keyFor(std::int64_t size) { return "http://127.0.0.1/bench/reply.json?size=" + std::to_string(size); }

// Stores a body of `size` bytes (once) and returns the path of its file.
std::string storeEntry(std::int64_t size) {
  auto cache = HttpCacheManager::sharedManager();
  if (!cache->waitUntilReadyForTesting(kWaitSeconds)) return {};
  const std::string key = keyFor(size);
  cache->saveCache(Bytes(static_cast<std::size_t>(size), 0x42), key, HttpResponseCache::kSecondsOfADay);
  bool answered = false;
  cache->asyncGetCache(key, [&](std::optional<Bytes>) { answered = true; });
  RunLoop::main().runUntil([&] { return answered; }, kWaitSeconds);
  const std::string prefix = Digest::sha1Hex(key) + "#";
  const std::string folder = Sandbox::cachesPath() + "/" + HttpCacheManager::kFolderName;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) return entry.path().string();
  }
  return {};
}

// Stores the entry of the benchmark's size; false, with the benchmark
// skipped, when it could not be stored.
bool haveEntry(benchmark::State& state) {
  if (!storeEntry(state.range(0)).empty()) return true;
  state.SkipWithError("the entry was not stored");
  return false;
}

void BM_AsyncGetCacheHit(benchmark::State& state) {
  const std::int64_t size = state.range(0);
  if (!haveEntry(state)) return;
  auto cache = HttpCacheManager::sharedManager();
  const std::string key = keyFor(size);
  for (auto _ : state) {
    std::optional<Bytes> answer;
    bool answered = false;
    cache->asyncGetCache(key, [&](std::optional<Bytes> bytes) {
      answer = std::move(bytes);
      answered = true;
    });
    RunLoop::main().runUntil([&] { return answered; }, kWaitSeconds);
    if (!answer || static_cast<std::int64_t>(answer->size()) != size) {
      state.SkipWithError("cache miss");
      break;
    }
    benchmark::DoNotOptimize(answer->data());
  }
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_PlainFileRead(benchmark::State& state) {
  const std::int64_t size = state.range(0);
  const std::string path = storeEntry(size);
  if (path.empty()) {
    state.SkipWithError("the entry was not stored");
    return;
  }
  for (auto _ : state) {
    auto bytes = Files::read(path);
    if (!bytes || static_cast<std::int64_t>(bytes->size()) != size) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(bytes->data());
  }
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_SyncGetCacheHit(benchmark::State& state) {
  const std::int64_t size = state.range(0);
  if (!haveEntry(state)) return;
  auto cache = HttpCacheManager::sharedManager();
  const std::string key = keyFor(size);
  for (auto _ : state) {
    auto answer = cache->syncGetCache(key);
    if (!answer || static_cast<std::int64_t>(answer->size()) != size) {
      state.SkipWithError("cache miss");
      break;
    }
    benchmark::DoNotOptimize(answer->data());
  }
}

// Untimed: asks for the small entry `key` behind whatever the worker has
// queued (the large write of the round); `answered` turns true once the
// worker has got to that read, so the write before it is done. A small read
// rather than the large entry itself: reading 8 MiB back twice a round cost
// more than the write it waits for.
void readBehindTheWorker(const std::string& key, const std::shared_ptr<bool>& answered) {
  HttpCacheManager::sharedManager()->asyncGetCache(key, [answered](std::optional<Bytes>) { *answered = true; });
}

// Untimed: waits until the worker is inside the round's large write (its
// temporary file is in the folder) or has finished it; true for the former.
// Finished is the worker's answer to a read queued behind the write, not the
// entry's file, which the cache's thinning may already have taken. The
// folder is looked at every kLookEvery: a loop that listed it without pause
// took the processor from the very write it waited for, and on a busy
// machine, or with every large buffer mapped and zeroed afresh, the rounds
// then went on for many minutes.
bool waitForWriteUnderWay(const std::string& folder, const std::string& key) {
  constexpr auto kLookEvery = std::chrono::microseconds(200);
  // The answer may come after this returns.
  auto finished = std::make_shared<bool>(false);
  readBehindTheWorker(key, finished);
  for (;;) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
    }
    RunLoop::main().drain();
    if (*finished) return false;
    std::this_thread::sleep_for(kLookEvery);
  }
}

void BM_SyncGetCacheDuringLargeWrite(benchmark::State& state) {
  const std::int64_t size = state.range(0);
  if (!haveEntry(state)) return;
  auto cache = HttpCacheManager::sharedManager();
  const std::string key = keyFor(size);
  const std::string folder = Sandbox::cachesPath() + "/" + HttpCacheManager::kFolderName;
  const Bytes large(HttpCacheManager::kMaxEntryBytes, 0x17);
  std::int64_t overlapped = 0;
  std::int64_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The thinning that the large writes set off may have taken the entry.
    if (!cache->syncGetCache(key) && storeEntry(size).empty()) {
      state.SkipWithError("the entry was not stored");
      break;
    }
    // A new key each time, so the write is always a new file.
    const std::string largeKey = "http://127.0.0.1/bench/large.json?round=" + std::to_string(++round);
    cache->saveCache(large, largeKey, HttpResponseCache::kSecondsOfADay);
    const bool underWay = waitForWriteUnderWay(folder, key);
    // A write that ended first may have thinned the entry away.
    if (!underWay && !cache->syncGetCache(key) && storeEntry(size).empty()) {
      state.SkipWithError("the entry was not stored");
      break;
    }
    state.ResumeTiming();
    auto answer = cache->syncGetCache(key);
    state.PauseTiming();
    if (!answer || static_cast<std::int64_t>(answer->size()) != size) {
      state.SkipWithError("cache miss");
      break;
    }
    benchmark::DoNotOptimize(answer->data());
    if (underWay) ++overlapped;
    // Let the write finish before the next round.
    auto written = std::make_shared<bool>(false);
    readBehindTheWorker(key, written);
    RunLoop::main().runUntil([&] { return *written; }, kWaitSeconds);
    state.ResumeTiming();
  }
  // Rounds whose read began while the large write was still under way.
  state.counters["overlapped"] = static_cast<double>(overlapped);
}

// Wall time: the cache hit's work is done on the worker thread, not on the
// main thread that the CPU time would count.
BENCHMARK(BM_AsyncGetCacheHit)->Arg(2 * 1024)->Arg(512 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainFileRead)->Arg(2 * 1024)->Arg(512 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SyncGetCacheHit)->Arg(2 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Each round's untimed set-up copies and writes 8 MiB: where every large
// buffer is mapped and zeroed afresh (glibc.malloc.mmap_threshold set), on a
// busy machine, a round takes a quarter of a second, most of it that copy and
// write. Fifty rounds a repetition keep ten repetitions within minutes and
// still give each repetition's mean fifty reads.
constexpr int kLargeWriteRounds = 50;
BENCHMARK(BM_SyncGetCacheDuringLargeWrite)
    ->Arg(2 * 1024)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(kLargeWriteRounds);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  // The cache's worker may still be writing or thinning entries: a read
  // queued behind that work answers once it is done.
  return kelvo::bench::runInTemporarySandbox(argc, argv, [] {
    bool answered = false;
    kelvo::HttpCacheManager::sharedManager()->asyncGetCache(kelvo::keyFor(1), [&](std::optional<kelvo::Bytes>) {
      answered = true;
    });
    kelvo::RunLoop::main().runUntil([&] { return answered; }, kelvo::kWaitSeconds);
  });
}
