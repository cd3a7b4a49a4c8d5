// A community topic: one per topic shown, posted or requested. Made by the
// topic decoder, the list mappings, the post composer and the message
// module; shared by identity, so a decoder filling a held topic updates what
// every screen holding it shows. Held by std::shared_ptr. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class PhotoSource;
class User;

class CommunityArticle : public KVCObject {
 public:
  static constexpr const char* kClassName = "CommunityArticle";
  // Registers the class, its fields, and for the mapper "submitTimestamp"
  // and "lastCommentTimestamp" (the server's milliseconds), once.
  static void registerClass();

  // A new topic: no id, no grade (both -1), everything else empty or 0.
  CommunityArticle() = default;

  std::int64_t articleID() const { return articleID_; }
  void setArticleID(std::int64_t articleID) { articleID_ = articleID; }
  // The author; null until known.
  const std::shared_ptr<User>& user() const { return user_; }
  void setUser(std::shared_ptr<User> user) { user_ = std::move(user); }
  // Stored with its HTML character entities replaced ("&lt;" -> "<");
  // nullopt stays nullopt.
  const std::optional<std::string>& content() const { return content_; }
  void setContent(std::optional<std::string> content);
  const std::optional<std::string>& imageURL() const { return imageURL_; }
  void setImageURL(std::optional<std::string> url) { imageURL_ = std::move(url); }
  // The grade's name; nullopt when the topic has no grade.
  const std::optional<std::string>& grade() const { return grade_; }
  void setGrade(std::optional<std::string> grade) { grade_ = std::move(grade); }
  // -1: no grade.
  std::int64_t gradeID() const { return gradeID_; }
  void setGradeID(std::int64_t gradeID) { gradeID_ = gradeID; }
  // Seconds since 1970.
  double submitTime() const { return submitTime_; }
  void setSubmitTime(double date) { submitTime_ = date; }
  // The posting time as the server formats it for display.
  const std::string& submitTimeStr() const { return submitTimeStr_; }
  void setSubmitTimeStr(std::string text) { submitTimeStr_ = std::move(text); }
  // Seconds since 1970; nullopt when nobody commented.
  const std::optional<double>& lastCommentTime() const { return lastCommentTime_; }
  void setLastCommentTime(std::optional<double> date) { lastCommentTime_ = date; }
  const std::optional<std::string>& lastCommentTimeStr() const { return lastCommentTimeStr_; }
  void setLastCommentTimeStr(std::optional<std::string> text) { lastCommentTimeStr_ = std::move(text); }
  const std::string& shareURL() const { return shareURL_; }
  void setShareURL(std::string url) { shareURL_ = std::move(url); }
  std::int64_t commentCount() const { return commentCount_; }
  void setCommentCount(std::int64_t count) { commentCount_ = count; }
  // The pinned flag the server sends.
  bool isTop() const { return top_; }
  void setTop(bool top) { top_ = top; }
  std::int64_t blockID() const { return blockID_; }
  void setBlockID(std::int64_t blockID) { blockID_ = blockID; }
  const std::string& blockName() const { return blockName_; }
  void setBlockName(std::string name) { blockName_ = std::move(name); }
  // The photo of a topic being posted; cleared once it is posted.
  const std::shared_ptr<PhotoSource>& imageData() const { return imageData_; }
  void setImageData(std::shared_ptr<PhotoSource> photo) { imageData_ = std::move(photo); }
  // The topic type's id, 0 for none; types 1 and 2 carry a tag in lists.
  std::int64_t type() const { return type_; }
  void setType(std::int64_t type) { type_ = type; }
  const std::optional<std::string>& typeName() const { return typeName_; }
  void setTypeName(std::optional<std::string> name) { typeName_ = std::move(name); }
  // The highest valid floor number of the thread.
  std::int64_t maxFloorNum() const { return maxFloorNum_; }
  void setMaxFloorNum(std::int64_t number) { maxFloorNum_ = number; }

 private:
  // The registry's millisecond views of the two dates: the mapper hands
  // them the reply's number; anything else (null included) changes nothing.
  Value submitTimestamp() const;
  void setSubmitTimestamp(const Value& milliseconds);
  Value lastCommentTimestamp() const;
  void setLastCommentTimestamp(const Value& milliseconds);

  std::int64_t articleID_ = -1;
  std::shared_ptr<User> user_;
  std::optional<std::string> content_;
  std::optional<std::string> imageURL_;
  std::optional<std::string> grade_;
  std::int64_t gradeID_ = -1;
  double submitTime_ = 0;
  std::string submitTimeStr_;
  std::optional<double> lastCommentTime_;
  std::optional<std::string> lastCommentTimeStr_;
  std::string shareURL_;
  std::int64_t commentCount_ = 0;
  bool top_ = false;
  std::int64_t blockID_ = 0;
  std::string blockName_;
  std::shared_ptr<PhotoSource> imageData_;
  std::int64_t type_ = 0;
  std::optional<std::string> typeName_;
  std::int64_t maxFloorNum_ = 0;
};

// A date from the server's milliseconds since 1970, the fraction of a second
// kept.
double communityDateFromMilliseconds(double milliseconds);

}  // namespace kelvo
