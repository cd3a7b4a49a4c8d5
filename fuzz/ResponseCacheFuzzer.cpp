// The response cache's folder as a crash, another build or a user left it:
// each input line names a file (its bytes its contents' length), then the
// cache opens the folder, reads, saves and reads again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "foundation/http/HttpCacheJobVisitor.h"
#include "foundation/http/HttpGetCacheJob.h"
#include "foundation/http/HttpSaveCacheJob.h"
#include "platform/foundation/Sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  namespace fs = std::filesystem;
  fuzz::useScratchSandbox();
  const std::string folder = Sandbox::cachesPath() + "/fuzz-cache";
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder, ignored);
  for (const std::string& name : fuzz::linesOf(data, size)) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255 ||
        name.find_first_of(std::string("/\0", 2)) != std::string::npos) {
      continue;
    }
    std::ofstream(folder + "/" + name, std::ios::binary) << std::string(std::min<std::size_t>(name.size(), 64), 'b');
  }
  HttpCacheJobVisitor visitor(folder);
  const std::string key(40, 'a');
  HttpGetCacheJob get;
  get.key = key;
  get.domain = "kelvo007";
  (void)visitor.visitGetCacheJob(get);
  HttpSaveCacheJob save;
  save.key = key;
  save.domain = "kelvo007";
  save.expired = 4102444800.0;
  save.cached = Bytes{1, 2, 3};
  save.size = 3;
  visitor.visitSaveCacheJob(save);
  (void)visitor.visitGetCacheJob(get);
  return 0;
}
