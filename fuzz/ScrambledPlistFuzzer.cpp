// The bundle's scrambled, gzipped property lists.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "foundation/data/DecryptPlist.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  Bytes buffer = fuzz::bytesOf(data, size);
  auto list = DecryptPlist::decrypt(buffer);
  if (list) (void)PropertyList::read(*list);
  return 0;
}
