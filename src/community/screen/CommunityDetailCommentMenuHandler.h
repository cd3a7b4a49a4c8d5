// The long-press menu of one floor: "举报", then a reason, then the report
// request with a waiting view and the outcome's toast. Made once per thread
// screen at the first long press and kept by it; each showing names its
// floor. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/modal/KXActionSheetDelegate.h"

namespace kelvo {

class CommunityArticle;
class CommunityComment;
class UIView;

class CommunityDetailCommentMenuHandler : public KXActionSheetDelegate,
                                          public std::enable_shared_from_this<CommunityDetailCommentMenuHandler> {
 public:
  static constexpr const char* kReport = "举报";
  static constexpr const char* kReasonTitle = "举报回复";
  static constexpr const char* kReporting = "举报回复中...";

  // Reads the reasons at once.
  static std::shared_ptr<CommunityDetailCommentMenuHandler> handlerWithArticle(
      std::shared_ptr<CommunityArticle> article, const std::shared_ptr<UIView>& view);
  ~CommunityDetailCommentMenuHandler() override;

  void showWithComment(const std::shared_ptr<CommunityComment>& comment);
  void kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;

  const std::shared_ptr<CommunityArticle>& article() const { return article_; }
  const std::shared_ptr<CommunityComment>& selectedComment() const { return selectedComment_; }
  const std::vector<std::string>& reportReasons() const { return reportReasons_; }

 private:
  CommunityDetailCommentMenuHandler(std::shared_ptr<CommunityArticle> article, const std::shared_ptr<UIView>& view);

  std::shared_ptr<CommunityArticle> article_;
  std::weak_ptr<UIView> view_;
  std::shared_ptr<CommunityComment> selectedComment_;
  std::vector<std::string> reportReasons_;
};

}  // namespace kelvo
