// Receiver of the Base64 texts an encoder finishes. Held weakly by the
// encoder; called on the main thread.
#pragma once

#include <string>

namespace kelvo {

class Base64EncoderDelegate {
 public:
  virtual ~Base64EncoderDelegate() = default;
  // didEncodeFinish:forKey:.
  virtual void didEncodeFinish(const std::string& text, const std::string& key) = 0;
};

}  // namespace kelvo
