// Gzip and zlib streams: what decodes must survive a round trip unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/data/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  auto inflated = Gzip::decompress(Gzip::ByteView(data, size));
  if (!inflated) return 0;
  auto packed = Gzip::compress(*inflated);
  if (!packed) std::abort();
  auto back = Gzip::decompress(*packed);
  if (!back || *back != *inflated) std::abort();
  return 0;
}
