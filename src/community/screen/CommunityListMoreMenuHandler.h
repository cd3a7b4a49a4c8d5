// The menu of one's own topic: "删除", a confirmation, the deletion request
// and its outcome for the delegate. Made per use (handlerWithArticle) and
// kept by the opener while it shows; a deletion in flight keeps it alive
// until its reply. The thread's more menu derives from it. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/modal/KXActionSheetDelegate.h"

namespace kelvo {

class CommunityArticle;
class CommunityListMoreMenuHandler;
class UIView;

// Held weakly.
class CommunityListMoreMenuHandlerDelegate {
 public:
  virtual ~CommunityListMoreMenuHandlerDelegate() = default;
  // The topic is deleted on the server; "finished" follows.
  virtual void communityListMoreMenuHandlerDidDeleteCommunityArticle(
      CommunityListMoreMenuHandler& handler, const std::shared_ptr<CommunityArticle>& article) = 0;
  // The menu's work has ended, whatever the outcome; a delegate that keeps
  // nothing per menu may leave it.
  virtual void communityListMoreMenuHandlerDidFinish(CommunityListMoreMenuHandler& handler) { (void)handler; }
};

class CommunityListMoreMenuHandler : public KXActionSheetDelegate,
                                     public std::enable_shared_from_this<CommunityListMoreMenuHandler> {
 public:
  static constexpr const char* kDelete = "删除";
  static constexpr const char* kCancel = "取消";
  static constexpr const char* kConfirmTitle = "确定要删除这个帖子吗？";
  static constexpr const char* kConfirmCancel = "算了";
  static constexpr const char* kConfirmOkay = "确定";
  static constexpr const char* kFailureButton = "好吧";

  static std::shared_ptr<CommunityListMoreMenuHandler> handlerWithArticle(std::shared_ptr<CommunityArticle> article,
                                                                          const std::shared_ptr<UIView>& view);
  ~CommunityListMoreMenuHandler() override;

  // The sheet, only for a topic of the logged-in user; otherwise nothing.
  virtual void show();
  // Tells the delegate "finished".
  void dismiss();
  void startDeleteCommunityArticle();

  void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;

  std::shared_ptr<CommunityListMoreMenuHandlerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CommunityListMoreMenuHandlerDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<CommunityArticle>& article() const { return article_; }
  std::shared_ptr<UIView> view() const { return view_.lock(); }

 protected:
  CommunityListMoreMenuHandler(std::shared_ptr<CommunityArticle> article, const std::shared_ptr<UIView>& view);
  bool isOwnArticle() const;
  // The two-button confirmation; "确定" deletes, "算了" finishes.
  void confirmDeletion();

 private:
  std::weak_ptr<CommunityListMoreMenuHandlerDelegate> delegate_;
  std::shared_ptr<CommunityArticle> article_;
  std::weak_ptr<UIView> view_;
};

}  // namespace kelvo
