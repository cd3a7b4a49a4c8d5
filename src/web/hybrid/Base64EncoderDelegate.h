// Receiver of the Base64 texts an encoder finishes. Held weakly by the
// encoder; called on the main thread.
#pragma once

#include <string>

namespace kelvo {

class Base64EncoderDelegate {
 public:
  virtual ~Base64EncoderDelegate() = default;
  // didEncodeFinish:forKey:. The text is the receiver's to keep: a raw
  // reply's Base64 runs to megabytes, and it moves on without a copy.
  virtual void didEncodeFinish(std::string text, const std::string& key) = 0;
};

}  // namespace kelvo
