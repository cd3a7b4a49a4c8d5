// The thread screen's more menu: delete (one's own thread, by the base's
// confirmation and request), share, the author-only view on or off, jump
// to a floor and report the thread with a reason. The reason sheet opens
// only once the first sheet has finished closing. Made once per thread
// screen at the first use and kept by it. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "community/screen/CommunityListMoreMenuHandler.h"

namespace kelvo {

class CommunityDetailMoreMenuHandler;

// What the thread screen answers besides CommunityListMoreMenuHandlerDelegate;
// the menu finds it on the same (weakly held) delegate object.
class CommunityDetailMoreMenuHandlerDelegate {
 public:
  virtual ~CommunityDetailMoreMenuHandlerDelegate() = default;
  virtual void communityDetailMoreMenuHandlerNeedShare(CommunityDetailMoreMenuHandler& handler) = 0;
  virtual void communityDetailMoreMenuHandlerDidSelectFilter(CommunityDetailMoreMenuHandler& handler) = 0;
  virtual void communityDetailMoreMenuHandlerDidSelectJumpFloor(CommunityDetailMoreMenuHandler& handler) = 0;
  // Whether the author-only view is on now.
  virtual bool communityDetailMoreMenuHandlerShouldFilter(CommunityDetailMoreMenuHandler& handler) = 0;
  // Declared for the thread screen; the menu never calls it.
  virtual void communityDetailMoreMenuHandlerDidReportArticle(CommunityDetailMoreMenuHandler& handler) {
    (void)handler;
  }
};

class CommunityDetailMoreMenuHandler : public CommunityListMoreMenuHandler {
 public:
  static constexpr const char* kShare = "分享";
  static constexpr const char* kFilterOn = "只看楼主";
  static constexpr const char* kFilterOff = "查看全部评论";
  static constexpr const char* kJumpFloor = "跳转楼层";
  static constexpr const char* kReportArticle = "举报帖子";
  static constexpr const char* kReporting = "举报帖子中...";

  static std::shared_ptr<CommunityDetailMoreMenuHandler> handlerWithArticle(std::shared_ptr<CommunityArticle> article,
                                                                            const std::shared_ptr<UIView>& view);
  ~CommunityDetailMoreMenuHandler() override;

  // Own thread: "删除", "分享", the filter entry, "跳转楼层", "举报帖子";
  // someone else's: the filter entry, "分享", "跳转楼层", "举报帖子".
  void show() override;
  void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;
  void kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;

  const std::vector<std::string>& reportReasons() const { return reportReasons_; }
  void setReportReasons(std::vector<std::string> reasons) { reportReasons_ = std::move(reasons); }

 private:
  using CommunityListMoreMenuHandler::CommunityListMoreMenuHandler;
  std::shared_ptr<CommunityDetailMoreMenuHandlerDelegate> detailDelegate() const;
  void didSelectFilter();
  void didNeedShare();
  void didSelectJumpFloor();
  void didReportArticle();
  // The first sheet's index of "举报帖子".
  std::int64_t reportIndex() const;

  std::vector<std::string> reportReasons_;
};

}  // namespace kelvo
