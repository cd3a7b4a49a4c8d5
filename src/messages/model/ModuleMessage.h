// The messages of the message box, one class per module with a common base.
// Made by the message-box decoders (hand decoders and the mapper) and by the
// visitor broadcast poll; the list screens and cells show them. Plain values
// held by std::shared_ptr; main thread. Texts are nullopt when the reply had
// none, so a cell can tell "missing" from "empty".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Subject;
class User;
class UserAnswer;

using OptionalText = std::optional<std::string>;

// Module ids: the `moduleType` of a message, the "moduleId" of the
// message-box requests and the message types of message-box pushes.
enum MessageModule : std::int64_t {
  kReplyModule = 1,
  kSystemModule = 3,
  kBestAnswerModule = 4,
  kDiscussModule = 5,
  kAskHelpModule = 6,
  kAdoptModule = 7,
  kCommunityModule = 8,
  kPhotoSearchModule = 109,
};

class ModuleMessage : public KVCObject {
 public:
  // Registers every message class of the message box with the class
  // registry (for the mapper and key-value access), once.
  static void registerClasses();

  std::int64_t moduleType = 0;
  // The kind of message within the module (the server's "msgTypeId").
  std::int64_t messageType = 0;
  std::int64_t messageId = 0;
  // More than 0: unread.
  std::int64_t unReadNum = 0;
  // Send time, seconds since 1970.
  double time = 0;
  // Send time as the server formats it for display.
  OptionalText latelyTime;
  // A page that opening the message shows directly, when set.
  OptionalText wapURL;
};

// Module 1: a reply to the user's question or answer.
class ReplyMessage : public ModuleMessage {
 public:
  // Comes with an empty answer, so that a decoder fills its question at once.
  ReplyMessage();

  // The server's "isAnswer" flag of the reply.
  bool isToAnswer = false;
  // The answer with its question, content and answerer.
  std::shared_ptr<UserAnswer> answer;
};

// Module 3: a system notice.
class KxSystemMessage : public ModuleMessage {
 public:
  KxSystemMessage();

  std::int64_t userId = 0;
  // Title line.
  OptionalText msgDes;
  OptionalText text;
  OptionalText photoURL;
  // The question the notice refers to.
  OptionalText qId;
  // 1 an ordinary question, 2 one answered by a teacher.
  std::int64_t questionType = 0;
  std::int64_t messageSort = 0;
  // 1 to 5, worked out on the phone (MessageProvider::setSystemDisplayType).
  std::int64_t displayType = 0;
  OptionalText audioURL;
  OptionalText linkURL;
};

// A system notice broadcast to every logged-out client.
class BroadcastMessage : public KxSystemMessage {
 public:
  // Milliseconds since 1970.
  std::int64_t beginTime = 0;
  std::int64_t expireTime = 0;

  // The order in which the visitor's list shows broadcasts: the later begin
  // time first, then the larger id. A strict weak order (two broadcasts
  // equal in both are equivalent), so a stable sort keeps such ties as they
  // came.
  static bool showsBefore(const BroadcastMessage& a, const BroadcastMessage& b);
};

// Module 4: an answer of the user was rated best.
class BestAnswerMessage : public ModuleMessage {
 public:
  BestAnswerMessage();

  OptionalText questionId;
  std::int64_t answerId = 0;
  OptionalText content;
  OptionalText imgUrl;
  OptionalText voiceUrl;
  // The user shown at the head of the row; no decoder fills it.
  std::shared_ptr<User> recommendUser;
};

// Module 5: a discussion entry under an answer, a comment on a comment, or
// a supplement to a question.
class DiscussMessage : public ModuleMessage {
 public:
  static constexpr std::int64_t kAnswerCommented = 5;
  static constexpr std::int64_t kCommentCommented = 6;
  static constexpr std::int64_t kSupply = 17;
  static constexpr std::int64_t kDiscussion = 20;

  DiscussMessage();

  // A supplement was added to the question (type 17).
  bool isAboutSupply() const { return messageType == kSupply; }
  // An answer or a comment was commented (types 5, 6 and 20).
  bool isAboutComment() const {
    return messageType == kAnswerCommented || messageType == kCommentCommented || messageType == kDiscussion;
  }

  OptionalText content;
  OptionalText headImageUrl;
  OptionalText commentUserName;
  OptionalText commentUserId;
  OptionalText questionId;
  std::int64_t answerId = 0;
  OptionalText answerContent;
  OptionalText answerImgUrl;
  OptionalText answerAudio;
  OptionalText commentImgUrl;
  OptionalText commentAudioUrl;
  OptionalText bcContent;
  OptionalText bcImgUrl;
  OptionalText bcAudioUrl;
  OptionalText bcUserId;
  OptionalText bcUserName;
  OptionalText qUserName;
  OptionalText questionContent;
  OptionalText questionImgUrl;
  OptionalText qExContent;
  OptionalText qExImgUrl;
};

// Module 6: somebody asks the user for help with a question.
class AtAskMessage : public ModuleMessage {
 public:
  AtAskMessage();

  std::shared_ptr<Subject> subject;
  OptionalText questionId;
  OptionalText senderName;
  std::int64_t answerId = 0;
};

// Module 7: the user's answer was adopted.
class AdoptMessage : public ModuleMessage {
 public:
  AdoptMessage();

  OptionalText content;
  OptionalText imgUrl;
  OptionalText voiceUrl;
  OptionalText qId;
  std::int64_t aId = 0;
  // Reward in the main currency, and the extra reward.
  std::int64_t awardPibbet = 0;
  std::int64_t exAwardPibbet = 0;
};

}  // namespace kelvo
