// One person as the whole client knows them: the logged-in user the session
// holds, the authors the decoders build, leaderboard and relation entries.
// A plain mutable record with parts (grade, balances, relation...) that the
// decoders create as they fill them; two users are the same person when
// their userId texts are equal. Held by std::shared_ptr. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class Contacts;
class StarData;
class UserExInfo;
class UserGrade;
class UserMoney;
class UserRank;
class UserReminding;
class UserRelation;
class UserStatus;
class UserTask;

class User : public KVCObject {
 public:
  // Registers User and the classes of its parts with the class registry (once).
  static void registerClass();

  // Every field empty or zero and no parts, except a new `status`.
  User();

  const std::string& username() const { return username_; }
  // Stores the name with its HTML character entities decoded ("&amp;" -> "&").
  // Storing the name already held changes nothing (it is not decoded twice);
  // empty clears it.
  void setUsername(const std::string& name);
  // Stores the account number's decimal text as talletId.
  void setTalletNumber(std::int64_t number);
  // Stores the date `milliseconds` / 1000 seconds after 1970 (the fraction
  // kept) as expireTime.
  void setExpireTimestamp(double milliseconds);

  std::string talletId;  // the account number the user logs in with, as text
  std::string userId;    // the service's user id; the identity in requests and caches
  std::string headURL;   // the avatar picture's address
  std::string title;     // the title text the server gives the user
  std::int64_t type = 0;
  std::int64_t masterType = 0;  // the expert type
  bool isMaster = false;
  bool isVip = false;
  bool showDirect = false;  // the server's flag, kept as received
  std::int64_t answerNum = 0;
  std::int64_t adoptedAnswerNum = 0;
  std::int64_t goodAnswerNum = 0;
  std::int64_t bubbleId = 0;  // the chosen chat bubble skin
  bool isOnline = false;
  std::int64_t questionNum = 0;
  std::int64_t zanNum = 0;  // praises received
  std::int64_t sexType = 0;
  // The end of the current expert period, seconds since 1970; none unless a
  // reply gave it.
  std::optional<double> expireTime;
  std::int64_t masterTypeNW = 0;  // the second expert type code
  bool isTeacher = false;
  bool isInvited = false;  // the user has entered an invitation code
  std::int64_t collectionNum = 0;
  std::int64_t communityNum = 0;
  bool isMtUser = false;
  std::int64_t unreadFansQuestionNum = 0;  // unread questions of users I follow
  bool offerSysQA = false;  // the answer screens show this author's answers as web cells

  // Parts; null until a decoder creates them (status excepted).
  std::shared_ptr<UserGrade> grade;
  std::shared_ptr<UserRank> rank;
  std::shared_ptr<UserRelation> relation;
  std::shared_ptr<UserMoney> money;
  std::shared_ptr<UserExInfo> exInfo;
  std::shared_ptr<Contacts> contactsMsg;  // the bound phone number and contact name
  std::shared_ptr<UserTask> userTask;
  std::vector<std::shared_ptr<StarData>> userMasterInfos;  // progress per expert item
  std::shared_ptr<UserReminding> reminding;
  std::shared_ptr<UserStatus> status;

 private:
  // The registry's view of setExpireTimestamp: the mapper hands it the
  // reply's number; anything else (null included) changes nothing.
  Value expireTimestampValue() const;
  void setExpireTimestampValue(const Value& milliseconds);

  std::string username_;
};

}  // namespace kelvo
