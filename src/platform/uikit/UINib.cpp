#include "platform/uikit/UINib.h"

#include <map>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {

namespace {

std::map<std::string, UINib::Builder>& builders() {
  static std::map<std::string, UINib::Builder> table;
  return table;
}

}  // namespace

void UINib::registerBuilder(const std::string& name, Builder builder) { builders()[name] = std::move(builder); }

bool UINib::isRegistered(const std::string& name) { return builders().count(name) > 0; }

void UINib::unregisterBuilderForTesting(const std::string& name) { builders().erase(name); }

std::shared_ptr<UINib> UINib::nibWithNibName(const std::string& name) { return std::make_shared<UINib>(name); }

NibObjects UINib::instantiateWithOwner(const std::shared_ptr<KVCObject>& owner) const {
  auto it = builders().find(name_);
  if (it == builders().end() && ClassRegistry::completeDeferred()) it = builders().find(name_);
  if (it == builders().end()) {
    throw Exception(kInternalInconsistencyException, "Could not load NIB in bundle: 'NSBundle <" +
                                                         Sandbox::bundleRoot() + "> (loaded)' with name '" + name_ +
                                                         "'");
  }
  // A copy: the builder may register other builders while it runs.
  const Builder builder = it->second;
  return builder(owner);
}

NibObjects loadNibNamed(const std::string& name, const std::shared_ptr<KVCObject>& owner) {
  return UINib(name).instantiateWithOwner(owner);
}

}  // namespace kelvo
