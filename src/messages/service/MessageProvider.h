// The message box's decoders and keys, as class functions: for each module
// a cache key text and a hand decoder from the reply's items to messages,
// and the rule that gives a system notice its display type. Stateless; main
// thread.
#pragma once

#include <memory>

namespace kelvo {

class KxSystemMessage;

class MessageProvider {
 public:
  // The display type of a system notice, from its type, sort and title
  // (first match wins): type 1 with sort 8 or a title holding "达人" -> 4;
  // other type 1 with a sort -> 5; other type 1 -> 1; type 10 -> 3;
  // type 2 -> 2; any other type -> 1.
  static void setSystemDisplayType(KxSystemMessage& message);
};

}  // namespace kelvo
