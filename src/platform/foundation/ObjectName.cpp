/*
 * Builds the names used in messages. It takes the registered class name when one is set, else the
 * demangled C++ type name, and the bracketed form adds the object's address.
 */
#include "platform/foundation/ObjectName.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

std::string displayClassName(const KVCObject& object) {
  std::string name = object.className();
  if (!name.empty()) return name;
  const char* mangled = typeid(object).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  // If demangling fails, the mangled name is used as it stands.
  name = status == 0 && demangled ? demangled.get() : mangled;
  static const std::string kNamespace = "kelvo::";
  // Only a leading namespace prefix is removed, so kelvo::Foo gives Foo.
  if (name.rfind(kNamespace, 0) == 0) name.erase(0, kNamespace.size());
  return name;
}

std::string describeObject(const KVCObject& object) {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&object));
  std::string text = "<";
  text += displayClassName(object);
  text += ": ";
  text += address;
  text += ">";
  return text;
}

}  // namespace kelvo
