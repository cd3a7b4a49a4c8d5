// A response-cache hit through asyncGetCache, from the call to the answer on
// the main queue (the worker's read and the hop back included), against a
// plain read of the same entry file, for a small and a large reply body.
// Runs in a temporary sandbox that it removes at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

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

void BM_AsyncGetCacheHit(benchmark::State& state) {
  const std::int64_t size = state.range(0);
  if (storeEntry(size).empty()) {
    state.SkipWithError("the entry was not stored");
    return;
  }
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

// Wall time: the cache hit's work is done on the worker thread, not on the
// main thread that the CPU time would count.
BENCHMARK(BM_AsyncGetCacheHit)->Arg(2 * 1024)->Arg(512 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainFileRead)->Arg(2 * 1024)->Arg(512 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  std::string root = (std::filesystem::temp_directory_path() / "kelvo-bench-XXXXXX").string();
  if (!::mkdtemp(root.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  kelvo::Sandbox::setRoot(root);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}
