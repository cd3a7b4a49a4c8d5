// Interface files. There are no files: each screen, cell or view that the
// client "loads from an interface file" registers a builder under the
// file's name, written in code. Loading the name with an owner runs the
// builder, which makes the objects, fills the owner's outlets and connects
// its actions, and returns the top-level objects in the file's order.
// Loading a name nobody registered raises the platform's exception
// (NSInternalInconsistencyException, "Could not load NIB in bundle: ...
// with name '<name>'"). Builders are registered at start-up from the
// library's register function. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

using NibObjects = std::vector<std::shared_ptr<KVCObject>>;

class UINib {
 public:
  // `owner` is the file's owner (may be null); the builder casts it to the
  // class it expects and sets its outlets.
  using Builder = std::function<NibObjects(const std::shared_ptr<KVCObject>& owner)>;

  // Replaces an earlier builder of the same name.
  static void registerBuilder(const std::string& name, Builder builder);
  // What is registered so far: a probe, it does not run the class
  // registry's deferred units (instantiating does).
  static bool isRegistered(const std::string& name);
  static void unregisterBuilderForTesting(const std::string& name);

  // A nib for `name`; like the platform, a missing file is only noticed
  // when it is instantiated.
  static std::shared_ptr<UINib> nibWithNibName(const std::string& name);
  const std::string& name() const { return name_; }
  // Throws kelvo::Exception (NSInternalInconsistencyException) when no
  // builder is registered under the name, deferred units included.
  NibObjects instantiateWithOwner(const std::shared_ptr<KVCObject>& owner) const;

  explicit UINib(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

// NSBundle's loadNibNamed:owner:options: on the main bundle.
NibObjects loadNibNamed(const std::string& name, const std::shared_ptr<KVCObject>& owner);

}  // namespace kelvo
