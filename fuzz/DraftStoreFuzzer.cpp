// The draft store's SQLite file: any bytes as the file a store opens; every
// kind of draft is read from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "qa/draft/DraftManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::useScratchSandbox();
  const std::string file = Sandbox::documentsPath() + "/data.sqlite3";
  for (const char* suffix : {"-journal", "-wal", "-shm"}) (void)Files::remove(file + suffix);
  if (!Files::writeAtomically(file, fuzz::bytesOf(data, size))) std::abort();
  auto store = DraftManager::makeForTesting();
  for (std::uint64_t kind = DraftManager::kDraftTypeQuestion; kind <= DraftManager::kDraftTypeFailedSupply; ++kind) {
    (void)store->getDraftWithUser(nullptr, kind, nullptr);
  }
  return 0;
}
