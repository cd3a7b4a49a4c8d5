// One floor of a community thread: its topic (several floors of a page share
// one topic object), text and picture, author, floor number and the floor it
// quotes. Made by the comment decoder, the thread screen (a new reply) and
// the message module (a floor to open). Held by std::shared_ptr; main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class CommunityArticle;
class PhotoSource;
class User;

class CommunityComment : public KVCObject {
 public:
  static constexpr const char* kClassName = "CommunityComment";
  // Registers the class and its fields (the topic's class first), once.
  static void registerClass();

  // A new floor: no id and quoting nothing (all three -1), no topic.
  CommunityComment() = default;

  const std::shared_ptr<CommunityArticle>& article() const { return article_; }
  void setArticle(std::shared_ptr<CommunityArticle> article) { article_ = std::move(article); }
  std::int64_t commentID() const { return commentID_; }
  void setCommentID(std::int64_t commentID) { commentID_ = commentID; }
  // Stored with its HTML character entities replaced; nullopt stays nullopt.
  const std::optional<std::string>& content() const { return content_; }
  void setContent(std::optional<std::string> content);
  const std::optional<std::string>& imageURL() const { return imageURL_; }
  void setImageURL(std::optional<std::string> url) { imageURL_ = std::move(url); }
  // The author; null when unknown.
  const std::shared_ptr<User>& user() const { return user_; }
  void setUser(std::shared_ptr<User> user) { user_ = std::move(user); }
  // Seconds since 1970.
  double submitTime() const { return submitTime_; }
  void setSubmitTime(double date) { submitTime_ = date; }
  const std::string& submitTimeStr() const { return submitTimeStr_; }
  void setSubmitTimeStr(std::string text) { submitTimeStr_ = std::move(text); }
  std::int64_t floorNumber() const { return floorNumber_; }
  void setFloorNumber(std::int64_t floorNumber) { floorNumber_ = floorNumber; }
  // The quoted floor's comment id and number; -1 when it quotes none.
  std::int64_t repliedCommentID() const { return repliedCommentID_; }
  void setRepliedCommentID(std::int64_t commentID) { repliedCommentID_ = commentID; }
  std::int64_t repliedFloorNumber() const { return repliedFloorNumber_; }
  void setRepliedFloorNumber(std::int64_t floorNumber) { repliedFloorNumber_ = floorNumber; }
  // The photo of a floor being posted; cleared once it is posted.
  const std::shared_ptr<PhotoSource>& imageData() const { return imageData_; }
  void setImageData(std::shared_ptr<PhotoSource> photo) { imageData_ = std::move(photo); }

 private:
  std::shared_ptr<CommunityArticle> article_;
  std::int64_t commentID_ = -1;
  std::optional<std::string> content_;
  std::optional<std::string> imageURL_;
  std::shared_ptr<User> user_;
  double submitTime_ = 0;
  std::string submitTimeStr_;
  std::int64_t floorNumber_ = 0;
  std::int64_t repliedCommentID_ = -1;
  std::int64_t repliedFloorNumber_ = -1;
  std::shared_ptr<PhotoSource> imageData_;
};

}  // namespace kelvo
