// Publishes a new community topic or floor: its photo is uploaded first
// (community picture kind) and the post is sent only after the upload
// succeeded, as one flow per caller that the caller can stop at any moment.
// A caller's second start replaces its current flow, and only a live caller
// that has not stopped is ever answered. The single poster of community
// content (the post composer, the thread screen). Process-wide singleton
// (getInstance). Main thread.
#pragma once

#include <functional>
#include <memory>

#include "capture/service/HttpUploadService.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class CommunityArticle;
class CommunityComment;
class ServiceResultObject;

class CommunityPostingService : public HttpUploadService {
 public:
  static constexpr const char* kArticlePath = "mobile/sendTopic.json";
  static constexpr const char* kCommentPath = "mobile/sendComment.json";
  // The time text of a topic or floor just posted.
  static constexpr const char* kJustNowText = "刚刚";

  // Called once per flow, on the main thread, with the result and the same
  // object that was given: on success it carries its new id, the time "now"
  // ("刚刚"), the logged-in user as author and no photo; otherwise it is as
  // it was (a failed upload hands over the upload's result). A code-0 reply
  // without the new id is kMalformedReply. Never called after a stop.
  using ArticleBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result,
                                          const std::shared_ptr<CommunityArticle>& article)>;
  using CommentBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result,
                                          const std::shared_ptr<CommunityComment>& comment)>;

  static std::shared_ptr<CommunityPostingService> getInstance();
  ~CommunityPostingService() override;

  // Posts the topic's text ("" for none), its photo's address, its board
  // and its grade (only when >= 0). Requires: a topic (a null one starts
  // nothing and is never answered); the same for floors below.
  void startPostCommunityArticle(const std::shared_ptr<CommunityArticle>& article,
                                 const std::shared_ptr<void>& object, ArticleBlock block);
  // Posts the floor into its topic's thread, quoting the floor of
  // repliedCommentID when that is > 0.
  void startPostCommunityComment(const std::shared_ptr<CommunityComment>& comment,
                                 const std::shared_ptr<void>& object, CommentBlock block);
  // End the caller's flow wherever it is; nothing is answered.
  void stopPostCommunityArticle(const void* object);
  void stopPostCommunityComment(const void* object);

 private:
  CommunityPostingService();

  // The form values of each post.
  static Value articleValues(const CommunityArticle& article);
  static Value commentValues(const CommunityComment& comment);

  // One flow for either kind of post: the photo's upload step when there is
  // a photo, then the POST of `values()` to `path`, whose reply `accept`
  // applies to the item on success.
  void startPost(const std::shared_ptr<PhotoSource>& photo, const char* path, std::function<Value()> values,
                 std::function<void(std::int64_t id)> accept, const std::shared_ptr<void>& object,
                 std::function<void(const std::shared_ptr<ServiceResultObject>& result)> done);
};

}  // namespace kelvo
