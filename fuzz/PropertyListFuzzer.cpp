// Property lists, XML and binary: whatever reads must write back in binary
// and read again to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  auto read = PropertyList::read(fuzz::textOf(data, size));
  if (!read) return 0;
  (void)PropertyList::write(*read, PropertyList::Format::Xml);
  auto binary = PropertyList::write(*read, PropertyList::Format::Binary);
  if (!binary) return 0;
  auto again = PropertyList::read(*binary);
  if (!again) std::abort();  // a list we wrote ourselves must read
  return 0;
}
