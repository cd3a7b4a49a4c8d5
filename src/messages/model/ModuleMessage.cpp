#include "messages/model/ModuleMessage.h"

#include <mutex>

#include "account/model/User.h"
#include "community/model/CommunityComment.h"
#include "messages/model/CommunityMessage.h"
#include "platform/foundation/ClassRegistry.h"
#include "qa/model/UserAnswer.h"
#include "qa/subject/Subject.h"

namespace kelvo {

ReplyMessage::ReplyMessage() : answer(std::make_shared<UserAnswer>()) { moduleType = kReplyModule; }
KxSystemMessage::KxSystemMessage() { moduleType = kSystemModule; }
BestAnswerMessage::BestAnswerMessage() { moduleType = kBestAnswerModule; }
DiscussMessage::DiscussMessage() { moduleType = kDiscussModule; }
AtAskMessage::AtAskMessage() { moduleType = kAskHelpModule; }
AdoptMessage::AdoptMessage() { moduleType = kAdoptModule; }

bool BroadcastMessage::showsBefore(const BroadcastMessage& a, const BroadcastMessage& b) {
  if (a.beginTime != b.beginTime) return a.beginTime > b.beginTime;
  return a.messageId > b.messageId;
}

void ModuleMessage::registerClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    User::registerClass();
    UserAnswer::registerClass();
    Subject::registerClass();
    CommunityComment::registerClass();
    ClassRegistry::define<ModuleMessage>("ModuleMessage")
        .property("moduleType", &ModuleMessage::moduleType)
        .property("messageType", &ModuleMessage::messageType)
        .property("messageId", &ModuleMessage::messageId)
        .property("unReadNum", &ModuleMessage::unReadNum)
        .property("time", &ModuleMessage::time)
        .property("latelyTime", &ModuleMessage::latelyTime)
        .property("wapURL", &ModuleMessage::wapURL);
    ClassRegistry::define<ReplyMessage>("ReplyMessage")
        .superclass<ModuleMessage>()
        .property("isToAnswer", &ReplyMessage::isToAnswer)
        .property("answer", &ReplyMessage::answer);
    ClassRegistry::define<KxSystemMessage>("KxSystemMessage")
        .superclass<ModuleMessage>()
        .property("userId", &KxSystemMessage::userId)
        .property("msgDes", &KxSystemMessage::msgDes)
        .property("text", &KxSystemMessage::text)
        .property("photoURL", &KxSystemMessage::photoURL)
        .property("qId", &KxSystemMessage::qId)
        .property("questionType", &KxSystemMessage::questionType)
        .property("messageSort", &KxSystemMessage::messageSort)
        .property("displayType", &KxSystemMessage::displayType)
        .property("audioURL", &KxSystemMessage::audioURL)
        .property("linkURL", &KxSystemMessage::linkURL);
    ClassRegistry::define<BroadcastMessage>("BroadcastMessage")
        .superclass<KxSystemMessage>()
        .property("beginTime", &BroadcastMessage::beginTime)
        .property("expireTime", &BroadcastMessage::expireTime);
    ClassRegistry::define<BestAnswerMessage>("BestAnswerMessage")
        .superclass<ModuleMessage>()
        .property("questionId", &BestAnswerMessage::questionId)
        .property("answerId", &BestAnswerMessage::answerId)
        .property("content", &BestAnswerMessage::content)
        .property("imgUrl", &BestAnswerMessage::imgUrl)
        .property("voiceUrl", &BestAnswerMessage::voiceUrl)
        .property("recommendUser", &BestAnswerMessage::recommendUser);
    ClassRegistry::define<DiscussMessage>("DiscussMessage")
        .superclass<ModuleMessage>()
        .property("content", &DiscussMessage::content)
        .property("headImageUrl", &DiscussMessage::headImageUrl)
        .property("commentUserName", &DiscussMessage::commentUserName)
        .property("commentUserId", &DiscussMessage::commentUserId)
        .property("questionId", &DiscussMessage::questionId)
        .property("answerId", &DiscussMessage::answerId)
        .property("answerContent", &DiscussMessage::answerContent)
        .property("answerImgUrl", &DiscussMessage::answerImgUrl)
        .property("answerAudio", &DiscussMessage::answerAudio)
        .property("commentImgUrl", &DiscussMessage::commentImgUrl)
        .property("commentAudioUrl", &DiscussMessage::commentAudioUrl)
        .property("bcContent", &DiscussMessage::bcContent)
        .property("bcImgUrl", &DiscussMessage::bcImgUrl)
        .property("bcAudioUrl", &DiscussMessage::bcAudioUrl)
        .property("bcUserId", &DiscussMessage::bcUserId)
        .property("bcUserName", &DiscussMessage::bcUserName)
        .property("qUserName", &DiscussMessage::qUserName)
        .property("questionContent", &DiscussMessage::questionContent)
        .property("questionImgUrl", &DiscussMessage::questionImgUrl)
        .property("qExContent", &DiscussMessage::qExContent)
        .property("qExImgUrl", &DiscussMessage::qExImgUrl);
    ClassRegistry::define<AtAskMessage>("AtAskMessage")
        .superclass<ModuleMessage>()
        .property("subject", &AtAskMessage::subject)
        .property("questionId", &AtAskMessage::questionId)
        .property("senderName", &AtAskMessage::senderName)
        .property("answerId", &AtAskMessage::answerId);
    ClassRegistry::define<AdoptMessage>("AdoptMessage")
        .superclass<ModuleMessage>()
        .property("content", &AdoptMessage::content)
        .property("imgUrl", &AdoptMessage::imgUrl)
        .property("voiceUrl", &AdoptMessage::voiceUrl)
        .property("qId", &AdoptMessage::qId)
        .property("aId", &AdoptMessage::aId)
        .property("awardPibbet", &AdoptMessage::awardPibbet)
        .property("exAwardPibbet", &AdoptMessage::exAwardPibbet);
    ClassRegistry::define<CommunityMessage>(CommunityMessage::kClassName)
        .superclass<ModuleMessage>()
        .property("communityComment", &CommunityMessage::communityComment, &CommunityMessage::setCommunityComment)
        .property("quoteCommentId", &CommunityMessage::quoteCommentId);
  });
}

}  // namespace kelvo
