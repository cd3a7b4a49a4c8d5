#include "shell/base/titles/BundleList.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo {

Value readBundleDictionary(const std::string& name) {
  const std::string path = Bundle::mainBundle()->pathForResource(name, "plist");
  if (path.empty()) return Value::object();
  auto list = PropertyList::readFile(path);
  return list && list->is_object() ? *list : Value::object();
}

}  // namespace kelvo
