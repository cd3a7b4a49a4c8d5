// The social client libraries' side of the application: registers them at
// launch and is the delegate they report incoming URLs to. Process-wide
// singleton (sharedManager); main thread.
#pragma once

#include <memory>

namespace kelvo {

class SdkManager {
 public:
  static std::shared_ptr<SdkManager> sharedManager();

  // Clears the invite and request markers and registers the libraries.
  void initData();

  bool isInviting() const { return inviting_; }
  bool isRequesting() const { return requesting_; }
  void setInviting(bool inviting) { inviting_ = inviting; }
  void setRequesting(bool requesting) { requesting_ = requesting; }
  bool isRegistered() const { return registered_; }

 private:
  SdkManager() = default;

  bool inviting_ = false;
  bool requesting_ = false;
  bool registered_ = false;
};

}  // namespace kelvo
