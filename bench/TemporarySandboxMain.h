// The main of a benchmark program whose transfers write into the sandbox
// (cookies, caches): each run gets a temporary sandbox of its own, removed at
// the end, once the writes handed to the sandbox's writer thread are made (a
// write made after the removal would leave the folder behind), so runs never
// see each other's files.
#pragma once

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"

namespace kelvo::bench {

// `beforeRemoving`, when given, waits for the program's own workers that may
// still write into the sandbox.
inline int runInTemporarySandbox(int argc, char** argv, const std::function<void()>& beforeRemoving = {}) {
  std::string root = (std::filesystem::temp_directory_path() / "kelvo-bench-XXXXXX").string();
  if (!mkdtemp(root.data())) return 1;
  Sandbox::setRoot(root);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (beforeRemoving) beforeRemoving();
  Files::waitForLaterWrites();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}

}  // namespace kelvo::bench
