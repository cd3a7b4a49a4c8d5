// The message box's decoders and keys, as class functions: for each module
// a cache key text and a hand decoder from the reply's items to messages,
// and the rule that gives a system notice its display type. The mapping
// configurations of the modules ("getReplyMessageList" ...) read the same
// keys onto the same fields. Stateless; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo {

class AdoptMessage;
class AtAskMessage;
class BestAnswerMessage;
class CommunityMessage;
class DiscussMessage;
class KxSystemMessage;
class ReplyMessage;

template <typename T>
using MessageList = std::optional<std::vector<std::shared_ptr<T>>>;

class MessageProvider {
 public:
  static constexpr const char* kMessageBoxPath = "mobile/msgBox.json";

  // The JSON file cache's key of each module's page: the message-box
  // address, "_v" and the build's version code, "_moduleId=" and the
  // module id; the ask-help key has no version part.
  static std::string urlKeyOfReplyMessage();
  static std::string urlKeyOfSystemMessage();
  static std::string urlKeyOfBestMessage();
  static std::string urlKeyOfDiscussMessage();
  static std::string urlKeyOfAtAskMessage();
  static std::string urlKeyOfAdoptMessage();
  static std::string urlKeyOfCommunityMessage();

  // The messages of the reply's items (the array at "result.value.msgMms"):
  // nullopt for a null input. An item missing a required key is left out;
  // an item that cannot be decoded (not a dictionary) is reported to
  // analytics as a caught exception and left out; the rest stay.
  static MessageList<ReplyMessage> generateReplyMessages(const Value* items);
  static MessageList<KxSystemMessage> generateSystemMessages(const Value* items);
  static MessageList<BestAnswerMessage> generateBestMessages(const Value* items);
  static MessageList<DiscussMessage> generateDiscussMessages(const Value* items);
  static MessageList<AtAskMessage> generateAtAskMessages(const Value* items);
  static MessageList<AdoptMessage> generateAdoptMessages(const Value* items);
  static MessageList<CommunityMessage> generateCommunityMessages(const Value* items);

  // The display type of a system notice, from its type, sort and title
  // (first match wins): type 1 with sort 8 or a title holding "达人" -> 4;
  // other type 1 with a sort -> 5; other type 1 -> 1; type 10 -> 3;
  // type 2 -> 2; any other type -> 1.
  static void setSystemDisplayType(KxSystemMessage& message);
};

}  // namespace kelvo
