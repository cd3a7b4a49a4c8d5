// How the platform names an object in its messages and in screen dumps.
// Free functions; any thread.
#pragma once

#include <string>

namespace kelvo {

class KVCObject;

// The class's registered name, else its C++ type's name without the
// namespace.
std::string displayClassName(const KVCObject& object);
// "<Class: 0x...>": the display class name and the object's address.
std::string describeObject(const KVCObject& object);

}  // namespace kelvo
